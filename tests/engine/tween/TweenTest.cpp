/*
 * Runs tweens on a fixture-owned engine stepped by a fixed 0.125 s and compares the results with
 * values worked out by hand. A test creates a GameObject, starts a tween on it, steps some frames,
 * then reads the transform or a variable that a setter lambda writes. Eight frames make one
 * second, so a one-second tween with no delay stands at n/8 after n frames. The time scale is
 * static state, so a test that changes it sets it back to 1.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"

using namespace engine;

namespace {

constexpr double kDt = 0.125;  // exact in binary, so steps land on exact progress points

class TweenTest : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
    // GoogleTest builds a new fixture for each TEST_F, so each test steps its own Engine.
    Engine engine;
};

}  // namespace

TEST(Ease, StandardCurvesAtFixedPoints) {
    const float pi = 3.14159265f;
    // InOutQuart is sampled on both sides of its midpoint: 8 * 0.25^4 = 0.03125 at t = 0.25, and 1
    // - 0.03125 = 0.96875 at t = 0.75.
    struct Case {
        Ease ease;
        float t, expect;
    } cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::InSine, 0.5f, 1 - std::cos(pi / 4)},
        {Ease::InOutSine, 0.25f, (1 - std::cos(pi * 0.25f)) / 2},
        {Ease::InOutQuart, 0.25f, 8 * std::pow(0.25f, 4.f)},
        {Ease::InOutQuart, 0.75f, 1 - 8 * std::pow(0.25f, 4.f)},
        {Ease::OutBack, 0.5f, 1.0877f},  // overshoots
        {Ease::InBack, 0.5f, -0.0877f},  // pulls back first
        {Ease::OutBounce, 1.f, 1.f},
        {Ease::InOutElastic, 0.f, 0.f},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(int(c.ease));
        // The tolerance has to cover the OutBack and InBack expectations, which are written to
        // four decimals.
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expect, 1e-4);
    }
}

TEST_F(TweenTest, MoveReachesItsEndExactlyAndCompletesOnce) {
    GameObject* g = GameObject::Create("unit");
    g->transform().SetPosition({1, 2, 5});
    int completions = 0;
    Tween t = Tween::Move(g, {3, 0, 5}, 1.0f).OnComplete([&] { ++completions; });
    Frames(4);  // half way, linear
    EXPECT_NEAR(g->transform().position().x, 2, 1e-5);
    EXPECT_NEAR(g->transform().position().y, 1, 1e-5);
    EXPECT_TRUE(t.IsActive());
    Frames(4);
    // No tolerance here, unlike the halfway check: the last step has to write the target itself.
    EXPECT_EQ(g->transform().position(), (Vector3{3, 0, 5}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());
    // Frames past the end would show a completion callback that fires again.
    Frames(2);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, EasedLocalXAndSetterTweensFollowTheCurve) {
    GameObject* parent = GameObject::Create("camRig");
    // The parent sits at x = 10, so mixing up local and world x would show.
    parent->transform().SetPosition({10, 0, 0});
    GameObject* cam = GameObject::Create("cam", parent);
    float size = 5;
    Color colour = Color::White();
    Tween::MoveLocalX(cam, 4, 1).SetEase(Ease::InOutQuart);
    // FloatTo gets its start from the getter, so this one runs from 5 to 1, a change of -4.
    Tween::FloatTo(
        cam, [&] { return size; }, [&](float v) { size = v; }, 1, 1)
        .SetEase(Ease::InOutQuart);
    Tween::Tint(cam, Color::White(), Color::Clear(), 1, [&](Color c) { colour = c; }).SetEase(Ease::InQuad);
    Frames(2);  // t = 0.25
    // InOutQuart at 0.25 gives 0.03125, so local x is 0.125, world x is 10.125 and size is 4.875.
    // InQuad gives 0.0625, so alpha is 0.9375.
    EXPECT_NEAR(cam->transform().localPosition().x, 4 * 0.03125f, 1e-4);
    EXPECT_NEAR(cam->transform().position().x, 10 + 4 * 0.03125f, 1e-4);
    EXPECT_NEAR(size, 5 - 4 * 0.03125f, 1e-4);
    EXPECT_NEAR(colour.a, 1 - 0.0625f, 1e-4);
    Frames(6);
    EXPECT_FLOAT_EQ(size, 1);
    EXPECT_EQ(colour, Color::Clear());
}

TEST_F(TweenTest, DelayReadsTheStartWhenItBeginsAndKillCanComplete) {
    GameObject* g = GameObject::Create("crate");
    Tween t = Tween::Move(g, {8, 0, 0}, 1).SetDelay(0.5f);
    Frames(3);  // within the delay
    EXPECT_EQ(g->transform().position(), (Vector3{}));
    g->transform().SetPosition({4, 0, 0});  // moved before the tween begins
    Frames(5);                              // the delay ends, then 0.5 s of the tween
    // Half way from 4 to 8 is 6. A start read when the tween was created would give 4 instead.
    EXPECT_NEAR(g->transform().position().x, 6, 1e-5);

    bool done = false;
    // The jump to the end and the callback both happen inside Kill, with no frame stepped before
    // the checks.
    t.OnComplete([&] { done = true; }).Kill(/*complete*/ true);
    EXPECT_EQ(g->transform().position().x, 8);
    EXPECT_TRUE(done);

    float v = 0;
    Tween quiet = Tween::Float(g, 0, 1, 1, [&](float x) { v = x; });
    Frames(1);
    quiet.Kill();
    Frames(8);
    EXPECT_NEAR(v, 0.125f, 1e-5);  // stopped where it was
}

TEST_F(TweenTest, TweenDiesWithItsOwnerWithoutCompleting) {
    GameObject* owner = GameObject::Create("window");
    GameObject* other = GameObject::Create("other");
    float alpha = 1;
    bool completed = false;
    Tween fade = Tween::Float(owner, 1, 0, 1, [&](float a) { alpha = a; }).OnComplete([&] { completed = true; });
    Tween::Move(other, {5, 0, 0}, 1);
    Frames(2);
    Destroy(owner);
    Frames(8);
    // Two frames took alpha from 1 to 0.75. The setter must not run again once its owner is
    // destroyed.
    EXPECT_NEAR(alpha, 0.75f, 1e-5);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(other->transform().position().x, 5);  // other tweens carry on
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, UnscaledTweenRunsWhileTheGameIsPaused) {
    GameObject* g = GameObject::Create("popup");
    float scaled = 0, unscaled = 0;
    Tween::Float(g, 0, 1, 0.5f, [&](float v) { scaled = v; });
    Tween::Float(g, 0, 1, 0.5f, [&](float v) { unscaled = v; }).SetUnscaledTime();
    Time::SetTimeScale(0);
    Frames(4);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(unscaled, 1);
    // Besides restoring the static scale, this lets the held tween play its full 0.5 s in the next
    // four frames.
    Time::SetTimeScale(1);
    Frames(4);
    EXPECT_EQ(scaled, 1);
}

TEST_F(TweenTest, TweenStartedFromACompletionRunsFromTheNextPass) {
    GameObject* g = GameObject::Create("shell");
    std::vector<float> xs;
    Tween::MoveLocalX(g, 1, 0.25f).OnComplete([&] { Tween::MoveLocalX(g, 0, 0.25f); });
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        xs.push_back(g->transform().localPosition().x);
    }
    // Each move lasts two frames. Frame 2 reaches 1 and starts the way back, which first advances
    // in frame 3. If it also ran in the pass that created it, the second value would be 0.5.
    EXPECT_EQ(xs, (std::vector<float>{0.5f, 1.f, 0.5f, 0.f, 0.f}));
}
