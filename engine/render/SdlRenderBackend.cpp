/*
 * Draws the engine's passes with SDL's renderer. DrawTriangles uploads the texture into cache_
 * when its revision has changed, then DrawClipped sends the triangles, cutting repeating ones
 * along tile borders so that each piece stays within one copy of the image. Render targets live in
 * a separate map: BeginPass binds one, and EndPass reads its pixels back into the engine's
 * Texture, from which a later draw uploads them. Present advances frame_, the clock by which Evict
 * drops device textures that have gone unused.
 */
#include "engine/render/SdlRenderBackend.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Counted in presented frames: about ten seconds at 60 per second.
constexpr std::uint64_t kEvictAfterFrames = 600;
constexpr int kMaxTilesPerAxis = 64;

// A vertex with float attributes, for clipping along tile lines.
struct ClipVertex {
    // Colours are kept as floats from 0 to 255 so that repeated cuts do not round them; ToSdl
    // rounds once at the end.
    float x, y, r, g, b, a, u, v;
};

ClipVertex ToClip(const RenderVertex& v) {
    return {v.x, v.y, float(v.color.r), float(v.color.g), float(v.color.b), float(v.color.a), v.u, v.v};
}

ClipVertex Lerp(const ClipVertex& p, const ClipVertex& q, float t) {
    auto l = [t](float a, float b) { return a + (b - a) * t; };
    return {l(p.x, q.x), l(p.y, q.y), l(p.r, q.r), l(p.g, q.g), l(p.b, q.b), l(p.a, q.a), l(p.u, q.u), l(p.v, q.v)};
}

// Keeps the part of the polygon where sign * (coord - bound) >= 0.
void ClipPolygon(std::vector<ClipVertex>& poly, bool useU, float bound, float sign) {
    // Walks the edges p to q, keeping inside corners and adding a point where an edge crosses the
    // bound. For u from 0.5 to 1.5 with bound 1 and sign -1, dp = 0.5 and dq = -0.5, so the cut is
    // at t = 0.5. Only one of the two is negative at a crossing, so dp - dq is not 0.
    std::vector<ClipVertex> out;
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        const ClipVertex& p = poly[i];
        const ClipVertex& q = poly[(i + 1) % n];
        float dp = sign * ((useU ? p.u : p.v) - bound);
        float dq = sign * ((useU ? q.u : q.v) - bound);
        if (dp >= 0) out.push_back(p);
        if ((dp >= 0) != (dq >= 0)) out.push_back(Lerp(p, q, dp / (dp - dq)));
    }
    poly.swap(out);
}

SDL_Vertex ToSdl(const ClipVertex& c, float du, float dv) {
    SDL_Vertex s;
    s.position = {c.x, c.y};
    // Adding 0.5 before the cast rounds to nearest; clamped first, 255 becomes 255.5 and still
    // truncates to 255.
    s.color = {Uint8(std::clamp(c.r, 0.f, 255.f) + 0.5f), Uint8(std::clamp(c.g, 0.f, 255.f) + 0.5f),
               Uint8(std::clamp(c.b, 0.f, 255.f) + 0.5f), Uint8(std::clamp(c.a, 0.f, 255.f) + 0.5f)};
    // The tile's offset comes off first, then v is flipped, since SDL has v = 0 at the top: v =
    // 2.25 in tile 2 gives 0.75.
    s.tex_coord = {c.u - du, 1.f - (c.v - dv)};
    return s;
}

}  // namespace

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::ForWindow(SDL_Window* window, bool vsync) {
    if (!window) return nullptr;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
    // Falls back to SDL's own software renderer, without asking for vsync, when no accelerated one
    // can be had.
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!r) {
        Log::Error(std::string("renderer not created: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    std::unique_ptr<SdlRenderBackend> b(new SdlRenderBackend());
    b->window_ = window;
    b->renderer_ = r;
    return b;
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::OpenWindow(const std::string& title, int width, int height,
                                                               bool vsync) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("video not initialised: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) {
        Log::Error(std::string("window not created: ") + SDL_GetError());
        return nullptr;
    }
    // ForWindow does not take over the window, so it is destroyed here on failure; ownsWindow_
    // hands it to the backend only after success.
    auto b = ForWindow(w, vsync);
    if (!b) {
        SDL_DestroyWindow(w);
        return nullptr;
    }
    b->ownsWindow_ = true;
    return b;
}

SdlRenderBackend::~SdlRenderBackend() {
    // Textures go first, because destroying the renderer frees those it still holds and their
    // pointers would be stale. The window goes last, as the renderer draws into it.
    for (auto& [id, c] : cache_) SDL_DestroyTexture(c.texture);
    for (auto& [id, c] : targets_) SDL_DestroyTexture(c.texture);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (ownsWindow_ && window_) SDL_DestroyWindow(window_);
}

int SdlRenderBackend::screenWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderBackend::screenHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

SDL_Texture* SdlRenderBackend::Upload(const Texture& texture) {
    if (texture.width() <= 0 || texture.height() <= 0) return nullptr;
    CachedTexture& c = cache_[texture.uid()];
    c.lastUsedFrame = frame_;
    // An unchanged revision returns here without reading the texture's pixels, which may have been
    // released after an earlier upload.
    if (c.texture && c.revision == texture.revision()) return c.texture;
    // An SDL texture cannot change size, so a new size needs a new one; with the same size the old
    // one is only overwritten.
    if (c.texture && (c.width != texture.width() || c.height != texture.height())) {
        SDL_DestroyTexture(c.texture);
        c.texture = nullptr;
    }
    if (!c.texture) {
        c.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture.width(),
                                      texture.height());
        if (!c.texture) {
            Log::Error(std::string("texture not created: ") + SDL_GetError());
            cache_.erase(texture.uid());
            return nullptr;
        }
        c.width = texture.width();
        c.height = texture.height();
        SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
    }
    SDL_SetTextureScaleMode(c.texture,
                            texture.filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_UpdateTexture(c.texture, nullptr, texture.image().pixels().data(), texture.width() * 4);
    c.revision = texture.revision();
    // The device copy is the one drawn: a texture read from a file need not keep its own.
    c.onlyCopy = texture.ReleasePixels();
    return c.texture;
}

SDL_Texture* SdlRenderBackend::TargetFor(Texture& texture) {
    // Kept apart from cache_, so one engine texture can have a drawable target here and an
    // uploaded copy there.
    CachedTexture& c = targets_[texture.uid()];
    c.lastUsedFrame = frame_;
    if (c.texture && (c.width != texture.width() || c.height != texture.height())) {
        SDL_DestroyTexture(c.texture);
        c.texture = nullptr;
    }
    if (!c.texture) {
        c.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, texture.width(),
                                      texture.height());
        c.width = texture.width();
        c.height = texture.height();
        c.target = true;
    }
    return c.texture;
}

void SdlRenderBackend::BeginPass(Texture* target, const Color* clear) {
    target_ = nullptr;
    if (target) {
        SDL_Texture* t = TargetFor(*target);
        if (t && SDL_SetRenderTarget(renderer_, t) == 0) {
            // Set only once the switch has worked, so EndPass reads back only a target that was
            // bound.
            target_ = target;
        } else {
            Log::Error(std::string("render target not set: ") + SDL_GetError());
            SDL_SetRenderTarget(renderer_, nullptr);
        }
    } else {
        SDL_SetRenderTarget(renderer_, nullptr);
    }
    if (clear) {
        Color32 c = Color32::From(*clear);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
}

void SdlRenderBackend::DrawTriangles(const Texture* texture, const RenderVertex* vertices, int vertexCount,
                                     const int* indices, int indexCount) {
    SDL_Texture* tex = texture ? Upload(*texture) : nullptr;
    // A texture that cannot be uploaded draws nothing, rather than plain coloured triangles.
    if (texture && !tex) return;
    DrawClipped(tex, texture, vertices, vertexCount, indices, indexCount);
}

void SdlRenderBackend::DrawClipped(SDL_Texture* tex, const Texture* texture, const RenderVertex* v, int count,
                                   const int* idx, int idxCount) {
    // Scratch kept between calls (drawing is on the main thread only).
    static std::vector<SDL_Vertex> out;
    static std::vector<ClipVertex> poly;
    out.clear();
    const bool repeat = tex && texture->wrapMode == WrapMode::Repeat;
    // The direct path needs every index of the whole triangles in range; leftover indices are
    // ignored (7 count as 6). One bad index sends the call to the loop below, which skips only the
    // triangles concerned.
    if (!repeat && std::all_of(idx, idx + (idxCount - idxCount % 3), [count](int k) { return k >= 0 && k < count; })) {
        // Clamped: the vertices as they are, drawn by index.
        out.resize(size_t(count));
        for (int i = 0; i < count; ++i) {
            const RenderVertex& r = v[i];
            out[size_t(i)] = {{r.x, r.y}, {r.color.r, r.color.g, r.color.b, r.color.a}, {r.u, 1.f - r.v}};
        }
        if (idxCount >= 3) SDL_RenderGeometry(renderer_, tex, out.data(), count, idx, idxCount - idxCount % 3);
        return;
    }
    out.reserve(size_t(idxCount));
    for (int i = 0; i + 2 < idxCount; i += 3) {
        int ii[3] = {idx[i], idx[i + 1], idx[i + 2]};
        if (std::any_of(ii, ii + 3, [count](int k) { return k < 0 || k >= count; })) continue;
        ClipVertex tri[3] = {ToClip(v[ii[0]]), ToClip(v[ii[1]]), ToClip(v[ii[2]])};
        float umin = std::min({tri[0].u, tri[1].u, tri[2].u}), umax = std::max({tri[0].u, tri[1].u, tri[2].u});
        float vmin = std::min({tri[0].v, tri[1].v, tri[2].v}), vmax = std::max({tri[0].v, tri[1].v, tri[2].v});
        // The small margin keeps rounding errors from adding a sliver tile: a umax of 1.00001
        // still gives u1 = 1. When the range is flat on a border, such as u = 1 throughout, floor
        // and ceil both give 1, and the max below restores one tile.
        int u0 = int(std::floor(umin + 1e-4f)), u1 = int(std::ceil(umax - 1e-4f));
        int v0 = int(std::floor(vmin + 1e-4f)), v1 = int(std::ceil(vmax - 1e-4f));
        u1 = std::max(u1, u0 + 1);
        v1 = std::max(v1, v0 + 1);
        if (!repeat || (u1 - u0 == 1 && v1 - v0 == 1) || u1 - u0 > kMaxTilesPerAxis || v1 - v0 > kMaxTilesPerAxis) {
            // One tile: shift the coordinates into [0, 1] (repeat), or leave them to SDL's clamp.
            float du = repeat ? float(u0) : 0.f, dv = repeat ? float(v0) : 0.f;
            for (auto& c : tri) out.push_back(ToSdl(c, du, dv));
            continue;
        }
        for (int tu = u0; tu < u1; ++tu)
            for (int tv = v0; tv < v1; ++tv) {
                // Each cell starts from the whole triangle and is cut on four sides. For u from
                // 0.25 to 10.25, u0 = 0 and u1 = 11, so there are eleven columns.
                poly.assign(tri, tri + 3);
                ClipPolygon(poly, true, float(tu), 1);
                ClipPolygon(poly, true, float(tu + 1), -1);
                ClipPolygon(poly, false, float(tv), 1);
                ClipPolygon(poly, false, float(tv + 1), -1);
                // A triangle cut by straight lines stays convex, so a fan from corner 0 covers it:
                // five corners give three triangles, fewer than three give none.
                for (size_t k = 1; k + 1 < poly.size(); ++k) {
                    out.push_back(ToSdl(poly[0], float(tu), float(tv)));
                    out.push_back(ToSdl(poly[k], float(tu), float(tv)));
                    out.push_back(ToSdl(poly[k + 1], float(tu), float(tv)));
                }
            }
    }
    if (!out.empty()) SDL_RenderGeometry(renderer_, tex, out.data(), int(out.size()), nullptr, 0);
}

void SdlRenderBackend::EndPass() {
    if (target_) {
        Image img(target_->width(), target_->height());
        // Must come before the target is reset, because SDL reads from whichever target is bound.
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.pixels().data(),
                                 target_->width() * 4) == 0)
            target_->SetImage(std::move(img));
        else Log::Error(std::string("render target not read back: ") + SDL_GetError());
        SDL_SetRenderTarget(renderer_, nullptr);
    }
    target_ = nullptr;
}

bool SdlRenderBackend::ReadScreen(Image& out) {
    int w = screenWidth(), h = screenHeight();
    // Read into a local image, so out is unchanged on failure.
    Image img(w, h);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.pixels().data(), w * 4) != 0) {
        Log::Error(std::string("screen not read back: ") + SDL_GetError());
        return false;
    }
    out = std::move(img);
    return true;
}

void SdlRenderBackend::Present() {
    SDL_RenderPresent(renderer_);
    ++frame_;
    Evict();
}

void SdlRenderBackend::Evict() {
    for (auto* map : {&cache_, &targets_})
        for (auto it = map->begin(); it != map->end();) {
            // An only copy stays, since its pixels could not be uploaded again. Others go after
            // more than 600 idle frames: last used at frame 100, dropped when frame_ reaches 701.
            if (!it->second.onlyCopy && frame_ - it->second.lastUsedFrame > kEvictAfterFrames) {
                SDL_DestroyTexture(it->second.texture);
                it = map->erase(it);
            } else {
                ++it;
            }
        }
}

}  // namespace engine
