/*
 * Turns a JSON skeleton description into checked SkeletonData and interpolates its animation keys.
 * Load reads the file and passes the text to FromJson, which runs Parse and turns a validation
 * failure into a null result with a message. Parse reads bones first, then attachments, points and
 * animations, because the later sections name entries of the earlier ones and store them as
 * indices. The first error rejects the whole skeleton, so a caller does not get a half-filled one.
 */
#include "engine/anim/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine::anim {
namespace {

using json = nlohmann::ordered_json;

constexpr size_t kMaxBones = 256;
// Applied to each list by itself: attachments, points, animations, the keys of one timeline and
// the corners of one polygon.
constexpr size_t kMaxItems = 1024;

// Carries a validation message from the parsing helpers up to FromJson, which catches it.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw LoadError(where + ": " + what); }

// Only an absent key yields the default; a key that is present with another type, null included,
// is an error. The finite check comes after the conversion to float because a number that is valid
// in JSON can be too large for a float.
float Num(const json& o, const char* key, float def, const std::string& where) {
    auto it = o.find(key);
    if (it == o.end()) return def;
    if (!it->is_number()) Fail(where, std::string("\"") + key + "\" must be a number");
    float v = it->get<float>();
    if (!std::isfinite(v)) Fail(where, std::string("\"") + key + "\" must be finite");
    return v;
}

// An optional text that is absent comes back empty, and Parse treats an empty parent, colour or
// sprite as not given.
std::string Str(const json& o, const char* key, const std::string& where, bool required) {
    auto it = o.find(key);
    if (it == o.end()) {
        if (required) Fail(where, std::string("missing \"") + key + "\"");
        return {};
    }
    if (!it->is_string()) Fail(where, std::string("\"") + key + "\" must be a text");
    return it->get<std::string>();
}

// The length alone decides whether alpha is read; without it the colour is opaque. "#ff8000" gives
// 255, 128, 0 and alpha 255, the pair "80" being 8 * 16 + 0.
Color ParseColor(const std::string& s, const std::string& where) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
        Fail(where, "colour \"" + s + "\" is not #rrggbb or #rrggbbaa");
    auto hex = [&](size_t i) {
        int v = 0;
        for (size_t k = i; k < i + 2; ++k) {
            char c = s[k];
            int d = (c >= '0' && c <= '9')   ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
            if (d < 0) Fail(where, "colour \"" + s + "\" is not hexadecimal");
            v = v * 16 + d;
        }
        return v;
    };
    return Color::Rgba8(hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 255);
}

// [[t, v...], ...] with `values` numbers after the time, times ascending in [0, duration].
std::vector<Key> ParseKeys(const json& arr, int values, float duration, const std::string& where) {
    if (!arr.is_array()) Fail(where, "keys must be an array");
    if (arr.size() > kMaxItems) Fail(where, "too many keys");
    std::vector<Key> keys;
    for (const auto& k : arr) {
        // The time takes one slot, so a rotate or alpha key has two entries and a translate or
        // scale key has three. With a single value, y is stored as 0.
        if (!k.is_array() || k.size() != size_t(values + 1))
            Fail(where, "each key is [time, " + std::string(values == 1 ? "value" : "x, y") + "]");
        for (const auto& n : k)
            if (!n.is_number() || !std::isfinite(n.get<float>())) Fail(where, "key values must be finite numbers");
        Key key{k[0].get<float>(), k[1].get<float>(), values > 1 ? k[2].get<float>() : 0.f};
        // The small margin accepts a last key that lands just past the duration through rounding.
        if (key.time < 0 || key.time > duration + 1e-4f) Fail(where, "key time outside the animation");
        // SampleKeys searches by halves and needs sorted times. Equal times are allowed and make a
        // jump: the value runs up to the first of the two keys and continues from the second.
        if (!keys.empty() && key.time < keys.back().time) Fail(where, "key times must ascend");
        keys.push_back(key);
    }
    return keys;
}

std::shared_ptr<SkeletonData> Parse(const json& root, const std::string& spriteDir) {
    if (!root.is_object()) Fail("skeleton", "must be a JSON object");
    auto data = std::make_shared<SkeletonData>();
    data->name = Str(root, "name", "skeleton", false);

    // A missing section becomes a JSON null, which fails the array check below and so gives the
    // same message as a section of the wrong type.
    const json& bones = root.contains("bones") ? root["bones"] : json();
    if (!bones.is_array() || bones.empty()) Fail("skeleton", "\"bones\" must be a non-empty array");
    if (bones.size() > kMaxBones) Fail("skeleton", "too many bones");
    for (const auto& b : bones) {
        if (!b.is_object()) Fail("bones", "each bone is an object");
        BoneData bd;
        bd.name = Str(b, "name", "bone", true);
        std::string where = "bone \"" + bd.name + "\"";
        // Lookups return the first match, so a second entry with the same name could not be
        // reached.
        if (data->FindBone(bd.name) >= 0) Fail(where, "defined twice");
        std::string parent = Str(b, "parent", where, false);
        if (!parent.empty()) {
            // The search sees only the bones read so far, so a parent has a lower index than its
            // child, and a bone cannot be its own ancestor. Skeleton::Sample depends on this order
            // to build its matrices in one pass.
            bd.parent = data->FindBone(parent);
            if (bd.parent < 0) Fail(where, "parent \"" + parent + "\" must be defined before it");
        }
        bd.position = {Num(b, "x", 0, where), Num(b, "y", 0, where)};
        bd.rotation = Num(b, "rotation", 0, where);
        bd.scale = {Num(b, "scaleX", 1, where), Num(b, "scaleY", 1, where)};
        data->bones.push_back(bd);
    }

    // Defined after the bone loop because it resolves names against the finished list; attachments
    // and points share it.
    auto boneOf = [&](const json& o, const std::string& where) {
        std::string n = Str(o, "bone", where, true);
        int i = data->FindBone(n);
        if (i < 0) Fail(where, "unknown bone \"" + n + "\"");
        return i;
    };

    if (root.contains("attachments")) {
        const json& atts = root["attachments"];
        if (!atts.is_array() || atts.size() > kMaxItems) Fail("skeleton", "\"attachments\" must be an array");
        for (const auto& a : atts) {
            if (!a.is_object()) Fail("attachments", "each attachment is an object");
            AttachmentData ad;
            ad.name = Str(a, "name", "attachment", true);
            std::string where = "attachment \"" + ad.name + "\"";
            if (data->FindAttachment(ad.name) >= 0) Fail(where, "defined twice");
            ad.bone = boneOf(a, where);
            ad.position = {Num(a, "x", 0, where), Num(a, "y", 0, where)};
            ad.rotation = Num(a, "rotation", 0, where);
            ad.scale = {Num(a, "scaleX", 1, where), Num(a, "scaleY", 1, where)};
            ad.size = {Num(a, "width", 0, where), Num(a, "height", 0, where)};
            // Out-of-range opacity is pulled into 0..1 instead of being rejected.
            ad.alpha = math::Clamp01(Num(a, "alpha", 1, where));
            std::string color = Str(a, "color", where, false);
            if (!color.empty()) ad.color = ParseColor(color, where);
            if (a.contains("visible")) {
                if (!a["visible"].is_boolean()) Fail(where, "\"visible\" must be true or false");
                ad.visible = a["visible"].get<bool>();
            }
            std::string sprite = Str(a, "sprite", where, false);
            // A shape is demanded only when no sprite is named. If both are given the sprite
            // decides the kind and the shape is not looked at further.
            std::string shape = Str(a, "shape", where, sprite.empty());
            if (!sprite.empty()) {
                ad.kind = AttachmentKind::Sprite;
                // Checked before the join because std::filesystem lets an absolute right-hand path
                // replace the folder on the left. The test for two dots looks at the whole text,
                // so a name such as "a..b.png" is refused as well.
                if (sprite.find("..") != std::string::npos || (!sprite.empty() && sprite[0] == '/'))
                    Fail(where, "sprite file must be a plain name inside the skeleton's folder");
                auto tex = Texture::LoadPng((std::filesystem::path(spriteDir) / sprite).string());
                if (!tex) Fail(where, "sprite \"" + sprite + "\" not loaded");
                ad.sprite = Sprite::Create(tex);
            } else if (shape == "rect") {
                ad.kind = AttachmentKind::Rect;
            } else if (shape == "ellipse") {
                ad.kind = AttachmentKind::Ellipse;
            } else if (shape == "polygon") {
                ad.kind = AttachmentKind::Polygon;
                const json& pts = a.contains("points") ? a["points"] : json();
                // The minimum also matters to Skeleton's bounds code, which reads the first corner
                // without checking for an empty list.
                if (!pts.is_array() || pts.size() < 3 || pts.size() > kMaxItems)
                    Fail(where, "\"points\" needs at least 3 [x, y] pairs");
                for (const auto& p : pts) {
                    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
                        Fail(where, "each point is [x, y]");
                    ad.points.push_back({p[0].get<float>(), p[1].get<float>()});
                }
            } else {
                Fail(where, "unknown shape \"" + shape + "\" (rect, ellipse, polygon)");
            }
            // A width or height left out was read as 0 and is caught here. Sprites are exempt
            // because they fall back to their own bounds, polygons because their corners define
            // the extent.
            if ((ad.kind == AttachmentKind::Rect || ad.kind == AttachmentKind::Ellipse) &&
                (ad.size.x <= 0 || ad.size.y <= 0))
                Fail(where, "needs a positive width and height");
            data->attachments.push_back(std::move(ad));
        }
    }

    if (root.contains("points")) {
        const json& pts = root["points"];
        if (!pts.is_array() || pts.size() > kMaxItems) Fail("skeleton", "\"points\" must be an array");
        for (const auto& p : pts) {
            if (!p.is_object()) Fail("points", "each point is an object");
            PointData pd;
            pd.name = Str(p, "name", "point", true);
            std::string where = "point \"" + pd.name + "\"";
            if (data->FindPoint(pd.name) >= 0) Fail(where, "defined twice");
            pd.bone = boneOf(p, where);
            pd.position = {Num(p, "x", 0, where), Num(p, "y", 0, where)};
            pd.rotation = Num(p, "rotation", 0, where);
            data->points.push_back(pd);
        }
    }

    if (root.contains("animations")) {
        const json& anims = root["animations"];
        if (!anims.is_object() || anims.size() > kMaxItems) Fail("skeleton", "\"animations\" must be an object");
        // Animations are keyed by name in a JSON object, which holds a key once, so no duplicate
        // check is needed. The ordered JSON type keeps them in file order, and AnimationNames
        // returns that order.
        for (auto it = anims.begin(); it != anims.end(); ++it) {
            std::string where = "animation \"" + it.key() + "\"";
            const json& a = it.value();
            if (!a.is_object()) Fail(where, "must be an object");
            AnimationData an;
            an.name = it.key();
            an.duration = Num(a, "duration", 0, where);
            // Skeleton divides by the duration to count passes and to get the progress, so zero
            // must not get through.
            if (an.duration <= 0) Fail(where, "needs a positive \"duration\"");
            float pt = Num(a, "playTimes", 0, where);
            // Read as a float and then tested, so 2.5 is refused instead of being cut to 2. Left
            // out, it is 0, which repeats without end.
            if (pt < 0 || pt != std::floor(pt)) Fail(where, "\"playTimes\" must be a whole number, 0 or more");
            an.playTimes = int(pt);
            if (a.contains("bones")) {
                const json& bt = a["bones"];
                if (!bt.is_object()) Fail(where, "\"bones\" must be an object");
                for (auto b = bt.begin(); b != bt.end(); ++b) {
                    std::string bw = where + ", bone \"" + b.key() + "\"";
                    BoneTimeline tl;
                    tl.bone = data->FindBone(b.key());
                    if (tl.bone < 0) Fail(bw, "unknown bone");
                    if (!b.value().is_object()) Fail(bw, "must be an object");
                    // Timelines that are left out stay empty and sample to their fallback. An
                    // unknown key is an error, so a misspelt timeline is reported instead of
                    // silently not moving.
                    for (auto k = b.value().begin(); k != b.value().end(); ++k) {
                        if (k.key() == "translate") tl.translate = ParseKeys(k.value(), 2, an.duration, bw);
                        else if (k.key() == "rotate") tl.rotate = ParseKeys(k.value(), 1, an.duration, bw);
                        else if (k.key() == "scale") tl.scale = ParseKeys(k.value(), 2, an.duration, bw);
                        else Fail(bw, "unknown timeline \"" + k.key() + "\" (translate, rotate, scale)");
                    }
                    an.bones.push_back(std::move(tl));
                }
            }
            if (a.contains("attachments")) {
                const json& at = a["attachments"];
                if (!at.is_object()) Fail(where, "\"attachments\" must be an object");
                for (auto s = at.begin(); s != at.end(); ++s) {
                    std::string sw = where + ", attachment \"" + s.key() + "\"";
                    AttachmentTimeline tl;
                    tl.attachment = data->FindAttachment(s.key());
                    if (tl.attachment < 0) Fail(sw, "unknown attachment");
                    if (!s.value().is_object()) Fail(sw, "must be an object");
                    for (auto k = s.value().begin(); k != s.value().end(); ++k) {
                        if (k.key() == "alpha") tl.alpha = ParseKeys(k.value(), 1, an.duration, sw);
                        else Fail(sw, "unknown timeline \"" + k.key() + "\" (alpha)");
                    }
                    an.attachments.push_back(std::move(tl));
                }
            }
            data->animations.push_back(std::move(an));
        }
    }
    return data;
}

// Linear search giving the index of the first match, or -1. Skeleton uses these indices directly
// in its own parallel arrays.
template <typename T>
int FindByName(const std::vector<T>& v, const std::string& n) {
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].name == n) return int(i);
    return -1;
}

}  // namespace

int SkeletonData::FindBone(const std::string& n) const { return FindByName(bones, n); }
int SkeletonData::FindAttachment(const std::string& n) const { return FindByName(attachments, n); }
int SkeletonData::FindPoint(const std::string& n) const { return FindByName(points, n); }
// The pointer refers into the animations vector, so it holds only while this object lives and the
// vector is not changed. Skeleton keeps such a pointer for its current animation and holds the
// data alongside it.
const AnimationData* SkeletonData::FindAnimation(const std::string& n) const {
    int i = FindByName(animations, n);
    return i < 0 ? nullptr : &animations[size_t(i)];
}
std::vector<std::string> SkeletonData::AnimationNames() const {
    std::vector<std::string> out;
    for (auto& a : animations) out.push_back(a.name);
    return out;
}

std::shared_ptr<SkeletonData> SkeletonData::FromJson(const std::string& text, const std::string& spriteDir,
                                                     std::string* error) {
    // With exceptions switched off here, bad syntax comes back as a discarded value, which is
    // tested next.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        if (error) *error = "not valid JSON";
        return nullptr;
    }
    try {
        return Parse(root, spriteDir);
    } catch (const LoadError& e) {
        // The message is optional, and error is written only on failure. The second handler covers
        // exceptions the JSON library itself raises while values are read.
        if (error) *error = e.what();
    } catch (const json::exception& e) {
        if (error) *error = e.what();
    }
    return nullptr;
}

std::shared_ptr<SkeletonData> SkeletonData::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("skeleton not found: " + path);
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    // Sprite names are resolved against the skeleton file's own folder. For a bare file name that
    // folder is empty, so they are relative to the working directory.
    auto data = FromJson(ss.str(), std::filesystem::path(path).parent_path().string(), &error);
    if (!data) Log::Error("skeleton " + path + " not loaded: " + error);
    return data;
}

// Times outside the keys hold the nearest end value, with no extrapolation. Keys of 0 at time 0
// and 10 at time 1 give 2.5 at 0.25 and 10 at 3.
Key SampleKeys(const std::vector<Key>& keys, float t, Key fallback) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return keys.front();
    if (t >= keys.back().time) return keys.back();
    // Finds the first key later than t. The two early returns above guarantee that it exists and
    // has a key before it, so both dereferences are valid.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    const Key& b = *it;
    const Key& a = *(it - 1);
    float span = b.time - a.time;
    float f = span > 0 ? (t - a.time) / span : 1.f;
    return {t, math::Lerp(a.x, b.x, f), math::Lerp(a.y, b.y, f)};
}

}  // namespace engine::anim
