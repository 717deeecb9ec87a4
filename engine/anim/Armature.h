#pragma once
// A skeletal figure on a game object: plays its animations with the frame time
// (times its own time scale, optionally unscaled), draws its attachments as one
// renderer (sorting layer and order of the figure), and keeps one child object
// per named point ("gun", "mask", ...) on its bone, so other objects can be
// parented there or read its world position.
#include <string>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/render/Renderer.h"

namespace engine::anim {

class Armature : public Renderer {
public:
    // Sets the figure (before or after the object wakes). Null data leaves it empty.
    void SetData(SkeletonDataPtr data);
    bool Load(const std::string& path);

    bool hasSkeleton() const { return skeleton_ != nullptr; }
    // The animation player (valid once data is set).
    Skeleton& animation() { return *skeleton_; }
    const Skeleton& animation() const { return *skeleton_; }

    // Shortcuts to the player.
    bool Play(const std::string& name, int playTimes = -1);
    std::vector<std::string> animationNames() const;

    Color color = Color::White();
    bool useUnscaledTime = false;

    // The child object that follows a named point; null when there is none.
    GameObject* GetPoint(const std::string& name) const;
    Vector3 GetPointWorldPosition(const std::string& name) const;

    void Awake() override;
    void Update() override;
    void Collect(DrawList& list) override;
    Rect WorldBounds() const override;

    // Moves the point objects onto the current pose (Update does it each frame).
    void SyncPoints();

private:
    void CreatePoints();
    std::unique_ptr<Skeleton> skeleton_;
    std::vector<std::pair<std::string, Ref<GameObject>>> points_;
};

}  // namespace engine::anim
