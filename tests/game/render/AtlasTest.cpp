// Sprite sets, atlases and pixel sheets: layout, trimming, packing, the file
// format's round trip and the refusal of malformed data.
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/render/TexturePacker.h"
#include "game/render/Atlas.h"
#include "game/render/SceneItemPixelSpriteCtrl.h"
#include "game/render/SceneItemSpriteCtrl.h"

using engine::Color32;
using engine::Image;
using json = nlohmann::ordered_json;

namespace {

// Builds small frames in memory, packs them into sheets and atlases, and checks the resulting
// geometry, pixels and JSON. Frame and Params supply the images and per-frame numbers a SpriteSet
// takes; a SpriteGroup gathers sets for an Atlas, which has to pack before it can be written or
// turned into JSON. The malformed-data tests first load a good description, then damage a copy and
// expect the control to refuse it and keep what it had. QuietLog wraps the cases that expect
// errors, so that their counts start from zero.
constexpr Color32 kRed{255, 0, 0, 255};

// A frame of w x h with an opaque block from (x0, y0) to (x1, y1) (rows top first, edges included).
Image Frame(int w, int h, int x0, int y0, int x1, int y1, Color32 c = kRed) {
    // Trimming looks for opaque pixels, so everything outside the block has to stay clear. Both
    // edges count: x from 10 to 49 gives 40 columns.
    Image img(w, h);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) img.SetPixel(x, y, c);
    return img;
}

// Seven numbers per frame, in pixels of the frame: the first two are the mask point, the fourth
// and fifth the gun point, the last two the head point. Some grow with the frame number, so frames
// can be told apart.
std::vector<float> Params(int frames) {
    std::vector<float> p;
    for (int f = 0; f < frames; ++f) p.insert(p.end(), {30.f + f, 40.f, 5.f * float(f), 60.f, 20.f + f, 50.f, 50.f});
    return p;
}

// The log's echo switch and counters are global. The constructor resets the counts, so errors()
// covers only what was logged since this object was made, and the destructor turns the echo on
// again even when an ASSERT leaves the test early.
struct QuietLog {
    QuietLog() { engine::Log::SetEcho(false), engine::Log::ResetCounts(); }
    ~QuietLog() { engine::Log::SetEcho(true); }
    std::uint64_t errors() const { return engine::Log::Count(engine::LogKind::Error); }
};

}  // namespace

TEST(SpriteSet, TwelveFramesOfFortyByFiftyMakeAFiveByThreeSheet) {
    std::vector<Image> frames;
    for (int f = 0; f < 12; ++f) frames.push_back(Frame(100, 100, 10, 20, 49, 69));  // 40 x 50 block
    SpriteSet s("Run", std::move(frames), 5, 12, Params(12));
    ASSERT_TRUE(s.Pack());
    // Here rows is the number of frames in one line and columns the number of lines: 12 frames at
    // 5 a line need 3 lines, the last one partly filled.
    EXPECT_EQ(s.rows, 5);
    EXPECT_EQ(s.columns, 3);
    EXPECT_EQ(s.width, 40);
    EXPECT_EQ(s.height, 50);
    EXPECT_EQ(s.posX, 10);
    EXPECT_EQ(s.posY, 100 - 1 - 69);  // lower-left corner, y up
    // Each cell is the trimmed block with the spacing of 5 on every side: 5 * (40 + 10) = 250 wide
    // and 3 * (50 + 10) = 180 high.
    EXPECT_EQ(s.packedTexture.width(), 250);
    EXPECT_EQ(s.packedTexture.height(), 180);
    // Frame 5 starts the second line: x 5, y 65 counted from the bottom, so
    // its top row is 180 - 65 - 50 = 65 from the top.
    EXPECT_EQ(s.packedTexture.GetPixel(5, 65), kRed);
    // The pixels just left of and just above frame 5 belong to its margin, so they are clear. A
    // block placed one pixel off would fail here.
    EXPECT_EQ(s.packedTexture.GetPixel(4, 65).a, 0);
    EXPECT_EQ(s.packedTexture.GetPixel(5, 64).a, 0);
}

TEST(SpriteSet, TrimKeepsTheLastOpaqueColumnAndRow) {
    // Opaque pixels touching every edge of the frame, and a single pixel.
    struct Case {
        // The edges are inclusive, so the expected size is last - first + 1: the third case has 7
        // - 0 + 1 = 8 columns and 31 - 5 + 1 = 27 rows. Leaving out the last one would give 7 x
        // 26.
        int x0, y0, x1, y1, width, height;
    } cases[] = {{0, 0, 31, 31, 32, 32}, {3, 4, 3, 4, 1, 1}, {0, 5, 7, 31, 8, 27}};
    for (const auto& c : cases) {
        SpriteSet s("Idle", {Frame(32, 32, c.x0, c.y0, c.x1, c.y1)}, 5, 12, Params(1));
        ASSERT_TRUE(s.Pack());
        EXPECT_EQ(s.width, c.width) << c.x0 << "," << c.y0;
        EXPECT_EQ(s.height, c.height) << c.x0 << "," << c.y0;
        // The block's last column is copied into the sheet.
        EXPECT_EQ(s.packedTexture.GetPixel(s.spacing + c.width - 1, s.spacing + c.height - 1), kRed);
    }
    // Nothing drawn: one clear pixel, no failure.
    SpriteSet empty("Idle", {Image(16, 16)}, 5, 12, Params(1));
    ASSERT_TRUE(empty.Pack());
    EXPECT_EQ(empty.width, 1);
}

TEST(SpriteSet, PointsAreRelativeToTheFrameCentreInUnits) {
    SpriteSet s("Idle", {Frame(100, 100, 0, 0, 9, 9)}, 5, 12, Params(1));
    s.Pack();
    s.ComputeDerived();
    // The centre of a 100 x 100 frame is (50, 50) and 100 pixels make a unit: the mask at (30, 40)
    // gives (-0.2, -0.1), the gun at (60, 20) gives (0.1, -0.3). The block sits in a corner, which
    // must not shift the points.
    EXPECT_FLOAT_EQ(s.maskPositions[0].x, -0.2f);
    EXPECT_FLOAT_EQ(s.maskPositions[0].y, -0.1f);
    EXPECT_FLOAT_EQ(s.gunPointPositions[0].x, 0.1f);
    EXPECT_FLOAT_EQ(s.gunPointPositions[0].y, -0.3f);
    EXPECT_FLOAT_EQ(s.headPositions[0].x, 0.f);
}

TEST(TexturePacker, PacksWithoutShrinkingOrFails) {
    Image a(300, 200), b(100, 400);
    engine::PackResult r;
    ASSERT_TRUE(engine::PackImages({&a, &b}, 2, 2048, r));
    // The rectangles come back in the order of the input and as fractions of the atlas, so
    // multiplying by the atlas size gives pixels again.
    ASSERT_EQ(r.rects.size(), 2u);
    // Each image keeps its size in the atlas.
    EXPECT_FLOAT_EQ(r.rects[0].width * float(r.atlas.width()), 300.f);
    EXPECT_FLOAT_EQ(r.rects[1].height * float(r.atlas.height()), 400.f);
    // Too much for the limit: a failure, not a smaller atlas.
    Image big(1500, 1500);
    // Two squares of 1500 need 3000 pixels in one direction, more than 2048. In the last call a
    // single one is already larger than its limit of 1024.
    std::string error;
    EXPECT_FALSE(engine::PackImages({&big, &big}, 2, 2048, r, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(engine::PackImages({&big}, 2, 1024, r, &error));
}

TEST(Atlas, RefusesAnAtlasThatWouldHaveToBeShrunk) {
    QuietLog log;
    SpriteGroup g("huge");
    for (int i = 0; i < 3; ++i) {
        // With spacing, ten such frames make a sheet of 5 * 410 = 2050 by 2 * 410 = 820 pixels.
        // Adding the sets still succeeds; the refusal comes when they are packed together.
        std::vector<Image> frames(10, Frame(400, 400, 0, 0, 399, 399));
        ASSERT_TRUE(g.AddSpriteSet("Set" + std::to_string(i), std::move(frames), 5, 12, Params(10)));
    }
    Atlas atlas(g);
    EXPECT_FALSE(atlas.PackTextures());
    EXPECT_GE(log.errors(), 1u);
    // Write has to fail too, so a caller that ignored the result of PackTextures still learns that
    // there is no atlas.
    EXPECT_FALSE(atlas.Write(std::filesystem::temp_directory_path().string()));
}

TEST(Atlas, WriteAndReadGiveTheSameFramesRectanglesAndPoints) {
    SpriteGroup g("round_trip");
    std::vector<Image> run, idle;
    // Seven frames at five a line leave the second line partly filled, while Idle below is a
    // single frame: two different grids in one atlas.
    for (int f = 0; f < 7; ++f) run.push_back(Frame(64, 64, 10, 10 + f, 40, 50, {0, 200, 0, 255}));
    idle.push_back(Frame(64, 64, 20, 20, 30, 30));
    ASSERT_TRUE(g.AddSpriteSet("Run", std::move(run), 5, 12, Params(7)));
    ASSERT_TRUE(g.AddSpriteSet("Idle", std::move(idle), 5, 5, Params(1)));
    Atlas atlas(g);
    ASSERT_TRUE(atlas.PackTextures());
    const auto dir = std::filesystem::temp_directory_path() / "tw_atlas_test";
    // Files left by an earlier run that stopped halfway could otherwise be read back as this run's
    // output.
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(atlas.Write(dir.string()));

    auto text = engine::io::ReadText((dir / "round_trip" / "TextureData.json").string());
    ASSERT_TRUE(text);
    Atlas back;
    std::string error;
    // The parser throws on text that is not JSON, while FromJson reports a wrong structure through
    // its result and the error text.
    ASSERT_TRUE(Atlas::FromJson(json::parse(*text), back, &error)) << error;
    auto png = Image::LoadPng((dir / "round_trip" / "Texture.png").string());
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width(), atlas.texture.width());
    EXPECT_EQ(png->pixels(), atlas.texture.pixels());
    ASSERT_EQ(back.spriteGroup.spriteSets.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const auto& a = atlas.spriteGroup.spriteSets[i];
        const auto& b = back.spriteGroup.spriteSets[i];
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.frames, b.frames);
        EXPECT_EQ(a.rows, b.rows);
        EXPECT_EQ(a.columns, b.columns);
        EXPECT_EQ(a.width, b.width);
        EXPECT_EQ(a.posY, b.posY);
        EXPECT_EQ(a.fps, b.fps);
        EXPECT_EQ(a.parameters, b.parameters);
        EXPECT_EQ(b.spacing, 5);
        EXPECT_NEAR(a.rect.x, b.rect.x, 1e-6);
        EXPECT_NEAR(a.rect.height, b.rect.height, 1e-6);
        // The points are there after FromJson alone, one for each frame. The size is asserted
        // first because back() on an empty vector is undefined.
        ASSERT_EQ(b.gunPointPositions.size(), size_t(b.frames));
        EXPECT_FLOAT_EQ(a.gunPointPositions.back().y, b.gunPointPositions.back().y);
    }
    std::filesystem::remove_all(dir);
}

TEST(Atlas, SpeedIsReadAsItsIntegerPart) {
    SpriteGroup g("speed");
    ASSERT_TRUE(g.AddSpriteSet("Idle", {Frame(8, 8, 0, 0, 7, 7)}, 5, 12, Params(1)));
    Atlas atlas(g);
    ASSERT_TRUE(atlas.PackTextures());
    json j = atlas.GetJSONData();
    // The usual rounding would turn 12.5 into 13, so this value tells cutting off from rounding.
    j["spriteGroup"]["spriteSets"][0]["fps"] = 12.5;
    Atlas back;
    ASSERT_TRUE(Atlas::FromJson(j, back, nullptr));
    EXPECT_FLOAT_EQ(back.spriteGroup.spriteSets[0].fps, 12.f);
}

// Malformed sheets are refused with a log line and change nothing.
TEST(Atlas, MalformedSheetsAreRefused) {
    SpriteGroup g("bad");
    ASSERT_TRUE(g.AddSpriteSet("Idle", {Frame(8, 8, 0, 0, 7, 7), Frame(8, 8, 0, 0, 7, 7)}, 5, 12, Params(2)));
    Atlas good(g);
    ASSERT_TRUE(good.PackTextures());
    const json base = good.GetJSONData();
    using Edit = std::function<void(json&)>;
    // Each edit gets its own copy of a valid description and breaks one rule in it, so a refusal
    // can be put down to that rule.
    const std::pair<const char*, Edit> cases[] = {
        {"no sprite group", [](json& j) { j.erase("spriteGroup"); }},
        {"no packed rectangles", [](json& j) { j.erase("packedRects"); }},
        {"rectangles short", [](json& j) { j["packedRects"].erase(j["packedRects"].size() - 1); }},
        {"rectangle outside", [](json& j) { j["packedRects"][0] = 0.9; }},
        {"no frames", [](json& j) { j["spriteGroup"]["spriteSets"][0]["frames"] = 0; }},
        {"key missing", [](json& j) { j["spriteGroup"]["spriteSets"][0].erase("width"); }},
        {"text for a number", [](json& j) { j["spriteGroup"]["spriteSets"][0]["rows"] = "5"; }},
        {"grid too small",
         [](json& j) {
             // A grid of 1 x 1 has one cell for two frames.
             j["spriteGroup"]["spriteSets"][0]["rows"] = 1, j["spriteGroup"]["spriteSets"][0]["columns"] = 1;
         }},
        {"grid overflowing",
         [](json& j) {
             // 65537 * 65536 is 2^32 + 65536. Wrapped to 32 bits it is 65536, which looks like
             // ample room for two frames, so a narrow product would let it through.
             j["spriteGroup"]["spriteSets"][0]["rows"] = 65537, j["spriteGroup"]["spriteSets"][0]["columns"] = 65536;
         }},
        {"grid wider than an atlas", [](json& j) { j["spriteGroup"]["spriteSets"][0]["rows"] = 4096; }},
        {"parameters short", [](json& j) { j["spriteGroup"]["spriteSets"][0]["parameters"].erase(0); }},
        {"set twice", [](json& j) { j["spriteGroup"]["spriteSets"].push_back(j["spriteGroup"]["spriteSets"][0]); }},
    };
    engine::Engine engine;
    auto* r = engine::GameObject::Create("Sheet")->AddComponent<SceneItemSpriteCtrl>();
    // Loading the unedited data shows that it is valid by itself and gives the refusals below
    // something to preserve.
    ASSERT_TRUE(r->SetData(base));
    for (const auto& [what, edit] : cases) {
        json j = base;
        edit(j);
        QuietLog log;
        EXPECT_FALSE(r->SetData(j)) << what;
        // Exactly one line per refusal: the log is made anew in each round, so the count does not
        // carry over from the case before.
        EXPECT_EQ(log.errors(), 1u) << what;
        EXPECT_EQ(r->animations, std::vector<std::string>{"Idle"}) << what;  // the old data stays
    }
}

TEST(PixelSheet, MalformedDescriptionsAreRefused) {
    // Two frames of 16 x 16 side by side fill the 32 x 16 sheet exactly, and the tag covers both,
    // since its end is inclusive.
    const json base = json::parse(R"({"frames": [{"frame": {"x": 0, "y": 0, "w": 16, "h": 16}},
        {"frame": {"x": 16, "y": 0, "w": 16, "h": 16}}],
        "meta": {"size": {"w": 32, "h": 16}, "frameTags": [{"name": "Idle", "from": 0, "to": 1}]}})");
    using Edit = std::function<void(json&)>;
    // The limits are tested just past the edge: frames 0 and 1 exist, so a tag ending at 2 is one
    // too far, and a frame at x 20 with width 16 ends at 36 on a sheet 32 wide.
    const std::pair<const char*, Edit> cases[] = {
        {"no sheet size", [](json& j) { j["meta"].erase("size"); }},
        {"zero sheet size", [](json& j) { j["meta"]["size"]["w"] = 0; }},
        {"tag ends before it starts",
         [](json& j) { j["meta"]["frameTags"][0]["from"] = 1, j["meta"]["frameTags"][0]["to"] = 0; }},
        {"tag past the frames", [](json& j) { j["meta"]["frameTags"][0]["to"] = 2; }},
        {"frame outside the sheet", [](json& j) { j["frames"][1]["frame"]["x"] = 20; }},
        {"frame without rectangle", [](json& j) { j["frames"][0].erase("frame"); }},
        {"no frames", [](json& j) { j["frames"] = json::array(); }},
    };
    engine::Engine engine;
    auto* r = engine::GameObject::Create("Pixel")->AddComponent<SceneItemPixelSpriteCtrl>();
    ASSERT_TRUE(r->SetData(base));
    for (const auto& [what, edit] : cases) {
        json j = base;
        edit(j);
        QuietLog log;
        EXPECT_FALSE(r->SetData(j)) << what;
        EXPECT_EQ(log.errors(), 1u) << what;
        // Some cases are wrong only in a later part, such as the second frame or the tags. A
        // reader that filled its fields as it went would leave them half changed, so the old width
        // and both frames must still be there.
        EXPECT_EQ(r->width, 32) << what;
        EXPECT_EQ(r->frames.size(), 2u) << what;
    }
}
