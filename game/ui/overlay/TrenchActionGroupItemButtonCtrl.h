#pragma once
// One entry of a trench button's group list: a squad seated in the trench,
// shown by its kind's thumbnail; a tap sends that squad out of the trench.
#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"
#include "game/ui/windows/UIBehaviour.h"

namespace Data {
class SceneItemData;
}
namespace engine {
class RectTransform;
class UiImage;
}  // namespace engine

struct TrenchActionGroupItemButtonOptions : UIBehaviourOptions {
    int itemId = -1;  // the squad's kind; the base `id` is the squad (bunch) id
    int trenchIndex = -1;
    int pathIndex = 0;
};

class TrenchActionGroupItemButtonCtrl : public UIBehaviour, public engine::IPointerClickHandler {
public:
    engine::UiImage* Thumb = nullptr;
    engine::RectTransform* RectTransform = nullptr;

    void SetData(const UIBehaviourOptions& data) override;
    void OnClickThis();
    void OnPointerClick(engine::PointerEventData&) override { OnClickThis(); }
    int bunchId() const { return _bunchId; }

private:
    const Data::SceneItemData* _itemData = nullptr;
    int _bunchId = -1, _trenchIndex = -1, _pathIndex = 0;
};
