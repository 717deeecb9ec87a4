// The software rasterizer, the draw order and the SDL backend's render target,
// checked at chosen pixels.
#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/OrthoView.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/Shapes.h"
#include "engine/render/SoftwareRenderBackend.h"

using namespace engine;

namespace {

// A 2x2 checker: bottom-left red, bottom-right green, top-left blue, top-right white.
TexturePtr Checker() {
    Image img(2, 2);
    img.SetPixel(0, 1, {255, 0, 0, 255});
    img.SetPixel(1, 1, {0, 255, 0, 255});
    img.SetPixel(0, 0, {0, 0, 255, 255});
    img.SetPixel(1, 0, {255, 255, 255, 255});
    return Texture::FromImage(std::move(img));
}

// A quad covering the world rect, uvs from uv0 to uv1.
void AddQuad(DrawList& list, SortKey key, TexturePtr tex, Rect r, Vector2 uv0, Vector2 uv1, Color c = Color::White()) {
    list.BeginItem(key, std::move(tex));
    int a = list.AddVertex({r.x, r.y}, c, uv0);
    int b = list.AddVertex({r.xMax(), r.y}, c, {uv1.x, uv0.y});
    int d = list.AddVertex({r.xMax(), r.yMax()}, c, uv1);
    int e = list.AddVertex({r.x, r.yMax()}, c, {uv0.x, uv1.y});
    list.AddQuadIndices(a, b, d, e);
}

// 40x40 pixels over the world square [-2, 2]: 10 pixels per unit.
OrthoView SquareView() { return OrthoView{{0, 0}, 2, 40, 40}; }

}  // namespace

TEST(DrawOrder, LayerThenOrderThenFartherZFirst) {
    struct Case {
        SortKey a, b;
        bool aFirst;
    } cases[] = {
        {{0, 5, 0}, {1, -5, 0}, true},                                    // lower layer first, whatever the order
        {{1, 0, 9}, {0, 0, -9}, false},    {{0, 1, 0}, {0, 2, 0}, true},  // then order in layer
        {{0, 2, 5}, {0, 1, -5}, false},    {{0, 0, 3}, {0, 0, 1}, true},  // then the farther (larger z) first
        {{0, 0, -1}, {0, 0, 0.5f}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DrawsBefore(c.a, c.b), c.aFirst) << c.a.layer << "/" << c.a.order << "/" << c.a.z;
        EXPECT_EQ(DrawsBefore(c.b, c.a), !c.aFirst);
    }
    // Equal keys keep submission order.
    DrawList list;
    for (int i = 0; i < 3; ++i) AddQuad(list, {0, 0, 0}, nullptr, {float(i), 0, 1, 1}, {}, {});
    AddQuad(list, {0, -1, 0}, nullptr, {9, 0, 1, 1}, {}, {});
    list.Sort();
    ASSERT_EQ(list.items().size(), 4u);
    EXPECT_EQ(list.items()[0].key.order, -1);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(list.items()[size_t(i)].sequence, std::uint64_t(i - 1));
}

// Counts the backend calls of a software backend.
class CountingBackend final : public RenderBackend {
public:
    explicit CountingBackend(SoftwareRenderBackend& inner) : inner_(inner) {}
    const char* name() const override { return "counting"; }
    int screenWidth() const override { return inner_.screenWidth(); }
    int screenHeight() const override { return inner_.screenHeight(); }
    void BeginPass(Texture* target, const Color* clear) override { inner_.BeginPass(target, clear); }
    void DrawTriangles(const Texture* texture, const RenderVertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override {
        ++calls;
        inner_.DrawTriangles(texture, vertices, vertexCount, indices, indexCount);
    }
    void EndPass() override { inner_.EndPass(); }
    bool ReadScreen(Image& out) override { return inner_.ReadScreen(out); }
    int calls = 0;

private:
    SoftwareRenderBackend& inner_;
};

TEST(DrawList, BatchedSubmitDrawsWhatItemByItemDraws) {
    // Half-clear textures of three colours (and untextured items), quads that
    // often overlap, keys that interleave them: the batched list must leave the
    // same pixels as drawing every item on its own in sorted order.
    std::vector<TexturePtr> textures = {nullptr};
    for (Color32 c : {Color32{255, 40, 0, 140}, Color32{0, 200, 90, 120}, Color32{30, 60, 255, 200}}) {
        Image img(2, 2, c);
        img.SetPixel(1, 0, {c.r, c.g, c.b, 255});
        auto t = Texture::FromImage(std::move(img));
        t->wrapMode = WrapMode::Clamp;
        textures.push_back(t);
    }
    struct Quad {
        SortKey key;
        int texture;
        Rect r;
        Color c;
    };
    std::mt19937 rng(5);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    for (int round = 0; round < 20; ++round) {
        std::vector<Quad> quads;
        const int count = 50 + round * 20;
        const float spread = round % 2 ? 1.9f : 0.6f;  // wide (few overlaps) or crowded
        for (int i = 0; i < count; ++i)
            quads.push_back(
                {{int(rng() % 2), int(rng() % 40), uniform(-1, 1)},
                 int(rng() % textures.size()),
                 {uniform(-spread, spread), uniform(-spread, spread), uniform(0.05f, 0.5f), uniform(0.05f, 0.5f)},
                 Color{uniform(0, 1), uniform(0, 1), uniform(0, 1), uniform(0.3f, 1)}});
        DrawList batched;
        for (const Quad& q : quads) AddQuad(batched, q.key, textures[size_t(q.texture)], q.r, {0, 0}, {1, 1}, q.c);
        batched.Sort();
        SoftwareRenderBackend a(40, 40), b(40, 40);
        CountingBackend counted(a);
        Color clear = Color::Black();
        counted.BeginPass(nullptr, &clear);
        batched.Submit(counted, SquareView());
        counted.EndPass();

        std::vector<size_t> order(quads.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t x, size_t y) { return DrawsBefore(quads[x].key, quads[y].key); });
        b.BeginPass(nullptr, &clear);
        for (size_t i : order) {
            DrawList one;
            AddQuad(one, quads[i].key, textures[size_t(quads[i].texture)], quads[i].r, {0, 0}, {1, 1}, quads[i].c);
            one.Submit(b, SquareView());
        }
        b.EndPass();
        ASSERT_TRUE(a.screen().pixels() == b.screen().pixels()) << "round " << round;
        EXPECT_LE(counted.calls, count);
        if (round % 2) {
            EXPECT_LT(counted.calls, count / 2) << "round " << round;  // the wide scenes batch
        }
    }
}

TEST(SoftwareRenderer, SortedSceneShowsTheRightColours) {
    SoftwareRenderBackend backend(40, 40);
    DrawList list;
    // Submitted front to back on purpose; sorting must put them right.
    AddQuad(list, {0, 0, -1}, nullptr, {-1, -1, 2, 2}, {}, {}, Color::Rgba8(255, 0, 0));  // near: red on top
    AddQuad(list, {0, 0, 1}, nullptr, {-2, -2, 4, 4}, {}, {}, Color::Rgba8(0, 0, 255));   // far: blue below
    AddQuad(list, {0, 1, 5}, nullptr, {1.5f, 1.5f, 0.5f, 0.5f}, {}, {},
            Color::Rgba8(0, 255, 0, 128));  // higher order, half alpha
    list.Sort();
    Color clear = Color::Black();
    backend.BeginPass(nullptr, &clear);
    list.Submit(backend, SquareView());
    backend.EndPass();
    Image shot;
    ASSERT_TRUE(backend.ReadScreen(shot));
    EXPECT_EQ(shot.GetPixel(20, 20), (Color32{255, 0, 0, 255}));  // centre
    EXPECT_EQ(shot.GetPixel(2, 37), (Color32{0, 0, 255, 255}));   // bottom-left corner area
    // Top-right corner: half green over blue.
    Color32 tr = shot.GetPixel(38, 1);
    EXPECT_NEAR(tr.g, 128, 2);
    EXPECT_NEAR(tr.b, 127, 2);
    EXPECT_EQ(tr.r, 0);
}

TEST(SoftwareRenderer, TexturedQuadUsesPointSamplingRepeatAndVertexColour) {
    SoftwareRenderBackend backend(40, 40);
    auto tex = Checker();
    DrawList list;
    // uv 0..2 repeats the 2x2 checker twice each way: 4x4 cells of 10 pixels.
    AddQuad(list, {}, tex, {-2, -2, 4, 4}, {0, 0}, {2, 2});
    Color clear = Color::Black();
    backend.BeginPass(nullptr, &clear);
    list.Submit(backend, SquareView());
    backend.EndPass();
    const Image& s = backend.screen();
    EXPECT_EQ(s.GetPixel(5, 35), (Color32{255, 0, 0, 255}));   // bottom-left cell: red
    EXPECT_EQ(s.GetPixel(15, 35), (Color32{0, 255, 0, 255}));  // next: green
    EXPECT_EQ(s.GetPixel(25, 35), (Color32{255, 0, 0, 255}));  // repeated
    EXPECT_EQ(s.GetPixel(5, 25), (Color32{0, 0, 255, 255}));   // one row up: blue
    EXPECT_EQ(s.GetPixel(35, 5), (Color32{255, 255, 255, 255}));

    // Vertex colour multiplies the texel.
    list.Clear();
    AddQuad(list, {}, tex, {-2, -2, 4, 4}, {0, 0}, {1, 1}, Color{1, 1, 1, 1} * Color{0.5f, 0.5f, 0.5f, 1});
    backend.BeginPass(nullptr, &clear);
    list.Submit(backend, SquareView());
    backend.EndPass();
    EXPECT_EQ(s.GetPixel(30, 10), (Color32{128, 128, 128, 255}));
}

TEST(SoftwareRenderer, SharedEdgesAreDrawnOnce) {
    SoftwareRenderBackend backend(40, 40);
    DrawList list;
    AddQuad(list, {}, nullptr, {-2, -2, 4, 4}, {}, {}, Color{1, 1, 1, 0.5f});
    Color clear = Color::Black();
    backend.BeginPass(nullptr, &clear);
    list.Submit(backend, SquareView());
    backend.EndPass();
    // The diagonal between the quad's two triangles is blended once, like everywhere else.
    for (int i = 0; i < 40; ++i) EXPECT_EQ(backend.screen().GetPixel(i, 39 - i).r, 128) << i;
}

TEST(SoftwareRenderer, RenderTargetReadBackAndPng) {
    SoftwareRenderBackend backend(8, 8);
    auto target = Texture::CreateRenderTarget(20, 10);
    DrawList list;
    shapes::AddRect(list, {}, Affine2D::Identity(), {0, -1, 2, 2}, Color::Rgba8(10, 200, 30));
    Color clear = Color::Clear();
    backend.BeginPass(target.get(), &clear);
    list.Submit(backend, OrthoView{{0, 0}, 1, 20, 10});  // 5 pixels per unit
    backend.EndPass();
    auto rev = target->revision();
    EXPECT_EQ(target->GetPixel(15, 5), (Color32{10, 200, 30, 255}));
    EXPECT_EQ(target->GetPixel(5, 5), (Color32{0, 0, 0, 0}));
    EXPECT_EQ(backend.screen().GetPixel(0, 0), (Color32{0, 0, 0, 255}));  // the screen is untouched

    auto png = target->image().EncodePng();
    ASSERT_TRUE(png);
    auto back = Image::DecodePng(*png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels(), target->image().pixels());
    EXPECT_GT(rev, 1u);

    std::string error;
    EXPECT_FALSE(Image::DecodePng({1, 2, 3, 4}, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Image::LoadPng("/nonexistent/x.png", &error));
}

TEST(SdlRenderer, RenderTargetWithRepeatMatchesSoftware) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        auto sdl = SdlRenderBackend::OpenWindow("test", 64, 64, false);
        ASSERT_TRUE(sdl);
        SoftwareRenderBackend soft(64, 64);
        // A larger checker than the other tests': SDL's software path rounds
        // texture coordinates to whole texels.
        Image img(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) img.SetPixel(x, y, Checker()->GetPixel(x / 8, y / 8));
        auto tex = Texture::FromImage(std::move(img));
        DrawList list;
        AddQuad(list, {}, tex, {-2, -2, 4, 4}, {0.25f, 0.25f}, {2.25f, 2.25f});
        auto a = Texture::CreateRenderTarget(40, 40), b = Texture::CreateRenderTarget(40, 40);
        Color clear = Color::Black();
        for (auto [backend, target] : {std::pair<RenderBackend*, Texture*>{sdl.get(), a.get()}, {&soft, b.get()}}) {
            backend->BeginPass(target, &clear);
            list.Submit(*backend, SquareView());
            backend->EndPass();
        }
        // Sample at cell centres, away from edges where rounding may differ.
        int differing = 0;
        for (int y = 2; y < 40; y += 5)
            for (int x = 2; x < 40; x += 5)
                if (a->GetPixel(x, y) != b->GetPixel(x, y)) ++differing;
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(a->GetPixel(2, 37), (Color32{255, 0, 0, 255}));
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(TextureTest, PixelsLetGoAreReadAgainFromTheirFile) {
    const std::string path = std::string(TW_TEST_BINARY_DIR) + "/texture_release_test.png";
    Image img(3, 2, {10, 20, 30, 255});
    img.SetPixel(2, 1, {200, 0, 0, 128});
    ASSERT_TRUE(img.SavePng(path));
    auto read = Texture::LoadPng(path);
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->ReleasePixels());
    EXPECT_TRUE(read->pixelsReleased());
    EXPECT_EQ(read->width(), 3);  // the size stays known without the pixels
    EXPECT_EQ(read->image().pixels(), img.pixels());
    EXPECT_FALSE(read->pixelsReleased());
    // Edited pixels exist nowhere else: they stay.
    read->SetPixel(0, 0, {1, 2, 3, 4});
    EXPECT_FALSE(read->ReleasePixels());
    EXPECT_EQ(read->GetPixel(0, 0), (Color32{1, 2, 3, 4}));
    // Made in memory, or a render target: nothing to read again.
    EXPECT_FALSE(Texture::FromImage(Image(2, 2))->ReleasePixels());
    EXPECT_FALSE(Texture::CreateRenderTarget(2, 2)->ReleasePixels());
    // A file gone by then gives clear pixels of the same size, with an error line.
    auto gone = Texture::LoadPng(path);
    ASSERT_TRUE(gone && gone->ReleasePixels());
    std::remove(path.c_str());
    EXPECT_EQ(gone->image().width(), 3);
    EXPECT_EQ(gone->GetPixel(2, 1), (Color32{0, 0, 0, 0}));
}
