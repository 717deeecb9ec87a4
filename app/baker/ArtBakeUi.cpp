// Bakes the interface art into art/ui/: resource and booster icons, crates,
// unit portraits on round badges, each drawn from its kind's own figure of the
// "figures" step (soldiers head and shoulders, the rest whole; a kind without
// a figure gets a drawn silhouette), chrome icons (back, home, notice, lock),
// the emblem, tutorial arrows, the artillery crosshair, button frames, the
// truck's paint buckets and a panel grain. Every picture named
// by the configuration ("spn" sprite names and "th" thumbnails) gets one; an
// index.json lists them all. Fixed seeds, no text.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/baker/BakeCanvas.h"
#include "app/baker/BakeStep.h"
#include "engine/anim/SkeletonImage.h"
#include "engine/render/Image.h"

namespace {
namespace fs = std::filesystem;
using engine::Color;
using engine::Color32;
using engine::Image;

// Draws every interface picture from simple shapes, saves it as a PNG and lists its name in
// index.json. BakeUi gathers names from the configuration, adds a fixed set, and sends each name
// through a chain of text tests to the routine that draws it; a second table holds chrome pictures
// with their own sizes. All shapes end in Pic::Fill, and later ones cover earlier ones. Portraits
// share one soldier skeleton, which is posed anew for each bust. The index is written last, after
// every picture has been saved.
constexpr float kPi = 3.14159265f;
// The icon routines use fixed coordinates for a square of this size, with 64 as the centre, so
// changing it alone would not rescale them.
constexpr int kSize = 128;  // icons and portraits

struct V {
    float x, y;
};

// Canvas with y up from the bottom row, straight-alpha "over" blending,
// shapes anti-aliased by 4x4 coverage.
struct Pic : baker::BakeCanvas {
    using BakeCanvas::BakeCanvas;
    // Fills where inside(x, y) holds, over the box, with 4x4 samples a pixel.
    void Fill(float x0, float y0, float x1, float y1, const std::function<bool(float, float)>& inside,
              const std::function<Color(float, float)>& color) {
        for (int y = std::max(0, int(std::floor(y0))); y < std::min(h(), int(std::ceil(y1)) + 1); ++y)
            for (int x = std::max(0, int(std::floor(x0))); x < std::min(w(), int(std::ceil(x1)) + 1); ++x) {
                int hits = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        if (inside(float(x) + (float(sx) + 0.5f) / 4, float(y) + (float(sy) + 0.5f) / 4)) ++hits;
                if (!hits) continue;
                Color c = color(float(x) + 0.5f, float(y) + 0.5f);
                c.a *= float(hits) / 16;
                Blend(x, y, c);
            }
    }
    void Disc(float cx, float cy, float r, Color c) { Ellipse(cx, cy, r, r, c); }
    void Ellipse(float cx, float cy, float rx, float ry, Color c) {
        Fill(
            cx - rx, cy - ry, cx + rx, cy + ry,
            [=](float x, float y) { return (x - cx) * (x - cx) / (rx * rx) + (y - cy) * (y - cy) / (ry * ry) <= 1; },
            [=](float, float) { return c; });
    }
    // A disc shaded from a light top to a darker bottom.
    void ShadedDisc(float cx, float cy, float r, Color c, float shade) {
        Fill(
            cx - r, cy - r, cx + r, cy + r,
            [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; },
            [=](float, float y) {
                const float k = 1 + shade * ((y - cy) / r);
                return Color{c.r * k, c.g * k, c.b * k, c.a};
            });
    }
    void Ring(float cx, float cy, float r0, float r1, Color c) {
        Fill(
            cx - r1, cy - r1, cx + r1, cy + r1,
            [=](float x, float y) {
                const float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                return d <= r1 * r1 && d >= r0 * r0;
            },
            [=](float, float) { return c; });
    }
    void Round(float x0, float y0, float x1, float y1, float r, Color c, float shade = 0) {
        Fill(
            x0, y0, x1, y1,
            [=](float x, float y) {
                const float qx = std::max({x0 + r - x, 0.f, x - (x1 - r)}),
                            qy = std::max({y0 + r - y, 0.f, y - (y1 - r)});
                return x >= x0 && x <= x1 && y >= y0 && y <= y1 && qx * qx + qy * qy <= r * r;
            },
            [=](float, float y) {
                const float k = 1 + shade * ((y - (y0 + y1) / 2) / std::max(1.f, (y1 - y0) / 2));
                return Color{c.r * k, c.g * k, c.b * k, c.a};
            });
    }
    void Poly(const std::vector<V>& p, Color c) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const V& v : p) {
            x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
        }
        Fill(
            x0, y0, x1, y1,
            [&](float x, float y) {
                bool in = false;
                for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
                    if ((p[i].y > y) != (p[j].y > y) &&
                        x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
                        in = !in;
                return in;
            },
            [=](float, float) { return c; });
    }
    void Line(float xa, float ya, float xb, float yb, float width, Color c) {
        const float dx = xb - xa, dy = yb - ya, len = std::max(1e-3f, std::hypot(dx, dy));
        const float nx = -dy / len * width / 2, ny = dx / len * width / 2;
        Poly({{xa + nx, ya + ny}, {xb + nx, yb + ny}, {xb - nx, yb - ny}, {xa - nx, ya - ny}}, c);
        Disc(xa, ya, width / 2, c);
        Disc(xb, yb, width / 2, c);
    }
    void Star(float cx, float cy, float r0, float r1, int points, float turn, Color c) {
        std::vector<V> p;
        for (int i = 0; i < points * 2; ++i) {
            const float a = turn + kPi / 2 + float(i) * kPi / float(points);
            const float r = i % 2 ? r0 : r1;
            p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
        Poly(p, c);
    }
    void Over(const Image& src, int dx, int dy) {  // src rows top-down, dx/dy from bottom-left
        for (int y = 0; y < src.height(); ++y)
            for (int x = 0; x < src.width(); ++x)
                Blend(dx + x, dy + (src.height() - 1 - y), src.GetPixel(x, y).ToColor());
    }
    bool Save(const fs::path& path) const {
        std::string error;
        if (img.SavePng(path.string(), &error)) return true;
        std::fprintf(stderr, "baker: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
};

// Splits 0xRRGGBB into fractions of 255, so 0xba9646 becomes about 0.73, 0.59, 0.27. Alpha is
// separate and opaque by default.
Color Hex(std::uint32_t rgb, float a = 1) {
    return {float((rgb >> 16) & 255) / 255.f, float((rgb >> 8) & 255) / 255.f, float(rgb & 255) / 255.f, a};
}
Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

const Color kBrass = Hex(0xba9646), kBrassLight = Hex(0xdeba68), kKhaki = Hex(0xcec196), kSlate = Hex(0x1b2123),
            kOlive = Hex(0x586236), kOliveLight = Hex(0x808a52), kRust = Hex(0x924630), kGold = Hex(0xf0c850),
            kGreen = Hex(0x6f9a52), kBlue = Hex(0x5a88c8), kRed = Hex(0xc8523c), kSteel = Hex(0x7d8486),
            kDark = Hex(0x202624);

// 32-bit FNV-1a. It is used instead of std::hash because badge colours and star shapes hang on the
// value, and std::hash may differ between standard libraries.
std::uint32_t Hash(const std::string& s) {
    std::uint32_t h = 2166136261u;
    // The cast stops a negative char from being sign-extended into the upper bits; the
    // multiplication is meant to wrap at 32 bits.
    for (char ch : s) h = (h ^ std::uint8_t(ch)) * 16777619u;
    return h;
}

// Matches the word anywhere in the name, not just between underscores, so "mg" is also found in
// "smg". Check short words against all names before adding one.
bool Has(const std::string& name, const char* word) { return name.find(word) != std::string::npos; }

// A round badge: brass rim, a shaded field of the given colour.
void Badge(Pic& p, Color field) {
    // Expects a square picture. At 128 pixels the rim has radius 59 and the field 53; Portrait
    // clips the soldier with the same c - 11, so the two values must change together.
    const float c = float(p.w()) / 2;
    p.Disc(c, c - 3, c - 4, Hex(0x000000, 0.35f));
    p.ShadedDisc(c, c, c - 5, kBrass, 0.25f);
    p.ShadedDisc(c, c, c - 11, field, 0.3f);
}

// ---- resources, boosters, crates -------------------------------------------

void Coin(Pic& p, float cx, float cy, float r) {
    // The dark disc sits 2 pixels lower, so a thin crescent of it remains visible as the coin's
    // edge.
    p.Disc(cx, cy - 2, r, Shade(kGold, 0.55f));
    p.ShadedDisc(cx, cy, r, kGold, 0.25f);
    p.Ring(cx, cy, r * 0.72f, r * 0.8f, Shade(kGold, 0.75f));
    p.Star(cx, cy, r * 0.22f, r * 0.5f, 5, 0, Shade(kGold, 0.8f));
}

void CoinIcon(Pic& p, int count) {
    const float r = count == 1 ? 44 : 30;
    // Six places exist, so count must not exceed 6; BakeUi asks for 1, 2, 4 and 6. A single coin
    // is larger and centred.
    const V spots[] = {{64, 64}, {48, 54}, {80, 54}, {64, 80}, {40, 80}, {88, 80}};
    // Drawn from the last place to the first, which puts the centre coin in front.
    for (int i = count - 1; i >= 0; --i) Coin(p, spots[i].x, spots[i].y, r);
}

void CashIcon(Pic& p) {
    // The rearmost note comes first, 14 pixels up and right and at full brightness; the front one
    // is shaded to 0.8.
    for (int i = 2; i >= 0; --i) {
        const float o = float(i) * 7;
        p.Round(14 + o, 30 + o, 104 + o, 86 + o, 6, Shade(kGreen, 0.8f + 0.1f * float(i)), 0.15f);
        p.Ring(59 + o, 58 + o, 13, 17, Shade(kGreen, 0.6f));
    }
}

void FuelIcon(Pic& p, bool big) {
    // The factor stretches only x, so the big can is wider but just as tall.
    const float s = big ? 1.1f : 1;
    const Color can = kRed;
    p.Round(30 * s, 14, 98 * s, 102, 10, Shade(can, 0.6f));
    p.Round(32 * s, 16, 96 * s, 100, 9, can, 0.2f);
    p.Line(44 * s, 40, 84 * s, 80, 7, Shade(can, 0.7f));
    p.Line(44 * s, 80, 84 * s, 40, 7, Shade(can, 0.7f));
    p.Round(70 * s, 100, 92 * s, 116, 4, kSteel);
    p.Round(38 * s, 102, 62 * s, 110, 3, Shade(kSteel, 0.8f));
}

void XpIcon(Pic& p) {
    p.Star(64, 60, 22, 52, 5, 0, Shade(kBlue, 0.6f));
    p.Star(64, 64, 20, 48, 5, 0, kBlue);
    p.Star(64, 66, 8, 20, 5, 0, Hex(0xb8d6f4));
}

void CourageIcon(Pic& p) {  // a brass helmet over laurels
    p.Ellipse(64, 40, 50, 10, Shade(kOlive, 0.7f));
    p.Fill(
        18, 40, 110, 96,
        [](float x, float y) {
            return y >= 40 && (x - 64) * (x - 64) / (46.f * 46.f) + (y - 40) * (y - 40) / (52.f * 52.f) <= 1;
        },
        [](float, float y) { return Shade(kOliveLight, 0.8f + 0.4f * (y - 40) / 56); });
    p.Ellipse(64, 38, 58, 9, kOliveLight);
    p.Star(64, 66, 6, 14, 5, 0, kGold);
}

void RageIcon(Pic& p) {  // a flame
    // Three nested shapes from red to pale yellow; the order matters, as each smaller one has to
    // lie on the larger.
    p.Poly({{64, 118}, {90, 80}, {98, 48}, {84, 18}, {64, 10}, {44, 18}, {30, 48}, {40, 76}, {52, 66}}, kRed);
    p.Poly({{64, 84}, {78, 58}, {76, 30}, {64, 20}, {52, 30}, {50, 56}}, Hex(0xf0a040));
    p.Poly({{64, 56}, {70, 40}, {64, 26}, {58, 40}}, Hex(0xfce090));
}

void BoosterIcon(Pic& p, const std::string& name) {
    Badge(p, Has(name, "shield")          ? kBlue
             : Has(name, "attack")        ? kRust
             : Has(name, "medic")         ? Hex(0xd8d8d0)
             : Has(name, "artillery")     ? kSlate
             : Has(name, "reinforcement") ? kOlive
                                          : kGreen);
    if (Has(name, "shield")) {
        p.Poly({{64, 104}, {94, 92}, {92, 56}, {64, 24}, {36, 56}, {34, 92}}, kKhaki);
        p.Poly({{64, 96}, {86, 87}, {84, 58}, {64, 34}, {64, 96}}, Shade(kKhaki, 0.8f));
    } else if (Has(name, "attack")) {
        p.Line(38, 38, 90, 90, 9, kKhaki);
        p.Line(38, 90, 90, 38, 9, kKhaki);
        p.Poly({{90, 90}, {100, 100}, {96, 84}}, kKhaki);
        p.Poly({{38, 90}, {28, 100}, {32, 84}}, kKhaki);
    } else if (Has(name, "medic")) {
        p.Round(54, 28, 74, 100, 3, kRed);
        p.Round(28, 54, 100, 74, 3, kRed);
    } else if (Has(name, "artillery")) {
        p.Line(34, 44, 92, 84, 12, kSteel);
        p.Disc(46, 40, 16, Shade(kSteel, 0.7f));
        p.Disc(46, 40, 6, kDark);
    } else if (Has(name, "reinforcement")) {
        for (int i = 0; i < 3; ++i) {
            const float x = 40 + 24 * float(i);
            p.Disc(x, 80, 9, kKhaki);
            p.Round(x - 10, 36, x + 10, 72, 6, kKhaki);
        }
    } else {  // production: a gear
        p.Star(64, 64, 30, 40, 8, 0, kKhaki);
        p.Disc(64, 64, 26, kKhaki);
        p.Disc(64, 64, 11, kGreen);
    }
}

void CrateIcon(Pic& p, const std::string& name) {
    // "big" counts as legendary and "medium" as booster, with legendary winning if both match.
    // Other names, such as "crate_military_icon", get plain wood with a brass lock.
    const bool legendary = Has(name, "legendary") || Has(name, "big");
    const bool booster = Has(name, "booster") || Has(name, "medium");
    const Color wood = legendary ? Hex(0x6a4a8a) : booster ? Hex(0x4a6a8a) : Hex(0x8a6234);
    p.Round(16, 18, 112, 96, 6, Shade(wood, 0.6f));
    p.Round(19, 21, 109, 93, 5, wood, 0.2f);
    for (float y : {40.f, 60.f, 78.f}) p.Line(22, y, 106, y, 2, Shade(wood, 0.7f));
    p.Line(22, 24, 106, 90, 6, Shade(wood, 0.8f));
    p.Round(12, 88, 116, 106, 5, Shade(wood, 1.15f), 0.2f);
    p.Round(56, 74, 72, 94, 3, legendary ? kGold : kBrass);
}

// ---- unit portraits ---------------------------------------------------------

enum class Kind { Infantry, Tank, Car, Truck, Plane, Parachute, Gun, Tower, Bunker, Mine, Gas, Other };

// The first match wins, so the order is part of the rule: a name with both "paratrooper" and
// "_air" is a Parachute, and one with "bunker" and "artillery" a Bunker. Names that match nothing
// become Infantry, so an unknown unit still gets a soldier.
Kind KindOf(const std::string& n) {
    if (Has(n, "paratrooper")) return Kind::Parachute;
    if (Has(n, "bomber") || Has(n, "fighter") || Has(n, "_air")) return Kind::Plane;
    if (Has(n, "mark_v") || Has(n, "sherman") || Has(n, "thunder")) return Kind::Tank;
    if (Has(n, "armored") || Has(n, "jeep")) return Kind::Car;
    if (Has(n, "katyusha") || Has(n, "truck")) return Kind::Truck;
    if (Has(n, "tower")) return Kind::Tower;
    if (Has(n, "bunker") || Has(n, "pillbox") || Has(n, "generator")) return Kind::Bunker;
    if (Has(n, "mine") || Has(n, "time_bomb") || Has(n, "wire")) return Kind::Mine;
    if (Has(n, "gas") || Has(n, "mask")) return Kind::Gas;
    if (Has(n, "artillery") || Has(n, "anti_tank")) return Kind::Gun;
    if (Has(n, "money") || Has(n, "location") || Has(n, "shop_") || Has(n, "promo") || Has(n, "deal") ||
        Has(n, "pack") || Has(n, "combo") || Has(n, "no_ads") || Has(n, "truck_skins") || Has(n, "map_lock"))
        return Kind::Other;
    return Kind::Infantry;
}

// Like the other silhouettes, this draws on a badge that Portrait has already painted, using
// coordinates for a 128-pixel picture.
void Tank(Pic& p) {
    p.Round(18, 30, 110, 56, 12, Shade(kOlive, 0.7f));
    for (int i = 0; i < 5; ++i) p.Disc(30 + 17 * float(i), 40, 7, Shade(kSteel, 0.6f));
    p.Round(28, 54, 100, 72, 5, kOliveLight, 0.2f);
    p.Round(44, 70, 84, 88, 8, kOliveLight, 0.2f);
    p.Line(80, 80, 114, 84, 6, Shade(kOliveLight, 0.8f));
}

// An open car gets a windscreen post in place of the cabin. The wheels come last so that they
// overlap the body.
void Car(Pic& p, bool open) {
    p.Round(16, 40, 112, 66, 8, kOliveLight, 0.2f);
    if (!open) p.Round(34, 62, 92, 88, 8, kOliveLight, 0.2f);
    else p.Line(70, 66, 80, 84, 4, kSteel);
    p.Round(38, 66, 60, 82, 3, Hex(0x9ab0b4));
    for (float x : {34.f, 92.f}) {
        p.Disc(x, 38, 14, kDark);
        p.Disc(x, 38, 6, kSteel);
    }
}

void RocketTruck(Pic& p) {
    Car(p, true);
    // Each tube starts 6 further right and 3 higher than the one before, but all end at x = 100,
    // so they form a stepped rack over the open body.
    for (int i = 0; i < 4; ++i) p.Line(46 + 6 * float(i), 70 + 3 * float(i), 100, 96 + 3 * float(i), 4, kRed);
}

void Plane(Pic& p, bool bomber) {
    p.Poly({{20, 64}, {34, 72}, {104, 70}, {112, 64}, {104, 58}, {34, 56}}, kOliveLight);
    // The wings are seen from above, one polygon to each side. A bomber's tips reach y 114 and 14
    // rather than 104 and 24, and it gains two engines below.
    p.Poly({{56, 66}, {74, 66}, {64, bomber ? 114.f : 104.f}, {52, bomber ? 112.f : 102.f}}, kOlive);
    p.Poly({{56, 62}, {74, 62}, {64, bomber ? 14.f : 24.f}, {52, bomber ? 16.f : 26.f}}, Shade(kOlive, 0.8f));
    p.Poly({{20, 64}, {14, 80}, {28, 80}, {34, 68}}, kOlive);
    p.Disc(110, 64, 4, kSteel);
    if (bomber) {
        p.Disc(60, 90, 6, kSteel);
        p.Disc(60, 38, 6, kSteel);
    }
}

void Gun(Pic& p, bool small) {
    // The small gun has a shorter, flatter and thinner barrel. The barrel goes first so that the
    // carriage and wheel hide its rear end.
    p.Line(30, 46, small ? 96.f : 108.f, small ? 66.f : 84.f, small ? 8.f : 12.f, kSteel);
    p.Poly({{24, 30}, {70, 30}, {60, 58}, {34, 58}}, kOlive);
    p.Disc(48, 32, 18, kDark);
    p.Disc(48, 32, 8, kSteel);
}

void Tower(Pic& p) {
    // Legs and braces are drawn before the cabin, which covers their upper ends.
    p.Line(36, 16, 52, 82, 5, Hex(0x7a5a34));
    p.Line(92, 16, 76, 82, 5, Hex(0x7a5a34));
    p.Line(40, 40, 88, 56, 3, Hex(0x6a4a2a));
    p.Line(88, 40, 40, 56, 3, Hex(0x6a4a2a));
    p.Round(40, 80, 88, 104, 4, Hex(0x8a6a40), 0.2f);
    p.Poly({{36, 104}, {92, 104}, {64, 118}}, Hex(0x5a4a30));
}

void Bunker(Pic& p) {
    p.Fill(
        14, 24, 114, 90,
        [](float x, float y) { return y >= 24 && (x - 64) * (x - 64) / 2500.f + (y - 24) * (y - 24) / 4096.f <= 1; },
        [](float, float y) { return Shade(Hex(0x8a8a82), 0.75f + 0.4f * (y - 24) / 64); });
    p.Round(44, 48, 84, 58, 3, kDark);
    for (int i = 0; i < 6; ++i) p.Ellipse(22 + 17 * float(i), 26, 10, 7, Hex(0xb0a070));
}

void Mine(Pic& p, const std::string& n) {
    if (Has(n, "wire")) {
        for (int i = 0; i < 3; ++i) p.Line(18, 40 + 18 * float(i), 110, 52 + 18 * float(i), 3, kSteel);
        for (float x : {30.f, 64.f, 98.f}) p.Line(x, 28, x, 100, 5, Hex(0x7a5a34));
        return;
    }
    p.Ellipse(64, 46, 40, 16, Shade(kSteel, 0.6f));
    p.Fill(
        24, 46, 104, 76,
        [](float x, float y) { return y >= 46 && (x - 64) * (x - 64) / 1600.f + (y - 46) * (y - 46) / 900.f <= 1; },
        [](float, float) { return kOlive; });
    p.Disc(64, 78, 7, Has(n, "time") ? kRed : kSteel);
    if (Has(n, "time")) p.Line(64, 78, 80, 100, 3, kKhaki);
}

void GasIcon(Pic& p, const std::string& n) {
    if (Has(n, "mask")) {
        p.Ellipse(64, 70, 36, 42, Shade(kOlive, 0.9f));
        p.Disc(48, 80, 12, Hex(0x9ab0b4));
        p.Disc(80, 80, 12, Hex(0x9ab0b4));
        p.Round(52, 26, 76, 50, 8, kSteel);
        return;
    }
    for (int i = 0; i < 5; ++i)
        p.Disc(34 + 15 * float(i), 56 + 12 * std::sin(float(i) * 1.7f), 22, Hex(0xa8c060, 0.85f));
}

void OtherIcon(Pic& p, const std::string& n) {
    const std::uint32_t h = Hash(n);
    const Color fields[] = {kOlive, kRust, Hex(0x3a5a6a), Hex(0x6a5a3a), Hex(0x4a4a6a)};
    // The hash gives each name a lasting colour of five, so changing the order or number of
    // entries recolours existing icons.
    Badge(p, fields[h % 5]);
    if (Has(n, "lock")) {
        p.Ring(64, 74, 14, 22, kKhaki);
        p.Round(38, 34, 90, 72, 6, kBrassLight);
        p.Disc(64, 54, 6, kDark);
    } else if (Has(n, "money") || Has(n, "deal") || Has(n, "no_ads")) {
        Coin(p, 64, 64, 30);
    } else if (Has(n, "location")) {
        p.Poly({{26, 40}, {50, 84}, {66, 62}, {80, 92}, {104, 40}}, kKhaki);
        p.Line(64, 40, 64, 100, 3, kDark);
        p.Poly({{64, 100}, {88, 92}, {64, 84}}, kRed);
    } else {
        // Names without a symbol of their own get a star shaped by the hash: an inner radius of 14
        // to 21 and 4 to 7 points.
        p.Star(64, 64, 14 + float(h % 8), 36, int(4 + (h >> 3) % 4), 0, kKhaki);
    }
}

// The unit kind a portrait stands for: "thumb_rifleman" -> "rifleman",
// "item_thumb_bomber" -> "bomber"; empty for other names.
std::string KindName(const std::string& n) {
    const size_t at = n.find("thumb_");
    return at == std::string::npos ? std::string() : n.substr(at + 6);
}

// The figure the "figures" step baked for a kind, posed at ease; null without one.
std::unique_ptr<engine::anim::Skeleton> KindFigure(const fs::path& figures, const std::string& kind) {
    if (kind.empty() || kind.find_first_of("/\\.") != std::string::npos) return nullptr;
    const fs::path path = figures / (kind + ".json");
    std::error_code ec;
    if (!fs::exists(path, ec)) return nullptr;
    auto data = engine::anim::SkeletonData::Load(path.string());
    if (!data) return nullptr;
    auto figure = std::make_unique<engine::anim::Skeleton>(data);
    if (figure->HasAnimation("Idle")) figure->GotoAndStopByProgress("Idle", 0);
    figure->UpdatePose();
    return figure;
}

// Lays `picture` (a square the badge's size, rows top-down) into the badge's round field.
void IntoBadge(Pic& p, const Image& picture, int dx, int dy) {
    Pic clipped(p.w(), p.h());
    clipped.Over(picture, dx, dy);
    const float c = float(p.w()) / 2, r = c - 11;
    for (int y = 0; y < p.h(); ++y)
        for (int x = 0; x < p.w(); ++x) {
            const float ex = float(x) + 0.5f - c, ey = float(y) + 0.5f - c;
            Color px = clipped.img.GetPixel(x, p.h() - 1 - y).ToColor();
            const float edge = std::clamp(r - std::sqrt(ex * ex + ey * ey), 0.f, 1.f);
            px.a *= edge;
            p.Blend(x, y, px);
        }
}

// A soldier's head and shoulders from its own figure; anything else whole,
// fitted into the badge's field.
Image FigurePortrait(const engine::anim::Skeleton& figure, bool bust) {
    engine::anim::FrameLayout layout;
    layout.width = layout.height = 104;
    layout.supersample = 3;
    const engine::Rect bounds = figure.Bounds();
    if (bust) {
        // The base soldier's head sits 1.5 units up; bigger figures are drawn smaller.
        // Head, chest and the weapon held across it: the weapon tells the trades apart.
        const engine::Vector2 head = figure.PointPosition("head");
        const float scale = std::clamp(head.y / 1.5f, 0.6f, 2.f);
        float x = head.x + 0.16f * scale;
        if (figure.data().FindPoint("gun") >= 0)
            x = std::clamp((head.x + figure.PointPosition("gun").x) / 2, head.x, head.x + 0.4f * scale);
        layout.center = {x, head.y - 0.22f * scale};
        layout.pixelsPerUnit = 112 / scale;
        return engine::anim::RenderSkeletonImage(figure, layout);
    }
    // What the pose draws (hidden parts such as a blast count in the bounds, not in the picture).
    engine::anim::FrameLayout probe;
    probe.width = probe.height = 400;
    probe.supersample = 1;
    const float probeSpan = std::max({bounds.width, bounds.height, 0.1f}) * 1.1f;
    probe.pixelsPerUnit = float(probe.width) / probeSpan;
    probe.center = {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    const Image seen = engine::anim::RenderSkeletonImage(figure, probe);
    int x0 = seen.width(), y0 = seen.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x)
            if (seen.GetPixel(x, y).a > 8)
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    float cx = probe.center.x, cy = probe.center.y, span = probeSpan;
    if (x1 >= x0) {  // rows run from the top
        const float ppu = probe.pixelsPerUnit, left = probe.center.x - probeSpan / 2,
                    top = probe.center.y + probeSpan / 2;
        cx = left + (float(x0 + x1) / 2 + 0.5f) / ppu;
        cy = top - (float(y0 + y1) / 2 + 0.5f) / ppu;
        span = std::max(float(x1 - x0 + 1), float(y1 - y0 + 1)) / ppu;
    }
    layout.center = {cx, cy};
    layout.pixelsPerUnit = 80 / std::max(span, 0.05f);
    return engine::anim::RenderSkeletonImage(figure, layout);
}

void Portrait(Pic& p, const std::string& n, const fs::path& figures) {
    const Kind kind = KindOf(n);
    if (kind == Kind::Other) return OtherIcon(p, n);
    const std::uint32_t h = Hash(n);
    const Color fields[] = {Hex(0x4f5a3a), Hex(0x5a4f3a), Hex(0x3f4f55), Hex(0x55463f),
                            Hex(0x4a4a3f), Hex(0x3a4f4a), Hex(0x5a3f4a), Hex(0x45506a)};
    Color field = fields[h % 8];
    if (Has(n, "boss") || Has(n, "mad_marko") || Has(n, "mega_man")) field = Hex(0x6a3028);
    Badge(p, field);
    // Every kind with a baked figure is drawn from it, so no two kinds share a face.
    if (auto figure = KindFigure(figures, KindName(n))) {
        // A soldier (a figure with a torso and a head) shows head and shoulders.
        const bool soldier = figure->data().FindBone("torso") >= 0 && figure->data().FindBone("head") >= 0;
        IntoBadge(p, FigurePortrait(*figure, soldier), 12, soldier ? 10 : 12);
        if (!soldier) return;
    } else {
        switch (kind) {
            case Kind::Tank: return Tank(p);
            case Kind::Car: return Car(p, Has(n, "jeep"));
            case Kind::Truck: return RocketTruck(p);
            case Kind::Plane: return Plane(p, Has(n, "bomber") || Has(n, "artillery"));
            case Kind::Gun: return Gun(p, Has(n, "anti_tank") || Has(n, "controller"));
            case Kind::Tower: return Tower(p);
            case Kind::Bunker: return Bunker(p);
            case Kind::Mine: return Mine(p, n);
            case Kind::Gas: return GasIcon(p, n);
            default: break;
        }
        if (kind == Kind::Parachute) {
            p.Fill(
                24, 70, 104, 116,
                [](float x, float y) {
                    return y >= 76 && (x - 64) * (x - 64) / 1600.f + (y - 76) * (y - 76) / 1444.f <= 1;
                },
                [](float, float) { return kKhaki; });
            p.Line(30, 76, 56, 40, 2, kDark);
            p.Line(98, 76, 72, 40, 2, kDark);
        }
        return;  // no figure of its own: the badge and the silhouette
    }
    // A mark of the unit's trade over the shoulder.
    if (Has(n, "officer")) p.Star(96, 96, 5, 12, 5, 0, kGold);
    if (Has(n, "granade") || Has(n, "mortar")) {
        p.Ellipse(98, 92, 9, 12, kOlive);
        p.Round(94, 102, 102, 108, 2, kSteel);
    }
}

// ---- chrome ---------------------------------------------------------------

void Arrow(Pic& p, int dir, bool hollow) {  // dir: 0 down, 1 right, 2 up, 3 left
    std::vector<V> pts = {{64, 10}, {108, 58}, {80, 58}, {80, 116}, {48, 116}, {48, 58}, {20, 58}};
    auto turn = [&](V v) {
        const float x = v.x - 64, y = v.y - 64;
        switch (dir) {
            case 1: return V{64 - y, 64 + x};
            case 2: return V{64 - x, 64 - y};
            case 3: return V{64 + y, 64 - x};
            default: return V{64 + x, 64 + y};
        }
    };
    std::vector<V> shadow, face;
    for (V v : pts) {
        V t = turn(v);
        shadow.push_back({t.x + 2, t.y - 4});
        face.push_back(t);
    }
    p.Poly(shadow, Hex(0x000000, 0.35f));
    p.Poly(face, Shade(kBrass, 0.7f));
    std::vector<V> inner;
    inner.reserve(face.size());
    for (V v : face) inner.push_back({64 + (v.x - 64) * 0.84f, 64 + (v.y - 64) * 0.84f});
    p.Poly(inner, hollow ? Hex(0xf4e2b0) : kBrassLight);
}

void DragHint(Pic& p) {  // a finger tip with a trail
    for (int i = 0; i < 5; ++i)
        p.Disc(20 + 12 * float(i), 26 + 6 * float(i), 3 + float(i), Hex(0xf4e2b0, 0.25f + 0.12f * float(i)));
    p.Disc(90, 64, 26, Hex(0x000000, 0.3f));
    p.ShadedDisc(88, 68, 24, kBrassLight, 0.3f);
    p.Ring(88, 68, 28, 34, Hex(0xf4e2b0, 0.6f));
}

// Tutorial cards: a finger carrying a shell onto a target, and a finger sweeping the field.
void DragNDropThumb(Pic& p) {
    p.Round(6, 6, 122, 122, 18, Hex(0x2b3437), 0.2f);
    p.Ring(92, 44, 16, 20, Hex(0xdeba68, 0.9f));
    p.Ring(92, 44, 5, 7, Hex(0xdeba68, 0.9f));
    for (int i = 0; i < 5; ++i)
        p.Disc(34 + 11 * float(i), 86 - 8 * float(i), 2.5f + 0.5f * float(i), Hex(0xf4e2b0, 0.3f + 0.12f * float(i)));
    p.Disc(32, 92, 17, Hex(0x000000, 0.3f));
    p.ShadedDisc(30, 95, 15, kBrassLight, 0.3f);
}

void SwipeThumb(Pic& p) {
    p.Round(6, 6, 122, 122, 18, Hex(0x2b3437), 0.2f);
    // The arrowheads come after the bar and cover its rounded ends, where the translucent colour
    // would otherwise look denser.
    p.Line(22, 64, 106, 64, 6, Hex(0xf4e2b0, 0.7f));
    p.Poly({{10, 64}, {28, 78}, {28, 50}}, kBrassLight);
    p.Poly({{118, 64}, {100, 78}, {100, 50}}, kBrassLight);
    p.Disc(66, 38, 17, Hex(0x000000, 0.3f));
    p.ShadedDisc(64, 41, 15, kBrassLight, 0.3f);
    p.Line(64, 12, 64, 30, 10, Shade(kBrass, 0.8f));
}

void Crosshair(Pic& p) {
    p.Ring(64, 64, 40, 46, Hex(0xffffff, 0.95f));
    p.Ring(64, 64, 14, 17, Hex(0xffffff, 0.95f));
    // The four bars run from radius 22 to 58, crossing the outer ring but leaving a gap to the
    // inner one, so the aiming point stays clear.
    for (int i = 0; i < 4; ++i) {
        const float a = float(i) * kPi / 2;
        p.Line(64 + 22 * std::cos(a), 64 + 22 * std::sin(a), 64 + 58 * std::cos(a), 64 + 58 * std::sin(a), 5,
               Hex(0xffffff, 0.95f));
    }
    p.Disc(64, 64, 4, Hex(0xffffff));
}

void Emblem(Pic& p) {  // crossed rifles under a star, on a brass medal
    // Only the centre and the two discs follow the canvas size. Rifles and star have fixed
    // measures that suit the 192 pixels used in the table.
    const float c = float(p.w()) / 2;
    p.ShadedDisc(c, c, c - 4, kBrass, 0.3f);
    p.ShadedDisc(c, c, c - 14, kOlive, 0.3f);
    p.Line(c - 40, c - 40, c + 40, c + 40, 9, Hex(0x6a4a2a));
    p.Line(c - 40, c + 40, c + 40, c - 40, 9, Hex(0x6a4a2a));
    p.Star(c, c + 4, 14, 34, 5, 0, kBrassLight);
}

void IconBack(Pic& p) { p.Poly({{14, 64}, {60, 104}, {60, 78}, {112, 78}, {112, 50}, {60, 50}, {60, 24}}, kKhaki); }
void IconHome(Pic& p) {
    p.Poly({{64, 112}, {116, 64}, {100, 64}, {100, 16}, {28, 16}, {28, 64}, {12, 64}}, kKhaki);
    p.Round(54, 16, 74, 50, 3, kOlive);
}
void IconNotice(Pic& p) {
    p.ShadedDisc(64, 64, 56, kBrass, 0.25f);
    p.Round(56, 44, 72, 100, 6, kSlate);
    p.Disc(64, 28, 9, kSlate);
}

// A tick on a brass disc: chosen (a unit in the deck).
void IconTick(Pic& p) {
    p.ShadedDisc(64, 64, 56, kBrass, 0.25f);
    p.Line(34, 66, 56, 42, 16, kSlate);
    p.Line(56, 42, 96, 88, 16, kSlate);
}

// Layers a shadow, the rim, the face and a highlight. At 80 pixels high the rim spans y 6 to 78,
// so the shadow shows in the 6 rows below it, and the face is inset 4 more. The picture must be
// clearly larger than these fixed margins.
void ButtonFrame(Pic& p, Color face, Color rim) {
    p.Round(2, 0, float(p.w()) - 2, float(p.h()) - 6, 16, Hex(0x000000, 0.35f));
    p.Round(2, 6, float(p.w()) - 2, float(p.h()) - 2, 16, rim, 0.2f);
    p.Round(6, 10, float(p.w()) - 6, float(p.h()) - 6, 12, face, 0.3f);
    p.Round(12, float(p.h()) - 18, float(p.w()) - 12, float(p.h()) - 12, 3, Hex(0xffffff, 0.12f));
    // Rivets at the ends of the face.
    for (float x : {16.f, float(p.w()) - 16}) {
        p.Disc(x, float(p.h()) / 2 + 1, 4, Shade(rim, 0.55f));
        p.Disc(x, float(p.h()) / 2 + 2, 3, Shade(rim, 1.15f));
    }
}

void Slot(Pic& p) {  // the frame of a unit button
    // Built like ButtonFrame, with the lowest 6 rows left to the shadow and a 5-pixel brass border
    // round the slate.
    p.Round(4, 0, 124, 122, 14, Hex(0x000000, 0.35f));
    p.Round(4, 6, 124, 126, 14, kBrass, 0.2f);
    p.Round(9, 11, 119, 121, 10, kSlate, 0.25f);
}

void Grain(Pic& p) {  // faint canvas weave, light on transparent
    // The state of this xorshift generator must not start at 0, or it would stay 0 for good. Being
    // local and fixed, it yields the same grain on each bake.
    std::uint64_t s = 77;
    auto next = [&] {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        // Keeps the top 53 bits and scales them to the range 0 to 1.
        return float(s >> 11) / float(1ull << 53);
    };
    for (int y = 0; y < p.h(); ++y)
        for (int x = 0; x < p.w(); ++x) {
            const float weave = 0.5f + 0.25f * std::sin(float(x) * 1.1f) * std::sin(float(y) * 1.3f);
            // weave lies between 0.25 and 0.75, so alpha runs from 0.06 to at most 0.135. next()
            // is called once per pixel, so the scan order is part of the pattern.
            p.Blend(x, y, Hex(0xffffff, 0.06f + 0.1f * weave * next()));
        }
}

// A paint bucket brimming with `paint`.
void Bucket(Pic& p, Color paint) {
    p.Ring(64, 84, 30, 35, kSteel);  // the handle
    p.Poly({{30, 74}, {98, 74}, {90, 16}, {38, 16}}, Shade(kSteel, 0.8f));
    p.Poly({{34, 70}, {94, 70}, {92, 56}, {36, 56}}, Shade(kSteel, 1.1f));
    p.Ellipse(64, 76, 35, 10, Shade(kSteel, 0.6f));
    p.Ellipse(64, 77, 31, 8, paint);
    p.Poly({{40, 74}, {54, 74}, {50, 36}, {44, 40}}, paint);  // a run down the side
    p.Disc(47, 36, 4, paint);
}

// ---- the step -----------------------------------------------------------------

void CollectNames(const nlohmann::json& j, std::set<std::string>& out) {
    // Walks the whole tree at any depth. A string counts only under "spn" or "th"; an object or
    // array under those keys is searched like any other value. The set drops repeats, so a picture
    // used by many entries is drawn once.
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if ((it.key() == "spn" || it.key() == "th") && it.value().is_string()) {
                std::string v = it.value().get<std::string>();
                size_t start = 0;
                // The <= lets a trailing comma end cleanly: for "a," start becomes 2, the size,
                // where substr still returns an empty part that is skipped. Spaces round a comma
                // are kept as part of the name.
                while (start <= v.size()) {  // "a,b" names two pictures
                    size_t end = v.find(',', start);
                    std::string part = v.substr(start, end == std::string::npos ? std::string::npos : end - start);
                    if (!part.empty()) out.insert(part);
                    if (end == std::string::npos) break;
                    start = end + 1;
                }
            } else {
                CollectNames(it.value(), out);
            }
        }
    } else if (j.is_array()) {
        for (const auto& e : j) CollectNames(e, out);
    }
}

bool BakeUi(const baker::BakeContext& ctx) {
    const fs::path out = fs::path(ctx.outputDir) / "art" / "ui";
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "baker: cannot create %s\n", out.c_str());
        return false;
    }
    std::set<std::string> names;
    {
        std::ifstream f(fs::path(ctx.sourceDir) / "config" / "config.json");
        const auto config = nlohmann::json::parse(f, nullptr, false);
        if (config.is_discarded()) {
            std::fprintf(stderr, "baker: config/config.json is not readable\n");
            return false;
        }
        CollectNames(config, names);
    }
    // Pictures the interface asks for by name besides the configured ones.
    for (const char* n :
         {"coin_icon", "cash_icon", "fuel_icon", "xp_icon", "courage_resource_thumb", "rage_points_resource_thumb",
          "booster_production_icon", "booster_shield_icon", "booster_attack_icon", "crate_military_icon",
          "crate_legendary_icon", "crate_booster_icon", "item_thumb_bomber", "icon_lock"})
        names.insert(n);

    // The unit figures of the "figures" step, which runs first.
    const fs::path figures = fs::path(ctx.outputDir) / "anim" / "units";

    nlohmann::ordered_json index = nlohmann::ordered_json::object();
    index["pictures"] = nlohmann::ordered_json::array();
    auto save = [&](const std::string& name, const Pic& p) {
        index["pictures"].push_back(name);
        return p.Save(out / (name + ".png"));
    };
    for (const std::string& n : names) {
        Pic p(kSize, kSize);
        if (n == "coin_icon") CoinIcon(p, 1);
        else if (n == "coins_small") CoinIcon(p, 2);
        else if (n == "coins_medium") CoinIcon(p, 4);
        else if (n == "coins_big") CoinIcon(p, 6);
        else if (n == "cash_icon") CashIcon(p);
        else if (n == "fuel_icon" || n == "fuel_can") FuelIcon(p, n == "fuel_can");
        else if (n == "xp_icon") XpIcon(p);
        else if (n == "courage_resource_thumb") CourageIcon(p);
        else if (n == "rage_points_resource_thumb") RageIcon(p);
        else if (Has(n, "booster_") && Has(n, "_icon") && !Has(n, "crate")) BoosterIcon(p, n);
        else if (Has(n, "crate")) CrateIcon(p, n);
        else if (n == "icon_lock" || n == "map_lock") OtherIcon(p, "lock");
        else Portrait(p, n, figures);
        if (!save(n, p)) return false;
    }

    struct Fixed {
        const char* name;
        int w, h;
        std::function<void(Pic&)> draw;
    };
    const Fixed fixed[] = {
        {"tutorial_arrow_down", kSize, kSize, [](Pic& p) { Arrow(p, 0, false); }},
        {"tutorial_arrow_right", kSize, kSize, [](Pic& p) { Arrow(p, 1, false); }},
        {"tutorial_arrow_up", kSize, kSize, [](Pic& p) { Arrow(p, 2, false); }},
        {"tutorial_arrow_left", kSize, kSize, [](Pic& p) { Arrow(p, 3, false); }},
        {"tutorial_drag_hint", kSize, kSize, DragHint},
        {"drag_n_drop_thumb", kSize, kSize, DragNDropThumb},
        {"swipe_thumb", kSize, kSize, SwipeThumb},
        {"crosshair", kSize, kSize, Crosshair},
        {"emblem", 192, 192, Emblem},
        {"icon_back", kSize, kSize, IconBack},
        {"icon_home", kSize, kSize, IconHome},
        {"icon_notice", kSize, kSize, IconNotice},
        {"icon_tick", kSize, kSize, IconTick},
        {"frame_button", 240, 80, [](Pic& p) { ButtonFrame(p, Hex(0x3a4226), kBrass); }},
        {"frame_button_primary", 240, 80, [](Pic& p) { ButtonFrame(p, kOlive, kBrassLight); }},
        {"frame_button_danger", 240, 80, [](Pic& p) { ButtonFrame(p, kRust, kBrassLight); }},
        {"frame_slot", kSize, kSize, Slot},
        {"panel_grain", 256, 160, Grain},
        // The truck's paint colours (the facade's skin colours; the default is the olive it leaves the works in).
        {"skin_bucket_default", kSize, kSize, [](Pic& p) { Bucket(p, kOlive); }},
        {"skin_bucket_yellow", kSize, kSize, [](Pic& p) { Bucket(p, Hex(0xecce5c)); }},
        {"skin_bucket_red", kSize, kSize, [](Pic& p) { Bucket(p, Hex(0xce5442)); }},
        {"skin_bucket_blue", kSize, kSize, [](Pic& p) { Bucket(p, Hex(0x5c88d6)); }},
    };
    for (const Fixed& f : fixed) {
        Pic p(f.w, f.h);
        f.draw(p);
        if (!save(f.name, p)) return false;
    }
    std::ofstream f(out / "index.json", std::ios::trunc);
    f << index.dump(2) << "\n";
    return bool(f);
}

TW_BAKE_STEP_AFTER("ui", BakeUi, "figures");

}  // namespace
