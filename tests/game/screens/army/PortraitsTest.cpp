// Every unit of the player's lists shows its own face: the baked portraits of
// two different kinds differ over much of the badge.
#include <cstdlib>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/io/Files.h"
#include "engine/io/ImageData.h"

namespace {

std::optional<engine::io::ImageData> Portrait(const std::string& name) {
    auto bytes = engine::io::ReadBytes(engine::io::Join(engine::io::AssetsPath(), "art/ui/" + name + ".png"));
    if (!bytes) return std::nullopt;
    return engine::io::DecodeImage(*bytes);
}

// The share of the badge's inner field (radius 40 around the centre) where the two pictures differ.
float Difference(const engine::io::ImageData& a, const engine::io::ImageData& b) {
    int inside = 0, differ = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const float dx = float(x) - float(a.width) / 2, dy = float(y) - float(a.height) / 2;
            if (dx * dx + dy * dy > 40.f * 40.f) continue;
            ++inside;
            const size_t i = size_t(y * a.width + x) * 4;
            int d = 0;
            for (int c = 0; c < 3; ++c) d += std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
            differ += d > 24;
        }
    return inside ? float(differ) / float(inside) : 0.f;
}

TEST(PortraitsTest, DifferentKindsHaveDifferentFaces) {
    // The player's ground and air units as the configuration names their portraits.
    const char* kinds[] = {"rifleman",
                           "officer",
                           "mg",
                           "sniper",
                           "flamethrower",
                           "assault_guy",
                           "bazooka_guy",
                           "smg_trooper",
                           "trench_shotgun",
                           "stromtrooper",
                           "mortar_infantry",
                           "commando",
                           "double_flamethrower",
                           "ghillie_man",
                           "paratrooper",
                           "spy_girl",
                           "jeep",
                           "armored_car",
                           "m4_sherman",
                           "mark_v",
                           "mortar",
                           "pillbox"};
    std::map<std::string, engine::io::ImageData> pictures;
    for (const char* kind : kinds) {
        auto p = Portrait(std::string("thumb_") + kind);
        ASSERT_TRUE(p) << kind;
        ASSERT_EQ(p->width, 128);
        ASSERT_EQ(p->height, 128);
        pictures.emplace(kind, std::move(*p));
    }
    for (auto a = pictures.begin(); a != pictures.end(); ++a)
        for (auto b = std::next(a); b != pictures.end(); ++b)
            EXPECT_GT(Difference(a->second, b->second), 0.10f) << a->first << " and " << b->first << " look alike";
}

}  // namespace
