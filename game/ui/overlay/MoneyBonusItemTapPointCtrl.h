#pragma once
// The tap point over a money-bonus box: it follows the box when the camera
// pans, and a tap turns the box into courage (once).
#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"
#include "game/ui/windows/UIBehaviour.h"

namespace engine {
class RectTransform;
}
class SceneItemBaseCtrl;

class MoneyBonusItemTapPointCtrl : public UIBehaviour, public engine::IPointerClickHandler {
public:
    static constexpr const char* kTemplate = "MoneyBonusItemTapPoint";
    // A tap point under `middle` (the overlay's middle container), bound to the box.
    static MoneyBonusItemTapPointCtrl* Create(engine::RectTransform& middle, SceneItemBaseCtrl& box);

    engine::RectTransform* RectTransform = nullptr;

    void SetData(SceneItemBaseCtrl& parent);
    void OnUpdateScenePan();
    void OnClickThis();
    void OnPointerClick(engine::PointerEventData&) override { OnClickThis(); }
    void OnDestroy() override;
    SceneItemBaseCtrl* box() const { return _parent.Get(); }

private:
    engine::Ref<SceneItemBaseCtrl> _parent;
    int _parentSerial = 0;
    int _panToken = 0;
};
