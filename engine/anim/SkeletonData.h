#pragma once
// Data of a skeletal figure: a bone tree, attachments drawn in list order
// (shapes or sprites, each fixed to a bone), named points (a gun muzzle, a
// mask anchor) and named animations of keyed bone transforms. Loaded from JSON
// (assets/anim/*.json); the format is described in docs/ARCHITECTURE.md.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine::anim {

struct BoneData {
    std::string name;
    int parent = -1;  // index of an earlier bone; -1 for a root
    Vector2 position{};
    float rotation = 0;  // degrees
    Vector2 scale{1, 1};
};

enum class AttachmentKind { Rect, Ellipse, Polygon, Sprite };

struct AttachmentData {
    std::string name;
    int bone = 0;
    AttachmentKind kind = AttachmentKind::Rect;
    // Placement on the bone.
    Vector2 position{};
    float rotation = 0;
    Vector2 scale{1, 1};
    Color color = Color::White();
    Vector2 size{};               // rect: width, height (centred); ellipse: radii x2; sprite: world size (0: natural)
    std::vector<Vector2> points;  // polygon, in the attachment's space
    SpritePtr sprite;
    bool visible = true;  // the setup pose's visibility
    float alpha = 1;      // the setup pose's opacity (animations may key it)
};

struct PointData {
    std::string name;
    int bone = 0;
    Vector2 position{};
    float rotation = 0;
};

// A keyed value; values between keys are interpolated linearly.
struct Key {
    float time = 0;
    float x = 0, y = 0;  // rotation and alpha use x only
};

struct BoneTimeline {
    int bone = 0;
    std::vector<Key> translate;  // offset added to the setup position
    std::vector<Key> rotate;     // degrees added to the setup rotation
    std::vector<Key> scale;      // factors multiplying the setup scale
};

struct AttachmentTimeline {
    int attachment = 0;
    std::vector<Key> alpha;  // replaces the setup opacity while the animation runs
};

struct AnimationData {
    std::string name;
    float duration = 0;  // seconds
    int playTimes = 0;   // default repeat count: 0 repeats without end
    std::vector<BoneTimeline> bones;
    std::vector<AttachmentTimeline> attachments;
};

class SkeletonData {
public:
    std::string name;
    std::vector<BoneData> bones;
    std::vector<AttachmentData> attachments;
    std::vector<PointData> points;
    std::vector<AnimationData> animations;

    int FindBone(const std::string& n) const;
    int FindAttachment(const std::string& n) const;
    int FindPoint(const std::string& n) const;
    const AnimationData* FindAnimation(const std::string& n) const;
    std::vector<std::string> AnimationNames() const;

    // Parses the JSON text; spriteDir is where sprite attachments' PNG files
    // are looked up. Null with a message in error for malformed data.
    static std::shared_ptr<SkeletonData> FromJson(const std::string& text, const std::string& spriteDir,
                                                  std::string* error);
    // Reads a file; errors are logged.
    static std::shared_ptr<SkeletonData> Load(const std::string& path);
};

using SkeletonDataPtr = std::shared_ptr<const SkeletonData>;

// Interpolated value of a key list at time t (clamped to its ends); fallback when empty.
Key SampleKeys(const std::vector<Key>& keys, float t, Key fallback);

}  // namespace engine::anim
