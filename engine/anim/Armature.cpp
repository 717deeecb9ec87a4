/*
 * Carries a skeleton's pose into the scene. SetData builds the player, and CreatePoints gives each
 * named point a game object once the component is awake. Update advances the player first and then
 * calls SyncPoints, so the point objects follow the new pose. Update and Collect do nothing
 * without a skeleton.
 */
#include "engine/anim/Armature.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine::anim {

void Armature::SetData(SkeletonDataPtr data) {
    skeleton_ = data ? std::make_unique<Skeleton>(std::move(data)) : nullptr;
    // Before waking, no points are made here; Awake does it later with whatever data was set by
    // then.
    if (awoken()) CreatePoints();
}

bool Armature::Load(const std::string& path) {
    auto data = SkeletonData::Load(path);
    if (!data) return false;
    SetData(std::move(data));
    return true;
}

bool Armature::Play(const std::string& name, int playTimes) {
    if (!skeleton_) return false;
    bool ok = skeleton_->Play(name, playTimes);
    // The player has already reset the pose to the start of the animation, so the point objects
    // move now instead of waiting for the next Update.
    if (ok) SyncPoints();
    return ok;
}

std::vector<std::string> Armature::animationNames() const {
    return skeleton_ ? skeleton_->AnimationNames() : std::vector<std::string>{};
}

void Armature::Awake() { CreatePoints(); }

void Armature::CreatePoints() {
    for (auto& [name, ref] : points_)
        if (GameObject* g = ref.Get()) Destroy(g);
    points_.clear();
    if (!skeleton_ || !gameObject()) return;
    for (const auto& p : skeleton_->data().points) {
        GameObject* existing = gameObject()->Find(p.name);
        GameObject* g = existing ? existing : GameObject::Create(p.name, gameObject());
        points_.push_back({p.name, Ref<GameObject>(g)});
    }
    SyncPoints();
}

void Armature::SyncPoints() {
    if (!skeleton_) return;
    for (auto& [name, ref] : points_) {
        GameObject* g = ref.Get();
        if (!g) continue;
        Affine2D m;
        if (!skeleton_->PointTransform(name, m)) continue;
        Transform& t = g->transform();
        // Keeps the child's own z, since the pose is two-dimensional.
        t.SetLocalPosition({m.tx, m.ty, t.localPosition().z});
        t.SetLocalRotationZ(m.RotationDeg());
    }
}

GameObject* Armature::GetPoint(const std::string& name) const {
    for (auto& [n, ref] : points_)
        if (n == name) return ref.Get();
    return nullptr;
}

Vector3 Armature::GetPointWorldPosition(const std::string& name) const {
    if (!skeleton_) return transform().position();
    Affine2D m;
    if (!skeleton_->PointTransform(name, m)) return transform().position();
    // Computed from the pose, not from the point's object, so it works even when that object is
    // gone; z is the figure's.
    Vector2 w = WorldMatrix(transform()).Apply({m.tx, m.ty});
    return {w.x, w.y, transform().position().z};
}

void Armature::Update() {
    if (!skeleton_) return;
    skeleton_->Advance(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
    SyncPoints();
}

void Armature::Collect(DrawList& list) {
    if (!skeleton_ || color.a <= 0) return;
    skeleton_->Draw(list, sortKey(), WorldMatrix(transform()), color);
}

Rect Armature::WorldBounds() const {
    if (!skeleton_) return {};
    return TransformRect(WorldMatrix(transform()), skeleton_->Bounds());
}

}  // namespace engine::anim
