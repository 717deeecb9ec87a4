#pragma once
// A live skeletal figure: its animation player (play by name with a repeat
// count, put an animation at a progress, time scale) and its posed bones.
// Knows nothing of game objects: the Armature component wraps it, the baker
// and tests use it directly.
#include <string>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/core/Event.h"
#include "engine/render/Affine2D.h"
#include "engine/render/DrawList.h"

namespace engine::anim {

class Skeleton {
public:
    explicit Skeleton(SkeletonDataPtr data);

    const SkeletonData& data() const { return *data_; }
    const SkeletonDataPtr& dataPtr() const { return data_; }

    // Animation player. playTimes: 0 repeats without end, n plays n times,
    // -1 uses the animation's own default. False (nothing changes) for an unknown name.
    bool Play(const std::string& name, int playTimes = -1);
    // Puts the animation at progress 0..1 of one pass and holds it there.
    bool GotoAndStopByProgress(const std::string& name, float progress);
    // Puts the animation at a progress and plays on from there.
    bool GotoAndPlayByProgress(const std::string& name, float progress, int playTimes = -1);
    void Stop() { playing_ = false; }
    // Moves time by dt x timeScale and reposes.
    void Advance(float dt);

    float timeScale = 1;

    const std::string& currentAnimation() const { return current_ ? current_->name : empty_; }
    bool isPlaying() const { return playing_; }
    bool isCompleted() const { return completed_; }
    int playTimes() const { return playTimes_; }
    // Passes finished so far.
    int completedLoops() const;
    // Progress of the current pass, 0..1.
    float progress() const;
    bool HasAnimation(const std::string& name) const { return data_->FindAnimation(name) != nullptr; }
    std::vector<std::string> AnimationNames() const { return data_->AnimationNames(); }
    // Seconds of one pass; -1 for an unknown name.
    float Duration(const std::string& name) const;

    // Fired when a counted play ends (name of the animation).
    Event<const std::string&> completed;
    // Fired at the end of every pass of a repeating or counted play.
    Event<const std::string&> loopCompleted;

    // Pose, in the skeleton's own space (units; y up).
    void UpdatePose();
    const Affine2D& BoneWorld(int bone) const { return world_[size_t(bone)]; }
    // A named point's transform in skeleton space; false when there is no such point.
    bool PointTransform(const std::string& name, Affine2D& out) const;
    Vector2 PointPosition(const std::string& name) const;
    float AttachmentAlpha(int attachment) const { return alpha_[size_t(attachment)]; }
    void SetAttachmentVisible(const std::string& name, bool visible);
    bool IsAttachmentVisible(const std::string& name) const;
    // Bounds of the drawn attachments in skeleton space.
    Rect Bounds() const;

    // Emits the attachments in order into the draw list.
    void Draw(DrawList& list, const SortKey& key, const Affine2D& toWorld, Color tint = Color::White()) const;

private:
    float LocalTime() const;
    void Sample(float t);

    SkeletonDataPtr data_;
    const AnimationData* current_ = nullptr;
    double time_ = 0;  // seconds since the play started
    int playTimes_ = 0;
    bool playing_ = false;
    bool completed_ = false;
    std::vector<Affine2D> world_;
    std::vector<float> alpha_;
    std::vector<bool> hidden_;  // hidden by code (e.g. the gas mask)
    std::string empty_;
};

}  // namespace engine::anim
