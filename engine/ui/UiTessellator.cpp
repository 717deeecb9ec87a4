/*
 * Tessellate first narrows the clip rectangle for linear fills, then either builds a radial sweep
 * and returns, or switches on the command kind. Shapes reach the mesh through an Emitter, which
 * clips each convex polygon and appends what is left as a triangle fan. Later shapes land on top
 * of earlier ones, so a panel is emitted from back to front: shadow, border, fill, glow line.
 * Vertices are only appended, so one mesh can hold many commands.
 */
#include "engine/ui/UiTessellator.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Colour and uv move with the position, so a cut edge keeps its place in the gradient and the
// texture.
UiVertex LerpV(const UiVertex& a, const UiVertex& b, float t) {
    return {{math::Lerp(a.position.x, b.position.x, t), math::Lerp(a.position.y, b.position.y, t)},
            {math::Lerp(a.color.r, b.color.r, t), math::Lerp(a.color.g, b.color.g, t),
             math::Lerp(a.color.b, b.color.b, t), math::Lerp(a.color.a, b.color.a, t)},
            {math::Lerp(a.uv.x, b.uv.x, t), math::Lerp(a.uv.y, b.uv.y, t)}};
}

// Rectangles that do not meet give a zero width or height, never a negative one: spans 0..10 and
// 20..30 give x 20, width 0. Callers test for that to skip drawing.
Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// Moves towards white or black by a fraction and leaves alpha alone: 0.5 becomes 0.6 with k 0.2,
// and 0.4 with k -0.2.
Color Shaded(Color c, float k) {  // k > 0 lighter, k < 0 darker
    if (k >= 0) return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
    return {c.r * (1 + k), c.g * (1 + k), c.b * (1 + k), c.a};
}

struct Emitter {
    UiMesh& out;
    Rect clip;
    // A convex polygon in fan order, clipped, appended as a fan.
    void Polygon(const std::vector<UiVertex>& poly) {
        auto clipped = UiTessellator::ClipPolygon(poly, clip);
        if (clipped.size() < 3) return;
        // Indices count from the start of the whole mesh, so they are offset by the vertices
        // already there. Four clipped points give triangles (0,1,2) and (0,2,3) past the base.
        const int base = int(out.vertices.size());
        out.vertices.insert(out.vertices.end(), clipped.begin(), clipped.end());
        for (int i = 1; i + 1 < int(clipped.size()); ++i)
            out.indices.insert(out.indices.end(), {base, base + i, base + i + 1});
    }
    // A fan around a centre over an outline; each wedge is clipped on its own.
    void Fan(const UiVertex& centre, const std::vector<UiVertex>& ring, bool closed) {
        const size_t n = ring.size();
        // A closed ring also joins its last point to the first; an open one stops a wedge earlier,
        // which leaves the gap of a partial sweep.
        for (size_t i = 0; i + (closed ? 0 : 1) < n; ++i) Polygon({centre, ring[i], ring[(i + 1) % n]});
    }
};

// Colour at a height of a vertically shaded fill.
Color GradientAt(Rect r, float y, Color top, Color bottom) {
    float t = r.height > 0 ? math::Clamp01((y - r.y) / r.height) : 0.5f;
    return {math::Lerp(bottom.r, top.r, t), math::Lerp(bottom.g, top.g, t), math::Lerp(bottom.b, top.b, t),
            math::Lerp(bottom.a, top.a, t)};
}

// Points outside r get uvs beyond the region, as shadows do. A side of zero length maps to the
// region's start instead of dividing by zero.
Vector2 UvAt(Rect r, Rect uv, Vector2 p) {
    float u = r.width > 0 ? (p.x - r.x) / r.width : 0, v = r.height > 0 ? (p.y - r.y) / r.height : 0;
    return {uv.x + u * uv.width, uv.y + v * uv.height};
}

// r is the shape drawn, while uvBase is the rectangle that uv maps to; they differ for shadows,
// borders and insets.
void RoundedFill(Emitter& em, Rect r, float radius, Color top, Color bottom, Rect uvBase, Rect uv) {
    if (r.width <= 0 || r.height <= 0) return;
    auto outline = UiTessellator::RoundedRectOutline(r, radius);
    std::vector<UiVertex> ring;
    ring.reserve(outline.size());
    for (Vector2 p : outline) ring.push_back({p, GradientAt(r, p.y, top, bottom), UvAt(uvBase, uv, p)});
    Vector2 c = r.center();
    // The same threshold as in RoundedRectOutline, below which the outline is four plain corners
    // and needs no centre vertex.
    if (radius <= 0.5f) {
        em.Polygon(ring);
        return;
    }
    em.Fan({c, GradientAt(r, c.y, top, bottom), UvAt(uvBase, uv, c)}, ring, true);
}

// Where a ray from the rectangle's centre at an angle leaves the rectangle.
Vector2 RayToEdge(Rect r, float angle) {
    Vector2 c = r.center();
    float dx = std::cos(angle), dy = std::sin(angle);
    // A ray almost parallel to a side gets a huge distance, so the other axis wins the minimum.
    // For a 100 by 50 rectangle at angle 0, tx is 50 and the ray ends on the right edge.
    float tx = std::fabs(dx) > 1e-6f ? (r.width / 2) / std::fabs(dx) : 1e9f;
    float ty = std::fabs(dy) > 1e-6f ? (r.height / 2) / std::fabs(dy) : 1e9f;
    float t = std::min(tx, ty);
    return {c.x + dx * t, c.y + dy * t};
}

}  // namespace

std::vector<Vector2> UiTessellator::RoundedRectOutline(Rect r, float radius) {
    radius = std::clamp(radius, 0.f, std::min(r.width, r.height) / 2);
    if (radius <= 0.5f) return {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
    // Larger corners get more segments, within 3 to 12. Radius 10 gives 5 segments, so 6 points
    // per corner and 24 in all.
    const int seg = std::clamp(int(radius / 2), 3, 12);
    std::vector<Vector2> pts;
    const Vector2 centres[4] = {{r.xMax() - radius, r.y + radius},
                                {r.xMax() - radius, r.yMax() - radius},
                                {r.x + radius, r.yMax() - radius},
                                {r.x + radius, r.y + radius}};
    // Start angles pair with the centres: bottom right, top right, top left, bottom left. The
    // outline therefore runs anticlockwise, and the straight sides come from joining one arc's end
    // to the next arc's start.
    const float start[4] = {-math::kPi / 2, 0, math::kPi / 2, math::kPi};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= seg; ++i) {
            float a = start[k] + float(i) / float(seg) * (math::kPi / 2);
            pts.push_back({centres[k].x + std::cos(a) * radius, centres[k].y + std::sin(a) * radius});
        }
    return pts;
}

// Cuts by one side of the rectangle at a time, each pass working on the result of the last. Points
// exactly on a side count as inside. Fewer than three points left means nothing is visible, and
// the result is empty.
std::vector<UiVertex> UiTessellator::ClipPolygon(const std::vector<UiVertex>& poly, Rect clip) {
    std::vector<UiVertex> cur = poly, next;
    auto pass = [&](auto inside, auto cross) {
        next.clear();
        const size_t n = cur.size();
        for (size_t i = 0; i < n; ++i) {
            const UiVertex& a = cur[i];
            const UiVertex& b = cur[(i + 1) % n];
            const bool ia = inside(a.position), ib = inside(b.position);
            if (ia) next.push_back(a);
            // cross runs only when the two ends lie on opposite sides of the line, so their
            // coordinates differ and its divisor is not zero.
            if (ia != ib) next.push_back(LerpV(a, b, cross(a.position, b.position)));
        }
        cur.swap(next);
    };
    const float x0 = clip.x, x1 = clip.xMax(), y0 = clip.y, y1 = clip.yMax();
    pass([&](Vector2 p) { return p.x >= x0; }, [&](Vector2 a, Vector2 b) { return (x0 - a.x) / (b.x - a.x); });
    if (cur.size() < 3) return {};
    pass([&](Vector2 p) { return p.x <= x1; }, [&](Vector2 a, Vector2 b) { return (x1 - a.x) / (b.x - a.x); });
    if (cur.size() < 3) return {};
    pass([&](Vector2 p) { return p.y >= y0; }, [&](Vector2 a, Vector2 b) { return (y0 - a.y) / (b.y - a.y); });
    if (cur.size() < 3) return {};
    pass([&](Vector2 p) { return p.y <= y1; }, [&](Vector2 a, Vector2 b) { return (y1 - a.y) / (b.y - a.y); });
    if (cur.size() < 3) return {};
    return cur;
}

void UiTessellator::Tessellate(const UiDrawCommand& c, Rect uv, UiMesh& out) {
    const Rect r = c.rect;
    if (r.width <= 0 || r.height <= 0) return;
    // Everything is clipped at least to a generous area around the screen.
    Rect clip = c.clipped ? c.clip : Rect{-1e6f, -1e6f, 2e6f, 2e6f};
    const bool radial = c.filled && c.fillMethod == UiFillMethod::Radial360;
    // A linear fill narrows the clip and leaves the shape and its uvs whole, so the picture is
    // cut, not squeezed. A 200 pixel wide image at 0.25 with origin 1 keeps its rightmost 50
    // pixels.
    if (c.filled && !radial) {
        const float a = math::Clamp01(c.fillAmount);
        Rect f = r;
        if (c.fillMethod == UiFillMethod::Horizontal) {
            f.width = r.width * a;
            if (c.fillOrigin == 1) f.x = r.xMax() - f.width;
        } else {
            f.height = r.height * a;
            if (c.fillOrigin == 1) f.y = r.yMax() - f.height;
        }
        clip = Intersect(clip, f);
    }
    if (clip.width <= 0 || clip.height <= 0) return;
    Emitter em{out, clip};

    if (radial) {
        const float amount = math::Clamp01(c.fillAmount);
        if (amount <= 0) return;
        const float origins[4] = {-math::kPi / 2, 0, math::kPi / 2, math::kPi};
        const float a0 = origins[std::clamp(c.fillOrigin, 0, 3)];
        // With y up, angles grow anticlockwise, so a clockwise sweep goes in the negative
        // direction.
        const float dir = c.fillClockwise ? -1.f : 1.f;
        // Sweep fractions: even steps plus the rectangle's corners, so no corner is cut.
        const float sweep = amount * 2 * math::kPi;
        // A round panel (corner radius of half its size) sweeps along its ellipse.
        const bool isRound =
            c.kind == UiDrawCommand::Kind::Panel && c.style.cornerRadius * 2 >= std::min(r.width, r.height) - 1;
        // The step count follows the amount, with a floor of 4: a quarter sweep takes 4 steps on a
        // box and 12 on a round panel.
        const int steps = std::max(4, int(std::ceil((isRound ? 48 : 16) * amount)));
        std::vector<float> ts;
        for (int i = 0; i <= steps; ++i) ts.push_back(float(i) / float(steps));
        for (float sx : {-1.f, 1.f})
            for (float sy : {-1.f, 1.f}) {
                // The corner's angle, turned into the distance travelled from the origin and
                // wrapped to 0..2 pi. On a square swept clockwise from the bottom, the bottom left
                // corner is pi/4 away; at amount 0.25 the sweep is pi/2, so it lands at fraction
                // 0.5.
                float a = std::atan2(sy * r.height, sx * r.width);
                float d = (a - a0) * dir;  // angle travelled from the origin
                d = std::fmod(d, 2 * math::kPi);
                if (d < 0) d += 2 * math::kPi;
                if (d < sweep && !isRound) ts.push_back(d / sweep);
            }
        // Corners were added after the even steps, and the fan needs its ring in sweep order.
        std::sort(ts.begin(), ts.end());
        std::vector<UiVertex> ring;
        for (float t : ts) {
            const float a = a0 + dir * sweep * t;
            Vector2 p =
                isRound ? Vector2{r.center().x + std::cos(a) * r.width / 2, r.center().y + std::sin(a) * r.height / 2}
                        : RayToEdge(r, a);
            ring.push_back({p, c.color, UvAt(r, uv, p)});
        }
        const Vector2 ctr = r.center();
        // The ring stays open even for a full sweep, where its first and last points already meet.
        // Returning here means a radial panel is a flat fill in the command's colour, without
        // shade, border or shadow.
        em.Fan({ctr, c.color, UvAt(r, uv, ctr)}, ring, false);
        return;
    }

    switch (c.kind) {
        case UiDrawCommand::Kind::Panel: {
            const PanelStyle& s = c.style;
            float radius = std::min(s.cornerRadius, std::min(r.width, r.height) / 2);
            if (s.shadowOffset.x != 0 || s.shadowOffset.y != 0) {
                // Two layers: a wider faint one and a tight one, for a soft edge.
                Color sc = s.shadowColor;
                Rect sr{r.x + s.shadowOffset.x, r.y + s.shadowOffset.y, r.width, r.height};
                // The faint layer grows by 60% of the vertical offset, at least a pixel: an offset
                // of -4 spreads 2.4 on each side. Its radius grows equally, so both layers'
                // corners share centres.
                const float spread = std::max(1.f, std::fabs(s.shadowOffset.y) * 0.6f);
                Rect wide{sr.x - spread, sr.y - spread, sr.width + 2 * spread, sr.height + 2 * spread};
                Color faint = sc.WithAlpha(sc.a * 0.45f);
                RoundedFill(em, wide, radius + spread, faint, faint, r, uv);
                RoundedFill(em, sr, radius, sc, sc, r, uv);
            }
            Rect inner = r;
            if (s.borderWidth > 0) {
                // The border is a full shape underneath, and the fill is then drawn inset over it.
                RoundedFill(em, r, radius, s.borderColor, s.borderColor, r, uv);
                // Capped at half the shorter side, so the inner rectangle cannot turn negative; at
                // zero size RoundedFill draws nothing.
                const float b = std::min(s.borderWidth, std::min(r.width, r.height) / 2);
                inner = {r.x + b, r.y + b, r.width - 2 * b, r.height - 2 * b};
                radius = std::max(0.f, radius - b);
            }
            const Color top = Shaded(c.color, s.shade), bottom = Shaded(c.color, -s.shade);
            RoundedFill(em, inner, radius, top, bottom, r, uv);
            if (s.innerGlow > 0 && inner.height > 4) {
                const float h = std::max(1.f, std::round(inner.height * 0.05f));
                const float inset = std::max(radius * 0.8f, 1.f);
                Rect line{inner.x + inset, inner.yMax() - h - std::max(1.f, h * 0.5f), inner.width - 2 * inset, h};
                // Multiplied by the panel's alpha, so the glow fades along with it.
                Color g{1, 1, 1, s.innerGlow * c.color.a};
                RoundedFill(em, line, h / 2, g, g, r, uv);
            }
            break;
        }
        case UiDrawCommand::Kind::Textured:
        case UiDrawCommand::Kind::Text: {
            em.Polygon({{{r.x, r.y}, c.color, {uv.x, uv.y}},
                        {{r.xMax(), r.y}, c.color, {uv.xMax(), uv.y}},
                        {{r.xMax(), r.yMax()}, c.color, {uv.xMax(), uv.yMax()}},
                        {{r.x, r.yMax()}, c.color, {uv.x, uv.yMax()}}});
            break;
        }
        case UiDrawCommand::Kind::Shine: {
            // The slanted band reaches past the rectangle, so the emitter's clip is narrowed
            // before a strip is emitted.
            em.clip = Intersect(clip, r);
            if (em.clip.width <= 0 || em.clip.height <= 0) return;
            const float bw = std::max(1.f, c.shineWidth * r.width);
            const float cx = r.x + c.shinePosition * r.width;
            const float slant = r.height * 0.5f;
            // The edges keep the band's colour at zero alpha, so only opacity changes across it.
            const Color edge = c.color.WithAlpha(0), mid = c.color;
            // The top is shifted right of the bottom by half the rectangle's height. Two strips
            // meet at cx, rising to full colour and falling away again.
            auto strip = [&](float xa, float xb, Color ca, Color cb) {
                em.Polygon({{{xa - slant / 2, r.y}, ca, {}},
                            {{xb - slant / 2, r.y}, cb, {}},
                            {{xb + slant / 2, r.yMax()}, cb, {}},
                            {{xa + slant / 2, r.yMax()}, ca, {}}});
            };
            strip(cx - bw / 2, cx, edge, mid);
            strip(cx, cx + bw / 2, mid, edge);
            break;
        }
    }
}

}  // namespace engine
