// The interface walk places each element once from its parent's frame; raycasts
// and masks use those frames. They must match the rectangles the elements
// report themselves and follow every change to the tree.
#include <functional>

#include "UiFixture.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiWalk.h"

using namespace uitest;

namespace {

// Takes the first entry of RaycastAll as the topmost hit. A miss becomes the text "none", so the
// tests can compare it like any other name.
std::string TopName(EventSystem& es, Vector2 p) {
    auto hits = es.RaycastAll(p);
    return hits.empty() ? std::string("none") : hits.front().gameObject->name();
}

// Compares with exact equality, so the walk has to arrive at the same float values as the
// elements' own accessors; reordering the arithmetic on one side alone can break this test.
TEST_F(UiTest, WalkedFramesMatchTheElementsOwnRectangles) {
    // Stretched, offset, scaled and pivoted elements, a nested canvas, a mask
    // and an object without a rectangle in the chain.
    Canvas* canvas = MakeCanvas({1280, 720}, {800, 600}, 0.5f);
    GameObject* root = canvas->gameObject();
    RectTransform* stretch = MakeRect("Stretch", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    stretch->Stretch(10, 20, 30, 40);
    RectTransform* corner = MakeRect("Corner", stretch->gameObject(), {1, 0}, {1, 0}, {1, 0}, {-5, 7}, {120, 60});
    corner->SetLocalScale({1.5f, 0.75f});
    corner->gameObject()->AddComponent<RectMask2D>();
    RectTransform* inner =
        MakeRect("Inner", corner->gameObject(), {0.2f, 0.1f}, {0.9f, 0.6f}, {0.3f, 0.7f}, {3, -4}, {8, 2});
    inner->gameObject()->AddComponent<Canvas>();  // nested: placed in its parent
    MakePanel("Leaf", inner->gameObject(), {1, 2}, {10, 10})->gameObject()->transform().SetLocalScale({2, 2, 1});
    GameObject* bare = GameObject::Create("Bare", stretch->gameObject());
    MakePanel("UnderBare", bare, {30, 40}, {50, 50});
    // Leaf and UnderBare already have a UiImage from MakePanel. These three are plain rectangles
    // and need one, because the callback below receives a Graphic.
    for (RectTransform* rt : {stretch, corner, inner}) rt->gameObject()->AddComponent<UiImage>();

    int seen = 0;
    uiwalk::WalkAll([&](Graphic& g, const uiwalk::State& s) {
        ++seen;
        SCOPED_TRACE(g.gameObject()->name());
        // A failed ASSERT returns from this lambda only, so one element without a frame skips its
        // own comparisons and does not end the test.
        ASSERT_TRUE(s.hasFrame);
        const Rect walked = s.frame.worldRect(), own = g.rectTransform()->worldRect();
        EXPECT_EQ(walked.x, own.x);
        EXPECT_EQ(walked.y, own.y);
        EXPECT_EQ(walked.width, own.width);
        EXPECT_EQ(walked.height, own.height);
        EXPECT_EQ(s.frame.offset.x, g.rectTransform()->position().x);
        EXPECT_EQ(s.frame.scale.y, g.rectTransform()->lossyScale().y);
    });
    // Three images added by the loop plus the two panels. Without the count, a walk that visited
    // nothing would pass.
    EXPECT_EQ(seen, 5);
}

TEST_F(UiTest, RaycastsFollowChangesToTheTree) {
    Canvas* canvas = MakeCanvas();  // 800 x 600, centre (400, 300)
    GameObject* root = canvas->gameObject();
    UiImage* holder = MakePanel("Holder", root, {-200, 0}, {200, 200});  // x 100..300
    UiImage* item = MakePanel("Item", holder->gameObject(), {0, 0}, {50, 50});
    UiImage* other = MakePanel("Other", root, {200, 0}, {200, 200});  // x 500..700
    EventSystem& es = ui->events();
    const Vector2 left{200, 300}, right{600, 300};
    EXPECT_EQ(TopName(es, left), "Item");

    struct Step {
        const char* what;
        std::function<void()> change;
        const char* atLeft;
        const char* atRight;
    };
    // The steps are cumulative: each starts from the tree the previous one left, so reordering or
    // removing one changes the expected names after it.
    const Step steps[] = {
        {"re-parented under the other panel", [&] { item->gameObject()->SetParent(other->gameObject(), false); },
         "Holder", "Item"},
        {"moved by its position",
         [&] {
             // Item's centre moves to 600 + 70 = 670, so it spans x 645..695 and misses 600, where
             // Other still lies.
             item->rectTransform()->anchoredPosition = {70, 0};
         },
         "Holder", "Other"},
        {"parent moved",
         [&] {
             // Other's centre is now 530 (x 430..630), which carries Item to 530 + 70 = 600, back
             // under the point.
             other->rectTransform()->anchoredPosition = {130, 0};
         },
         "Holder", "Item"},
        {"parent deactivated", [&] { other->gameObject()->SetActive(false); }, "Holder", "none"},
        {"parent active again", [&] { other->gameObject()->SetActive(true); }, "Holder", "Item"},
        {"a new child on top",
         [&] {
             MakePanel("New", other->gameObject(), {70, 0}, {10, 10});
         },
         "Holder", "New"},
        {"a child destroyed", [&] { Destroy(GameObject::FindByName("New")); }, "Holder", "Item"},
        {"parent shrunk",
         [&] {
             // Other shrinks to x 520..540 about its centre, and Item's offset shrinks with it:
             // 530 + 7 = 537. Neither reaches 600.
             other->rectTransform()->SetLocalScale({0.1f, 1});
         },
         "Holder", "none"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        Frames(1);
        EXPECT_EQ(TopName(es, left), step.atLeft);
        EXPECT_EQ(TopName(es, right), step.atRight);
    }
}

}  // namespace
