/*
 * Draws triangles on the CPU, pixel by pixel, into either the screen image or a working image for
 * a target texture. BeginPass picks the image that current_ points at, DrawTriangles fills it, and
 * EndPass hands a target's pixels back to its texture and points current_ at the screen again. For
 * a covered pixel, edge functions supply the weights that mix vertex colours and texture
 * coordinates; the texel is then multiplied in and the result blended over the destination.
 */
#include "engine/render/SoftwareRenderBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Repeat keeps the fractional part, so -0.25 becomes 0.75; Clamp holds the value in 0..1.
inline float Wrap(float t, WrapMode mode) {
    if (mode == WrapMode::Repeat) return t - std::floor(t);
    return math::Clamp01(t);
}

inline int TexelIndex(float t, int size) {
    // A coordinate of 1 would land one past the last texel, so it is held at size - 1.
    int i = int(std::floor(t * float(size)));
    return i < 0 ? 0 : (i >= size ? size - 1 : i);
}

// src over dst with straight (not premultiplied) alpha.
inline void Blend(Color32& dst, float r, float g, float b, float a) {
    if (a <= 0) return;
    if (a >= 1 || dst.a == 0) {
        dst = {std::uint8_t(r * 255.f + 0.5f), std::uint8_t(g * 255.f + 0.5f), std::uint8_t(b * 255.f + 0.5f),
               std::uint8_t(std::min(a, 1.f) * 255.f + 0.5f)};
        return;
    }
    float da = dst.a / 255.f;
    float oa = a + da * (1 - a);
    float k = da * (1 - a);
    // The weighted sum is divided by the result's alpha to get back to straight colour. White at
    // alpha 0.5 over opaque black: oa is 1, and each channel becomes 128.
    auto mix = [&](float s, std::uint8_t d) {
        return std::uint8_t(std::clamp((s * a + d / 255.f * k) / oa, 0.f, 1.f) * 255.f + 0.5f);
    };
    dst = {mix(r, dst.r), mix(g, dst.g), mix(b, dst.b), std::uint8_t(oa * 255.f + 0.5f)};
}

// Twice the signed area of the triangle a, b, p; its sign tells which side of the edge p lies on.
inline float Edge(float ax, float ay, float bx, float by, float px, float py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Top-left fill rule for a triangle of positive area (in y-down device space,
// after orientation has been normalised): shared edges are drawn once.
inline bool IsTopLeft(float ax, float ay, float bx, float by) {
    // Neighbouring triangles of the same orientation walk a shared edge in opposite directions, so
    // just one of them sees it as top or left.
    float dx = bx - ax, dy = by - ay;
    return (dy < 0) || (dy == 0 && dx > 0);
}

}  // namespace

SoftwareRenderBackend::SoftwareRenderBackend(int width, int height) : screen_(width, height, {0, 0, 0, 255}) {}

void SoftwareRenderBackend::Resize(int width, int height) {
    if (width != screen_.width() || height != screen_.height()) screen_ = Image(width, height, {0, 0, 0, 255});
}

void SoftwareRenderBackend::BeginPass(Texture* target, const Color* clear) {
    target_ = target;
    if (target) {
        // The pass starts from the target's present pixels, so a null clear draws over them.
        targetImage_ = target->image();
        current_ = &targetImage_;
    } else {
        current_ = &screen_;
    }
    if (clear) current_->Fill(Color32::From(*clear));
}

void SoftwareRenderBackend::DrawTriangles(const Texture* texture, const RenderVertex* vertices, int vertexCount,
                                          const int* indices, int indexCount) {
    for (int i = 0; i + 2 < indexCount; i += 3) {
        int i0 = indices[i], i1 = indices[i + 1], i2 = indices[i + 2];
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) continue;
        RasterizeTriangle(*current_, texture, vertices[i0], vertices[i1], vertices[i2]);
    }
}

void SoftwareRenderBackend::EndPass() {
    if (target_) {
        // SetImage raises the texture's revision, which is how cached device copies learn of the
        // new pixels.
        target_->SetImage(std::move(targetImage_));
        targetImage_ = Image();
    }
    target_ = nullptr;
    current_ = &screen_;
}

bool SoftwareRenderBackend::ReadScreen(Image& out) {
    out = screen_;
    return true;
}

void SoftwareRenderBackend::RasterizeTriangle(Image& dst, const Texture* texture, const RenderVertex& p0,
                                              const RenderVertex& p1, const RenderVertex& p2) {
    const RenderVertex* v0 = &p0;
    const RenderVertex* v1 = &p1;
    const RenderVertex* v2 = &p2;
    float area = Edge(v0->x, v0->y, v1->x, v1->y, v2->x, v2->y);
    if (area == 0 || !std::isfinite(area)) return;
    if (area < 0) {  // either winding draws (negative scale flips it)
        // Swapping two corners negates the area, so the tests below can take inside as
        // non-negative.
        std::swap(v1, v2);
        area = -area;
    }
    const int W = dst.width(), H = dst.height();
    int minX = std::max(0, int(std::floor(std::min({v0->x, v1->x, v2->x}))));
    int maxX = std::min(W - 1, int(std::ceil(std::max({v0->x, v1->x, v2->x}))));
    int minY = std::max(0, int(std::floor(std::min({v0->y, v1->y, v2->y}))));
    int maxY = std::min(H - 1, int(std::ceil(std::max({v0->y, v1->y, v2->y}))));
    if (minX > maxX || minY > maxY) return;

    // With y down and positive area by this edge function, the triangle is
    // clockwise on screen; bias the edges that are not top-left.
    const float bias0 = IsTopLeft(v1->x, v1->y, v2->x, v2->y) ? 0.f : -1e-6f;
    const float bias1 = IsTopLeft(v2->x, v2->y, v0->x, v0->y) ? 0.f : -1e-6f;
    const float bias2 = IsTopLeft(v0->x, v0->y, v1->x, v1->y) ? 0.f : -1e-6f;

    const Image* tex = texture ? &texture->image() : nullptr;
    if (tex && tex->empty()) tex = nullptr;
    const WrapMode wrap = texture ? texture->wrapMode : WrapMode::Clamp;
    const Color c0 = v0->color.ToColor(), c1 = v1->color.ToColor(), c2 = v2->color.ToColor();
    const float inv = 1.f / area;

    for (int y = minY; y <= maxY; ++y) {
        float py = float(y) + 0.5f;
        for (int x = minX; x <= maxX; ++x) {
            float px = float(x) + 0.5f;
            float w0 = Edge(v1->x, v1->y, v2->x, v2->y, px, py);
            float w1 = Edge(v2->x, v2->y, v0->x, v0->y, px, py);
            float w2 = Edge(v0->x, v0->y, v1->x, v1->y, px, py);
            // The bias matters just for a pixel centre exactly on an edge: 0 passes on a top-left
            // edge, while -1e-6 rejects it on the others.
            if (w0 + (w0 == 0 ? bias0 : 0) < 0 || w1 + (w1 == 0 ? bias1 : 0) < 0 || w2 + (w2 == 0 ? bias2 : 0) < 0)
                continue;
            // The three edge values add up to the area, so dividing by it gives weights that sum
            // to 1.
            w0 *= inv;
            w1 *= inv;
            w2 *= inv;
            float r = c0.r * w0 + c1.r * w1 + c2.r * w2;
            float g = c0.g * w0 + c1.g * w1 + c2.g * w2;
            float b = c0.b * w0 + c1.b * w1 + c2.b * w2;
            float a = c0.a * w0 + c1.a * w1 + c2.a * w2;
            if (tex) {
                float u = v0->u * w0 + v1->u * w1 + v2->u * w2;
                float v = v0->v * w0 + v1->v * w1 + v2->v * w2;
                int tx = TexelIndex(Wrap(u, wrap), tex->width());
                // v points up while rows count down from the top: at height 64, v = 0 reads row
                // 63.
                int ty = tex->height() - 1 - TexelIndex(Wrap(v, wrap), tex->height());
                Color32 t = tex->GetPixel(tx, ty);
                if (t.a == 0) continue;  // sheets are mostly clear: nothing to blend
                r *= t.r / 255.f;
                g *= t.g / 255.f;
                b *= t.b / 255.f;
                a *= t.a / 255.f;
            }
            // Blend does not clamp opaque colours before converting them to bytes, and 1.01 would
            // give 258, beyond a byte.
            r = math::Clamp01(r);
            g = math::Clamp01(g);
            b = math::Clamp01(b);
            a = math::Clamp01(a);
            Color32& d = dst.pixels()[size_t(y) * size_t(W) + size_t(x)];
            Blend(d, r, g, b, a);
        }
    }
}

}  // namespace engine
