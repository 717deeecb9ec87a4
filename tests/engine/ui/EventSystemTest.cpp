// Raycast order, canvas groups, click versus drag, focus, and the pointer-over query.
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using namespace uitest;

namespace {

// One log is shared by several recorders, so its lines keep the order of calls across objects.
struct Log {
    std::vector<std::string> lines;
};

// Writes "tag.event" for each pointer event it receives. It handles press, click and drag alike,
// so an object that carries it takes all of these itself and leaves none for a recorder on its
// parent.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    explicit Recorder(Log* l, std::string n) : log(l), tag(std::move(n)) {}
    // Not owned: the log has to exist for as long as events can reach this component.
    Log* log;
    std::string tag;
    void OnPointerDown(PointerEventData&) override { log->lines.push_back(tag + ".down"); }
    void OnPointerUp(PointerEventData&) override { log->lines.push_back(tag + ".up"); }
    void OnPointerClick(PointerEventData&) override { log->lines.push_back(tag + ".click"); }
    void OnBeginDrag(PointerEventData&) override { log->lines.push_back(tag + ".begin"); }
    void OnDrag(PointerEventData&) override { log->lines.push_back(tag + ".drag"); }
    void OnEndDrag(PointerEventData&) override { log->lines.push_back(tag + ".end"); }
};

// RaycastAll puts the topmost hit first, so the front entry is what a pointer would touch. "none"
// stands for an empty result.
std::string TopName(EventSystem& es, Vector2 p) {
    auto hits = es.RaycastAll(p);
    return hits.empty() ? std::string("none") : hits.front().gameObject->name();
}

TEST_F(UiTest, TopmostTargetFollowsSiblingOrderGroupsAndMasks) {
    Canvas* canvas = MakeCanvas();  // 800 x 600, centre (400, 300)
    MakePanel("Back", canvas->gameObject(), {0, 0}, {400, 400});
    UiImage* front = MakePanel("Front", canvas->gameObject(), {100, 0}, {300, 200});
    EventSystem& es = ui->events();
    // Back covers x 200 to 600 and y 100 to 500, Front covers x 350 to 650 and y 200 to 400. The
    // first point lies in both, the second only in Back, the third in neither.
    const Vector2 overlap{580, 350}, backOnly{260, 300}, outside{20, 20};

    EXPECT_EQ(TopName(es, overlap), "Front");
    EXPECT_EQ(TopName(es, backOnly), "Back");
    EXPECT_EQ(TopName(es, outside), "none");
    EXPECT_EQ(es.RaycastAll(overlap).size(), 2u);

    front->gameObject()->SetAsFirstSibling();  // now drawn first, so underneath
    EXPECT_EQ(TopName(es, overlap), "Back");
    front->gameObject()->SetAsLastSibling();

    // A group that does not block lets the pointer through; an inner group cannot undo it
    // unless it ignores its parents.
    auto* group = front->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(TopName(es, overlap), "Back");
    UiImage* badge = MakePanel("Badge", front->gameObject(), {0, 0}, {50, 50});
    auto* inner = badge->gameObject()->AddComponent<CanvasGroup>();
    // The badge's own group blocks by default, yet the pointer still falls through to Back because
    // the parent group's setting also applies to it.
    EXPECT_EQ(TopName(es, {500, 300}), "Back");
    inner->ignoreParentGroups = true;
    EXPECT_EQ(TopName(es, {500, 300}), "Badge");
    // Blocking is switched on again so that the checks below depend only on the raycast flag and
    // the mask.
    group->blocksRaycasts = true;

    // Not a raycast target, inactive, or masked off: not hit.
    front->raycastTarget = false;
    EXPECT_EQ(TopName(es, overlap), "Back");
    front->raycastTarget = true;
    front->gameObject()->AddComponent<RectMask2D>();
    // Centred at x = 630, it spans 580 to 680, while the mask ends with Front at 650. Back ends at
    // 600, so a point at 670 has nothing else to hit.
    UiImage* spill = MakePanel("Spill", front->gameObject(), {130, 0}, {100, 100});  // sticks out to the right
    EXPECT_EQ(TopName(es, {620, 300}), "Spill");                                     // inside the front panel
    EXPECT_EQ(TopName(es, {670, 300}), "none");                                      // outside it: clipped away
    spill->gameObject()->SetActive(false);

    // A canvas sorted above wins whatever the creation order.
    GameObject* top = GameObject::Create("Top");
    auto* topCanvas = top->AddComponent<Canvas>();
    // The same reference size as the first canvas keeps both in the same coordinates. Popup is
    // then centred on (250, 300) and covers the backOnly point.
    topCanvas->referenceResolution = {800, 600};
    MakePanel("Popup", top, {-150, 0}, {100, 100});
    // The older canvas wins with the higher order, and the newer one wins only once its own order
    // is raised to 6.
    canvas->sortingOrder = 5;
    EXPECT_EQ(TopName(es, backOnly), "Back");
    topCanvas->sortingOrder = 6;
    EXPECT_EQ(TopName(es, backOnly), "Popup");
}

TEST_F(UiTest, PointerOverInterfaceWithALayerLeftOut) {
    Canvas* canvas = MakeCanvas();
    UiImage* panel = MakePanel("Panel", canvas->gameObject(), {0, 0}, {200, 200});
    panel->gameObject()->SetLayer(5);
    EventSystem& es = ui->events();
    EXPECT_FALSE(es.IsPointerOverGameObject());  // no pointer seen yet
    EXPECT_TRUE(es.IsPointOverGameObject({400, 300}));
    // The second argument names a layer to leave out: 5 removes the panel from the query, while 3
    // matches nothing here and the panel is still found.
    EXPECT_FALSE(es.IsPointOverGameObject({400, 300}, 5));
    EXPECT_TRUE(es.IsPointOverGameObject({400, 300}, 3));
    EXPECT_FALSE(es.IsPointOverGameObject({10, 10}));
    // The parameterless query uses the last pointer position seen, so it needs this event first.
    // No button has to be down.
    Pointer({410, 310}, false);  // hovering mouse
    EXPECT_TRUE(es.IsPointerOverGameObject());
    EXPECT_FALSE(es.IsPointerOverGameObject(5));
}

// How far the pointer moves between press and release, and the exact log that must result.
struct DragCase {
    float distance;
    std::vector<std::string> expected;
};

class ClickOrDrag : public UiTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ClickOrDrag, ThresholdDecides) {
    Log log;
    Canvas* canvas = MakeCanvas();
    UiImage* list = MakePanel("List", canvas->gameObject(), {0, 0}, {400, 400});
    list->gameObject()->AddComponent<Recorder>(&log, "list");  // takes drags (and the rest)
    UiImage* item = MakePanel("Item", list->gameObject(), {0, 0}, {100, 40});
    item->gameObject()->AddComponent<Recorder>(&log, "item");
    // Set explicitly, because the cases at 9 and 10 sit on either side of this value.
    ui->events().pixelDragThreshold = 10;

    const float d = GetParam().distance;
    Pointer({400, 300}, true);
    // The distance is covered in two moves, to d/2 and then d. A distance of 0 sends no move at
    // all, just a press and a release on the spot.
    if (d > 0) {
        Pointer({400, 300 + d / 2}, true);
        Pointer({400, 300 + d}, true);
    }
    Pointer({400, 300 + d}, false);
    EXPECT_EQ(log.lines, GetParam().expected);
}

// A drag begins when the distance reaches the threshold, not only beyond it. At 10 the first move
// (5) is too short and the second begins the drag, giving one drag line. At 30 the first move (15)
// already begins it, giving two. On release, "up" comes before "end".
INSTANTIATE_TEST_SUITE_P(
    Threshold, ClickOrDrag,
    ::testing::Values(DragCase{0, {"item.down", "item.up", "item.click"}},
                      DragCase{9, {"item.down", "item.up", "item.click"}},
                      // the item handles drags too, so it keeps the press but loses the click
                      DragCase{10, {"item.down", "item.begin", "item.drag", "item.up", "item.end"}},
                      DragCase{30, {"item.down", "item.begin", "item.drag", "item.drag", "item.up", "item.end"}}),
    [](const auto& info) { return "moved" + std::to_string(int(info.param.distance)) + "px"; });

TEST_F(UiTest, DragOnAChildGoesToTheDragHandlerAbove) {
    Log log;
    Canvas* canvas = MakeCanvas();
    UiImage* list = MakePanel("List", canvas->gameObject(), {0, 0}, {400, 400});
    list->gameObject()->AddComponent<Recorder>(&log, "list");
    UiImage* item = MakePanel("Item", list->gameObject(), {0, 0}, {100, 40});
    // A Button takes press and click but no drags, so drag events travel up to the nearest
    // handler, the recorder on the list.
    auto* button = item->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });

    Tap({400, 300});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log.lines.empty());  // the button took press and click

    Pointer({400, 300}, true);
    Pointer({400, 340}, true);  // a drag: the list scrolls, the button is released without a click
    Pointer({400, 340}, false);
    EXPECT_EQ(clicks, 1);
    // There is no "list.down" or "list.up": the press belonged to the button even though the drag
    // went to the list.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"list.begin", "list.drag", "list.end"}));

    // Released away from the button: no click.
    Pointer({400, 300}, true);
    // The item covers y 280 to 320, so a release at y = 590 is well outside it.
    Pointer({405, 600 - 10}, false);
    EXPECT_EQ(clicks, 1);

    // Not interactable, directly or through a canvas group: no click.
    button->SetInteractable(false);
    Tap({400, 300});
    // The button is made interactable again so that the group alone has to stop the second tap.
    button->SetInteractable(true);
    list->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    Tap({400, 300});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, AHandlerMayDestroyWhatWasPressed) {
    Canvas* canvas = MakeCanvas();
    UiImage* item = MakePanel("Item", canvas->gameObject(), {0, 0}, {100, 40});
    auto* button = item->gameObject()->AddComponent<Button>();
    // The object is destroyed from inside its own click, while the event system is still handling
    // that press. Dispatch must not rely on the object being there afterwards.
    button->onClick.Add([&] { Destroy(item->gameObject()); });
    Tap({400, 300});
    // A frame runs before the raycast, so the test does not require the object to be gone within
    // the click itself.
    Frames(1);
    EXPECT_EQ(TopName(ui->events(), {400, 300}), "none");
    Tap({400, 300});  // nothing left to press
}

TEST_F(UiTest, TogglesInAGroup) {
    Canvas* canvas = MakeCanvas();
    GameObject* groupObj = RectTransform::Create("Tabs", canvas->gameObject())->gameObject();
    auto* group = groupObj->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        // The offsets -200, 0 and 200 put the toggles at x = 200, 400 and 600, which is where the
        // taps below aim.
        UiImage* img = MakePanel("T" + std::to_string(i), groupObj, {-200.f + 200.f * float(i), 0}, {100, 50});
        auto* t = img->gameObject()->AddComponent<Toggle>();
        t->SetGroup(group);
        toggles.push_back(t);
    }
    int changes = 0;
    toggles[1]->onValueChanged.Add([&](bool) { ++changes; });
    Tap({200, 300});  // first
    EXPECT_TRUE(toggles[0]->isOn());
    Tap({400, 300});  // second: first goes off
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    Tap({400, 300});  // the one that is on stays on
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_EQ(group->ActiveToggles().size(), 1u);
    // Until now a tap on the active toggle left it on, so the group always kept a selection. With
    // this flag the same tap turns it off.
    group->allowSwitchOff = true;
    Tap({400, 300});
    EXPECT_FALSE(group->AnyTogglesOn());
    // Only the middle toggle is counted: once when it goes on and once when it goes off. The tap
    // that left it on must not notify.
    EXPECT_EQ(changes, 2);
}

TEST_F(UiTest, InputFieldTakesTypedTextWhileFocused) {
    Canvas* canvas = MakeCanvas();
    UiImage* box = MakePanel("Field", canvas->gameObject(), {0, 0}, {300, 40});
    auto* label = RectTransform::Create("Text", box->gameObject())->Stretch()->gameObject()->AddComponent<Text>();
    auto* field = box->gameObject()->AddComponent<InputField>();
    field->textComponent = label;
    // The limit counts code points, not bytes. The accented letter takes two bytes, so the five
    // characters kept below are six bytes long.
    field->characterLimit = 5;
    std::vector<std::string> ended;
    field->onEndEdit.Add([&](const std::string& s) { ended.push_back(s); });

    ui->HandleTextInput("ignored");  // nothing focused
    EXPECT_EQ(field->text(), "");
    Tap({400, 300});
    EXPECT_TRUE(field->isFocused());
    ui->HandleTextInput("h\xC3\xA9llo world");  // five code points fit
    EXPECT_EQ(field->text(), "h\xC3\xA9llo");
    // Four presses remove o, l, l and the accented letter. The last one must drop both of its
    // bytes together, or a broken UTF-8 sequence would be left after the "h".
    ui->HandleKey(8);  // Backspace
    ui->HandleKey(8);
    ui->HandleKey(8);
    ui->HandleKey(8);
    EXPECT_EQ(field->text(), "h");
    Tap({20, 20});  // elsewhere: the edit ends
    EXPECT_FALSE(field->isFocused());
    // The edit ended once, with the final text. The keystrokes in between were not reported as
    // ended edits.
    EXPECT_EQ(ended, std::vector<std::string>{"h"});
    EXPECT_EQ(label->text, "h");

    field->contentType = InputContentType::IntegerNumber;
    field->SetText("");
    Tap({400, 300});
    // An integer field drops characters that do not fit and keeps the rest: the leading minus and
    // both digits stay, the "a" goes, which leaves "-12".
    ui->HandleTextInput("-1a2");
    // Return ends the edit just as a tap elsewhere does, so the text arrives through onEndEdit.
    ui->HandleKey(13);  // Return
    EXPECT_EQ(ended.back(), "-12");
}

}  // namespace
