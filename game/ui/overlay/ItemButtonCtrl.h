#pragma once
// One unit button of the overlay's bottom row: thumb, price, name, lock, the
// cool-down filler and, for drag-and-drop units, the panel a drag starts from.
// Active when the unit is unlocked, affordable, not cooling down and below its
// maximum count.
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/ui/windows/UIBehaviour.h"

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
class UiImage;
}  // namespace engine
namespace Data {
class SceneItemData;
}

class ItemButtonCtrl : public UIBehaviour {
public:
    engine::Ref<engine::UiImage> Thumb;
    engine::Ref<engine::Text> PriceText, NameText;
    engine::Ref<engine::RectTransform> Container;
    engine::Ref<engine::CanvasGroup> Group;
    engine::Ref<engine::GameObject> LockIcon, MaxLabel;
    engine::Ref<engine::UiImage> ProgressFiller;
    engine::Ref<engine::GameObject> DragNDropPanel;
    engine::Ref<engine::UiImage> BG;
    engine::Color NormalColor = engine::Color::White();
    engine::Color SelectedColor = engine::Color::White();
    engine::Event<> OnStartDrag;
    engine::Event<> OnClick;  // every tap on the button, before it acts
    // Parts of the custom battle's row.
    engine::Ref<engine::Text> CountText, CountLimitPanelCountText;
    engine::Ref<engine::GameObject> CountPanel, PricePanel, LockImage, CountLimitPanel;
    bool isSpecialItem = false, isCustomItem = false;
    int limitedItemCount = 0;

    int itemId = -1;
    bool isActive = false;
    bool isSelected = false;

    void Update() override;

    void SetData(int itemId);
    void Init();
    void RefreshState();
    void ChangeState(bool isActive);
    void SetSelected(bool isTrue);
    void OnClickThis();
    void StartProgressForPrepare();
    void StopProgressForPrepare();
    void PressForDragAndDrop(bool isTrue);
    const Data::SceneItemData* GetItemData() const { return _itemData; }
    void ShowTutorialIfNeeded();
    // A drag that starts on the drag-and-drop panel: it readies the unit, moves
    // the crosshair over the ground under the pointer and drops there on
    // release; a release over the interface drops nothing.
    void OnBeginDragFromPanel();
    void OnDragFromPanel(engine::Vector2 screen);
    void OnEndDragFromPanel(engine::Vector2 screen);

    bool progressStarted() const { return _progressStarted; }
    float progressFill() const;
    bool isDragAndDrop() const;

private:
    const Data::SceneItemData* _itemData = nullptr;
    bool _progressStarted = false;
    double _progressStartTime = 0;
    float _progressDuration = 0;
    bool _pressedForDrag = false;
    bool _draggingFromPanel = false;
    bool _hasDragPoint = false;
    engine::Vector3 _dragPoint{};
};
