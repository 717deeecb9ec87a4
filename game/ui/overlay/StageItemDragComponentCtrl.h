#pragma once
// A drag handle of the custom battle's editing layer, over a trench or a placed
// unit: it follows camera pans, and dragging it sideways moves the trench (with
// its neighbouring waypoints) or the unit along the ground. Only x changes: a
// unit stays on the ground it was placed on.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/ui/windows/UIBehaviour.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine
class SceneItemBaseCtrl;

struct StageItemDragComponenOptions : UIBehaviourOptions {
    int trenchIndex = -1;  // -1: the handle is not for a trench
    engine::Ref<SceneItemBaseCtrl> sceneItem;
};

class StageItemDragComponentCtrl : public UIBehaviour {
public:
    static constexpr const char* kTemplate = "StageItemDragComponent";
    static constexpr engine::Vector2 kTrenchSize{90, 230};
    static constexpr engine::Vector2 kUnitSize{200, 200};
    // How near a moved trench's neighbouring waypoints sit.
    static constexpr float kWaypointGap = 0.2f;
    // The handle's foot, below the point it stands on (canvas units).
    static constexpr float kFootOffset = -30;

    engine::Ref<engine::RectTransform> RectTransform;

    // Takes a StageItemDragComponenOptions (another record is ignored).
    void SetData(const UIBehaviourOptions& options) override;
    void OnUpdateScenePan();
    // Puts the handle over its trench or unit.
    void RefreshComponent();
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    void OnDestroy() override;

    const StageItemDragComponenOptions& data() const { return _data; }

private:
    bool _TargetPosition(engine::Vector3& world) const;
    bool _TouchLocal(engine::Vector2 screen, engine::Vector2& local) const;
    void _MoveTarget();
    void _StopListening();

    StageItemDragComponenOptions _data;
    engine::Vector2 _startingDeltaPos{};
    float _yStartingPos = 0;
    int _panToken = 0;
};

// The handle's template: a framed, see-through area that takes the drag
// (OverlayCustomBattle.cpp).
void BuildStageItemDragComponent(engine::GameObject& root);
