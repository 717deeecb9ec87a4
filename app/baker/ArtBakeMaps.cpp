// Bakes the missions map pictures into art/ui/: a painted map per campaign
// location (fields, woods, rivers, coast, villages, trench lines and craters)
// and, per marker layout, the road through its eight stops on a clear ground,
// to lie over any map. Fixed seeds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/baker/BakeCanvas.h"
#include "app/baker/BakeRandom.h"
#include "app/baker/BakeStep.h"
#include "game/screens/map/MapPaths.h"

namespace {
namespace fs = std::filesystem;
using engine::Color;

// All painting uses the size MapPaths gives, so the stops stored there land on the same pixels of
// every baked map and road.
constexpr int W = MapPaths::kWidth, H = MapPaths::kHeight;

// Takes 0xRRGGBB with opacity apart, so Hex(0) is opaque black, not a clear colour.
Color Hex(std::uint32_t rgb, float a = 1) {
    return {float((rgb >> 16) & 255) / 255.f, float((rgb >> 8) & 255) / 255.f, float(rgb & 255) / 255.f, a};
}
Color Mix(Color a, Color b, float t) {
    // Without the clamp, a t outside 0..1 would push channels past either end colour.
    t = std::clamp(t, 0.f, 1.f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color Shade(Color c, float k) {
    return {std::clamp(c.r * k, 0.f, 1.f), std::clamp(c.g * k, 0.f, 1.f), std::clamp(c.b * k, 0.f, 1.f), c.a};
}

using baker::Rng;

float Hash(int x, int y, int seed) {
    // Unsigned arithmetic wraps by definition, so negative cells, which occur left of and below
    // the map, hash as reliably as positive ones.
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + std::uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Keeps 24 bits, which a float holds exactly; the result runs from 0 to 1 with both ends
    // possible.
    return float((h ^ (h >> 16)) & 0xffffff) / float(0xffffff);
}
float Value(float x, float y, int seed) {
    // Floor rather than a plain cast: -0.5 must fall in cell -1 with fraction 0.5, or the noise
    // would mirror around zero.
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    // Smoothstep flattens the slope at cell borders, so the lattice does not show as creases. A
    // fraction of 0.25 becomes 0.156.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = Hash(x0, y0, seed), b = Hash(x0 + 1, y0, seed), c = Hash(x0, y0 + 1, seed),
                d = Hash(x0 + 1, y0 + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}
// Fractal noise in 0..1 over a scale in pixels.
float Fbm(float x, float y, float scale, int seed, int octaves = 4) {
    float sum = 0, amp = 0.5f, norm = 0, f = 1 / scale;
    for (int o = 0; o < octaves; ++o) {
        // Each octave gets its own seed, so the finer layers are not shrunken copies of the first.
        sum += amp * Value(x * f, y * f, seed + o * 17);
        norm += amp;
        amp *= 0.5f;
        f *= 2;
    }
    // Four octaves weigh 0.5 + 0.25 + 0.125 + 0.0625 = 0.9375; dividing by that restores the full
    // 0..1 range. At least one octave is needed, or this is 0 / 0.
    return sum / norm;
}

struct Canvas : baker::BakeCanvas {
    Canvas() : BakeCanvas(W, H) {}
    // Overwrites the pixel instead of blending, and ignores points off the canvas. y counts
    // upward: y 0 goes to the last image row, which is why shadows here use a negative y offset.
    void Set(int x, int y, Color c) {
        if (x < 0 || y < 0 || x >= w() || y >= h()) return;
        img.SetPixel(x, h() - 1 - y, engine::Color32::From(c));
    }
    void Disc(float cx, float cy, float r, Color c, float soft = 1.5f) {
        // The two extra pixels on each side leave room for the soft edge and for the truncation in
        // the casts.
        for (int y = int(cy - r) - 2; y <= int(cy + r) + 2; ++y)
            for (int x = int(cx - r) - 2; x <= int(cx + r) + 2; ++x) {
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                // Coverage is one half exactly at the radius and ramps over soft pixels around it:
                // with soft 1.5 it is full at r - 0.75 and gone at r + 0.75.
                const float k = std::clamp((r - d) / soft + 0.5f, 0.f, 1.f);
                if (k > 0) Blend(x, y, {c.r, c.g, c.b, c.a * k});
            }
    }
    // A stroke of round dabs between two points.
    void Line(float x0, float y0, float x1, float y1, float r, Color c) {
        const float len = std::hypot(x1 - x0, y1 - y0);
        // Dabs sit half a radius apart, but never closer than 0.6 px: radius 6 over 30 px gives n
        // = 10, so 11 dabs. The minimum of 1 keeps the division below valid when both ends
        // coincide.
        const int n = std::max(1, int(len / std::max(0.6f, r * 0.5f)));
        for (int i = 0; i <= n; ++i) {
            const float t = float(i) / float(n);
            // Overlapping dabs build up opacity, so wide strokes use weaker ones: radius 9 divides
            // alpha by 3.15, while radii below about 2.9 keep it whole.
            Disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, r, {c.r, c.g, c.b, c.a / std::max(1.f, r * 0.35f)});
        }
    }
    bool Save(const fs::path& path) const {
        std::string error;
        if (img.SavePng(path.string(), &error)) return true;
        std::fprintf(stderr, "baker: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
};

// A wavy polyline across the map (a river, a coast, a trench line).
std::vector<std::pair<float, float>> Meander(Rng& rng, float y, float amplitude, float wave, bool vertical = false) {
    std::vector<std::pair<float, float>> pts;
    const float phase = rng.Range(0, 6.28f), phase2 = rng.Range(0, 6.28f);
    const int span = vertical ? H : W;
    // Starts and ends 10 px outside the map so strokes have no visible ends. Point i lies at -10 +
    // 4 * i, and DDay relies on this spacing to look up the shore.
    for (int i = -10; i <= span + 10; i += 4) {
        const float t = float(i);
        // The second, shorter wave breaks the regular rhythm. Together they stay within 1.4 times
        // the amplitude, so 26 gives at most 36.4 px.
        const float off = amplitude * (std::sin(t / wave + phase) + 0.4f * std::sin(t / (wave * 0.37f) + phase2));
        if (vertical) pts.push_back({y + off, t});
        else pts.push_back({t, y + off});
    }
    return pts;
}
// Fewer than two points draw nothing; writing i + 1 < size also avoids the unsigned wrap that size
// - 1 would give on an empty list.
void Stroke(Canvas& c, const std::vector<std::pair<float, float>>& pts, float r, Color col) {
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        c.Line(pts[i].first, pts[i].second, pts[i + 1].first, pts[i + 1].second, r, col);
}

// Zig-zag fire trench along a path, with its parapet and a spatter of craters before it.
void TrenchLine(Canvas& c, Rng& rng, float x, float amplitude, int craters) {
    auto pts = Meander(rng, x, amplitude, 60, true);
    std::vector<std::pair<float, float>> zig;
    // Keeps every third point, 12 px apart, and shifts them by -7, +7, -7 in turn to turn the
    // smooth curve into a zig-zag.
    for (size_t i = 0; i < pts.size(); i += 3) {
        const float step = (i / 3) % 2 ? 7.f : -7.f;
        zig.push_back({pts[i].first + step, pts[i].second});
    }
    // The wide pale stroke must come first; the narrower dark one then leaves about 2 px of it
    // showing on either side.
    Stroke(c, zig, 5.5f, Hex(0xcdb98a, 0.55f));
    Stroke(c, zig, 3.2f, Hex(0x2b2317, 0.95f));
    for (int k = 0; k < craters; ++k) {
        const float cy = rng.Range(0, float(H));
        // Craters fall up to 70 px on both sides of the centre line and are painted over the
        // trench.
        const float cx = x + rng.Range(-70, 70);
        const float r = rng.Range(3, 9);
        c.Disc(cx + 1, cy - 1, r + 2, Hex(0xd8c89a, 0.35f));
        c.Disc(cx, cy, r, Hex(0x3a2f20, 0.75f));
    }
}

void Woods(Canvas& c, Rng& rng, float cx, float cy, float radius, int trees, Color leaf, bool shattered = false) {
    for (int i = 0; i < trees; ++i) {
        // The square root spreads trees evenly over the area; a plain random distance would crowd
        // them at the centre.
        const float a = rng.Range(0, 6.28f), d = radius * std::sqrt(rng.Next());
        const float x = cx + std::cos(a) * d * 1.6f, y = cy + std::sin(a) * d;
        if (shattered) {
            // A shattered tree is just a leaning stump, and the leaf colour is never read, which
            // is why Somme can pass Hex(0).
            c.Line(x, y, x + rng.Range(-3, 3), y + rng.Range(5, 10), 1.2f, Hex(0x2a2116, 0.9f));
            continue;
        }
        const float r = rng.Range(4, 8);
        // Shadow, crown, highlight, in that order: the shadow falls to the lower right and the
        // highlight sits at the upper left.
        c.Disc(x + 2, y - 2, r, Hex(0x10160c, 0.35f));
        c.Disc(x, y, r, Shade(leaf, rng.Range(0.8f, 1.15f)));
        c.Disc(x - r * 0.3f, y + r * 0.3f, r * 0.45f, Shade(leaf, 1.35f));
    }
}

void Village(Canvas& c, Rng& rng, float cx, float cy, int houses, bool ruined) {
    for (int i = 0; i < houses; ++i) {
        const float x = cx + rng.Range(-26, 26), y = cy + rng.Range(-16, 16);
        const float w = rng.Range(6, 11), h = rng.Range(5, 8);
        // The whole shadow goes down before the roof, which then covers all but the strip at the
        // right and lower edges.
        for (int yy = int(y); yy < int(y + h); ++yy)
            for (int xx = int(x); xx < int(x + w); ++xx) {
                c.Blend(xx + 2, yy - 2, Hex(0x101010, 0.25f));
            }
        const Color roof = ruined ? Hex(0x6e6558) : (i % 3 ? Hex(0x9a4a32) : Hex(0x7a6e62));
        // Ruined roofs lose roughly a third of their pixels. The holes come from Hash, not rng, so
        // they use up no random draws. The upper half of the roof is lighter.
        for (int yy = int(y); yy < int(y + h); ++yy)
            for (int xx = int(x); xx < int(x + w); ++xx)
                if (!ruined || Hash(xx, yy, 9) > 0.35f)
                    c.Blend(xx, yy, yy > int(y + h / 2) ? Shade(roof, 1.15f) : roof);
    }
}

// The ground: fields in a patchwork of tones, worn by noise.
void Fields(Canvas& c, Color a, Color b, int seed, float cell, float hedge, Color hedgeColour) {
    // Sets every pixel, so it has to run before anything else is painted on the canvas.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Noise shifts the lookup position by up to 15 px, which bends field borders that
            // would otherwise be a straight grid.
            const float wx = float(x) + 30 * (Fbm(float(x), float(y), 90, seed + 5) - 0.5f);
            const float wy = float(y) + 30 * (Fbm(float(x), float(y), 90, seed + 9) - 0.5f);
            // Fields are half as wide again as they are tall: cell 46 gives 69 by 46 px. Hashing
            // the cell numbers gives one tone to the whole field.
            const int fx = int(std::floor(wx / (cell * 1.5f))), fy = int(std::floor(wy / cell));
            const float tone = Hash(fx, fy, seed);
            Color g = Mix(a, b, tone);
            g = Shade(g, 0.85f + 0.3f * Fbm(float(x), float(y), 40, seed + 1));
            // Furrows run one way per field.
            const bool across = Hash(fx, fy, seed + 3) > 0.5f;
            const float furrow = std::sin((across ? wx : wy) * 1.1f);
            g = Shade(g, 1 + 0.04f * furrow);
            if (hedge > 0) {
                // Distance in pixels to the nearest field border: with cell 46, wx 70 is 1 px past
                // the border at 69. A hedge of 0 skips this and leaves hedgeColour unused.
                const float ex = std::fabs(wx / (cell * 1.5f) - std::round(wx / (cell * 1.5f))) * cell * 1.5f;
                const float ey = std::fabs(wy / cell - std::round(wy / cell)) * cell;
                if (std::min(ex, ey) < hedge) g = Mix(g, hedgeColour, 0.85f);
            }
            c.Set(x, y, g);
        }
}

void Finish(Canvas& c) {
    // Light from the top left, a darker rim and a canvas grain.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // The rim fades over 40 px: the outermost pixels get 0.45 dark, those 10 px in get
            // about 0.34, and from 40 px inward none.
            const float ex = std::min(x, W - 1 - x) / 40.f, ey = std::min(y, H - 1 - y) / 40.f;
            const float rim = std::clamp(std::min(ex, ey), 0.f, 1.f);
            c.Blend(x, y, Hex(0x0c0f0a, 0.45f * (1 - rim)));
            c.Blend(x, y, Hex(0xffffff, 0.05f * Hash(x, y, 77)));
        }
}

// One generator feeds everything in sequence, so adding, removing or moving a random draw changes
// whatever is painted after it. The same holds for the other locations.
Canvas LocationOne() {
    Canvas c;
    Rng rng(101);
    Fields(c, Hex(0x6f7a3e), Hex(0x98924f), 11, 46, 0, Hex(0));
    auto river = Meander(rng, 210, 26, 110);
    // Bank, water and glint are the same curve stroked ever narrower, so the order matters.
    Stroke(c, river, 9, Hex(0x54683f, 0.6f));
    Stroke(c, river, 6, Hex(0x3f6272));
    Stroke(c, river, 2, Hex(0x7ea0a8, 0.7f));
    for (int i = 0; i < 7; ++i)
        Woods(c, rng, rng.Range(40, W - 40), rng.Range(30, H - 30), rng.Range(14, 30), 40, Hex(0x364a22));
    Village(c, rng, 130, 240, 9, false);
    Village(c, rng, 700, 60, 8, false);
    Village(c, rng, 560, 230, 6, true);
    TrenchLine(c, rng, 300, 12, 40);
    TrenchLine(c, rng, 520, 10, 30);
    Finish(c);
    return c;
}

Canvas DDay() {
    Canvas c;
    Rng rng(202);
    Fields(c, Hex(0x5f7a38), Hex(0x8c9a4c), 23, 38, 2.2f, Hex(0x2f4320));
    // Only computed here; the shore is painted later, over the lower ends of the trench and
    // whatever else reaches into it.
    auto coast = Meander(rng, 70, 14, 90);
    for (int i = 0; i < 5; ++i)
        Woods(c, rng, rng.Range(60, W - 60), rng.Range(150, H - 30), rng.Range(12, 24), 30, Hex(0x2f4a20));
    Village(c, rng, 420, 230, 10, false);
    Village(c, rng, 760, 180, 6, true);
    TrenchLine(c, rng, 620, 8, 24);
    for (int i = 0; i < 30; ++i) {
        const float x = rng.Range(20, W - 20), y = rng.Range(90, 150), r = rng.Range(3, 7);
        c.Disc(x, y, r, Hex(0x3a2f20, 0.7f));
    }
    // The sea along the bottom, the beach, then the bluffs.
    for (int x = 0; x < W; ++x) {
        // Inverts Meander's spacing: x 100 gives index 27, the point at x 98. The min guards the
        // end of the list.
        const float shore = coast[std::min(coast.size() - 1, size_t((x + 10) / 4))].second;
        for (int y = 0; y < H; ++y) {
            // Bands are measured from the shore: at 70, sea lies below 48, surf below 52, sand
            // below 74 and bluff below 80. Higher pixels keep the land already painted.
            if (y < shore - 22) {
                const float depth = std::clamp((shore - 22 - float(y)) / 50.f, 0.f, 1.f);
                Color sea = Mix(Hex(0x4f7f86), Hex(0x2c4f61), depth);
                sea = Shade(sea, 0.95f + 0.1f * std::sin(float(x) * 0.12f + float(y) * 0.5f +
                                                         Fbm(float(x), float(y), 30, 3) * 6));
                c.Set(x, y, sea);
            } else if (y < shore - 18) {
                c.Set(x, y, Hex(0xe6e2cf));  // surf
            } else if (y < shore + 4) {
                c.Set(x, y, Shade(Hex(0xcdb784), 0.92f + 0.16f * Fbm(float(x), float(y), 8, 4)));
            } else if (y < shore + 10) {
                c.Set(x, y, Hex(0x6f6a4a));
            }
        }
    }
    // Beach obstacles.
    for (int i = 0; i < 46; ++i) {
        const float x = rng.Range(10, W - 10);
        const float shore = coast[std::min(coast.size() - 1, size_t((x + 10) / 4))].second;
        // Centres range from 16 px below the shore to 2 above, which keeps them on the sand.
        const float y = shore - rng.Range(-2, 16);
        c.Line(x - 3, y - 3, x + 3, y + 3, 0.8f, Hex(0x2a2a26));
        c.Line(x - 3, y + 3, x + 3, y - 3, 0.8f, Hex(0x2a2a26));
    }
    Finish(c);
    return c;
}

Canvas Somme() {
    Canvas c;
    Rng rng(303);
    Fields(c, Hex(0x6a5a3a), Hex(0x877552), 37, 60, 0, Hex(0));
    // Churned ground between the lines.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // The noise sets the opacity, so the mud comes out in patches instead of an even tint.
            const float mud = Fbm(float(x), float(y), 25, 41);
            if (x > 180 && x < 680) c.Blend(x, y, Hex(0x4a3b28, 0.35f * mud));
        }
    auto river = Meander(rng, 262, 10, 140);
    Stroke(c, river, 11, Hex(0x556048, 0.6f));
    Stroke(c, river, 7, Hex(0x4a5e63));
    Stroke(c, river, 2, Hex(0x8096a0, 0.6f));
    for (int i = 0; i < 320; ++i) {
        const float x = rng.Range(180, 680), y = rng.Range(10, 240), r = rng.Range(2.5f, 10);
        c.Disc(x + 1.5f, y - 1.5f, r + 2, Hex(0xb49f72, 0.35f));
        c.Disc(x, y, r, Hex(0x2f2518, 0.75f));
        if (r > 7) c.Disc(x - 1, y + 1, r * 0.5f, Hex(0x55625a, 0.6f));  // water in the deep ones
    }
    for (int i = 0; i < 4; ++i)
        Woods(c, rng, rng.Range(220, 640), rng.Range(40, 220), rng.Range(14, 24), 40, Hex(0), true);
    Woods(c, rng, 80, 80, 26, 50, Hex(0x3b4a24));
    Woods(c, rng, 790, 200, 24, 40, Hex(0x3b4a24));
    Village(c, rng, 100, 210, 9, true);
    Village(c, rng, 770, 90, 8, true);
    TrenchLine(c, rng, 230, 8, 10);
    TrenchLine(c, rng, 430, 14, 20);
    TrenchLine(c, rng, 630, 8, 10);
    // Wire before the middle line.
    for (int y = 0; y < H; y += 3) {
        // The wire weaves 6 px either side of x 400, 30 px left of the middle trench's centre
        // line.
        const float x = 400 + 6 * std::sin(float(y) * 0.2f);
        c.Disc(x, float(y), 1.2f, Hex(0x1c1a16, 0.8f), 0.8f);
    }
    Finish(c);
    return c;
}

// A road through the stops of one layout (a smooth curve), with a clearing at each stop.
Canvas Road(int layout) {
    // No Fields or Finish here: both touch every pixel and would cover the ground that must stay
    // clear.
    Canvas c;
    const auto& stops = MapPaths::kStopsByLayout[layout];
    std::vector<std::pair<float, float>> p;
    p.reserve(MapPaths::kStops);
    // Stops are stored relative to the map centre, so a stop at 0, 0 lands at W / 2, H / 2.
    for (int i = 0; i < MapPaths::kStops; ++i) p.push_back({stops[i].x + W / 2.f, stops[i].y + H / 2.f});
    std::vector<std::pair<float, float>> curve;
    for (int i = 0; i + 1 < int(p.size()); ++i) {
        // The curve needs a neighbour beyond each end of a segment; at the first and last stop the
        // end point itself stands in.
        const auto p0 = p[std::max(0, i - 1)], p1 = p[i], p2 = p[i + 1], p3 = p[std::min(int(p.size()) - 1, i + 2)];
        for (int k = 0; k < 24; ++k) {
            const float t = float(k) / 24.f, t2 = t * t, t3 = t2 * t;
            // Catmull-Rom spline: it gives exactly b at t 0 and c at t 1, so the road passes
            // through each stop.
            auto cr = [&](float a, float b, float cc, float d) {
                return 0.5f *
                       (2 * b + (-a + cc) * t + (2 * a - 5 * b + 4 * cc - d) * t2 + (-a + 3 * b - 3 * cc + d) * t3);
            };
            curve.push_back(
                {cr(p0.first, p1.first, p2.first, p3.first), cr(p0.second, p1.second, p2.second, p3.second)});
        }
    }
    // t stops at 23/24 because the next segment supplies its own start; the final stop has no next
    // segment and is added here.
    curve.push_back(p.back());
    Stroke(c, curve, 9, Hex(0x1e1a12, 0.55f));
    Stroke(c, curve, 7, Hex(0xb49a68));
    // Wheel ruts.
    for (size_t i = 0; i + 1 < curve.size(); i += 2) {
        const float dx = curve[i + 1].first - curve[i].first, dy = curve[i + 1].second - curve[i].second;
        // The lower bound avoids dividing by zero where two curve points coincide.
        const float len = std::max(0.001f, std::hypot(dx, dy));
        // A perpendicular 3 px long puts the ruts 6 px apart, inside the road's radius of 7.
        const float nx = -dy / len * 3, ny = dx / len * 3;
        c.Disc(curve[i].first + nx, curve[i].second + ny, 0.9f, Hex(0x7d6a46, 0.8f), 0.6f);
        c.Disc(curve[i].first - nx, curve[i].second - ny, 0.9f, Hex(0x7d6a46, 0.8f), 0.6f);
    }
    // Painted after the road so the clearings cover it at the stops.
    for (const auto& [x, y] : p) {
        c.Disc(x + 2, y - 3, 33, Hex(0x14110b, 0.35f));
        c.Disc(x, y, 31, Hex(0xa58c5c, 0.92f));
        c.Disc(x, y, 27, Hex(0xc2a874, 0.9f));
    }
    return c;
}

bool BakeMaps(const baker::BakeContext& ctx) {
    const fs::path out = fs::path(ctx.outputDir) / "art" / "ui";
    std::error_code ec;
    // With an error code this does not throw, and a directory that already exists is not an error.
    fs::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "baker: cannot create %s\n", out.c_str());
        return false;
    }
    bool ok = LocationOne().Save(out / (std::string(MapPaths::kLocationMaps[0]) + ".png"));
    // Save stands left of && so that it still runs after an earlier failure; one bad file fails
    // the step but does not hold back the rest.
    ok = DDay().Save(out / (std::string(MapPaths::kLocationMaps[1]) + ".png")) && ok;
    ok = Somme().Save(out / (std::string(MapPaths::kLocationMaps[2]) + ".png")) && ok;
    // The same index picks the stops and the file name, so both tables must list layouts in the
    // same order.
    for (int l = 0; l < MapPaths::kLayouts; ++l)
        ok = Road(l).Save(out / (std::string(MapPaths::kRoads[l]) + ".png")) && ok;
    return ok;
}

}  // namespace

TW_BAKE_STEP("maps", BakeMaps);
