// Bakes the battlefield art into art/stage/: the ground strip (tiles side by
// side), three trench types, two roadblocks, the flags, and the background
// layers (sky, ridges, hills, tree lines, ruins, sea, cliffs, haze), drawn in
// light values so the backgrounds can tint them per location. Fixed seeds; 100 pixels per world unit.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "app/baker/BakeCanvas.h"
#include "app/baker/BakeRandom.h"
#include "app/baker/BakeStep.h"
#include "engine/render/Image.h"

namespace {
namespace fs = std::filesystem;
using engine::Color;
using engine::Color32;
using engine::Image;

// Paints every stage picture in code and saves each as a PNG. BakeStage creates the output folder,
// then calls one painter per picture; each painter returns a finished Canvas, whose Save writes it
// out. Painters work back to front, because a later shape covers an earlier one. Wave supplies the
// repeating outlines and a locally seeded Rng the scatter, so adding or moving one random draw
// changes everything drawn after it in that picture. A failed save does not stop the remaining
// pictures, but it makes the whole step return false.
constexpr float kPi = 3.14159265f;

using baker::Rng;

// Canvas with y up from the bottom row, straight-alpha "over" blending.
struct Canvas : baker::BakeCanvas {
    using BakeCanvas::BakeCanvas;
    // Covers every pixel the rectangle touches at full strength, with no soft edge: x0 is rounded
    // down and x1 up, the end excluded. Rect(10, 108, 76, 116) therefore fills columns 10 to 75,
    // and a right edge well left of the left one draws nothing.
    void Rect(float x0, float y0, float x1, float y1, Color c) {
        for (int y = int(std::floor(y0)); y < int(std::ceil(y1)); ++y)
            for (int x = int(std::floor(x0)); x < int(std::ceil(x1)); ++x) Blend(x, y, c);
    }
    // Both radii must be above zero, since offsets are divided by them. The box is one pixel wider
    // on each side because int() cuts fractions off and could otherwise lose an edge column.
    void Ellipse(float cx, float cy, float rx, float ry, Color c) {
        for (int y = int(cy - ry) - 1; y <= int(cy + ry) + 1; ++y)
            for (int x = int(cx - rx) - 1; x <= int(cx + rx) + 1; ++x) {
                const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
                const float d = dx * dx + dy * dy;
                // d is the squared distance scaled to 1 at the edge, so alpha stays full up to d =
                // 5/6, about 91 percent of the radius, and fades to zero over the rest. That fade
                // is what smooths the outline.
                if (d <= 1) Blend(x, y, {c.r, c.g, c.b, c.a * std::clamp((1 - d) * 6, 0.f, 1.f)});
            }
    }
    // A thick line.
    void Line(float x0, float y0, float x1, float y1, float width, Color c) {
        const float len = std::hypot(x1 - x0, y1 - y0);
        // Two discs per pixel of length sit close enough to read as a solid bar. At least one step
        // is forced, so a line of zero length does not divide by zero below. Translucent colours
        // build up where the discs overlap.
        const int steps = std::max(1, int(len * 2));
        for (int i = 0; i <= steps; ++i) {
            const float t = float(i) / float(steps);
            Ellipse(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, width / 2, c);
        }
    }
    // Reports the failure itself and returns false, so callers only need to combine the results.
    bool Save(const fs::path& path) const {
        std::string error;
        if (img.SavePng(path.string(), &error)) return true;
        std::fprintf(stderr, "baker: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
};

// Scales brightness and leaves alpha alone. Nothing is clamped here, so a k above 1 can push a
// light colour past 1.
Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Periodic noise over the width (tiles seamlessly side by side).
float Wave(float x, float width, std::uint64_t seed, int octaves) {
    // The generator is rebuilt from the seed on every call, so all columns of one curve get the
    // same phases; without that, neighbouring columns would not join up. The same seed, width and
    // octaves also let another caller follow the same curve again, as Hills does.
    Rng r(seed);
    float v = 0, amp = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        // Whole numbers of cycles (2, 4, 8 and so on) fit into the width, which makes x = 0 and x
        // = width meet.
        const int period = 1 << (o + 1);
        v += amp * std::sin(2 * kPi * float(period) * x / width + r.Range(0, 2 * kPi));
        total += amp;
        amp *= 0.55f;
    }
    // Dividing by the summed amplitudes keeps the result within -1 to 1, so callers can read their
    // factor as the largest swing. At least one octave is required, otherwise this is 0 / 0.
    return v / total;
}

// Earth, 5.12 x 4.6 units: a ragged grass-and-mud rim on top and three
// trodden paths at the lanes' heights (1.0, 2.1 and 3.0 units below the rim).
Canvas Ground() {
    Canvas c(512, 460);
    const Color earth{0.36f, 0.29f, 0.21f, 1}, mud{0.27f, 0.22f, 0.16f, 1}, grass{0.42f, 0.44f, 0.26f, 1};
    Rng r(11);
    for (int x = 0; x < c.w(); ++x) {
        const float rim = c.h() - 14 + 6 * Wave(float(x), 512, 3, 5);
        for (int y = 0; y < c.h(); ++y) {
            if (float(y) > rim) continue;
            const float depth = (rim - float(y)) / float(c.h());
            Color col =
                Shade(earth, 1.02f - 0.18f * depth + 0.05f * Wave(float(x) + float(y) * 0.7f, 512, 7 + y % 5, 3));
            if (float(y) > rim - 10 - 4 * Wave(float(x), 512, 9, 4))
                col = Shade(grass, 0.9f + 0.1f * Wave(float(x), 512, 5, 6));
            for (float lane : {100.f, 210.f, 320.f}) {
                const float d = std::fabs(float(c.h() - y) - lane - 2 * Wave(float(x), 512, 13, 3));
                if (d < 16)
                    col = Shade(
                        {col.r * 0.8f + mud.r * 0.2f, col.g * 0.8f + mud.g * 0.2f, col.b * 0.8f + mud.b * 0.2f, 1},
                        0.93f + 0.07f * d / 16);
            }
            c.Blend(x, y, col);
        }
    }
    // Stones and tufts, kept away from the seam.
    for (int i = 0; i < 90; ++i) {
        const float x = r.Range(6, 506), y = r.Range(8, 430);
        c.Ellipse(x, y, r.Range(1.5f, 3.5f), r.Range(1, 2.5f), Shade(earth, r.Range(0.6f, 1.3f)));
    }
    return c;
}

// Lays rows from the bottom up, 11 pixels apart for bags 13 high, so each row overlaps the one
// below. The generator comes in by reference so that several calls continue one sequence of tints
// instead of repeating it.
void Sandbags(Canvas& c, float x0, float x1, float y, int rows, Color bag, Rng& r) {
    for (int row = 0; row < rows; ++row) {
        // Odd rows shift by 9, half the bag spacing, so the joints are staggered like brickwork.
        const float off = row % 2 ? 9 : 0, yy = y + float(row) * 11;
        // A bag starts while x is below x1 - 6, so the last may overhang the end. From 22 to 158
        // the first row starts its eighth bag at 148, whose outline reaches 167.
        for (float x = x0 + off; x < x1 - 6; x += 18) {
            // The darker, larger ellipse one pixel lower shows round the bag as its outline and
            // shadow.
            c.Ellipse(x + 9, yy + 6, 10, 6.5f, Shade(bag, 0.55f));
            c.Ellipse(x + 9, yy + 7, 9, 5.5f, Shade(bag, r.Range(0.85f, 1.05f)));
        }
    }
}

// A trench, 1.8 x 0.9 units: a dark pit behind a parapet of the given kind.
Canvas Trench(int type) {
    Canvas c(180, 90);
    Rng r(100 + type);
    const Color pit{0.16f, 0.13f, 0.10f, 1}, earth{0.34f, 0.27f, 0.19f, 1};
    // Spoil heaped either side and the pit between.
    c.Ellipse(90, 24, 88, 20, earth);
    c.Ellipse(90, 20, 62, 10, pit);
    if (type == 1) {
        Sandbags(c, 22, 158, 26, 3, {0.72f, 0.64f, 0.46f, 1}, r);
    } else if (type == 2) {
        const Color wood{0.46f, 0.33f, 0.20f, 1};
        for (int p = 0; p < 4; ++p) c.Rect(30 + 40 * float(p), 18, 36 + 40 * float(p), 62, Shade(wood, 0.7f));
        for (int b = 0; b < 3; ++b)
            c.Rect(26, 24 + 12 * float(b), 154, 34 + 12 * float(b), Shade(wood, r.Range(0.85f, 1.1f)));
        Sandbags(c, 40, 140, 60, 1, {0.62f, 0.56f, 0.42f, 1}, r);
    } else {
        const Color stone{0.55f, 0.55f, 0.52f, 1};
        c.Rect(36, 18, 144, 56, Shade(stone, 0.75f));
        c.Rect(40, 22, 140, 54, stone);
        c.Rect(70, 40, 110, 47, {0.12f, 0.12f, 0.12f, 1});  // firing slit
        Sandbags(c, 22, 50, 20, 2, {0.70f, 0.62f, 0.45f, 1}, r);
        Sandbags(c, 130, 160, 20, 2, {0.70f, 0.62f, 0.45f, 1}, r);
    }
    return c;
}

// Three pairs of crossed stakes carry four strands of barbed wire, drawn afterwards so the wire
// passes in front of the wood.
Canvas RoadblockWire() {
    Canvas c(160, 70);
    const Color wood{0.38f, 0.28f, 0.18f, 1}, wire{0.30f, 0.30f, 0.30f, 0.9f};
    for (float x : {20.f, 80.f, 140.f}) {
        c.Line(x - 12, 4, x + 12, 52, 4, wood);
        c.Line(x + 12, 4, x - 12, 52, 4, Shade(wood, 0.85f));
    }
    for (int k = 0; k < 4; ++k) {
        const float y = 14 + 11 * float(k);
        // One pixel per column is enough for an unbroken strand, because the curve climbs at most
        // 3 * 0.3 = 0.9 pixels per column. The phase k keeps the strands from running parallel.
        for (float x = 4; x < 156; x += 1) c.Blend(int(x), int(y + 3 * std::sin(x * 0.3f + float(k))), wire);
        // Each strand starts its barbs 4 pixels further right, so they do not line up in columns.
        for (float x = 10 + 4 * float(k); x < 156; x += 13) c.Line(x - 2, y - 2, x + 2, y + 2, 1.2f, wire);
    }
    return c;
}

// Three beams cross near (45, 38). The upright is the lightest and comes last, so it lies in front
// at the crossing.
Canvas RoadblockHedgehog() {
    Canvas c(90, 80);
    const Color steel{0.35f, 0.36f, 0.37f, 1};
    c.Line(12, 6, 78, 70, 7, Shade(steel, 0.8f));
    c.Line(78, 6, 12, 70, 7, steel);
    c.Line(45, 4, 45, 74, 7, Shade(steel, 1.15f));
    return c;
}

// Draws pole, knob and rippled cloth, then lets the emblem callback paint over the cloth, which
// covers x 10 to 75 and y 92 to 134. The emblem is not rippled.
Canvas Flag(Color cloth, const std::function<void(Canvas&)>& emblem) {
    Canvas c(80, 140);
    c.Rect(6, 0, 10, 140, {0.42f, 0.34f, 0.24f, 1});
    c.Ellipse(8, 138, 4, 3, {0.7f, 0.62f, 0.3f, 1});
    for (int x = 10; x < 76; ++x) {
        const float wave = 3 * std::sin(float(x) * 0.12f);
        for (int y = 92; y < 134; ++y) {
            const float yy = float(y) + wave;
            // The ripple is cut to the cloth's own band: a shift of +3 bares the bottom 3 rows and
            // a shift of -3 the top ones, so the edges wave without growing past 92 or 134.
            if (yy < 92 || yy > 134) continue;
            c.Blend(x, int(yy), Shade(cloth, 0.88f + 0.12f * std::sin(float(x) * 0.12f + 1.2f)));
        }
    }
    emblem(c);
    return c;
}

// The lower sky is opaque and darkens from 1.0 at the bottom to 0.75 at the top. The upper one is
// plain white and fades in from its bottom edge, reaching full alpha at t = 0.71, about row 428 of
// 600.
Canvas Sky(bool top) {
    Canvas c(100, top ? 600 : 1000);
    for (int y = 0; y < c.h(); ++y) {
        const float t = float(y) / float(c.h() - 1);
        const float a = top ? std::clamp(t * 1.4f, 0.f, 1.f) : 1.f;
        const float v = top ? 1.f : 1.f - 0.25f * t;
        for (int x = 0; x < c.w(); ++x) c.Blend(x, y, {v, v, v, a});
    }
    return c;
}

// Rolling hills with broken trees, 7.68 x 2.2 units, tiling side by side.
Canvas Hills(std::uint64_t seed) {
    Canvas c(768, 220);
    Rng r(seed);
    for (int x = 0; x < c.w(); ++x) {
        // The far hill ranges from 42 to 98 rows and the darker near one from 22 to 58, painted
        // over it.
        const float h = 70 + 28 * Wave(float(x), 768, seed, 4);
        for (int y = 0; y < int(h); ++y) c.Blend(x, y, {0.9f, 0.9f, 0.9f, 1});
        const float h2 = 40 + 18 * Wave(float(x), 768, seed + 1, 5);
        for (int y = 0; y < int(h2); ++y) c.Blend(x, y, {0.75f, 0.75f, 0.75f, 1});
    }
    for (int i = 0; i < 7; ++i) {
        // Uses the near hill's curve (seed + 1, 5 octaves), so the trunk's foot at base - 20 lands
        // within 2 pixels of that hill's crest. Changing the curve above without this one would
        // leave trees floating or buried. The x range keeps branches up to 22 long inside the
        // tile.
        const float x = r.Range(30, 738), base = 60 + 20 * Wave(x, 768, seed + 1, 5);
        const float top = base + r.Range(40, 110);
        c.Line(x, base - 20, x + r.Range(-6, 6), top, r.Range(3, 5), {0.6f, 0.6f, 0.6f, 1});
        for (int b = 0; b < 2; ++b) {
            // The first branch points left and the second right, each leaving the trunk between 50
            // and 85 percent of its height.
            const float by = base + (top - base) * r.Range(0.5f, 0.85f), dir = b ? 1.f : -1.f;
            c.Line(x, by, x + dir * r.Range(10, 22), by + r.Range(6, 18), 2, {0.6f, 0.6f, 0.6f, 1});
        }
    }
    return c;
}

// Soft cloud banks, 5.12 x 1.6 units, tiling side by side.
Canvas Clouds() {
    Canvas c(512, 160);
    Rng r(77);
    for (int i = 0; i < 26; ++i) {
        const float x = r.Range(40, 472), y = r.Range(50, 110), rx = r.Range(30, 70), ry = r.Range(12, 26);
        c.Ellipse(x, y, rx, ry, {0.96f, 0.96f, 0.94f, r.Range(0.10f, 0.22f)});
        // A smaller, whiter puff up and to the right gives each bank a lit side. Alphas are low
        // because many banks overlap and add up.
        c.Ellipse(x + rx * 0.3f, y + ry * 0.4f, rx * 0.6f, ry * 0.7f, {1, 1, 1, r.Range(0.08f, 0.16f)});
    }
    return c;
}

Canvas Haze() {
    Canvas c(100, 120);
    for (int y = 0; y < c.h(); ++y) {
        const float t = float(y) / float(c.h() - 1);
        const float a = std::sin(t * kPi);
        for (int x = 0; x < c.w(); ++x) c.Blend(x, y, {1, 1, 1, a * a});
    }
    return c;
}

// A far ridge line, 7.68 x 1.6 units, tiling side by side.
Canvas FarRidge(std::uint64_t seed, float height, float rough) {
    Canvas c(768, 160);
    for (int x = 0; x < c.w(); ++x) {
        // height + rough has to stay below the 160 rows or peaks are cut flat; 70 + 40 and 45 + 18
        // both fit.
        const float h = height + rough * Wave(float(x), 768, seed, 6);
        for (int y = 0; y < int(h); ++y) c.Blend(x, y, {0.92f, 0.92f, 0.92f, 1});
    }
    return c;
}

// A tree line (round crowns and poplars), 7.68 x 2.0 units, tiling.
Canvas TreeLine(std::uint64_t seed, bool poplars) {
    Canvas c(768, 200);
    Rng r(seed);
    for (int x = 0; x < c.w(); ++x) {
        const float h = 26 + 8 * Wave(float(x), 768, seed, 5);
        for (int y = 0; y < int(h); ++y) c.Blend(x, y, {0.8f, 0.8f, 0.8f, 1});
    }
    for (int i = 0; i < 34; ++i) {
        const float x = r.Range(0, 768), base = 20;
        const float v = r.Range(0.7f, 0.9f);
        if (poplars && i % 2 == 0) {
            const float h = r.Range(90, 150), w = r.Range(9, 14);
            c.Line(x, base, x, base + 12, 3, {0.55f, 0.55f, 0.55f, 1});
            for (float t = 0; t < 1; t += 0.05f)
                c.Ellipse(x, base + 12 + h * t, w * std::sin(kPi * (0.15f + 0.85f * t)), 10, {v, v, v, 1});
        } else {
            const float h = r.Range(35, 70), rad = r.Range(18, 30);
            c.Line(x, base, x, base + h, 4, {0.55f, 0.55f, 0.55f, 1});
            for (int k = 0; k < 4; ++k)
                c.Ellipse(x + r.Range(-rad * 0.6f, rad * 0.6f), base + h + r.Range(-6, 12), rad * r.Range(0.6f, 0.9f),
                          rad * r.Range(0.5f, 0.75f), {v, v, v, 1});
        }
    }
    // Wrap the crowns that cross an edge.
    for (int y = 0; y < c.h(); ++y)
        for (int x = 0; x < 40; ++x) {
            const Color a = c.img.GetPixel(x, c.h() - 1 - y).ToColor(),
                        b = c.img.GetPixel(768 - 40 + x, c.h() - 1 - y).ToColor();
            if (b.a > a.a) c.img.SetPixel(x, c.h() - 1 - y, Color32::From(b));
            else if (a.a > b.a) c.img.SetPixel(768 - 40 + x, c.h() - 1 - y, Color32::From(a));
        }
    return c;
}

// A shelled house: broken gable walls with empty windows, 2.4 x 2.0 units.
Canvas RuinHouse(std::uint64_t seed) {
    Canvas c(240, 200);
    Rng r(seed);
    const Color wall{0.88f, 0.88f, 0.86f, 1}, dark{0.55f, 0.55f, 0.55f, 1};
    for (int x = 20; x < 220; ++x) {
        const float gable = x < 120 ? 120 + (float(x) - 20) * 0.55f : 175 - (float(x) - 120) * 0.55f;
        const float broken = gable - std::max(0.f, 60 * std::sin(float(x) * 0.045f + float(seed))) - r.Range(0, 10);
        for (int y = 0; y < int(std::max(30.f, broken)); ++y) c.Blend(x, y, wall);
    }
    for (int k = 0; k < 3; ++k) c.Rect(42 + 60 * float(k), 70, 70 + 60 * float(k), 108, dark);
    c.Rect(100, 0, 132, 50, dark);
    for (int i = 0; i < 40; ++i)
        c.Ellipse(r.Range(0, 240), r.Range(0, 18), r.Range(6, 16), r.Range(4, 9), {0.7f, 0.7f, 0.7f, 1});
    return c;
}

// A church with a broken spire, 2.0 x 3.4 units.
Canvas RuinChurch() {
    Canvas c(200, 340);
    const Color wall{0.9f, 0.9f, 0.88f, 1}, dark{0.55f, 0.55f, 0.55f, 1};
    c.Rect(20, 0, 180, 110, wall);
    for (int x = 20; x < 180; ++x) {
        const float roof = 110 + 50 * (1 - std::abs(float(x) - 100) / 80);
        // Columns 121 to 149 lose 35 rows of roof, which leaves a hole. Most of it shows to the
        // right of the tower, which is painted next and covers up to x 129.
        for (int y = 110; y < int(roof) - (x > 120 && x < 150 ? 35 : 0); ++y) c.Blend(x, y, wall);
    }
    c.Rect(70, 0, 130, 230, wall);
    for (int y = 230; y < 300; ++y) {
        // The spire continues the tower's half width of 30 and narrows upward. Above y 270 the cut
        // leaves a sliver, about x 93 to 97 at first, and from y 280 the right edge has passed the
        // left one, so Rect draws nothing more.
        const float half = 30 * (1 - float(y - 230) / 110);
        const float cut = y > 270 ? 12.f : 0.f;
        c.Rect(100 - half + cut, float(y), 100 + half - cut * 1.8f, float(y + 1), wall);
    }
    c.Rect(88, 170, 112, 205, dark);
    c.Ellipse(100, 205, 12, 12, dark);
    c.Rect(40, 50, 58, 88, dark);
    c.Rect(142, 50, 160, 88, dark);
    c.Rect(90, 0, 110, 40, dark);
    return c;
}

// A windmill with broken sails, 1.6 x 2.8 units.
Canvas Windmill() {
    Canvas c(160, 280);
    const Color wall{0.9f, 0.9f, 0.88f, 1};
    for (int y = 0; y < 170; ++y) {
        // The tower tapers from 34 to about 17 either side of x = 80, narrow enough for the cap of
        // radius 20 to cover its top.
        const float half = 34 - float(y) * 0.1f;
        c.Rect(80 - half, float(y), 80 + half, float(y + 1), wall);
    }
    c.Ellipse(80, 172, 20, 14, wall);
    // The sails are 1.7 radians apart, leaving a gap of about 2.9 where one is missing.
    const float angles[3] = {0.5f, 2.2f, 3.9f};
    for (float a : angles) c.Line(80, 170, 80 + 85 * std::cos(a), 170 + 85 * std::sin(a), 5, {0.7f, 0.7f, 0.7f, 1});
    c.Rect(72, 0, 88, 26, {0.55f, 0.55f, 0.55f, 1});
    return c;
}

// A dead tree stripped by shellfire, 1.2 x 2.4 units.
Canvas DeadTree(std::uint64_t seed) {
    Canvas c(120, 240);
    Rng r(seed);
    const Color bark{0.75f, 0.75f, 0.75f, 1};
    c.Line(60, 0, 56 + r.Range(-6, 6), 200, 9, bark);
    for (int b = 0; b < 5; ++b) {
        // The highest branch starts at 190 and rises 40, ending at 230 of 240 rows; sides
        // alternate left and right.
        const float y = r.Range(90, 190), dir = b % 2 ? 1.f : -1.f;
        c.Line(58, y, 58 + dir * r.Range(20, 45), y + r.Range(15, 40), 3.5f, bark);
    }
    return c;
}

// The sea with its swell lines, 5.12 x 1.0 units, tiling.
Canvas Sea() {
    Canvas c(512, 100);
    Rng r(5);
    for (int y = 0; y < c.h(); ++y) {
        const float t = float(y) / float(c.h() - 1);
        for (int x = 0; x < c.w(); ++x) c.Blend(x, y, {0.78f + 0.12f * t, 0.82f + 0.1f * t, 0.86f + 0.08f * t, 1});
    }
    for (int i = 0; i < 60; ++i) {
        const float x = r.Range(0, 512), y = r.Range(5, 95), len = r.Range(15, 45);
        for (int k = 0; k < int(len); ++k)
            c.Blend((int(x) + k) % 512, int(y + 1.5f * std::sin(float(k) * 0.3f)), {1, 1, 1, 0.55f});
    }
    return c;
}

// Chalk cliffs above the landing beach, 6.0 x 2.6 units.
Canvas Cliffs() {
    Canvas c(600, 260);
    Rng r(9);
    for (int x = 0; x < c.w(); ++x) {
        // Past x = 420 the cliff drops by 0.8 a column, 143 lower at the last one, so it slopes
        // away to the right instead of tiling.
        const float face = 150 + 60 * Wave(float(x), 1200, 19, 4) + (x > 420 ? -(float(x) - 420) * 0.8f : 0);
        for (int y = 0; y < int(face); ++y) {
            const float streak = 0.86f + 0.08f * std::sin(float(x) * 0.21f + float(y) * 0.02f);
            c.Blend(x, y, {streak, streak, streak * 0.97f, 1});
        }
        for (int y = int(face); y < int(face) + 12; ++y) c.Blend(x, y, {0.7f, 0.74f, 0.6f, 1});
    }
    return c;
}

bool BakeStage(const baker::BakeContext& ctx) {
    const fs::path out = fs::path(ctx.outputDir) / "art" / "stage";
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "baker: cannot create %s\n", out.c_str());
        return false;
    }
    const Color white{0.95f, 0.95f, 0.92f, 1};
    bool ok = Ground().Save(out / "ground.png");
    for (int t = 1; t <= 3; ++t) ok = Trench(t).Save(out / ("trench_" + std::to_string(t) + ".png")) && ok;
    ok = RoadblockWire().Save(out / "roadblock_wire.png") && ok;
    ok = RoadblockHedgehog().Save(out / "roadblock_hedgehog.png") && ok;
    ok = Flag({0.36f, 0.42f, 0.26f, 1},
              [&](Canvas& c) {
                  c.Rect(10, 108, 76, 116, {0.82f, 0.72f, 0.40f, 1});
              })
             .Save(out / "flag_user.png") &&
         ok;
    ok = Flag({0.30f, 0.31f, 0.33f, 1},
              [&](Canvas& c) {
                  c.Rect(38, 96, 46, 130, white);
                  c.Rect(22, 109, 62, 117, white);
              })
             .Save(out / "flag_enemy.png") &&
         ok;
    ok = Flag({0.62f, 0.12f, 0.10f, 1},
              [&](Canvas& c) {
                  c.Ellipse(38, 113, 13, 13, white);
                  c.Ellipse(43, 113, 11, 11, {0.62f, 0.12f, 0.10f, 1});
                  c.Ellipse(56, 113, 3.5f, 3.5f, white);
              })
             .Save(out / "flag_crescent.png") &&
         ok;
    ok = Sky(false).Save(out / "sky.png") && ok;
    ok = Sky(true).Save(out / "sky_top.png") && ok;
    ok = Hills(21).Save(out / "hills_a.png") && ok;
    ok = Hills(37).Save(out / "hills_b.png") && ok;
    ok = Haze().Save(out / "haze.png") && ok;
    ok = Clouds().Save(out / "clouds.png") && ok;
    ok = FarRidge(41, 70, 40).Save(out / "ridge_a.png") && ok;
    ok = FarRidge(53, 45, 18).Save(out / "ridge_b.png") && ok;
    ok = TreeLine(61, false).Save(out / "trees_a.png") && ok;
    ok = TreeLine(67, true).Save(out / "trees_b.png") && ok;
    ok = RuinHouse(3).Save(out / "ruin_house_a.png") && ok;
    ok = RuinHouse(8).Save(out / "ruin_house_b.png") && ok;
    ok = RuinChurch().Save(out / "ruin_church.png") && ok;
    ok = Windmill().Save(out / "windmill.png") && ok;
    ok = DeadTree(13).Save(out / "dead_tree_a.png") && ok;
    ok = DeadTree(29).Save(out / "dead_tree_b.png") && ok;
    ok = Sea().Save(out / "sea.png") && ok;
    ok = Cliffs().Save(out / "cliffs.png") && ok;
    return ok;
}

}  // namespace

TW_BAKE_STEP("stage", BakeStage);
