/*
 * Checks that an orthographic view converts points consistently between world, screen and device
 * space, for landscape, portrait and square sizes.
 */
#include <gtest/gtest.h>

#include "engine/render/OrthoView.h"

using namespace engine;

TEST(OrthoView, WorldScreenRoundTripsAtSeveralSizes) {
    struct Case {
        int w, h;
        float size;
        Vector2 center;
    } cases[] = {{1280, 720, 5, {0, 0}},
                 {720, 1280, 3.2f, {10, -2}},
                 {1024, 768, 7.5f, {-3.5f, 1.5f}},
                 {2560, 1080, 4, {100, 0}},
                 {100, 100, 0.5f, {0.25f, 0.25f}}};
    for (const auto& c : cases) {
        OrthoView v{c.center, c.size, c.w, c.h};
        // The centre maps to the middle of the screen, the top edge to the view's height.
        Vector2 mid = v.WorldToScreen(c.center);
        EXPECT_FLOAT_EQ(mid.x, c.w / 2.f);
        EXPECT_FLOAT_EQ(mid.y, c.h / 2.f);
        // Screen y grows upwards, so y = h is the top edge and this point is the top-left corner.
        Vector2 top = v.ScreenToWorld({0, float(c.h)});
        EXPECT_NEAR(top.y, c.center.y + c.size, 1e-4f);
        // The half width is the half height times the aspect ratio: size 5 at 1280x720 gives 5 *
        // 1280 / 720 = 8.89, so the left edge lies at x = -8.89.
        EXPECT_NEAR(top.x, c.center.x - c.size * c.w / c.h, 1e-3f);
        for (Vector2 p : {Vector2{0, 0}, Vector2{1.5f, -2.25f}, Vector2{-40, 13}}) {
            Vector2 back = v.ScreenToWorld(v.WorldToScreen(p));
            EXPECT_NEAR(back.x, p.x, 1e-3f) << c.w << "x" << c.h;
            EXPECT_NEAR(back.y, p.y, 1e-3f);
        }
        Rect r = v.WorldRect();
        EXPECT_NEAR(r.width / r.height, float(c.w) / c.h, 1e-4f);
        // Device pixels run downwards.
        EXPECT_FLOAT_EQ(v.WorldToDevice({c.center.x, c.center.y + c.size}).y, 0);
    }
}
