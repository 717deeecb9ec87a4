#pragma once
// The unit's interface pieces. Battle units show no floating numbers and no
// health bar, so the text and bar hooks do nothing.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}
class SceneItemBaseCtrl;

class SceneItemUIHelperCtrl : public engine::Component {
public:
    engine::GameObject* UIContainer = nullptr;

    void SetParent(SceneItemBaseCtrl* parent) { _parent = parent; }
    void Init();
    void OnUnitKilled() {}
    void Unload();
    void ShowRaisingText(const std::string&, engine::Color, const std::string&, float, bool) {}
    void RefreshHealthBar() {}

private:
    SceneItemBaseCtrl* _parent = nullptr;
};
