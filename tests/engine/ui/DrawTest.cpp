// The draw list (order, groups, fills, shine), its triangles, and the text cache.
#include <cmath>

#include "UiFixture.h"
#include "engine/core/Time.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ShineEffect.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextCache.h"
#include "engine/ui/UiTessellator.h"

using namespace uitest;

namespace {

// Sums the triangle areas as half the absolute cross product of two edges. Winding does not matter
// because of the absolute value, but overlapping triangles count twice, so a mesh that covers a
// spot two times misses the expected area. An empty mesh gives 0.
double Area(const UiMesh& m) {
    double a = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vector2 p = m.vertices[size_t(m.indices[i])].position, q = m.vertices[size_t(m.indices[i + 1])].position,
                r = m.vertices[size_t(m.indices[i + 2])].position;
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
    }
    return a;
}

// Tells whether each vertex lies in the rectangle, widened by 1e-3 for rounding. An empty mesh
// passes, so callers also need the area check.
bool Inside(const UiMesh& m, Rect r) {
    for (auto& v : m.vertices)
        if (v.position.x < r.x - 1e-3f || v.position.x > r.xMax() + 1e-3f || v.position.y < r.y - 1e-3f ||
            v.position.y > r.yMax() + 1e-3f)
            return false;
    return true;
}

TEST(UiTessellatorTest, FillsAndClipsCoverTheRightArea) {
    struct Case {
        const char* what;
        UiFillMethod method;
        float amount;
        float radius;
        bool clipped;
        double expected;
    };
    // 200 x 100 gives the full area of 20000, and each expected value follows from it: a 0.3
    // horizontal fill keeps 60 x 100 = 6000, a quarter turn keeps 5000, and corners of radius 20
    // lose about 343.
    const Rect r{100, 100, 200, 100};
    const Case cases[] = {
        {"whole rectangle", UiFillMethod::Horizontal, 1, 0, false, 20000},
        {"rounded corners lose (4 - pi) r^2", UiFillMethod::Horizontal, 1, 20, false, 20000 - (4 - math::kPi) * 400},
        {"horizontal fill 0.3", UiFillMethod::Horizontal, 0.3f, 0, false, 6000},
        {"vertical fill 0.5", UiFillMethod::Vertical, 0.5f, 0, false, 10000},
        {"radial fill 0.25 (a quarter)", UiFillMethod::Radial360, 0.25f, 0, false, 5000},
        {"radial fill 1", UiFillMethod::Radial360, 1, 0, false, 20000},
        {"clipped to the left half", UiFillMethod::Horizontal, 1, 0, true, 10000},
    };
    for (const Case& c : cases) {
        UiDrawCommand cmd;
        cmd.kind = UiDrawCommand::Kind::Panel;
        cmd.rect = r;
        cmd.style.cornerRadius = c.radius;
        // A radial fill is marked as filled even at amount 1, so the full turn goes through the
        // fill code too. The horizontal cases at amount 1 are drawn as plain panels.
        cmd.filled = c.amount < 1 || c.method == UiFillMethod::Radial360;
        cmd.fillMethod = c.method;
        cmd.fillAmount = c.amount;
        if (c.clipped) {
            cmd.clipped = true;
            // The clip ends at x = 200 while the rectangle runs from 100 to 300, so 100 x 100 =
            // 10000 remains. Its height of 1000 leaves y uncut.
            cmd.clip = {0, 0, 200, 1000};
        }
        UiMesh mesh;
        UiTessellator::Tessellate(cmd, {0, 0, 1, 1}, mesh);
        // Arcs are polygons: allow a little under the true circle area.
        EXPECT_NEAR(Area(mesh), c.expected, c.radius > 0 ? 30 : 1) << c.what;
        // Area alone would accept a shape of the right size in the wrong place, so the vertices
        // must also stay within the rectangle.
        EXPECT_TRUE(Inside(mesh, r)) << c.what;
    }
}

TEST(UiTessellatorTest, TexturedQuadMapsTheUvRectangle) {
    UiDrawCommand cmd;
    cmd.kind = UiDrawCommand::Kind::Textured;
    cmd.rect = {0, 0, 100, 50};
    cmd.clipped = true;
    cmd.clip = {50, 0, 100, 100};  // keeps the right half
    UiMesh mesh;
    // The UV rectangle starts at u = 0.5 and is 0.25 wide. Clipping away the left half of the quad
    // must move the left edge to 0.5 + 0.25 * 0.5 = 0.625 and leave the right edge at 0.75, or the
    // picture would be squeezed instead of cut.
    UiTessellator::Tessellate(cmd, {0.5f, 0, 0.25f, 1}, mesh);
    ASSERT_FALSE(mesh.vertices.empty());
    // The limits start at the opposite ends of the 0 to 1 range, so the first vertices replace
    // them.
    float minU = 1, maxU = 0;
    for (auto& v : mesh.vertices) {
        minU = std::min(minU, v.uv.x);
        maxU = std::max(maxU, v.uv.x);
    }
    EXPECT_NEAR(minU, 0.625f, 1e-5);
    EXPECT_NEAR(maxU, 0.75f, 1e-5);
}

TEST_F(UiTest, DrawListFollowsTreeOrderWithGroupAlphaAndMasks) {
    Canvas* canvas = MakeCanvas();
    UiImage* panel = MakePanel("Panel", canvas->gameObject(), {0, 0}, {400, 300});
    UiImage* child = MakePanel("Child", panel->gameObject(), {0, 0}, {100, 100});
    UiImage* sibling = MakePanel("Sibling", canvas->gameObject(), {0, 0}, {50, 50});
    panel->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    child->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    child->color = Color{1, 0, 0, 0.8f};
    UiDrawList list;
    ui->BuildDrawList(list);
    ASSERT_EQ(list.commands().size(), 3u);
    EXPECT_EQ(list.commands()[0].source, panel->gameObject());
    EXPECT_EQ(list.commands()[1].source, child->gameObject());
    EXPECT_EQ(list.commands()[2].source, sibling->gameObject());
    EXPECT_FLOAT_EQ(list.commands()[0].color.a, 0.5f);
    // Group alphas multiply down the tree along with the element's own colour: 0.8 * 0.5 * 0.5 =
    // 0.2.
    EXPECT_FLOAT_EQ(list.commands()[1].color.a, 0.8f * 0.25f);
    EXPECT_FLOAT_EQ(list.commands()[2].color.a, 1);

    // With the parent group ignored, the child keeps only its own factor: 0.8 * 0.5 = 0.4. The
    // mask added next must still clip it, since the flag concerns groups and not masks.
    child->gameObject()->GetComponent<CanvasGroup>()->ignoreParentGroups = true;
    panel->gameObject()->AddComponent<RectMask2D>();
    // The same list is passed in again. The indexes and counts checked below hold only if each
    // build replaces the earlier commands.
    ui->BuildDrawList(list);
    EXPECT_FLOAT_EQ(list.commands()[1].color.a, 0.8f * 0.5f);
    EXPECT_TRUE(list.commands()[1].clipped);
    // The clip is the panel's own rectangle in canvas units: 400 x 300 centred on (400, 300)
    // starts at (200, 150).
    ExpectRect(list.commands()[1].clip, {200, 150, 400, 300});
    EXPECT_FALSE(list.commands()[2].clipped);

    // Nothing drawn for a hidden canvas or a fully transparent group.
    panel->gameObject()->GetComponent<CanvasGroup>()->alpha = 0;
    // The child ignores its parent groups, so the panel's zero alpha does not hide it. It is
    // switched off here to leave the sibling as the one command.
    child->gameObject()->SetActive(false);
    ui->BuildDrawList(list);
    EXPECT_EQ(list.commands().size(), 1u);
    canvas->gameObject()->SetActive(false);
    ui->BuildDrawList(list);
    EXPECT_TRUE(list.empty());
}

TEST_F(UiTest, ShineSweepsInUnscaledTimeAndSwitchesOff) {
    Canvas* canvas = MakeCanvas();
    UiImage* badge = MakePanel("Badge", canvas->gameObject(), {0, 0}, {100, 40});
    auto* shine = badge->gameObject()->AddComponent<ShineEffect>();
    // Sweep and pause last 0.5 s each, so the cycle repeats after 1 s. At 60 frames a second the
    // checks fall at 0.1 s and 0.2 s (sweeping), 0.7 s (pause) and 1.2 s (0.2 s into the second
    // sweep).
    shine->duration = 0.5f;
    shine->interval = 0.5f;
    // With the time scale at 0 the shine can move only if it counts unscaled time.
    Time::SetTimeScale(0);
    // Builds a new draw list on each call and collects the position of each shine command. An
    // empty result means that no shine is drawn at this moment.
    auto shinePositions = [&] {
        UiDrawList list;
        ui->BuildDrawList(list);
        std::vector<float> out;
        for (auto& c : list.commands())
            if (c.kind == UiDrawCommand::Kind::Shine) out.push_back(c.shinePosition);
        return out;
    };
    Frames(6);  // 0.1 s into the sweep
    auto a = shinePositions();
    Frames(6);
    auto b = shinePositions();
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_GT(b[0], a[0]);
    Frames(30);  // in the pause between sweeps
    EXPECT_TRUE(shinePositions().empty());
    Frames(30);  // the next sweep
    EXPECT_EQ(shinePositions().size(), 1u);
    // The effect is switched off in the middle of a sweep, so the empty result comes from the
    // switch and not from the pause.
    shine->SetEnabled(false);
    EXPECT_TRUE(shinePositions().empty());
    // The time scale is static, so it is put back for the tests that run after this one.
    Time::SetTimeScale(1);
}

TEST_F(UiTest, ButtonTintAnimatesToPressedInUnscaledTime) {
    Canvas* canvas = MakeCanvas();
    UiImage* img = MakePanel("B", canvas->gameObject(), {0, 0}, {100, 40});
    auto* button = img->gameObject()->AddComponent<Button>();
    button->colors.fadeDuration = 0.1f;
    Time::SetTimeScale(0);
    // A frame before any press shows the resting tint of 1, which is the value the fade starts
    // from.
    Frames(1);
    EXPECT_FLOAT_EQ(img->tint().r, 1);
    // The 100 x 40 button is centred on (400, 300), so this press lands in its middle.
    Pointer({400, 300}, true);
    EXPECT_EQ(button->currentState(), SelectionState::Pressed);
    Frames(1);  // part way
    // A value strictly between 0.78 and 1 shows that the tint fades over time. A jump straight to
    // the pressed colour would fail here.
    EXPECT_GT(img->tint().r, 0.78f);
    EXPECT_LT(img->tint().r, 1.f);
    Frames(4);
    EXPECT_FLOAT_EQ(img->tint().r, 0.78f);
    Pointer({400, 300}, false);
    // Disabling comes after the release, so the button goes to Disabled and not back to its
    // resting state. Ten frames outlast the 0.1 s fade, which lets the tint alpha settle at 0.5.
    button->SetInteractable(false);
    Frames(10);
    EXPECT_EQ(button->currentState(), SelectionState::Disabled);
    EXPECT_FLOAT_EQ(img->tint().a, 0.5f);
    Time::SetTimeScale(1);
}

TEST(TextCacheTest, SameStringRendersOnce) {
    TextCache cache;
    // Glyphs can be checked only where the font files are present, so the test is skipped without
    // them instead of failing.
    if (!cache.FontAvailable(false)) GTEST_SKIP() << "fonts not in the build's assets";
    TextRequest r;
    r.text = "Hold the line";
    r.pixelSize = 20;
    auto a = cache.Render(r);
    auto b = cache.Render(r);
    ASSERT_TRUE(a);
    // A second identical request must return the same entry, and the render count of 1 confirms
    // that no glyphs were drawn again.
    EXPECT_EQ(a, b);
    EXPECT_EQ(cache.renderCount(), 1);
    EXPECT_GT(a->width, 40);
    EXPECT_GT(a->height, 10);

    r.bold = true;  // another style is another entry
    auto c = cache.Render(r);
    EXPECT_NE(a, c);
    EXPECT_EQ(cache.renderCount(), 2);
    EXPECT_FALSE(cache.Render(TextRequest{}));  // empty string: nothing
    EXPECT_EQ(cache.renderCount(), 2);

    // Wrapping at a narrow width gives more lines; the least recently used entry is dropped first.
    r.wrapWidth = 60;
    auto wrapped = cache.Render(r);
    EXPECT_GE(wrapped->lineCount, 2);
    // Three entries have been made by now: plain, bold and wrapped. With the limit at 2, asking
    // for the wrapped text again marks it as recently used, and the new string must then take the
    // place of an older entry, leaving the size at 2.
    cache.SetCapacity(2);
    cache.Render(r);
    r.text = "Another";
    cache.Render(r);
    EXPECT_EQ(cache.size(), 2u);
}

TEST(TextCacheTest, FontFamiliesRenderTheirOwnGlyphsAndUnknownOnesFallBack) {
    TextCache cache;
    if (!cache.FontAvailable(false) || !cache.FontAvailable("DejaVuSerif", false))
        GTEST_SKIP() << "fonts not in the build's assets";
    TextRequest sans;
    sans.text = "DEUTSCH";
    sans.pixelSize = 24;
    TextRequest serif = sans;
    serif.font = "DejaVuSerif";
    auto a = cache.Render(sans);
    auto b = cache.Render(serif);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);  // a family is part of the key
    // Comparing the pixels as well shows that the serif face was really used. Different entries
    // alone could still hold the same glyphs.
    EXPECT_NE(a->rgba, b->rgba);
    // A family that does not open, or a name that is a path, draws in the default font.
    for (const char* family : {"NoSuchFont", "../fonts/DejaVuSans", "a/b"}) {
        EXPECT_FALSE(cache.FontAvailable(family, false)) << family;
        TextRequest other = sans;
        other.font = family;
        auto c = cache.Render(other);
        ASSERT_TRUE(c) << family;
        // Pixels are compared here and not the entries, so a fallback may keep a cache entry of
        // its own as long as it looks like the default font.
        EXPECT_EQ(c->rgba, a->rgba) << family;
    }
}

TEST_F(UiTest, TextComponentHitsTheCacheFrameAfterFrame) {
    if (!TextCache::Shared().FontAvailable(true)) GTEST_SKIP() << "fonts not in the build's assets";
    Canvas* canvas = MakeCanvas();
    auto* label = RectTransform::Create("Label", canvas->gameObject())->gameObject()->AddComponent<Text>();
    label->rectTransform()->sizeDelta = {300, 60};
    // The shared cache outlives a single test. Adding the label's address makes the string
    // unlikely to be cached already, so exactly one new render can be expected.
    label->text = "Cache me once " + std::to_string(reinterpret_cast<std::uintptr_t>(label));
    label->alignment = TextAnchor::MiddleCenter;
    // The shared counter includes renders from earlier tests, so only the difference from this
    // value means anything.
    const int before = TextCache::Shared().renderCount();
    UiDrawList list;
    // Three builds stand for three frames of an unchanged label: the first renders the text and
    // the other two must find it in the cache.
    for (int i = 0; i < 3; ++i) ui->BuildDrawList(list);
    EXPECT_EQ(TextCache::Shared().renderCount(), before + 1);
    ASSERT_EQ(list.commands().size(), 1u);
    // Centred in its rectangle.
    const Rect r = list.commands()[0].rect;
    // The label was created without an offset, so its centre is the canvas centre, (400, 300).
    EXPECT_NEAR(r.center().x, 400, 1);
    EXPECT_NEAR(r.center().y, 300, 1);

    // Best fit shrinks a long text into a small box.
    label->text = "A much longer line of text that cannot fit at forty";
    label->resizeTextForBestFit = true;
    label->resizeTextMaxSize = 40;
    // Without wrapping the text cannot break into more lines, so a smaller size is the only way to
    // fit the 300-wide box.
    label->wrap = false;
    EXPECT_LT(label->EffectiveFontSize(), 40);
    EXPECT_GE(label->EffectiveFontSize(), label->resizeTextMinSize);
}

// Without best fit a text that would spill out of its box is drawn smaller: a
// caption stays on one line, a sentence wraps, and no box means no shrinking.
TEST_F(UiTest, TextThatWouldSpillShrinksIntoItsBox) {
    if (!TextCache::Shared().FontAvailable(true)) GTEST_SKIP() << "fonts not in the build's assets";
    Canvas* canvas = MakeCanvas();
    // "shrinks" says whether the set size is too big for the box, and "oneLine" whether the text
    // still fits on one line at the size finally used.
    struct Case {
        const char* text;
        Vector2 box;
        int size;
        bool shrinks, oneLine;
    };
    const Case cases[] = {
        {"DAILY REWARDS", {196, 56}, 28, true, true},
        {"OK", {196, 56}, 28, false, true},
        {"Swipe the screen to view the whole battlefield, then send your men on!", {240, 60}, 22, true, false},
        {"DAILY REWARDS", {0, 0}, 28, false, true},  // no box: drawn as set
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(int(c.box.x)));
        auto* label = RectTransform::Create("Label", canvas->gameObject())->gameObject()->AddComponent<Text>();
        label->rectTransform()->sizeDelta = c.box;
        label->text = c.text;
        label->fontSize = c.size;
        label->bold = true;
        const int size = label->EffectiveFontSize();
        // Compared as a pair of booleans, so it fails both when a spilling text keeps its size and
        // when a fitting one is shrunk for no reason.
        EXPECT_EQ(size < c.size, c.shrinks) << size;
        EXPECT_FALSE(label->Overflows());
        TextRequest r;
        r.text = c.text;
        r.pixelSize = size;
        r.bold = true;
        // A wrap width of 0 asks for no wrapping. The case without a box gets it, so its caption
        // counts as one line.
        r.wrapWidth = c.box.x > 1 ? int(c.box.x) : 0;
        EXPECT_EQ(TextCache::Shared().Lines(r).size() == 1, c.oneLine);
        // Shrinking off: the same text spills.
        label->shrinkToFit = false;
        // Only the texts that had to shrink may overflow at their set size. The label without a
        // box does not count as overflowing.
        EXPECT_EQ(label->Overflows(), c.shrinks);
    }
}

}  // namespace

#include "engine/render/SoftwareRenderBackend.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/sample/UiSampleScene.h"

namespace {

TEST_F(UiTest, RendererDrawsBottomUpCanvasIntoTopDownPixels) {
    Canvas* canvas = MakeCanvas();
    RectTransform* corner = MakeRect("Corner", canvas->gameObject(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
    corner->gameObject()->AddComponent<UiImage>()->color = Color{1, 0, 0, 1};
    UiDrawList list;
    ui->BuildDrawList(list);
    SoftwareRenderBackend backend(800, 600);
    Color black = Color::Black();
    // Clears the screen to black first, so the second pixel check below can tell an untouched area
    // from a drawn one.
    backend.BeginPass(nullptr, &black);
    UiRenderer::Draw(list, backend);
    backend.EndPass();
    // Canvas y grows upwards and pixel rows grow downwards, so canvas point (50, 50) is found in
    // row 600 - 50 = 550. Without the flip the red square would show up at (50, 50) instead.
    EXPECT_EQ(backend.screen().GetPixel(50, 550), (Color32{255, 0, 0, 255}));  // bottom-left on screen
    EXPECT_EQ(backend.screen().GetPixel(50, 50), (Color32{0, 0, 0, 255}));
}

TEST_F(UiTest, SampleSceneBuildsAndDraws) {
    // The scene is loaded by name, so it has to be registered before LoadScene is called.
    RegisterUiSampleScene();
    engine.scenes().LoadScene("UiSampleScene");
    Frames(2);
    UiDrawList list;
    ui->BuildDrawList(list);
    int texts = 0;
    // The comparison adds 1 for a text command and 0 for another kind.
    for (auto& c : list.commands()) texts += c.kind == UiDrawCommand::Kind::Text;
    EXPECT_GT(list.commands().size(), 60u);
    // The number of texts is checked only when the font can be opened, while the total number of
    // commands is checked either way.
    if (TextCache::Shared().FontAvailable(true)) {
        EXPECT_GT(texts, 20);
    }
    // The scroll list is clipped to its viewport, the buttons are hit where they are drawn.
    EXPECT_TRUE(ui->events().IsPointOverGameObject({260, 720 - 200}));
}

}  // namespace

namespace {

// A picture under a negative x scale draws flipped: the same texture with its
// u range reversed; an unmirrored one keeps its sprite.
TEST_F(UiTest, APictureUnderANegativeXScaleDrawsMirrored) {
    Canvas* canvas = MakeCanvas();
    auto texture = Texture::FromImage(Image(8, 4, Color32{255, 255, 255, 255}), "mirror");
    // The sprite covers x 2 to 6 of an 8-pixel-wide texture, so its u range is 0.25 to 0.75. Being
    // narrower than the texture, it shows whether the flip stays within the sprite's own part.
    auto sprite = Sprite::Create(texture, Rect{2, 0, 4, 4});
    UiImage* plain = MakePanel("Plain", canvas->gameObject(), {-100, 0}, {80, 40});
    UiImage* mirrored = MakePanel("Mirrored", canvas->gameObject(), {100, 0}, {80, 40});
    plain->sprite = mirrored->sprite = sprite;
    mirrored->rectTransform()->SetLocalScale({-1, 1});
    UiDrawList list;
    ui->BuildDrawList(list);
    ASSERT_EQ(list.commands().size(), 2u);
    const UiDrawCommand& a = list.commands()[0];
    const UiDrawCommand& b = list.commands()[1];
    EXPECT_EQ(a.sprite, sprite);
    // The mirrored command carries the texture and an explicit UV rectangle in place of the
    // sprite, because the sprite's own range is not reversed.
    EXPECT_EQ(b.sprite, nullptr);
    EXPECT_EQ(b.texture, texture);
    const Rect uv = sprite->uvRect();
    // The range starts at the right edge and runs backwards: u = 0.25 + 0.5 = 0.75 with width
    // -0.5.
    EXPECT_FLOAT_EQ(b.uv.x, uv.x + uv.width);
    EXPECT_FLOAT_EQ(b.uv.width, -uv.width);
    // The flip is held in the UVs alone. The drawn rectangle keeps a positive width and differs
    // only by the 200 units between the two panels.
    ExpectRect(b.rect, Rect{a.rect.x + 200, a.rect.y, a.rect.width, a.rect.height});
}

}  // namespace
