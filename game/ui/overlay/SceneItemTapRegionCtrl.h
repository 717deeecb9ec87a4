#pragma once
// The tap region over a player unit: it follows the unit as it walks and as the
// camera pans, and a tap selects the unit's squad.
#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"
#include "game/ui/windows/UIBehaviour.h"

namespace engine {
class RectTransform;
class UiImage;
}  // namespace engine
class SceneItemBaseCtrl;

class SceneItemTapRegionCtrl : public UIBehaviour, public engine::IPointerClickHandler {
public:
    static constexpr const char* kTemplate = "SceneItemTapRegion";
    // The region tapped last (null once it is gone).
    static engine::Ref<SceneItemTapRegionCtrl> current;
    // A region under `middle` (the overlay's middle container), bound to the unit.
    static SceneItemTapRegionCtrl* Create(engine::RectTransform& middle, SceneItemBaseCtrl& unit);

    engine::RectTransform* RectTransform = nullptr;
    engine::UiImage* Image = nullptr;

    void SetData(SceneItemBaseCtrl& parent);
    void OnUpdateScenePan();
    void OnClickThis();
    void OnPointerClick(engine::PointerEventData&) override { OnClickThis(); }
    // It goes with its unit: once the soldier is dead, gone or another unit's object.
    void Update() override;
    void OnDestroy() override;

private:
    void _StopListening();
    engine::Ref<SceneItemBaseCtrl> _parent;
    int _parentSerial = 0;
    int _panToken = 0, _walkToken = 0;
};
