// The tutorial arrow stands beside its target on the side its angle names and
// follows the target when it moves.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/widgets/TutorialArrowCtrl.h"

using namespace engine;

namespace {

// Runs one arrow through four angles and checks its place before and after the target moves. Angle
// 0 puts it above, 90 left, 180 below and -90 right, with y pointing up. For the offset d from the
// target's centre, the dot product with the side is the distance along it and the cross product
// the sideways error: at 90, an offset of (-70, 0) gives 70 and 0. The target is 40 high, so more
// than 20 clears its upper or lower edge. SetTarget hides the art again in each row, and the
// following step shows it.
TEST(TutorialArrowTest, StandsBesideItsTargetByAngleAndFollowsIt) {
    Engine engine;
    UiSystem::Install(engine).SetScreenSize({800, 600});
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>()->referenceResolution = {800, 600};
    RectTransform* target =
        RectTransform::Create("Button", root)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40});
    RectTransform* rt = RectTransform::Create("Arrow", root);
    GameObject* art = RectTransform::Create("Art", rt->gameObject())->gameObject();
    auto* arrow = rt->gameObject()->AddComponent<TutorialArrowCtrl>();
    arrow->Arrow = Ref<GameObject>(art);

    const struct {
        float angle;
        Vector2 side;
    } rows[] = {{0, {0, 1}}, {90, {-1, 0}}, {180, {0, -1}}, {-90, {1, 0}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.angle);
        target->anchoredPosition = {0, 0};
        arrow->SetTarget(target->gameObject());
        arrow->SetAngle(row.angle);
        EXPECT_FALSE(art->activeSelf());  // hidden until placed
        engine.Step(1.0 / 60);
        EXPECT_TRUE(art->activeSelf());
        const Vector2 d = rt->position() - target->worldRect().center();
        EXPECT_GT(d.x * row.side.x + d.y * row.side.y, 20.f);            // on the named side
        EXPECT_LT(std::abs(d.x * row.side.y - d.y * row.side.x), 0.5f);  // and in line with it
        target->anchoredPosition = {120, -80};
        engine.Step(1.0 / 60);
        const Vector2 moved = rt->position() - target->worldRect().center();
        EXPECT_LT(std::abs(moved.x * row.side.y - moved.y * row.side.x), 0.5f);
        EXPECT_GT(moved.x * row.side.x + moved.y * row.side.y, 20.f);
    }
}

}  // namespace
