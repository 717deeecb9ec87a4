// Bakes the skeletal template of every unit kind the content draws into
// anim/units/<kind>.json of the build's assets: soldiers are variations of the
// base soldier (assets/anim/soldier.json) with their own headgear, weapon,
// kit, colours and size; vehicles, guns, aircraft, structures and items are
// built here from shapes. Every template has the animations the sprite-sheet
// renderer plays ("Entry", "Idle", "Run", "Attack", "FallBack", "FallFront")
// and the points "mask", "gun" and "head". The authoring tool turns each into
// an atlas. A small gas-mask picture goes to art/units/gasmask.png.
#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/baker/BakeStep.h"
#include "engine/anim/SkeletonImage.h"

namespace {
namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using Pts = std::vector<std::pair<float, float>>;

// A figure under construction.
struct Fig {
    // Ordered JSON keeps keys in the order they are first set, so an unchanged figure dumps to the
    // same text on each run; the comparison before writing relies on that. The order of
    // "attachments" matters too: earlier entries lie behind later ones, so shapes are added from
    // back to front.
    json j;
    // Creates the five sections up front with their right types. A section nobody fills is then
    // written as an empty list or object instead of null, and the keys come out in this order.
    explicit Fig(const std::string& name) {
        j["name"] = name;
        j["bones"] = json::array();
        j["attachments"] = json::array();
        j["points"] = json::array();
        j["animations"] = json::object();
    }
    // Settings equal to the default (no parent, rotation 0, scale 1) are left out of the JSON. The
    // callers add a parent before its children, and one scale value serves both axes.
    void Bone(const std::string& n, const std::string& parent, float x, float y, float rot = 0, float s = 1) {
        json b = {{"name", n}};
        if (!parent.empty()) b["parent"] = parent;
        b["x"] = x, b["y"] = y;
        if (rot != 0) b["rotation"] = rot;
        if (s != 1) b["scaleX"] = s, b["scaleY"] = s;
        j["bones"].push_back(b);
    }
    // The returned reference points into the array's storage. It may dangle after the next Add,
    // because the array can move when it grows, so finish changing one attachment before adding
    // another.
    json& Add(json a) {
        j["attachments"].push_back(std::move(a));
        return j["attachments"].back();
    }
    // The figures place a rectangle by its centre: the generator's base at y 0.08 with height 0.16
    // runs from the ground at 0 up to 0.16. Rotation is in degrees about that centre, and both it
    // and alpha are written only when they differ from the default.
    json& Rect(const std::string& n, const std::string& bone, float x, float y, float w, float h, const char* col,
               float rot = 0, float alpha = 1) {
        json a = {{"name", n}, {"bone", bone}, {"shape", "rect"}, {"x", x},
                  {"y", y},    {"width", w},   {"height", h},     {"color", col}};
        if (rot != 0) a["rotation"] = rot;
        if (alpha != 1) a["alpha"] = alpha;
        return Add(a);
    }
    json& Ell(const std::string& n, const std::string& bone, float x, float y, float w, float h, const char* col,
              float alpha = 1) {
        json a = {{"name", n}, {"bone", bone}, {"shape", "ellipse"}, {"x", x},
                  {"y", y},    {"width", w},   {"height", h},        {"color", col}};
        if (alpha != 1) a["alpha"] = alpha;
        return Add(a);
    }
    // A polygon has no x, y, width or height; its points are already in the bone's space. Starting
    // from an explicit array makes an empty list come out as [] and not null.
    json& Poly(const std::string& n, const std::string& bone, const Pts& pts, const char* col, float alpha = 1) {
        json p = json::array();
        for (auto [x, y] : pts) p.push_back({x, y});
        json a = {{"name", n}, {"bone", bone}, {"shape", "polygon"}, {"color", col}, {"points", p}};
        if (alpha != 1) a["alpha"] = alpha;
        return Add(a);
    }
    void Point(const std::string& n, const std::string& bone, float x, float y) {
        j["points"].push_back({{"name", n}, {"bone", bone}, {"x", x}, {"y", y}});
    }
    // Returns a reference for adding tracks, good only until the next animation is inserted,
    // because an ordered object stores its entries in a vector that can move. The one-shot
    // animations pass playTimes 1; with 0 the key is left out. Reusing a name clears its bone
    // tracks but keeps its attachment tracks.
    json& Anim(const std::string& n, float duration, int playTimes = 0) {
        json& a = j["animations"][n];
        a["duration"] = duration;
        if (playTimes) a["playTimes"] = playTimes;
        // Set even when no track follows, so an animation without movement, such as the gas mask's
        // "Idle", still has its "bones" object.
        a["bones"] = json::object();
        return a;
    }
};

// Key helpers.
json K1(std::initializer_list<std::pair<float, float>> keys) {
    // Gives [[time, value], ...], used for "rotate" in degrees and for "alpha". Times are in
    // seconds, ascending from 0.
    json a = json::array();
    for (auto [t, v] : keys) a.push_back({t, v});
    return a;
}
json K2(std::initializer_list<std::tuple<float, float, float>> keys) {
    // The two-valued form, [[time, x, y], ...], used for "translate" and "scale". For scale the
    // neutral value is 1, 1, for translate 0, 0.
    json a = json::array();
    for (auto [t, x, y] : keys) a.push_back({t, x, y});
    return a;
}

// ---- Soldiers: variations of the base soldier -------------------------------

struct Part {
    // The enumerators share their names with the helper functions below. That works because they
    // are scoped in Part: outside, R(...) is the function and Part::R the kind.
    enum Kind { R, E, P } kind;
    std::string name;
    // Read for rectangles and ellipses; a polygon ignores them and takes its whole shape from pts,
    // which the other kinds ignore in turn.
    float x = 0, y = 0, w = 0, h = 0, rot = 0;
    Pts pts;
    // A plain pointer that owns nothing, so the text must outlive the part. String literals do,
    // and so do the colours FieldGrey keeps.
    const char* color = "#000000";
};
// Fills Part by position, in the order its fields are declared. Reordering or inserting a field
// there breaks these helpers, possibly without a compile error where the types still fit. The
// rotation comes last here so that most calls can drop it.
Part R(std::string n, float x, float y, float w, float h, const char* c, float rot = 0) {
    return {Part::R, std::move(n), x, y, w, h, rot, {}, c};
}
Part E(std::string n, float x, float y, float w, float h, const char* c) {
    return {Part::E, std::move(n), x, y, w, h, 0, {}, c};
}
Part P(std::string n, Pts pts, const char* c) { return {Part::P, std::move(n), 0, 0, 0, 0, 0, std::move(pts), c}; }

// Writes the same attachment format as Fig's shape methods, but without alpha: a soldier's added
// parts are opaque. The name goes in bare, and Soldier puts the prefix on afterwards.
json PartJson(const Part& p, const std::string& bone) {
    json a = {{"name", p.name}, {"bone", bone}};
    if (p.kind == Part::P) {
        a["shape"] = "polygon";
        json pts = json::array();
        for (auto [x, y] : p.pts) pts.push_back({x, y});
        a["points"] = pts;
    } else {
        a["shape"] = p.kind == Part::R ? "rect" : "ellipse";
        a["x"] = p.x, a["y"] = p.y, a["width"] = p.w, a["height"] = p.h;
        if (p.rot != 0) a["rotation"] = p.rot;
    }
    a["color"] = p.color;
    return a;
}

// Describes a soldier as differences from the base. A default look therefore gives the base
// soldier with its own helmet and rifle, and each look sets only the fields that differ.
struct SoldierLook {
    // Matched as exact text against the base's colours, so keys must be written as they stand
    // there. A key the base doesn't use has no effect, and the look's own parts are not recoloured
    // through this map.
    std::map<std::string, std::string> colors;  // base colour -> new colour
    std::vector<Part> hat;                      // replaces helmet, brim and chinstrap (empty: keep)
    std::vector<Part> weapon;                   // replaces the rifle's parts (empty: keep)
    // The default suits the standard rifle, whose barrel in Rifle() is centred at 0.68 and 0.3
    // long and so ends at 0.83. A look with another weapon must set this too, or the flash and the
    // "gun" point stay where the rifle's muzzle was.
    float muzzleX = 0.83f, muzzleY = 0.03f;     // the gun point on the weapon
    float weaponRotation = 4;                   // the weapon bone's setup rotation
    std::vector<Part> back;                     // kit on the torso, behind the body (replaces pack, bedroll)
    std::vector<Part> front;                    // kit on the torso, over the tunic
    std::vector<Part> head;                     // over the face (scarf, goggles, beard)
    std::vector<Part> above;                    // on the root, behind everything (a parachute)
    // Decides alone whether the base's pack and bedroll stay. The parts in back are added either
    // way: with true they come just before the pack and lie behind it, with false they take its
    // place.
    bool keepPack = true;
    // Set on the root bone, so it sizes the body, the kit and the points together. A boss at 0.7
    // stands 1.4 times as tall as a soldier at 0.5.
    float scale = 0.5f;
    const char* flashColor = "#f2d36b";
    // Above 1 it also makes the flash 1.6 times as high, by a fixed factor that doesn't grow with
    // the length.
    float flashLength = 1;  // the muzzle flash's length factor (flamethrowers spit far)
};

// Copies the base and rebuilds its attachment list in the same order, slipping the look's parts in
// beside attachments known by name ("pack", "helmet", "strap", "nose" and others). Those names are
// a contract with the base's JSON: if one is renamed there, the parts tied to it are left out
// without an error.
json Soldier(const json& base, const std::string& name, const SoldierLook& look) {
    json j = base;
    j["name"] = name;
    // Both values are assigned, not multiplied, so whatever scale the base gives its root and
    // whatever rotation it gives the rifle bone are replaced.
    for (auto& b : j["bones"]) {
        if (b["name"] == "root") b["scaleX"] = look.scale, b["scaleY"] = look.scale;
        if (b["name"] == "rifle") b["rotation"] = look.weaponRotation;
    }
    json out = json::array();
    // Added parts carry a prefix by where they go, so their names never meet the base's.
    auto push = [&](const std::vector<Part>& parts, const std::string& bone) {
        // The prefix is chosen by comparing addresses, so push must be given the look's own
        // vectors; a copy would fall through to "k_". The bazooka look shows why prefixes are
        // needed: it has a "warhead" on the weapon and another on the back, which become
        // "w_warhead" and "b_warhead". Within one list names must still differ.
        const std::string prefix = (&parts == &look.weapon  ? "w_"
                                    : &parts == &look.hat   ? "h_"
                                    : &parts == &look.head  ? "f_"
                                    : &parts == &look.above ? "a_"
                                    : &parts == &look.back  ? "b_"
                                                            : "k_");
        for (const auto& p : parts) {
            json a = PartJson(p, bone);
            a["name"] = prefix + p.name;
            out.push_back(a);
        }
    };
    // A hat replaces up to three base attachments and a weapon up to five. The new parts go in
    // where the first of them stood and the rest are just dropped; without these flags the parts
    // would be added once for each one replaced.
    bool hatDone = false, weaponDone = false;
    // Before the loop, hence first in the list and behind the whole soldier.
    push(look.above, "root");
    // Each attachment is taken by value: the loop edits its copy and appends that to out, while
    // the list being walked stays as it was.
    for (auto a : j["attachments"]) {
        const std::string n = a["name"];
        // Runs before any name is tested, so kept attachments all get their new colour here. It
        // looks up once and doesn't chain: a new colour that is also a key in the map is not
        // replaced again.
        if (a.contains("color") && look.colors.count(a["color"])) a["color"] = look.colors.at(a["color"]);
        if (n == "pack" || n == "bedroll") {
            // Must come before the skip below, because the pack marks where back kit goes even
            // when the pack itself is dropped.
            if (n == "pack") push(look.back, "torso");
            if (!look.keepPack) continue;
        }
        // The base's "brim" leaves the loop here whenever there is a new hat, which is why the
        // face parts further down need a second place to hook on.
        if (!look.hat.empty() && (n == "helmet" || n == "brim" || n == "chinstrap")) {
            if (!hatDone) push(look.hat, "head");
            hatDone = true;
            continue;
        }
        if (!look.weapon.empty() &&
            (n == "stock" || n == "foreStock" || n == "barrel" || n == "bolt" || n == "bayonet")) {
            if (!weaponDone) push(look.weapon, "rifle");
            weaponDone = true;
            continue;
        }
        if (n == "flash") {
            a["color"] = look.flashColor;
            json pts = json::array();
            // Moves the flash from the base's muzzle at (0.84, 0.03) to the look's and stretches
            // it about that point. For the flamethrower (muzzle 0.67, 0.015, length 3.5) a point
            // at (1.04, 0.13) goes to x = 0.67 + 0.2 * 3.5 = 1.37 and y = 0.015 + 0.1 * 1.6 =
            // 0.175.
            for (auto& p : a["points"]) {
                const float x = p[0].get<float>(), y = p[1].get<float>();
                const float dx = (x - 0.84f) * look.flashLength;
                pts.push_back({look.muzzleX + dx, look.muzzleY + (y - 0.03f) * (look.flashLength > 1 ? 1.6f : 1.f)});
            }
            a["points"] = pts;
        }
        out.push_back(a);
        // Added right after the strap, so front kit covers the strap and what came before it,
        // while later attachments still lie over the kit.
        if (n == "strap") push(look.front, "torso");
        // Face parts are added once in either case. With the base's helmet they follow "brim";
        // with a new hat the brim was skipped above, so "nose" serves instead, and the test on the
        // hat keeps both from firing.
        if (n == "brim" || (n == "nose" && !look.hat.empty())) push(look.head, "head");
    }
    j["attachments"] = out;
    // Moves the "gun" point along with the flash, so the place a shot starts from and the place it
    // is drawn agree.
    for (auto& p : j["points"])
        if (p["name"] == "gun") p["x"] = look.muzzleX, p["y"] = look.muzzleY;
    // The renderer's animation names; a forward fall beside the backward one.
    json anims = json::object();
    // Refers into j, while the renamed set is built in a separate object. The assignment back to
    // j["animations"] must stay last, since it destroys what src refers to; the base's own names
    // don't survive it.
    auto& src = j["animations"];
    anims["Entry"] = src["walk"];
    anims["Idle"] = src["idle"];
    anims["Run"] = src["walk"];
    anims["Attack"] = src["shoot"];
    anims["FallBack"] = src["death"];
    // Starts from the whole death animation and replaces just the root's two tracks, so the limbs
    // move as in the backward fall. Positive angles lean back: the soldier rocks back 6 degrees,
    // pitches forward to -84, bounces to -78 and settles at -86.
    json front = src["death"];
    front["bones"]["root"]["rotate"] = K1({{0, 0}, {0.15f, 6}, {0.65f, -84}, {0.75f, -78}, {0.85f, -86}});
    front["bones"]["root"]["translate"] = K2({{0, 0, 0}, {0.65f, 0.2f, 0.08f}, {0.85f, 0.22f, 0.06f}});
    anims["FallFront"] = front;
    j["animations"] = anims;
    return j;
}

std::map<std::string, std::string> Palette(const char* main, const char* dark, const char* hat = nullptr) {
    // Folds six cloth colours into two tones, two to main and four to dark. Two further colours in
    // kCloth, "#4e4b34" and "#6a6247", are not listed, so they keep the base's shade in a friendly
    // look and change only in the enemy's.
    std::map<std::string, std::string> m = {{"#6b6a45", main}, {"#5e5d3c", main}, {"#55543a", dark},
                                            {"#4a4733", dark}, {"#5c583d", dark}, {"#4c4a33", dark}};
    // These are the base helmet's colours. Without a hat colour they are left out of the map and a
    // kept helmet looks as it does in the base.
    if (hat) m["#4f5535"] = hat, m["#454a2e"] = hat;
    return m;
}

// Weapons on the rifle bone (x forward).
std::vector<Part> Rifle(const char* wood = "#6b4a2b") {
    // Only the stock takes the wood colour. The barrel ends at 0.68 + 0.15 = 0.83; SniperRifle
    // builds on these parts and adds to them.
    return {P("stock", {{-0.2f, -0.07f}, {-0.12f, -0.07f}, {0.08f, -0.02f}, {0.08f, 0.025f}, {-0.2f, 0.02f}}, wood),
            R("foreStock", 0.33f, 0, 0.5f, 0.06f, "#5e4126"), R("barrel", 0.68f, 0.022f, 0.3f, 0.03f, "#3a3a36")};
}
std::vector<Part> Pistol() {
    // The slide ends at 0.16 + 0.1 = 0.26, so looks with this pistol put the muzzle at 0.27, just
    // in front of it.
    return {R("grip", 0.08f, -0.04f, 0.05f, 0.1f, "#3b2a1c", -10), R("slide", 0.16f, 0.02f, 0.2f, 0.05f, "#2e2e2c")};
}
std::vector<Part> Smg(bool drum) {
    // The barrel ends at 0.44 + 0.09 = 0.53, hence the muzzle at 0.54 in the looks that use it.
    // The magazine type changes nothing forward of the body, so that muzzle fits both forms.
    std::vector<Part> w = {R("stock", -0.1f, -0.02f, 0.2f, 0.05f, "#4a3a28"),
                           R("body", 0.18f, 0.0f, 0.36f, 0.08f, "#2f2f2d"),
                           R("barrel", 0.44f, 0.01f, 0.18f, 0.035f, "#3a3a36")};
    if (drum) w.push_back(E("drum", 0.16f, -0.09f, 0.16f, 0.16f, "#262624"));
    else w.push_back(R("mag", 0.2f, -0.11f, 0.05f, 0.16f, "#262624", 8));
    return w;
}
std::vector<Part> MachineGun() {
    // Reaches x = 0.9 + 0.1 = 1.0, the muzzle its users set. They also set the weapon rotation to
    // 0, so this long gun is held level.
    return {
        R("stock", -0.12f, -0.02f, 0.22f, 0.08f, "#4a3a28"), R("body", 0.2f, 0.0f, 0.45f, 0.12f, "#34352f"),
        R("jacket", 0.62f, 0.01f, 0.4f, 0.09f, "#4b4d44"),   R("barrel", 0.9f, 0.01f, 0.2f, 0.035f, "#2c2c2a"),
        R("belt", 0.14f, -0.1f, 0.1f, 0.12f, "#b08a3a", 10), R("bipod", 0.72f, -0.12f, 0.025f, 0.22f, "#2c2c2a", 20)};
}
std::vector<Part> SniperRifle(const char* wrap = nullptr) {
    // The long barrel spans 0.775 to 1.125 and overlaps the rifle's own, which ends at 0.83, so no
    // gap shows between them. Looks using it set the muzzle to 1.12. With a null wrap the cloth
    // band is left out.
    std::vector<Part> w = Rifle("#5a3d22");
    w.push_back(R("longBarrel", 0.95f, 0.022f, 0.35f, 0.028f, "#2f2f2c"));
    w.push_back(R("scope", 0.22f, 0.075f, 0.28f, 0.05f, "#1e1e1c"));
    w.push_back(E("lens", 0.37f, 0.075f, 0.03f, 0.06f, "#8fb6c9"));
    if (wrap) w.push_back(R("wrap", 0.45f, 0.01f, 0.22f, 0.08f, wrap, 4));
    return w;
}
std::vector<Part> Shotgun() {
    // Two barrels lie one above the other, 0.035 apart and 0.035 high, so they touch. They end at
    // 0.59, and the muzzle is set to 0.6 by the looks that carry it.
    return {P("stock", {{-0.2f, -0.08f}, {-0.12f, -0.08f}, {0.06f, -0.02f}, {0.06f, 0.03f}, {-0.2f, 0.02f}}, "#7a5230"),
            R("barrel", 0.34f, 0.03f, 0.5f, 0.035f, "#3a3a36"), R("barrel2", 0.34f, -0.005f, 0.5f, 0.035f, "#4a4a45"),
            R("pump", 0.36f, -0.03f, 0.16f, 0.05f, "#6b4a2b")};
}
// A launcher tube carried on the shoulder (y above the hands), or a mortar tube.
std::vector<Part> Tube(const char* col, float len, float r, float y = 0.02f) {
    // The front ring sits flush with the tube's end at 0.25 + len / 2: for len 1 the end is 0.75
    // and the ring covers 0.69 to 0.75. The rear ring stays at -0.15 for any length. Raising y
    // also lengthens the grip, by y - 0.02, so the handle still reaches down to the hands.
    return {R("tube", 0.25f, y, len, r, col), R("tubeRing", -0.15f, y, 0.06f, r + 0.04f, "#2c2c2a"),
            R("tubeRing2", 0.25f + len / 2 - 0.03f, y, 0.06f, r + 0.04f, "#2c2c2a"),
            R("grip", 0.1f, y - r / 2 - 0.05f, 0.05f, 0.1f + (y - 0.02f), "#2c2c2a")};
}
std::vector<Part> Nozzle() {
    // The tip ends at 0.62 + 0.04 = 0.66, and its users set the muzzle to 0.67. The small orange
    // ellipse is part of the weapon and shows at all times; the jet itself is the stretched flash.
    return {R("hose", 0.0f, -0.04f, 0.25f, 0.04f, "#2b2b28", -20), R("lance", 0.34f, 0.01f, 0.5f, 0.05f, "#55574e"),
            R("nozzleTip", 0.62f, 0.015f, 0.08f, 0.07f, "#2b2b28"), E("pilot", 0.6f, 0.07f, 0.04f, 0.04f, "#f28a2a")};
}
std::vector<Part> Grenade() {
    // Short, so its users set a muzzle of 0.18, inside the grenade's head (0.105 to 0.195), and
    // turn the weapon bone by 60 or 70 degrees to hold it up.
    return {R("stick", 0.02f, 0, 0.22f, 0.035f, "#8a6a3e"), R("head", 0.15f, 0, 0.09f, 0.08f, "#51554a")};
}

// Headgear on the head bone.
std::vector<Part> Cap(const char* col, const char* band, bool peaked) {
    // The peak points toward +x, the way the figure faces, and has a fixed dark colour that
    // doesn't follow col.
    std::vector<Part> h = {
        P("crown", {{-0.11f, 0.14f}, {-0.12f, 0.22f}, {-0.02f, 0.27f}, {0.13f, 0.25f}, {0.11f, 0.15f}}, col),
        R("band", 0.0f, 0.155f, 0.23f, 0.035f, band)};
    if (peaked) h.push_back(P("peak", {{0.06f, 0.15f}, {0.19f, 0.13f}, {0.18f, 0.155f}, {0.06f, 0.17f}}, "#1e1e1c"));
    return h;
}
std::vector<Part> Beret(const char* col) {
    return {P("beret", {{-0.12f, 0.14f}, {-0.1f, 0.22f}, {0.04f, 0.25f}, {0.16f, 0.2f}, {0.1f, 0.15f}}, col)};
}
std::vector<Part> Beanie(const char* col) {
    return {E("beanie", 0.0f, 0.17f, 0.24f, 0.17f, col), R("fold", 0.0f, 0.125f, 0.24f, 0.04f, col)};
}
std::vector<Part> Boonie(const char* col) {
    // The name "brim" doesn't clash with the base's: added parts go straight to the output as
    // "h_brim" and are not tested against the base's names.
    return {E("crown", 0.0f, 0.18f, 0.2f, 0.12f, col), R("brim", 0.01f, 0.14f, 0.34f, 0.03f, col)};
}
std::vector<Part> Stahl(const char* col) {
    // The outline drops to y 0.05 at the back of the head but stops at 0.12 to 0.13 in front,
    // which gives the neck guard. The rim lies along the front edge in a fixed colour.
    return {P("helmet",
              {{-0.13f, 0.06f},
               {-0.12f, 0.2f},
               {-0.04f, 0.26f},
               {0.06f, 0.26f},
               {0.12f, 0.2f},
               {0.13f, 0.13f},
               {0.0f, 0.12f},
               {-0.05f, 0.05f}},
              col),
            R("rim", 0.02f, 0.125f, 0.26f, 0.02f, "#2a2c28")};
}
std::vector<Part> Fedora(const char* col) {
    // The dip to 0.25 between the peaks at 0.27 and 0.28 makes the crease in the crown. The band
    // is drawn last, across the foot of the crown.
    return {P("crown", {{-0.1f, 0.15f}, {-0.09f, 0.27f}, {0.0f, 0.25f}, {0.1f, 0.28f}, {0.11f, 0.15f}}, col),
            R("brim", 0.01f, 0.15f, 0.34f, 0.03f, col), R("band", 0.0f, 0.17f, 0.21f, 0.025f, "#8a1f1f")};
}
std::vector<Part> CowboyHat() {
    return {P("crown", {{-0.1f, 0.15f}, {-0.1f, 0.27f}, {0.0f, 0.24f}, {0.1f, 0.27f}, {0.1f, 0.15f}}, "#8a6336"),
            P("brim", {{-0.24f, 0.19f}, {-0.2f, 0.14f}, {0.22f, 0.14f}, {0.26f, 0.19f}, {0.2f, 0.16f}, {-0.18f, 0.16f}},
              "#7a5430")};
}
std::vector<Part> Goggles() {
    // Meant for a look's head list, which is drawn over the face, and not for its hat list, which
    // would remove the helmet.
    return {R("strap", 0.0f, 0.12f, 0.22f, 0.03f, "#2a2a28"), E("lensA", 0.08f, 0.12f, 0.06f, 0.05f, "#d8a23a")};
}

std::vector<Part> Ghillie() {
    // Nine overlapping patches climb the torso from y -0.1 to 0.5, with odd ones at x -0.16 and
    // even ones at 0.12, cycling through four greens. The index in the name keeps the attachments
    // distinct.
    std::vector<Part> g;
    const char* greens[] = {"#4e5d2c", "#5f6e34", "#3f4c24", "#6c7a3c"};
    for (int i = 0; i < 9; ++i) {
        const float y = -0.1f + 0.075f * float(i);
        const float x = (i % 2 ? -0.16f : 0.12f);
        g.push_back(P("leaf" + std::to_string(i),
                      {{x - 0.06f, y}, {x + 0.04f, y + 0.08f}, {x + 0.1f, y - 0.02f}, {x + 0.02f, y - 0.12f}},
                      greens[i % 4]));
    }
    return g;
}

// ---- The enemy's uniform ---------------------------------------------------

const std::set<std::string> kBosses = {"boss_grunt", "mad_marko", "mega_man", "whiskey_jack", "thunder_hunter"};
// The base soldier's cloth: tunic, trousers, puttees, pack, bedroll, helmet.
const char* const kCloth[] = {"#6b6a45", "#5e5d3c", "#55543a", "#4a4733", "#5c583d",
                              "#4c4a33", "#4e4b34", "#6a6247", "#4f5535", "#454a2e"};

// Takes "#rrggbb" and i from 0 to 2, reading the two digits at 1, 3 or 5: channel 1 of "#6b6a45"
// is "6a", or 106. The text must have all seven characters and real hex digits, because std::stoi
// throws when it finds no digit.
int Channel(const std::string& hex, int i) { return std::stoi(hex.substr(size_t(1 + 2 * i), 2), nullptr, 16); }

// The same lightness in a blue-grey.
const char* FieldGrey(const std::string& hex) {
    // Adding at the end of a deque leaves existing strings where they are, so pointers handed out
    // earlier stay good. In a vector, growth would move these short strings and leave the parts
    // with dangling colours. Static, so they last until the program ends.
    static std::deque<std::string> kept;  // parts hold plain pointers to their colours
    // Weighs the channels as the eye does, then scales the result per channel. "#6b6a45" (107,
    // 106, 69) gives about 102.2, and the factors 0.88, 0.96 and 1.14 make it 90, 98 and 117, or
    // "#5a6275".
    const float l = 0.3f * float(Channel(hex, 0)) + 0.59f * float(Channel(hex, 1)) + 0.11f * float(Channel(hex, 2));
    // Adds a half to round, then limits to one byte. The blue factor is above 1, so a very light
    // colour would pass 255 without the limit, print three digits and no longer fit the buffer.
    auto c = [&](float f) { return std::clamp(int(l * f + 0.5f), 0, 255); };
    char out[8];
    std::snprintf(out, sizeof out, "#%02x%02x%02x", c(0.88f), c(0.96f), c(1.14f));
    return kept.emplace_back(out).c_str();
}

// A look's cloth, and headgear that is not brightly coloured, in field grey.
SoldierLook EnemyLook(SoldierLook look) {
    // The look came in by value, so the friendly one is untouched. Each of the ten cloth colours
    // gets an entry: the grey of the look's replacement where there is one, else the grey of the
    // base colour itself. Other keys keep their colour.
    for (const char* base : kCloth) {
        const auto it = look.colors.find(base);
        look.colors[base] = FieldGrey(it == look.colors.end() ? std::string(base) : it->second);
    }
    // Besides the cloth only the hat is toned. Weapons, packs, front kit and face parts keep the
    // colours of the friendly look.
    for (Part& p : look.hat) {
        const std::string hex = p.color;
        const int hi = std::max({Channel(hex, 0), Channel(hex, 1), Channel(hex, 2)});
        const int lo = std::min({Channel(hex, 0), Channel(hex, 1), Channel(hex, 2)});
        // The spread between strongest and weakest channel tells dull cloth from bright trim. The
        // ghillie's hood "#4e5d2c" has a spread of 93 - 44 = 49 and turns grey; its fringe
        // "#6c7a3c" has 122 - 60 = 62 and stays green, as does the red of a hat band like
        // "#8a1f1f" with 107.
        if (hi - lo < 60) p.color = FieldGrey(hex);
    }
    return look;
}

// Fills the whole table first, then writes it, so a look can be added anywhere in the table. Being
// a map, it is written in order of name, not in the order below, and the first write that fails
// ends the step.
bool BakeSoldiers(const json& base, const std::function<bool(const std::string&, const json&)>& write) {
    std::map<std::string, SoldierLook> looks;
    // An empty look is enough for the base soldier: he still gets the default scale, flash colour
    // and muzzle, and the renamed animations.
    looks["rifleman"] = {};
    {
        auto& l = looks["officer"];
        l.colors = Palette("#7a6a48", "#5b4e36", "#6e5f3f");
        l.hat = Cap("#6a5b3b", "#8a1f1f", true);
        l.weapon = Pistol();
        l.muzzleX = 0.27f, l.muzzleY = 0.02f;
        l.keepPack = false;
        l.front = {R("epaulette", -0.02f, 0.53f, 0.1f, 0.03f, "#c9a64a"),
                   R("medal", 0.08f, 0.44f, 0.04f, 0.05f, "#d8b23a")};
    }
    {
        auto& l = looks["officer_granader"];
        l.colors = Palette("#6f5c3e", "#4e4030", "#5a4c34");
        l.hat = Cap("#5a4c34", "#2f5a2f", true);
        l.weapon = Grenade();
        l.muzzleX = 0.18f, l.muzzleY = 0;
        // Lifts the throwing hand: the weapon bone turns 60 degrees up instead of the rifle's 4,
        // and the flash and gun point turn with it.
        l.weaponRotation = 60;
        l.front = {R("grenadeA", -0.08f, 0.04f, 0.05f, 0.1f, "#51554a"),
                   R("grenadeB", 0.0f, 0.04f, 0.05f, 0.1f, "#51554a")};
    }
    {
        auto& l = looks["mg"];
        l.colors = Palette("#5d6247", "#474b37");
        l.weapon = MachineGun();
        l.muzzleX = 1.0f, l.muzzleY = 0.01f;
        l.weaponRotation = 0;
        l.front = {R("ammoBelt", 0.0f, 0.3f, 0.06f, 0.5f, "#b08a3a", -35)};
    }
    {
        auto& l = looks["sniper"];
        l.colors = Palette("#6a6848", "#514f38", "#6e6a46");
        l.hat = Boonie("#6e6a46");
        l.weapon = SniperRifle();
        l.muzzleX = 1.12f, l.muzzleY = 0.022f;
        l.keepPack = false;
    }
    {
        auto& l = looks["flamethrower"];
        l.colors = Palette("#6a5d45", "#4f4536");
        l.weapon = Nozzle();
        l.muzzleX = 0.67f, l.muzzleY = 0.015f;
        // Dropping the pack makes room for the tank, which is added at the pack's place in the
        // drawing order and so stays behind the body.
        l.keepPack = false;
        l.back = {R("tank", -0.22f, 0.3f, 0.14f, 0.42f, "#70726a"),
                  E("tankTop", -0.22f, 0.51f, 0.14f, 0.06f, "#8a8c84")};
        l.flashColor = "#ff8a1e";
        l.flashLength = 3.5f;
    }
    {
        auto& l = looks["assault_guy"];
        l.colors = Palette("#4f5a3c", "#3a442e", "#3f4a32");
        l.hat = Cap("#3f4a32", "#3f4a32", false);
        l.weapon = Smg(false);
        l.muzzleX = 0.54f, l.muzzleY = 0.01f;
        l.front = {R("bandolier", 0.0f, 0.3f, 0.05f, 0.5f, "#6e5836", 35),
                   R("bandolier2", 0.0f, 0.3f, 0.05f, 0.5f, "#6e5836", -35)};
    }
    {
        auto& l = looks["bazooka_guy"];
        l.colors = Palette("#6b6a45", "#55543a", "#3f4a32");
        // The last argument raises the tube to y 0.16, above the hands, so the muzzle's y must be
        // 0.16 as well.
        l.weapon = Tube("#4d5a3a", 1.0f, 0.15f, 0.16f);
        // The tube ends at 0.25 + 0.5 = 0.75; the cone starts just past it at 0.76 and reaches
        // 0.9, so the loaded rocket sticks out in front.
        l.weapon.push_back(P("warhead", {{0.76f, 0.1f}, {0.9f, 0.16f}, {0.76f, 0.22f}}, "#3c3c38"));
        l.muzzleX = 0.8f, l.muzzleY = 0.16f;
        l.weaponRotation = 2;
        l.keepPack = false;
        l.back = {R("rocketA", -0.2f, 0.3f, 0.07f, 0.34f, "#6e6248"),
                  P("warhead", {{-0.235f, 0.47f}, {-0.2f, 0.55f}, {-0.165f, 0.47f}}, "#3c3c38")};
    }
    {
        auto& l = looks["smg_trooper"];
        l.colors = Palette("#5c5f55", "#44473f");
        l.hat = Beret("#7a2222");
        l.weapon = Smg(true);
        l.muzzleX = 0.54f, l.muzzleY = 0.01f;
    }
    {
        auto& l = looks["artillery_controller"];
        l.colors = Palette("#6e6a4a", "#534f38", "#5a583c");
        l.hat = Cap("#5a583c", "#3a3a30", false);
        // There is no gun here, but the muzzle must still be set, since the base's flash and "gun"
        // point are moved to it in every look. It lies at the front of the lens.
        l.weapon = {R("binoculars", 0.1f, 0.02f, 0.14f, 0.07f, "#262624"),
                    E("lens", 0.17f, 0.02f, 0.03f, 0.06f, "#8fb6c9")};
        l.muzzleX = 0.18f, l.muzzleY = 0.02f;
        l.weaponRotation = 40;
        l.keepPack = false;
        l.back = {R("radio", -0.22f, 0.3f, 0.2f, 0.3f, "#4a4c3c"),
                  R("antenna", -0.28f, 0.75f, 0.015f, 0.6f, "#2a2a28", -6)};
    }
    {
        auto& l = looks["trench_shotgun"];
        l.colors = Palette("#7b6e4e", "#5d5339", "#6b6647");
        l.hat = {P("helmet", {{-0.17f, 0.13f}, {-0.08f, 0.24f}, {0.06f, 0.25f}, {0.19f, 0.13f}}, "#6b6647")};
        l.weapon = Shotgun();
        l.muzzleX = 0.6f, l.muzzleY = 0.03f;
    }
    {
        auto& l = looks["stromtrooper"];
        l.colors = Palette("#5d6266", "#45494c", "#4a4e50");
        l.hat = Stahl("#4a4e50");
        l.weapon = Smg(false);
        l.muzzleX = 0.54f, l.muzzleY = 0.01f;
        // Both parts hang on the head bone and are added after the nose, so they cover the lower
        // face while the new helmet stays a separate list.
        l.head = {E("respirator", 0.09f, 0.05f, 0.09f, 0.09f, "#3a3d3c"),
                  E("canister", 0.12f, -0.01f, 0.06f, 0.06f, "#55594f")};
        l.front = {R("grenadeA", 0.06f, 0.02f, 0.04f, 0.12f, "#6e5836")};
    }
    {
        auto& l = looks["mortar_infantry"];
        l.colors = Palette("#6a6a4e", "#505039");
        l.weapon = Tube("#3d4236", 0.55f, 0.1f);
        l.muzzleX = 0.52f, l.muzzleY = 0.02f;
        l.weaponRotation = 50;
        // The pack is kept here, so the shells are added just before it and lie partly behind it.
        l.back = {R("shellA", -0.2f, 0.3f, 0.07f, 0.2f, "#8a7a4a"), R("shellB", -0.12f, 0.3f, 0.07f, 0.2f, "#8a7a4a")};
    }
    {
        auto& l = looks["commando"];
        l.colors = Palette("#353a36", "#252826", "#1e1e1e");
        l.hat = Beanie("#1e1e1e");
        l.weapon = Smg(false);
        l.muzzleX = 0.54f, l.muzzleY = 0.01f;
        l.keepPack = false;
        l.head = {R("paint", 0.06f, 0.09f, 0.12f, 0.03f, "#2a2a26", 10)};
        l.front = {R("knife", -0.06f, 0.02f, 0.03f, 0.16f, "#9a9c96", -20)};
    }
    {
        auto& l = looks["double_flamethrower"];
        l.colors = Palette("#5f4f3a", "#46392b", "#3b3b38");
        l.hat = Stahl("#3b3b38");
        l.weapon = Nozzle();
        // Appended to the ready-made list, with a name of its own. The muzzle's y of 0 falls
        // between the lances at 0.01 and -0.06, because one flash serves both.
        l.weapon.push_back(R("lance2", 0.34f, -0.06f, 0.5f, 0.05f, "#55574e"));
        l.muzzleX = 0.67f, l.muzzleY = 0.0f;
        l.keepPack = false;
        l.back = {R("tank", -0.2f, 0.3f, 0.14f, 0.44f, "#7c3a2a"), R("tank2", -0.33f, 0.3f, 0.14f, 0.44f, "#7c3a2a")};
        l.flashColor = "#ff6a10";
        l.flashLength = 4.5f;
        l.scale = 0.55f;
    }
    {
        auto& l = looks["ghillie_man"];
        l.colors = Palette("#55633a", "#46532e", "#4e5d2c");
        // With a hat given, the base's helmet, brim and chinstrap all go, so the hood has to cover
        // the top of the head by itself.
        l.hat = {E("hood", -0.01f, 0.16f, 0.3f, 0.22f, "#4e5d2c"),
                 P("fringe", {{-0.16f, 0.1f}, {-0.06f, 0.3f}, {0.1f, 0.28f}, {0.0f, 0.22f}}, "#6c7a3c")};
        l.weapon = SniperRifle("#5f6e34");
        l.muzzleX = 1.12f, l.muzzleY = 0.022f;
        l.keepPack = false;
        l.front = Ghillie();
    }
    {
        auto& l = looks["granade_infantry"];
        l.colors = Palette("#6d6a4a", "#53503a", "#58603c");
        l.hat = Stahl("#58603c");
        l.weapon = Grenade();
        l.muzzleX = 0.18f, l.muzzleY = 0;
        l.weaponRotation = 70;
        l.back = {R("sack", -0.2f, 0.2f, 0.18f, 0.24f, "#8a7a58")};
        l.front = {R("grenadeA", -0.06f, 0.04f, 0.05f, 0.1f, "#51554a"),
                   R("grenadeB", 0.02f, 0.04f, 0.05f, 0.1f, "#51554a"),
                   R("grenadeC", 0.1f, 0.04f, 0.05f, 0.1f, "#51554a")};
    }
    {
        auto& l = looks["paratrooper"];
        l.colors = Palette("#7a6d4e", "#5e543c", "#4d5236");
        l.weapon = Smg(false);
        l.muzzleX = 0.54f, l.muzzleY = 0.01f;
        // Hung on the root and not on the torso, so it follows the whole figure, its scale and its
        // fall but not the torso's own movement. The heights are in the soldier's units before
        // scaling: 2.95 at scale 0.5 is about 1.5.
        l.above = {P("canopy",
                     {{-0.9f, 2.3f},
                      {-0.7f, 2.75f},
                      {0.0f, 2.95f},
                      {0.7f, 2.75f},
                      {0.9f, 2.3f},
                      {0.45f, 2.42f},
                      {0.0f, 2.38f},
                      {-0.45f, 2.42f}},
                     "#d8d4c4"),
                   R("lineA", -0.44f, 1.85f, 0.015f, 1.05f, "#6a6a60", 25),
                   R("lineB", 0.44f, 1.85f, 0.015f, 1.05f, "#6a6a60", -25)};
    }
    {
        auto& l = looks["spy_girl"];
        // Written out instead of using Palette, because it also recolours "#6e5836", which Palette
        // leaves alone. That one isn't in kCloth either, so it stays dark in the enemy version
        // too.
        l.colors = {{"#6b6a45", "#3b3f52"}, {"#5e5d3c", "#3b3f52"}, {"#55543a", "#2e3142"}, {"#4a4733", "#1e1e22"},
                    {"#5c583d", "#1e1e22"}, {"#4c4a33", "#2e3142"}, {"#6e5836", "#1e1e22"}};
        l.hat = Fedora("#2a2a30");
        l.weapon = Pistol();
        l.muzzleX = 0.27f, l.muzzleY = 0.02f;
        l.keepPack = false;
        l.head = {P("hair", {{-0.1f, 0.16f}, {-0.16f, -0.02f}, {-0.06f, 0.02f}, {-0.02f, 0.14f}}, "#b4472a")};
        // The coat reaches from y -0.12 to -0.4, below the torso's origin, so it hangs over the
        // tops of the legs.
        l.front = {P("coat", {{-0.16f, -0.12f}, {-0.2f, -0.4f}, {0.2f, -0.4f}, {0.16f, -0.12f}}, "#3b3f52"),
                   R("scarf", 0.02f, 0.54f, 0.2f, 0.06f, "#b02a2a")};
        l.scale = 0.47f;
    }
    // Bosses: bigger, each with a look of its own.
    {
        auto& l = looks["boss_grunt"];
        l.colors = Palette("#6e5a40", "#4f4030", "#3c4030");
        l.hat = Stahl("#3c4030");
        // Shares the weapon with the ordinary machine gunner, so muzzle and rotation have the same
        // values. They are in bone units and need no change for the bigger scale.
        l.weapon = MachineGun();
        l.muzzleX = 1.0f, l.muzzleY = 0.01f;
        l.weaponRotation = 0;
        l.head = {R("scar", 0.05f, 0.1f, 0.02f, 0.09f, "#8a4a3a", 20)};
        l.front = {R("ammoBelt", 0.0f, 0.3f, 0.07f, 0.55f, "#b08a3a", -35),
                   R("ammoBelt2", 0.0f, 0.3f, 0.07f, 0.55f, "#b08a3a", 35)};
        l.scale = 0.7f;
    }
    {
        auto& l = looks["mad_marko"];
        l.colors = Palette("#6d2f2a", "#4a2320", "#b02a2a");
        l.hat = Beret("#b02a2a");
        l.weapon = Nozzle();
        l.muzzleX = 0.67f, l.muzzleY = 0.015f;
        l.keepPack = false;
        l.back = {R("tank", -0.22f, 0.3f, 0.16f, 0.46f, "#caa02a"),
                  R("tankStripe", -0.22f, 0.3f, 0.16f, 0.05f, "#2a2a28")};
        l.head = {P("beard", {{0.02f, 0.06f}, {0.1f, -0.06f}, {0.14f, 0.03f}}, "#3a2418")};
        l.flashColor = "#ff5010";
        l.flashLength = 4;
        l.scale = 0.72f;
    }
    {
        auto& l = looks["mega_man"];
        l.colors = Palette("#6c7178", "#4a4e55", "#8a9098");
        l.hat = {E("dome", 0.0f, 0.14f, 0.3f, 0.3f, "#8a9098"), R("visor", 0.07f, 0.1f, 0.12f, 0.05f, "#1a2a3a")};
        // Three thin barrels at y 0.04, 0 and -0.04 end at 0.6 + 0.175 = 0.775. The muzzle at
        // (0.8, 0) puts the single flash in the middle, just ahead of them.
        l.weapon = {R("body", 0.2f, 0.0f, 0.5f, 0.16f, "#3a3c40"), R("barrelA", 0.6f, 0.04f, 0.35f, 0.03f, "#222222"),
                    R("barrelB", 0.6f, 0.0f, 0.35f, 0.03f, "#333333"),
                    R("barrelC", 0.6f, -0.04f, 0.35f, 0.03f, "#222222")};
        l.muzzleX = 0.8f, l.muzzleY = 0;
        l.weaponRotation = 0;
        l.front = {R("plate", 0.0f, 0.3f, 0.32f, 0.36f, "#7a8088"),
                   R("plateRim", 0.0f, 0.12f, 0.32f, 0.04f, "#5a5e66")};
        l.scale = 0.78f;
    }
    {
        auto& l = looks["whiskey_jack"];
        l.colors = Palette("#7a5a3a", "#4a3a2a");
        l.hat = CowboyHat();
        l.weapon = Shotgun();
        l.muzzleX = 0.6f, l.muzzleY = 0.03f;
        l.keepPack = false;
        l.head = {P("moustache", {{0.05f, 0.05f}, {0.14f, 0.03f}, {0.1f, 0.0f}}, "#5a3a1a")};
        l.front = {R("vest", 0.0f, 0.28f, 0.3f, 0.4f, "#4a3424"), E("badge", 0.07f, 0.4f, 0.06f, 0.06f, "#d8b23a")};
        l.scale = 0.7f;
    }
    {
        auto& l = looks["thunder_hunter"];
        l.colors = Palette("#4b5a6a", "#36414d", "#2a3038");
        l.hat = Stahl("#2a3038");
        l.head = Goggles();
        // With len 1.1 the tube ends at 0.25 + 0.55 = 0.8, and the muzzle lies just beyond at
        // 0.85, at the same raised y of 0.16.
        l.weapon = Tube("#2f3a44", 1.1f, 0.16f, 0.16f);
        l.muzzleX = 0.85f, l.muzzleY = 0.16f;
        l.weaponRotation = 3;
        l.back = {R("rocketA", -0.22f, 0.3f, 0.08f, 0.4f, "#8a3a2a"),
                  R("rocketB", -0.32f, 0.3f, 0.08f, 0.4f, "#8a3a2a")};
        l.flashColor = "#8fd0ff";
        l.scale = 0.72f;
    }
    for (auto& [name, look] : looks) {
        if (!write(name, Soldier(base, name, look))) return false;
        // The other side wears field grey; a boss keeps the look it was drawn with.
        if (!kBosses.count(name) && !write(name + "_enemy", Soldier(base, name + "_enemy", EnemyLook(look))))
            return false;
    }
    return true;
}

// ---- Machines, structures and items -----------------------------------------

// Animations of a machine: the body bobs, wheels turn while running, the gun
// recoils with a flash, the destroyed look darkens it with smoke.
void MachineAnims(Fig& f, const std::vector<std::string>& wheels, const std::string& gun, float recoil) {
    // Each reference from Anim is finished with before the next Anim call, which may move it; keep
    // that order when adding tracks. The figure must already have a "body" bone and have gone
    // through Flash and Wreck, because the tracks below name what those two add.
    auto& idle = f.Anim("Idle", 0.8f);
    idle["bones"]["body"]["translate"] = K2({{0, 0, 0}, {0.4f, 0, 0.01f}, {0.8f, 0, 0}});
    for (const char* n : {"Run", "Entry"}) {
        auto& run = f.Anim(n, 0.6f);
        run["bones"]["body"]["translate"] =
            K2({{0, 0, 0}, {0.15f, 0, 0.02f}, {0.3f, 0, 0}, {0.45f, 0, 0.02f}, {0.6f, 0, 0}});
        // Nearly a full clockwise turn, the way wheels roll toward +x. When the loop starts again
        // the jump from -359 to 0 is a single degree. An empty list just leaves the body's
        // bobbing.
        for (const auto& w : wheels) run["bones"][w]["rotate"] = K1({{0, 0}, {0.6f, -359}});
    }
    auto& atk = f.Anim("Attack", 0.5f, 1);
    // An empty name means a gun that doesn't recoil, as on the rocket truck. Otherwise the gun
    // jumps back by recoil in 0.05 s and is home again at 0.35 s.
    if (!gun.empty())
        atk["bones"][gun]["translate"] = K2({{0, 0, 0}, {0.05f, -recoil, 0}, {0.35f, 0, 0}, {0.5f, 0, 0}});
    atk["bones"]["body"]["translate"] = K2({{0, 0, 0}, {0.05f, -0.02f, 0}, {0.3f, 0, 0}});
    // The flash is invisible in the setup pose, so it shows only through this track: full until
    // 0.1 s, gone at 0.15 s.
    atk["attachments"]["flash"]["alpha"] = K1({{0, 1}, {0.1f, 1}, {0.15f, 0}});
    for (const char* n : {"FallBack", "FallFront"}) {
        auto& d = f.Anim(n, 1.0f, 1);
        // The two falls differ only in the sign of the tilt. The machine heels over 5 degrees,
        // then settles at 3, since 5 * 0.6 = 3.
        const float tilt = std::string(n) == "FallBack" ? 5.f : -5.f;
        d["bones"]["body"]["rotate"] = K1({{0, 0}, {0.3f, tilt}, {0.6f, tilt * 0.6f}});
        d["bones"]["body"]["translate"] = K2({{0, 0, 0}, {0.3f, 0, -0.04f}});
        d["attachments"]["wreck"]["alpha"] = K1({{0, 0}, {0.3f, 0.75f}});
        d["attachments"]["smokeA"]["alpha"] = K1({{0, 0}, {0.2f, 0.9f}, {0.9f, 0.7f}});
        d["attachments"]["smokeB"]["alpha"] = K1({{0, 0}, {0.4f, 0.8f}, {0.9f, 0.6f}});
        d["attachments"]["fire"]["alpha"] = K1({{0, 0}, {0.1f, 1}, {0.5f, 0.8f}, {0.9f, 0.6f}});
        d["attachments"]["flash"]["alpha"] = K1({{0, 0}});
        // Fire and both smoke puffs hang on this one bone, so a single pair of tracks makes the
        // whole cloud grow and rise.
        d["bones"]["smoke"]["scale"] = K2({{0, 0.4f, 0.4f}, {0.8f, 1.2f, 1.3f}});
        d["bones"]["smoke"]["translate"] = K2({{0, 0, 0}, {0.8f, -0.1f, 0.3f}});
    }
}

// The wreck overlay, smoke and fire every machine carries (hidden until destroyed).
void Wreck(Fig& f, const Pts& outline, float topY, float size) {
    // Must be called after the body's shapes: the overlay darkens only what was added before it.
    // It starts at alpha 0 and the fall animations raise it.
    f.Poly("wreck", "body", outline, "#1a1612", 0);
    // A child of the body, so the cloud stays on the machine as it tilts and sinks. topY is the
    // height it rises from.
    f.Bone("smoke", "body", 0, topY);
    // All measures are multiplied by size, so a tank at 1.2 gets a fire 0.42 wide and 0.36 high.
    f.Ell("fire", "smoke", 0, 0.05f * size, 0.35f * size, 0.3f * size, "#e8761e", 0);
    f.Ell("smokeA", "smoke", -0.1f * size, 0.3f * size, 0.5f * size, 0.45f * size, "#3a3632", 0);
    f.Ell("smokeB", "smoke", 0.15f * size, 0.55f * size, 0.4f * size, 0.38f * size, "#5a5650", 0);
}

void Flash(Fig& f, const std::string& bone, float x, float y, float len, const char* col = "#f2d36b") {
    // A spiked star that starts at the muzzle and points forward. At (0.55, 0) with length 0.5 the
    // tip is at x 1.05 and the side spikes at x 0.75, y 0.125 up and down. The name "flash" is
    // what the attack tracks look for.
    f.Poly("flash", bone,
           {{x, y},
            {x + len * 0.4f, y + len * 0.25f},
            {x + len * 0.5f, y + len * 0.1f},
            {x + len, y},
            {x + len * 0.5f, y - len * 0.1f},
            {x + len * 0.4f, y - len * 0.25f}},
           col, 0);
}

void Wheel(Fig& f, const std::string& bone, const std::string& parent, float x, float y, float r,
           const char* tyre = "#1e1e1c") {
    // Each wheel has a bone of its own, so turning the bone turns the wheel about its hub. The
    // parts' names start with the bone's, which keeps several wheels on one figure apart.
    f.Bone(bone, parent, x, y);
    f.Ell(bone + "Tyre", bone, 0, 0, 2 * r, 2 * r, tyre);
    f.Ell(bone + "Hub", bone, 0, 0, r, r, "#5a5a52");
    // The crossed spokes are what makes the turning visible, as the round tyre and hub look the
    // same at any angle. For r 0.2 a spoke is 0.36 long and 0.036 thick.
    f.Rect(bone + "Spoke", bone, 0, 0, 2 * r * 0.9f, r * 0.18f, "#3a3a36");
    f.Rect(bone + "Spoke2", bone, 0, 0, r * 0.18f, 2 * r * 0.9f, "#3a3a36");
}

void CommonPoints(Fig& f, const std::string& gunBone, float gx, float gy, float hx, float hy) {
    // The gun point sits on the gun's bone and so follows recoil and tilt. The mask and head
    // points share one place on the body, because a machine has no head.
    f.Point("gun", gunBone, gx, gy);
    f.Point("mask", "body", hx, hy);
    f.Point("head", "body", hx, hy);
}

json Tank(const std::string& name, bool rhomboid) {
    Fig f(name);
    f.Bone("root", "", 0, 0);
    f.Bone("body", "root", 0, 0);
    // Collects the names of the wheel bones as they are made; MachineAnims adds a turning track
    // for each, so a name here must match a bone.
    std::vector<std::string> wheels;
    if (rhomboid) {
        const char* hull = "#6a6a4a";
        f.Poly("track", "body",
               {{-1.3f, 0.1f}, {-1.0f, 1.0f}, {1.0f, 1.0f}, {1.35f, 0.1f}, {1.0f, 0.0f}, {-1.0f, 0.0f}}, "#3a3528");
        f.Poly("hull", "body",
               {{-1.15f, 0.18f}, {-0.92f, 0.9f}, {0.92f, 0.9f}, {1.2f, 0.18f}, {0.9f, 0.08f}, {-0.9f, 0.08f}}, hull);
        // Six rivets, 0.3 apart, from x -0.75 to 0.75.
        for (int i = 0; i < 6; ++i)
            f.Ell("rivet" + std::to_string(i), "body", -0.75f + 0.3f * float(i), 0.78f, 0.05f, 0.05f, "#4a4a34");
        f.Rect("sponson", "body", 0.1f, 0.42f, 0.55f, 0.4f, "#5e5e42");
        // This tank has no turret: the gun hangs on the body, at the side housing. The barrel ends
        // at 0.3 + 0.25 = 0.55 from here, which is where the flash begins.
        f.Bone("gun", "body", 0.38f, 0.45f);
        f.Rect("barrel", "gun", 0.3f, 0, 0.5f, 0.09f, "#3a3a30");
        f.Rect("stripes", "body", -0.5f, 0.55f, 0.4f, 0.08f, "#c8c0a0");
        for (int i = 0; i < 5; ++i) {
            const std::string w = "w" + std::to_string(i);
            Wheel(f, w, "body", -0.8f + 0.4f * float(i), 0.14f, 0.09f);
            wheels.push_back(w);
        }
        Flash(f, "gun", 0.55f, 0, 0.5f);
        Wreck(f, {{-1.15f, 0.18f}, {-0.92f, 0.9f}, {0.92f, 0.9f}, {1.2f, 0.18f}}, 0.9f, 1.2f);
        CommonPoints(f, "gun", 0.58f, 0, 0, 0.9f);
    } else {
        f.Poly("track", "body",
               {{-1.2f, 0.12f}, {-1.05f, 0.36f}, {1.05f, 0.36f}, {1.2f, 0.12f}, {1.0f, 0.0f}, {-1.0f, 0.0f}},
               "#2c2a24");
        for (int i = 0; i < 6; ++i) {
            const std::string w = "w" + std::to_string(i);
            Wheel(f, w, "body", -0.9f + 0.36f * float(i), 0.15f, 0.12f, "#3a3a34");
            wheels.push_back(w);
        }
        f.Poly("hull", "body", {{-1.15f, 0.34f}, {-1.1f, 0.62f}, {0.75f, 0.7f}, {1.15f, 0.4f}}, "#5d6a3e");
        f.Rect("star", "body", -0.35f, 0.5f, 0.16f, 0.16f, "#e8e2c8", 45);
        // The gun is a child of the turret, so its position is relative to it: (0.4, 0.12) on a
        // turret at (-0.05, 0.72) lies at (0.35, 0.84) on the body. The muzzle brake ends at 0.95,
        // and the flash starts there.
        f.Bone("turret", "body", -0.05f, 0.72f);
        f.Poly("turretShape", "turret",
               {{-0.45f, -0.05f}, {-0.38f, 0.28f}, {0.2f, 0.32f}, {0.45f, 0.1f}, {0.4f, -0.05f}}, "#66743f");
        f.Ell("hatch", "turret", -0.12f, 0.32f, 0.22f, 0.08f, "#4c5732");
        f.Bone("gun", "turret", 0.4f, 0.12f);
        f.Rect("barrel", "gun", 0.45f, 0, 0.9f, 0.08f, "#3e4530");
        f.Rect("muzzleBrake", "gun", 0.9f, 0, 0.1f, 0.12f, "#30362a");
        Flash(f, "gun", 0.95f, 0, 0.5f);
        Wreck(f, {{-1.15f, 0.34f}, {-1.1f, 0.62f}, {0.75f, 0.7f}, {1.15f, 0.4f}}, 0.8f, 1.2f);
        CommonPoints(f, "gun", 0.98f, 0, 0, 1.0f);
    }
    MachineAnims(f, wheels, "gun", 0.12f);
    return f.j;
}

json Car(const std::string& name, int kind) {  // 0 jeep, 1 armoured car, 2 rocket truck
    Fig f(name);
    f.Bone("root", "", 0, 0);
    f.Bone("body", "root", 0, 0);
    // All three kinds have these two wheels; the armoured car and the truck add "wC" after making
    // its bone.
    std::vector<std::string> wheels = {"wA", "wB"};
    if (kind == 0) {
        f.Poly("chassis", "body",
               {{-0.85f, 0.2f}, {-0.85f, 0.5f}, {0.35f, 0.5f}, {0.55f, 0.42f}, {0.8f, 0.42f}, {0.85f, 0.2f}},
               "#6a7045");
        f.Rect("windshield", "body", 0.3f, 0.62f, 0.05f, 0.26f, "#8aa0a8", -15);
        f.Rect("seat", "body", -0.3f, 0.58f, 0.3f, 0.14f, "#4a4030");
        f.Ell("spare", "body", -0.9f, 0.38f, 0.12f, 0.3f, "#1e1e1c");
        f.Bone("gun", "body", -0.2f, 0.82f);
        f.Rect("post", "body", -0.2f, 0.66f, 0.04f, 0.3f, "#2c2c2a");
        f.Rect("barrel", "gun", 0.25f, 0, 0.5f, 0.05f, "#2c2c2a");
        f.Rect("gunBody", "gun", 0, 0, 0.2f, 0.09f, "#34352f");
        f.Rect("star", "body", -0.3f, 0.35f, 0.12f, 0.12f, "#e8e2c8", 45);
        Wheel(f, "wA", "body", -0.55f, 0.18f, 0.18f);
        Wheel(f, "wB", "body", 0.55f, 0.18f, 0.18f);
        Flash(f, "gun", 0.5f, 0, 0.3f);
        Wreck(f, {{-0.85f, 0.2f}, {-0.85f, 0.5f}, {0.8f, 0.42f}, {0.85f, 0.2f}}, 0.5f, 0.9f);
        CommonPoints(f, "gun", 0.52f, 0, -0.2f, 0.8f);
    } else if (kind == 1) {
        f.Poly("chassis", "body", {{-1.0f, 0.22f}, {-0.95f, 0.72f}, {0.5f, 0.78f}, {0.95f, 0.5f}, {1.0f, 0.22f}},
               "#585e4c");
        f.Rect("slit", "body", 0.5f, 0.6f, 0.25f, 0.05f, "#1e1e1c", -20);
        f.Bone("turret", "body", -0.15f, 0.8f);
        f.Poly("turretShape", "turret", {{-0.3f, -0.04f}, {-0.26f, 0.2f}, {0.2f, 0.22f}, {0.3f, -0.04f}}, "#636a55");
        f.Bone("gun", "turret", 0.28f, 0.1f);
        f.Rect("barrel", "gun", 0.3f, 0, 0.6f, 0.05f, "#2c2c2a");
        Wheel(f, "wA", "body", -0.62f, 0.2f, 0.2f);
        Wheel(f, "wB", "body", 0.0f, 0.2f, 0.2f);
        Wheel(f, "wC", "body", 0.62f, 0.2f, 0.2f);
        wheels.push_back("wC");
        Flash(f, "gun", 0.6f, 0, 0.35f);
        Wreck(f, {{-1.0f, 0.22f}, {-0.95f, 0.72f}, {0.5f, 0.78f}, {0.95f, 0.5f}, {1.0f, 0.22f}}, 0.8f, 1.0f);
        CommonPoints(f, "gun", 0.62f, 0, 0, 0.95f);
    } else {
        f.Rect("bed", "body", -0.3f, 0.42f, 1.5f, 0.14f, "#4e5438");
        f.Poly("cab", "body", {{0.5f, 0.3f}, {0.5f, 0.95f}, {0.85f, 0.95f}, {1.05f, 0.6f}, {1.1f, 0.3f}}, "#5a6240");
        f.Rect("window", "body", 0.75f, 0.78f, 0.18f, 0.16f, "#8aa0a8");
        // The rack's bone is pitched up by 30 degrees, so rockets, tips, flash and gun point are
        // all laid out along a level x and tilt together.
        f.Bone("gun", "body", -0.35f, 0.55f, 30);
        f.Rect("rack", "gun", 0.1f, 0.12f, 1.3f, 0.28f, "#3c4230");
        // Rockets are stacked 0.065 apart from y 0.03 to 0.225. Each is centred at 0.1 and 1.2
        // long, so it ends at 0.7, exactly where its red tip begins.
        for (int i = 0; i < 4; ++i) {
            f.Rect("rocket" + std::to_string(i), "gun", 0.1f, 0.03f + 0.065f * float(i), 1.2f, 0.04f, "#8a8a7a");
            f.Poly("tip" + std::to_string(i), "gun",
                   {{0.7f, 0.01f + 0.065f * float(i)},
                    {0.78f, 0.03f + 0.065f * float(i)},
                    {0.7f, 0.05f + 0.065f * float(i)}},
                   "#a03a2a");
        }
        Wheel(f, "wA", "body", -0.65f, 0.2f, 0.2f);
        Wheel(f, "wB", "body", -0.2f, 0.2f, 0.2f);
        Wheel(f, "wC", "body", 0.75f, 0.2f, 0.2f);
        wheels.push_back("wC");
        Flash(f, "gun", 0.78f, 0.1f, 0.5f, "#ffb04a");
        Wreck(f, {{-1.05f, 0.35f}, {-1.05f, 0.5f}, {0.5f, 0.95f}, {1.1f, 0.3f}}, 0.9f, 1.0f);
        CommonPoints(f, "gun", 0.8f, 0.1f, 0.7f, 0.95f);
    }
    // The rocket truck passes no gun name, so its rack stays still while firing and only the body
    // is pushed back.
    MachineAnims(f, wheels, kind == 2 ? "" : "gun", 0.06f);
    return f.j;
}

json FieldGun(const std::string& name, int kind) {  // 0 artillery, 1 user artillery, 2 anti-tank, 3 mortar
    Fig f(name);
    f.Bone("root", "", 0, 0);
    f.Bone("body", "root", 0, 0);
    std::vector<std::string> wheels;
    // The mortar has no wheels, so the list stays empty and its "Run" only bobs. Its tube pivots
    // near the base plate and points 55 degrees up.
    if (kind == 3) {
        f.Rect("plate", "body", 0, 0.04f, 0.5f, 0.08f, "#3a3a34");
        f.Bone("gun", "body", -0.05f, 0.1f, 55);
        f.Rect("tube", "gun", 0.32f, 0, 0.65f, 0.12f, "#4a5040");
        f.Rect("bipodA", "body", 0.2f, 0.2f, 0.03f, 0.4f, "#2c2c2a", -20);
        Flash(f, "gun", 0.66f, 0, 0.35f);
        Wreck(f, {{-0.3f, 0}, {-0.3f, 0.1f}, {0.3f, 0.1f}, {0.3f, 0}}, 0.3f, 0.6f);
        CommonPoints(f, "gun", 0.68f, 0, 0, 0.4f);
    } else {
        const char* col = kind == 0 ? "#5a5e44" : kind == 1 ? "#6a6444" : "#4f5a48";
        // Barrel, flash and gun point are all derived from len, so a change here keeps them
        // together. The anti-tank gun is shorter and thinner, and lies almost level at 3 degrees
        // against 22 for the others.
        const float len = kind == 2 ? 1.0f : 1.3f;
        f.Rect("trail", "body", -0.55f, 0.16f, 1.0f, 0.08f, "#3e4232", 12);
        f.Bone("gun", "body", 0.05f, 0.5f, kind == 2 ? 3.f : 22.f);
        // Placed so that 0.1 of the barrel lies behind the pivot: with len 1.3 it runs from -0.1
        // to 1.2, and the flash starts at 1.25.
        f.Rect("barrel", "gun", len / 2 - 0.1f, 0, len, kind == 2 ? 0.07f : 0.12f, col);
        f.Rect("breech", "gun", -0.12f, 0, 0.25f, 0.18f, "#3a3c30");
        // Added after the barrel and the breech, so it covers them where they pass behind it.
        f.Poly("shield", "body", {{-0.05f, 0.25f}, {0.0f, 0.85f}, {0.18f, 0.85f}, {0.2f, 0.25f}},
               kind == 1 ? "#7a704c" : "#4a4e3a");
        if (kind == 1) f.Rect("stripe", "body", 0.08f, 0.6f, 0.2f, 0.06f, "#c8c0a0");
        // The centre is as high as the radius, 0.28, so the wheel just touches the ground at y 0.
        Wheel(f, "wA", "body", 0.05f, 0.28f, 0.28f, "#3a2e22");
        wheels.push_back("wA");
        Flash(f, "gun", len - 0.05f, 0, 0.5f);
        Wreck(f, {{-1.0f, 0.05f}, {0.0f, 0.85f}, {0.2f, 0.85f}, {0.35f, 0.05f}}, 0.6f, 0.9f);
        CommonPoints(f, "gun", len - 0.05f, 0, 0, 0.8f);
    }
    MachineAnims(f, wheels, "gun", 0.15f);
    return f.j;
}

json Plane(const std::string& name, int kind) {  // 0 fighter, 1 bomber, 2 gas plane, 3 artillery plane
    Fig f(name);
    // The flying height is on the root alone, so shapes and movement on the body are measured from
    // 0.
    f.Bone("root", "", 0, 1.8f);
    f.Bone("body", "root", 0, 0);
    const char* col = kind == 0 ? "#6a7a5a" : kind == 1 ? "#5a6068" : kind == 2 ? "#7a7a4a" : "#6a6250";
    const float len = kind == 1 ? 2.4f : 1.7f;
    // Nose and tail are placed from len / 2, so the bomber's 2.4 stretches the same outline that
    // the others use at 1.7. The tail fin, cockpit, propeller and gun are tied to the same ends.
    f.Poly("fuselage", "body",
           {{-len / 2, 0.05f},
            {-len / 2 + 0.1f, 0.2f},
            {len / 2 - 0.25f, 0.16f},
            {len / 2, 0.05f},
            {len / 2 - 0.1f, -0.12f},
            {-len / 2 + 0.3f, -0.08f}},
           col);
    f.Poly("tail", "body",
           {{-len / 2, 0.05f}, {-len / 2 - 0.05f, 0.42f}, {-len / 2 + 0.2f, 0.42f}, {-len / 2 + 0.35f, 0.12f}}, col);
    f.Rect("wing", "body", 0.05f, -0.02f, kind == 1 ? 1.0f : 0.7f, 0.09f, "#4a5040");
    f.Ell("cockpit", "body", len / 2 - 0.5f, 0.18f, 0.3f, 0.14f, "#9ab4c0");
    f.Ell("roundel", "body", -0.3f, 0.04f, 0.16f, 0.16f, kind == 2 ? "#d8c83a" : "#c8402a");
    f.Ell("roundelIn", "body", -0.3f, 0.04f, 0.07f, 0.07f, "#e8e2c8");
    if (kind == 1) {
        f.Ell("engineA", "body", 0.2f, -0.1f, 0.3f, 0.14f, "#3a3e44");
        f.Rect("bombs", "body", -0.1f, -0.16f, 0.5f, 0.08f, "#2c2c2a");
    }
    // What hangs under the belly tells the kinds apart: bombs, a canister or a shell. The fighter
    // carries nothing.
    if (kind == 2) f.Ell("canister", "body", 0.0f, -0.16f, 0.5f, 0.12f, "#9ab43a");
    if (kind == 3) f.Rect("shell", "body", 0.0f, -0.16f, 0.45f, 0.1f, "#8a7a4a");
    f.Bone("prop", "body", len / 2 + 0.02f, 0.04f);
    f.Rect("blade", "prop", 0, 0, 0.04f, 0.5f, "#2a2a28");
    f.Ell("spinner", "prop", 0, 0, 0.08f, 0.1f, "#c8c0a0");
    f.Bone("gun", "body", len / 2 - 0.1f, -0.05f);
    Flash(f, "gun", 0.1f, 0, 0.35f);
    Wreck(f,
          {{-len / 2, 0.05f},
           {-len / 2 + 0.1f, 0.2f},
           {len / 2 - 0.25f, 0.16f},
           {len / 2, 0.05f},
           {-len / 2 + 0.3f, -0.08f}},
          0.1f, 0.9f);
    CommonPoints(f, "gun", 0.2f, 0, 0, 0.2f);
    auto& idle = f.Anim("Idle", 0.4f);
    // Seen from the side, a turning blade looks longer and shorter, so the spin is done by scaling
    // its height from 1 through 0.2 to -1 and back, and not by rotating it.
    idle["bones"]["prop"]["scale"] = K2({{0, 1, 1}, {0.1f, 1, 0.2f}, {0.2f, 1, -1}, {0.3f, 1, 0.2f}, {0.4f, 1, 1}});
    idle["bones"]["body"]["translate"] = K2({{0, 0, 0}, {0.2f, 0, 0.03f}, {0.4f, 0, 0}});
    const json still = idle;  // a copy: inserting next to it moves the original
    f.j["animations"]["Run"] = still;
    f.j["animations"]["Entry"] = still;
    auto& atk = f.Anim("Attack", 0.5f, 1);
    // The blade's keys are repeated because each animation carries its own tracks. The flash below
    // fires twice in one attack, at 0 and at 0.25 s.
    atk["bones"]["prop"]["scale"] = K2({{0, 1, 1}, {0.1f, 1, 0.2f}, {0.2f, 1, -1}, {0.3f, 1, 0.2f}, {0.4f, 1, 1}});
    atk["attachments"]["flash"]["alpha"] = K1({{0, 1}, {0.1f, 1}, {0.15f, 0}, {0.25f, 1}, {0.3f, 0}});
    // An aircraft crashes instead of tilting on the spot, so it doesn't use MachineAnims. It noses
    // down 35 degrees and drops 1.2 from its height of 1.8, to 0.6. Both falls are the same.
    for (const char* n : {"FallBack", "FallFront"}) {
        auto& d = f.Anim(n, 1.0f, 1);
        d["bones"]["body"]["rotate"] = K1({{0, 0}, {0.8f, -35}});
        d["bones"]["body"]["translate"] = K2({{0, 0, 0}, {0.8f, 0.4f, -1.2f}});
        d["attachments"]["wreck"]["alpha"] = K1({{0, 0}, {0.3f, 0.7f}});
        d["attachments"]["smokeA"]["alpha"] = K1({{0, 0}, {0.2f, 0.9f}});
        d["attachments"]["smokeB"]["alpha"] = K1({{0, 0}, {0.3f, 0.8f}});
        d["attachments"]["fire"]["alpha"] = K1({{0, 0}, {0.1f, 1}});
        d["bones"]["smoke"]["scale"] = K2({{0, 0.5f, 0.5f}, {0.8f, 1.1f, 1.2f}});
    }
    return f.j;
}

// The switch draws the kind and sets where its gun is, its top and its outline; the code after it
// is shared and turns those values into the gun, wreck, points and animations. A new case has to
// set all of them, or the defaults put these in the wrong place.
json Structure(const std::string& name,
               int kind) {  // 0 bunker, 1 pillbox, 2 sniper tower, 3 mg tower, 4 generator, 5 wire
    Fig f(name);
    f.Bone("root", "", 0, 0);
    f.Bone("body", "root", 0, 0);
    float gx = 0.5f, gy = 0.4f, top = 0.8f;
    Pts outline;
    switch (kind) {
        case 0:
            f.Poly("sandbags", "body", {{-1.1f, 0}, {-0.95f, 0.5f}, {0.95f, 0.5f}, {1.1f, 0}}, "#9a8a62");
            // Six overlapping bags, 0.34 wide but 0.32 apart, so the row has no gaps along the top
            // of the wall.
            for (int i = 0; i < 6; ++i)
                f.Ell("bag" + std::to_string(i), "body", -0.8f + 0.32f * float(i), 0.5f, 0.34f, 0.16f, "#a8966a");
            f.Poly("roof", "body", {{-0.9f, 0.55f}, {-0.7f, 0.95f}, {0.7f, 0.95f}, {0.9f, 0.55f}}, "#6a6a5a");
            f.Rect("slit", "body", 0.3f, 0.7f, 0.5f, 0.08f, "#1a1a18");
            gx = 0.55f, gy = 0.7f, top = 0.95f;
            outline = {{-1.1f, 0}, {-0.7f, 0.95f}, {0.7f, 0.95f}, {1.1f, 0}};
            break;
        case 1:
            f.Poly("dome", "body",
                   {{-0.8f, 0}, {-0.7f, 0.5f}, {-0.35f, 0.78f}, {0.35f, 0.78f}, {0.7f, 0.5f}, {0.8f, 0}}, "#8a8a80");
            f.Rect("slit", "body", 0.45f, 0.45f, 0.35f, 0.07f, "#1a1a18", -20);
            f.Rect("stain", "body", -0.3f, 0.3f, 0.3f, 0.2f, "#6a6a62");
            gx = 0.6f, gy = 0.42f, top = 0.78f;
            outline = {{-0.8f, 0}, {-0.35f, 0.78f}, {0.35f, 0.78f}, {0.8f, 0}};
            break;
        // Both towers share one frame. They differ in the colours of wall and roof and in the
        // weapon, whose thicker barrel marks the machine gun.
        case 2:
        case 3:
            f.Rect("legA", "body", -0.45f, 0.9f, 0.08f, 1.8f, "#6a4a2c", 6);
            f.Rect("legB", "body", 0.45f, 0.9f, 0.08f, 1.8f, "#6a4a2c", -6);
            f.Rect("braceA", "body", 0, 0.6f, 1.0f, 0.05f, "#5a3e24", 35);
            f.Rect("braceB", "body", 0, 0.6f, 1.0f, 0.05f, "#5a3e24", -35);
            f.Rect("floor", "body", 0, 1.8f, 1.1f, 0.1f, "#5a3e24");
            f.Rect("wall", "body", 0, 2.0f, 1.0f, 0.32f, kind == 2 ? "#7a5a36" : "#8a7a52");
            f.Poly("roof", "body", {{-0.65f, 2.5f}, {0, 2.85f}, {0.65f, 2.5f}}, kind == 2 ? "#4a3a26" : "#5a5a4a");
            f.Rect("postA", "body", -0.45f, 2.3f, 0.05f, 0.4f, "#5a3e24");
            f.Rect("postB", "body", 0.45f, 2.3f, 0.05f, 0.4f, "#5a3e24");
            f.Ell("lookout", "body", 0.1f, 2.28f, 0.16f, 0.18f, "#c9a27e");
            f.Rect("hat", "body", 0.1f, 2.38f, 0.2f, 0.06f, "#4f5535");
            if (kind == 2) f.Rect("longGun", "body", 0.55f, 2.22f, 0.7f, 0.03f, "#2f2f2c");
            else f.Rect("mgBarrel", "body", 0.55f, 2.22f, 0.6f, 0.07f, "#34352f");
            // The sniper's rifle ends at 0.55 + 0.35 = 0.9, so the gun bone goes there, at the
            // barrel's height. The wreck outline covers the platform and not the legs.
            gx = 0.9f, gy = 2.22f, top = 2.6f;
            outline = {{-0.6f, 1.75f}, {-0.6f, 2.5f}, {0.6f, 2.5f}, {0.6f, 1.75f}};
            break;
        case 4:
            f.Rect("base", "body", 0, 0.08f, 1.0f, 0.16f, "#3a3a34");
            f.Rect("engine", "body", -0.1f, 0.42f, 0.7f, 0.52f, "#a07a2a");
            f.Rect("grille", "body", -0.1f, 0.42f, 0.5f, 0.3f, "#4a3a1a");
            f.Ell("drum", "body", 0.38f, 0.36f, 0.3f, 0.36f, "#6a6a5a");
            f.Rect("stack", "body", -0.3f, 0.85f, 0.08f, 0.35f, "#2a2a28");
            // The lamp has its own bone so that "Idle" can pulse it without moving the machine
            // around it.
            f.Bone("light", "body", 0.2f, 0.78f);
            f.Ell("lamp", "light", 0, 0, 0.1f, 0.1f, "#f2e24a");
            f.Rect("cableA", "body", 0.6f, 0.15f, 0.3f, 0.03f, "#1a1a18", -10);
            gx = 0.2f, gy = 0.8f, top = 0.9f;
            outline = {{-0.5f, 0}, {-0.5f, 0.7f}, {0.55f, 0.7f}, {0.55f, 0}};
            break;
        // Also catches any kind not listed above, which is then drawn as wire.
        default:
            for (int i = 0; i < 3; ++i)
                f.Rect("stake" + std::to_string(i), "body", -0.7f + 0.7f * float(i), 0.3f, 0.06f, 0.6f, "#5a3e24",
                       (i - 1) * 8.f);
            // Each step adds two thin bars leaning 25 degrees either way, 0.1 apart, so the row
            // reads as crossed coils of wire.
            for (int i = 0; i < 8; ++i) {
                const float x = -0.8f + 0.22f * float(i);
                f.Rect("coil" + std::to_string(i), "body", x, 0.3f, 0.025f, 0.5f, "#6a6a66", 25);
                f.Rect("coilB" + std::to_string(i), "body", x + 0.1f, 0.3f, 0.025f, 0.5f, "#5a5a56", -25);
            }
            f.Rect("strandA", "body", 0, 0.12f, 1.7f, 0.02f, "#6a6a66");
            f.Rect("strandB", "body", 0, 0.5f, 1.7f, 0.02f, "#6a6a66", 2);
            gx = 0, gy = 0.3f, top = 0.5f;
            outline = {{-0.9f, 0}, {-0.9f, 0.55f}, {0.9f, 0.55f}, {0.9f, 0}};
            break;
    }
    f.Bone("gun", "body", gx, gy);
    // The generator and the wire don't shoot, but the shared attack still names "flash", so they
    // get one 0.01 long, too small to notice.
    Flash(f, "gun", 0.05f, 0, kind == 4 || kind == 5 ? 0.01f : 0.35f);
    Wreck(f, outline, top, 1.0f);
    CommonPoints(f, "gun", 0.1f, 0, 0, top);
    auto& idle = f.Anim("Idle", 1.0f);
    if (kind == 4) {
        idle["bones"]["light"]["scale"] = K2({{0, 1, 1}, {0.5f, 0.4f, 0.4f}, {1.0f, 1, 1}});
        idle["bones"]["body"]["translate"] =
            K2({{0, 0, 0}, {0.25f, 0, 0.01f}, {0.5f, 0, 0}, {0.75f, 0, 0.01f}, {1.0f, 0, 0}});
    } else {
        // Two equal keys: the structure stands still, but the animation has a track for its full
        // length.
        idle["bones"]["body"]["translate"] = K2({{0, 0, 0}, {1.0f, 0, 0}});
    }
    const json still = idle;  // a copy: inserting next to it moves the original
    f.j["animations"]["Run"] = still;
    f.j["animations"]["Entry"] = still;
    auto& atk = f.Anim("Attack", 0.5f, 1);
    atk["attachments"]["flash"]["alpha"] = K1({{0, 1}, {0.1f, 1}, {0.15f, 0}});
    atk["bones"]["body"]["translate"] = K2({{0, 0, 0}, {0.5f, 0, 0}});
    for (const char* n : {"FallBack", "FallFront"}) {
        auto& d = f.Anim(n, 1.0f, 1);
        // The body's origin is on the ground, so squeezing its height makes the structure sink and
        // not float. Towers go down to 0.55, from 2.85 at the roof to about 1.57, the others to
        // 0.7.
        d["bones"]["body"]["scale"] = K2({{0, 1, 1}, {0.6f, 1.05f, kind >= 2 && kind <= 3 ? 0.55f : 0.7f}});
        d["attachments"]["wreck"]["alpha"] = K1({{0, 0}, {0.4f, 0.7f}});
        d["attachments"]["smokeA"]["alpha"] = K1({{0, 0}, {0.2f, 0.9f}});
        d["attachments"]["smokeB"]["alpha"] = K1({{0, 0}, {0.4f, 0.8f}});
        d["attachments"]["fire"]["alpha"] = K1({{0, 0}, {0.1f, 1}, {0.8f, 0.6f}});
        d["attachments"]["flash"]["alpha"] = K1({{0, 0}});
        d["bones"]["smoke"]["scale"] = K2({{0, 0.4f, 0.4f}, {0.8f, 1.1f, 1.2f}});
    }
    return f.j;
}

json Item(const std::string& name, int kind) {  // 0 mine, 1 grenade, 2 time bomb, 3 gas, 4 mask crate, 5 money box
    Fig f(name);
    f.Bone("root", "", 0, 0);
    f.Bone("body", "root", 0, 0);
    // The part that pulses in "Idle" hangs on this bone at y 0.2, and positions on it count from
    // there: the mine's light at -0.02 is at 0.18, on top of the fuse.
    f.Bone("blink", "body", 0, 0.2f);
    // Set by each case to the height of its drawing; the gun, mask and head points are all placed
    // from it after the switch.
    float top = 0.3f;
    switch (kind) {
        case 0:
            f.Ell("dirt", "body", 0, 0.03f, 0.6f, 0.1f, "#5a4a32");
            f.Ell("mine", "body", 0, 0.07f, 0.4f, 0.14f, "#4a5040");
            f.Rect("fuse", "body", 0, 0.15f, 0.06f, 0.06f, "#2a2a28");
            f.Ell("lightShape", "blink", 0, -0.02f, 0.05f, 0.05f, "#e83a2a");
            top = 0.2f;
            break;
        case 1:
            f.Rect("stick", "body", -0.1f, 0.08f, 0.25f, 0.05f, "#8a6a3e", 20);
            f.Rect("head", "body", 0.06f, 0.12f, 0.12f, 0.12f, "#51554a", 20);
            f.Ell("lightShape", "blink", 0.1f, 0.0f, 0.04f, 0.04f, "#f2a23a");
            top = 0.25f;
            break;
        case 2:
            f.Rect("crate", "body", 0, 0.15f, 0.5f, 0.3f, "#7a5a36");
            for (int i = 0; i < 3; ++i)
                f.Rect("stick" + std::to_string(i), "body", -0.15f + 0.15f * float(i), 0.2f, 0.1f, 0.34f, "#b0402a");
            f.Ell("clock", "body", 0, 0.3f, 0.2f, 0.2f, "#e8e2c8");
            // On the pulsing bone like the light, so the clock's hand shrinks and grows with it.
            // Its 0.12 is 0.32 on the body, inside the clock face.
            f.Rect("hand", "blink", 0, 0.12f, 0.02f, 0.08f, "#1a1a18");
            f.Ell("lightShape", "blink", 0.2f, 0.15f, 0.06f, 0.06f, "#e83a2a");
            top = 0.45f;
            break;
        case 3:
            // Four overlapping puffs, partly see-through, so the ground behind the cloud still
            // shows and the overlaps look denser.
            f.Ell("puffA", "body", -0.6f, 0.45f, 1.1f, 0.75f, "#9ab43a", 0.6f);
            f.Ell("puffB", "body", 0.3f, 0.6f, 1.2f, 0.85f, "#aac24a", 0.55f);
            f.Ell("puffC", "body", 0.9f, 0.35f, 0.9f, 0.6f, "#8aa432", 0.6f);
            f.Ell("puffD", "body", -0.1f, 0.25f, 1.5f, 0.5f, "#b4cc5a", 0.5f);
            f.Ell("lightShape", "blink", 0, 0.3f, 0.5f, 0.35f, "#d0e07a", 0.4f);
            top = 0.9f;
            break;
        case 4:
            f.Rect("crate", "body", 0, 0.2f, 0.55f, 0.4f, "#6a6a4a");
            f.Rect("lid", "body", 0, 0.42f, 0.6f, 0.06f, "#5a5a3e");
            f.Ell("maskFace", "body", 0, 0.22f, 0.22f, 0.24f, "#3a3d3c");
            f.Ell("eyeA", "body", -0.05f, 0.25f, 0.06f, 0.06f, "#8fb6c9");
            f.Ell("eyeB", "body", 0.05f, 0.25f, 0.06f, 0.06f, "#8fb6c9");
            f.Ell("lightShape", "blink", 0.0f, 0.02f, 0.06f, 0.06f, "#3a3d3c");
            top = 0.5f;
            break;
        default:
            f.Rect("box", "body", 0, 0.22f, 0.6f, 0.44f, "#7a5a2e");
            f.Rect("bandA", "body", 0, 0.22f, 0.08f, 0.44f, "#caa02a");
            f.Rect("bandB", "body", 0, 0.22f, 0.6f, 0.06f, "#caa02a");
            f.Ell("coinA", "body", -0.1f, 0.5f, 0.16f, 0.08f, "#f2d23a");
            f.Ell("coinB", "body", 0.1f, 0.52f, 0.16f, 0.08f, "#f2d23a");
            f.Ell("lightShape", "blink", 0, 0.35f, 0.12f, 0.12f, "#fff2a0", 0.8f);
            top = 0.55f;
            break;
    }
    f.Bone("gun", "body", 0, top);
    // Keeps the "flash" attachment present as in the other figures. No animation of an item raises
    // its alpha, so it stays hidden.
    Flash(f, "gun", 0, 0, 0.01f);
    f.Bone("burst", "body", 0, top * 0.5f);
    f.Ell("burstOuter", "burst", 0, 0, 1.0f, 0.8f, kind == 3 ? "#9ab43a" : "#e8761e", 0);
    f.Ell("burstInner", "burst", 0, 0, 0.6f, 0.5f, kind == 3 ? "#c8dc6a" : "#f2d23a", 0);
    f.Point("gun", "gun", 0, 0);
    f.Point("mask", "body", 0, top);
    f.Point("head", "body", 0, top);
    auto& idle = f.Anim("Idle", 1.0f);
    idle["bones"]["blink"]["scale"] = K2({{0, 1, 1}, {0.5f, 0.3f, 0.3f}, {1.0f, 1, 1}});
    // The cloud breathes and the money box bobs, in addition to the pulsing light that all items
    // share.
    if (kind == 3) idle["bones"]["body"]["scale"] = K2({{0, 1, 1}, {0.5f, 1.08f, 1.1f}, {1.0f, 1, 1}});
    if (kind == 5) idle["bones"]["body"]["translate"] = K2({{0, 0, 0}, {0.5f, 0, 0.04f}, {1.0f, 0, 0}});
    const json still = idle;  // a copy: inserting next to it moves the original
    f.j["animations"]["Run"] = still;
    f.j["animations"]["Entry"] = still;
    auto& atk = f.Anim("Attack", 0.6f, 1);
    atk["bones"]["body"]["scale"] =
        K2({{0, 1, 1}, {0.3f, kind == 3 ? 1.4f : 1.1f, kind == 3 ? 1.3f : 1.1f}, {0.6f, 1, 1}});
    for (const char* n : {"FallBack", "FallFront"}) {
        auto& d = f.Anim(n, 0.8f, 1);
        d["bones"]["burst"]["scale"] = K2({{0, 0.2f, 0.2f}, {0.4f, 1.3f, 1.3f}, {0.7f, 1.6f, 1.6f}});
        d["attachments"]["burstOuter"]["alpha"] = K1({{0, 0.9f}, {0.4f, 0.7f}, {0.7f, 0}});
        d["attachments"]["burstInner"]["alpha"] = K1({{0, 1}, {0.3f, 0.6f}, {0.6f, 0}});
        d["bones"]["body"]["scale"] = K2({{0, 1, 1}, {0.2f, 0.01f, 0.01f}});
    }
    return f.j;
}

json GasMask() {
    // Not a unit template: it has no points and no fighting animations, because it is drawn as one
    // still picture and not written out as JSON.
    Fig f("gasmask");
    f.Bone("root", "", 0, 0);
    f.Ell("face", "root", 0, 0, 0.16f, 0.18f, "#3a3d3c");
    f.Ell("eye", "root", 0.04f, 0.03f, 0.06f, 0.06f, "#8fb6c9");
    f.Ell("filter", "root", 0.07f, -0.06f, 0.08f, 0.08f, "#55594f");
    f.Rect("strap", "root", -0.06f, 0.02f, 0.06f, 0.03f, "#2a2a28");
    f.Anim("Idle", 1.0f);
    return f.j;
}

bool BakeFigures(const baker::BakeContext& ctx) {
    const fs::path out = fs::path(ctx.outputDir) / "anim" / "units";
    std::error_code ec;
    // An error isn't checked here; without the folder the first write can't open its file and the
    // step fails there.
    fs::create_directories(out, ec);
    std::ifstream in(fs::path(ctx.sourceDir) / "anim" / "soldier.json");
    // The last argument turns exceptions off, so a missing file or broken JSON both give a
    // discarded value, tested below. Valid JSON of the wrong shape passes this test.
    json base = json::parse(in, nullptr, false);
    if (base.is_discarded()) {
        std::fprintf(stderr, "baker: the base soldier cannot be read\n");
        return false;
    }
    int count = 0;
    // Checks the template with the engine's own reader before touching the disk, so one that can't
    // be read fails the step and leaves the previous file in place.
    auto write = [&](const std::string& name, const json& j) {
        // The text must be the same for the same figure, down to the indent and the final newline,
        // or the comparison below would see a change on each run.
        const std::string text = j.dump(1) + "\n";
        const fs::path path = out / (name + ".json");
        // Unchanged files keep their time, so the atlases that depend on them are not rebuilt.
        std::ifstream old(path);
        // A file that doesn't exist reads as empty text, which differs from the new text, so it is
        // written. The extra brackets keep the compiler from taking this line for a function
        // declaration.
        std::string prev((std::istreambuf_iterator<char>(old)), {});
        std::string error;
        if (!engine::anim::SkeletonData::FromJson(text, out.string(), &error)) {
            std::fprintf(stderr, "baker: figure %s: %s\n", name.c_str(), error.c_str());
            return false;
        }
        // Counted before the comparison, so the total printed at the end is of valid figures, not
        // of files rewritten.
        ++count;
        if (prev == text) return true;
        std::ofstream f(path, std::ios::trunc);
        f << text;
        return bool(f);
    };
    if (!BakeSoldiers(base, write)) return false;
    // The && chain stops at the first failure, so later figures are not built. Each name is given
    // twice, as the file's name and as the name inside it, and the two should match.
    bool ok = write("m4_sherman", Tank("m4_sherman", false)) && write("mark_v", Tank("mark_v", true)) &&
              write("jeep", Car("jeep", 0)) && write("armored_car", Car("armored_car", 1)) &&
              write("katyusha", Car("katyusha", 2)) && write("artillery", FieldGun("artillery", 0)) &&
              write("user_artillery", FieldGun("user_artillery", 1)) && write("anti_tank", FieldGun("anti_tank", 2)) &&
              write("mortar", FieldGun("mortar", 3)) && write("fighter_jet", Plane("fighter_jet", 0)) &&
              write("bomber", Plane("bomber", 1)) && write("gas_air", Plane("gas_air", 2)) &&
              write("artillery_air", Plane("artillery_air", 3)) && write("bunker", Structure("bunker", 0)) &&
              write("pillbox", Structure("pillbox", 1)) && write("sniper_tower", Structure("sniper_tower", 2)) &&
              write("mg_tower", Structure("mg_tower", 3)) && write("generator", Structure("generator", 4)) &&
              write("wire", Structure("wire", 5)) && write("mine", Item("mine", 0)) &&
              write("granade", Item("granade", 1)) && write("time_bomb", Item("time_bomb", 2)) &&
              write("gas", Item("gas", 3)) && write("mask", Item("mask", 4)) &&
              write("money_bonus_item", Item("money_bonus_item", 5));
    if (!ok) return false;
    // The gas mask the sheet renderer shows over a soldier's face.
    auto mask = engine::anim::SkeletonData::FromJson(GasMask().dump(), out.string(), nullptr);
    if (!mask) return false;
    engine::anim::Skeleton skeleton(mask);
    // The mask's "Idle" has no tracks, so playing it gives the setup pose, which is all the
    // picture needs.
    skeleton.Play("Idle");
    engine::anim::FrameLayout layout;
    // A square frame centred on (0, 0), the root, where the mask's face is drawn.
    layout.width = layout.height = 24;
    layout.center = {0, 0};
    const fs::path art = fs::path(ctx.outputDir) / "art" / "units";
    fs::create_directories(art, ec);
    std::string error;
    // Unlike the templates, this picture isn't compared with an earlier one, so it is saved again
    // on each run that gets this far.
    if (!engine::anim::RenderSkeletonImage(skeleton, layout).SavePng((art / "gasmask.png").string(), &error)) {
        std::fprintf(stderr, "baker: %s\n", error.c_str());
        return false;
    }
    std::printf("baker: %d unit figures\n", count);
    return true;
}

// BakeFigures is in the unnamed namespace and nothing here calls it, so this line is its link to
// the baker. It has to come after the function's definition.
TW_BAKE_STEP("figures", BakeFigures);

}  // namespace
