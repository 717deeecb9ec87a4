// Skeletal figures: loading, posing at a progress, playing with repeat counts,
// named points and drawing.
#include <gtest/gtest.h>

#include "engine/anim/Skeleton.h"
#include "engine/render/SoftwareRenderBackend.h"

using namespace engine;
using namespace engine::anim;

namespace {

// An arm of two bones: the shoulder turns 0 -> 90 degrees over one second,
// the forearm sits one unit along it and carries a "hand" point.
const char* kArm = R"({
  "name": "arm",
  "bones": [
    {"name": "root"},
    {"name": "shoulder", "parent": "root", "x": 1, "y": 0},
    {"name": "forearm", "parent": "shoulder", "x": 1, "y": 0}
  ],
  "attachments": [
    {"name": "upper", "bone": "shoulder", "shape": "rect", "x": 0.5, "width": 1, "height": 0.2, "color": "#ff0000"},
    {"name": "flash", "bone": "forearm", "shape": "ellipse", "width": 0.4, "height": 0.4, "color": "#ffff00"}
  ],
  "points": [{"name": "hand", "bone": "forearm", "x": 0.5, "y": 0}],
  "animations": {
    "raise": {"duration": 1, "playTimes": 1,
              "bones": {"shoulder": {"rotate": [[0, 0], [1, 90]]},
                        "forearm": {"scale": [[0, 1, 1], [1, 2, 1]]}},
              "attachments": {"flash": {"alpha": [[0, 1], [0.5, 0]]}}},
    "slide": {"duration": 2, "bones": {"root": {"translate": [[0, 0, 0], [2, 4, 0]]}}}
  }
})";

// Uses EXPECT because gtest's ASSERT macros return without a value and cannot stand in a function
// that returns one. The loader's own message is printed on failure.
std::shared_ptr<SkeletonData> Arm() {
    std::string error;
    auto d = SkeletonData::FromJson(kArm, ".", &error);
    EXPECT_TRUE(d) << error;
    return d;
}

}  // namespace

// Follows the bone chain from root to hand. Halfway, the shoulder stands at 45 degrees and the
// forearm's x scale is 1.5, so the hand lies 1 + 0.5 * 1.5 = 1.75 units along the arm, giving
// about (2.24, 1.24). At the end the scale is 2 and the arm points straight up from (1, 0), giving
// (1, 2).
TEST(Skeleton, PoseAtProgressZeroHalfAndOne) {
    Skeleton s(Arm());
    struct Case {
        float progress;
        Vector2 hand;
        float flashAlpha;
    } cases[] = {
        // shoulder at (1,0); forearm 1 unit along the shoulder's axis; hand 0.5 x forearm scale further.
        {0.f, {2.5f, 0.f}, 1.f},
        {0.5f, {1 + 0.70710678f * (1 + 0.75f), 0.70710678f * (1 + 0.75f)}, 0.f},
        {1.f, {1.f, 2.f}, 0.f},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(s.GotoAndStopByProgress("raise", c.progress));
        Vector2 h = s.PointPosition("hand");
        EXPECT_NEAR(h.x, c.hand.x, 1e-4f) << c.progress;
        EXPECT_NEAR(h.y, c.hand.y, 1e-4f) << c.progress;
        // Index 1 is the flash, the second attachment in the data. Its last alpha key is at 0.5,
        // and that value of 0 holds to the end.
        EXPECT_NEAR(s.AttachmentAlpha(1), c.flashAlpha, 1e-4f);
        EXPECT_FALSE(s.isPlaying());
        EXPECT_NEAR(s.progress(), c.progress, 1e-5f);
    }
    // An unknown name is refused and leaves the current animation in place.
    EXPECT_FALSE(s.GotoAndStopByProgress("nope", 0.5f));
    EXPECT_EQ(s.currentAnimation(), "raise");
}

// Counts events across finite and endless playing. The handlers stay connected throughout, so the
// later checks see running totals and not fresh counts.
TEST(Skeleton, PlayCountsRepeatsAndTimeScale) {
    Skeleton s(Arm());
    int completed = 0, loops = 0;
    s.completed.Add([&](const std::string& n) {
        EXPECT_EQ(n, "slide");
        ++completed;
    });
    s.loopCompleted.Add([&](const std::string&) { ++loops; });

    // Twice through a 2 s animation at double speed: done after 2 s.
    ASSERT_TRUE(s.Play("slide", 2));
    s.timeScale = 2;
    // 15 steps of 0.1 at double speed make 3 s of animation: one pass of 2 s is over and the
    // second is half done.
    for (int i = 0; i < 15; ++i) s.Advance(0.1f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(loops, 1);
    // These steps bring the total to 5 s, past the 4 s that two passes need. The surplus must not
    // start a third pass or report completion again, and the final pass counts as a loop too.
    for (int i = 0; i < 10; ++i) s.Advance(0.1f);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isCompleted());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(loops, 2);
    EXPECT_NEAR(s.BoneWorld(0).tx, 4, 1e-4f);  // rests on the last pose

    // 0 repeats without end.
    s.timeScale = 1;
    ASSERT_TRUE(s.Play("slide", 0));
    // An endless animation goes through many loop ends without completing, so the completed count
    // stays at 1 from the first part.
    for (int i = 0; i < 100; ++i) s.Advance(0.1f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(s.BoneWorld(0).tx, 0, 1e-3f);  // 10 s = five whole passes

    // -1 takes the animation's own count ("raise" plays once).
    ASSERT_TRUE(s.Play("raise", -1));
    EXPECT_EQ(s.playTimes(), 1);
    EXPECT_FLOAT_EQ(s.Duration("slide"), 2);
    // An unknown animation has a duration of -1, which no real one can have, as the loader refuses
    // even 0.
    EXPECT_FLOAT_EQ(s.Duration("nope"), -1);
    EXPECT_EQ(s.AnimationNames(), (std::vector<std::string>{"raise", "slide"}));
}

// Draws at progress 0, where the arm lies flat along the x axis. The red upper arm spans x 1 to 2,
// and the yellow flash is centred on the forearm at x 2 with a radius of 0.2.
TEST(Skeleton, DrawsAttachmentsInOrderAndHidesOnRequest) {
    Skeleton s(Arm());
    s.GotoAndStopByProgress("raise", 0);
    SoftwareRenderBackend backend(40, 20);
    DrawList list;
    s.Draw(list, {}, Affine2D::Identity());
    Color clear = Color::Black();
    backend.BeginPass(nullptr, &clear);
    list.Submit(backend, OrthoView{{2, 0}, 1, 40, 20});                         // world x 0..4, 10 px per unit
    // Pixel 15 is about x 1.5, the middle of the upper arm; pixel 20 is just right of x 2, inside
    // the flash.
    EXPECT_EQ(backend.screen().GetPixel(15, 10), (Color32{255, 0, 0, 255}));    // the upper arm
    EXPECT_EQ(backend.screen().GetPixel(20, 10), (Color32{255, 255, 0, 255}));  // the flash on top

    s.SetAttachmentVisible("flash", false);
    // Without this the first drawing's commands, flash included, would be submitted again. The new
    // pass also clears the pixels already on the screen.
    list.Clear();
    s.Draw(list, {}, Affine2D::Identity());
    backend.BeginPass(nullptr, &clear);
    list.Submit(backend, OrthoView{{2, 0}, 1, 40, 20});
    EXPECT_EQ(backend.screen().GetPixel(21, 12), (Color32{0, 0, 0, 255}));
    // Hidden attachments do not count towards the bounds: with the flash the right edge would be
    // 2.2, without it the upper arm ends at 2.
    Rect b = s.Bounds();
    EXPECT_NEAR(b.x, 1, 1e-4f);
    EXPECT_NEAR(b.xMax(), 2, 1e-4f);
}

// Each case carries a fault and a word the message must contain, so a refusal for some other
// reason fails the test. In the two key-time cases, 0.5 followed by 0.2 runs backwards, and a key
// at 2 lies beyond the duration of 1.
TEST(Skeleton, MalformedDataIsRefusedWithAReason) {
    struct Case {
        const char* json;
        const char* mentions;
    } cases[] = {
        {"not json", "JSON"},
        {R"({"bones": []})", "bones"},
        {R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})", "before"},
        {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "twice"},
        {R"({"bones": [{"name": "a"}], "attachments": [{"name": "x", "bone": "zz", "shape": "rect", "width": 1, "height": 1}]})",
         "zz"},
        {R"({"bones": [{"name": "a"}], "attachments": [{"name": "x", "bone": "a", "shape": "star"}]})", "star"},
        {R"({"bones": [{"name": "a"}], "attachments": [{"name": "x", "bone": "a", "shape": "rect", "color": "red", "width": 1, "height": 1}]})",
         "colour"},
        {R"({"bones": [{"name": "a"}], "attachments": [{"name": "x", "bone": "a", "sprite": "../../etc/x.png"}]})",
         "plain name"},
        {R"({"bones": [{"name": "a"}], "animations": {"w": {"duration": 0}}})", "duration"},
        {R"({"bones": [{"name": "a"}], "animations": {"w": {"duration": 1, "bones": {"a": {"rotate": [[0.5, 1], [0.2, 2]]}}}}})",
         "ascend"},
        {R"({"bones": [{"name": "a"}], "animations": {"w": {"duration": 1, "bones": {"a": {"rotate": [[2, 1]]}}}}})",
         "outside"},
        {R"({"bones": [{"name": "a", "x": "1"}]})", "number"},
    };
    for (const auto& c : cases) {
        // A fresh string for each case keeps an earlier message from satisfying a later check.
        std::string error;
        EXPECT_FALSE(SkeletonData::FromJson(c.json, ".", &error)) << c.json;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.json << " -> " << error;
    }
}
