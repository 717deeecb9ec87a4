/*
 * Plays one animation at a time over shared skeleton data and turns it into bone matrices and
 * attachment opacities that can be measured or drawn. The play methods and Advance move time_,
 * LocalTime folds it into a single pass, and Sample fills world_ and alpha_ from it. The point
 * lookups, Bounds and Draw only read those arrays, so their answers are as fresh as the last
 * UpdatePose.
 */
#include "engine/anim/Skeleton.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Shapes.h"

namespace engine::anim {

// Null data is swapped for an empty skeleton, so the other methods use data_ without a check. The
// arrays are sized only here, so the bone and attachment counts must stay fixed afterwards.
Skeleton::Skeleton(SkeletonDataPtr data) : data_(std::move(data)) {
    if (!data_) data_ = std::make_shared<SkeletonData>();
    world_.resize(data_->bones.size());
    alpha_.assign(data_->attachments.size(), 1.f);
    hidden_.assign(data_->attachments.size(), false);
    UpdatePose();
}

bool Skeleton::Play(const std::string& name, int playTimes) {
    const AnimationData* a = data_->FindAnimation(name);
    if (!a) return false;
    current_ = a;
    time_ = 0;
    playTimes_ = playTimes < 0 ? a->playTimes : playTimes;
    playing_ = true;
    completed_ = false;
    UpdatePose();
    return true;
}

bool Skeleton::GotoAndStopByProgress(const std::string& name, float progress) {
    const AnimationData* a = data_->FindAnimation(name);
    if (!a) return false;
    current_ = a;
    // One pass and not playing: at progress 1 this pair makes LocalTime return the full duration,
    // where the remainder would wrap to the first pose.
    playTimes_ = 1;
    time_ = double(math::Clamp01(progress)) * a->duration;
    playing_ = false;
    completed_ = false;
    UpdatePose();
    return true;
}

bool Skeleton::GotoAndPlayByProgress(const std::string& name, float progress, int playTimes) {
    if (!Play(name, playTimes)) return false;
    // Play has reset the time to 0, so the progress goes in after it. The skipped part counts as
    // played: two plays started at 0.5 run for 1.5 passes.
    time_ = double(math::Clamp01(progress)) * current_->duration;
    UpdatePose();
    return true;
}

void Skeleton::Advance(float dt) {
    if (current_ && playing_ && !completed_) {
        const double d = current_->duration;
        const double before = time_;
        time_ += double(dt) * double(timeScale);
        if (time_ < 0) time_ = 0;
        int passesBefore = int(std::floor(before / d)), passesNow = int(std::floor(time_ / d));
        if (playTimes_ > 0 && time_ >= d * playTimes_) {
            // Time stops exactly at the end, and the passes finished in this step are reported one
            // by one. With duration 1, two plays, time 0.9 and a step of 1.5, time 2.4 becomes 2,
            // loopCompleted fires twice and completed once.
            time_ = d * playTimes_;
            for (int i = passesBefore; i < playTimes_; ++i) loopCompleted.Invoke(current_->name);
            completed_ = true;
            playing_ = false;
            UpdatePose();
            // Fired last, once state and pose are final, and followed by a return, so a handler
            // may start another animation without it being overwritten here.
            completed.Invoke(current_->name);
            return;
        }
        for (int i = passesBefore; i < passesNow; ++i) loopCompleted.Invoke(current_->name);
    }
    UpdatePose();
}

int Skeleton::completedLoops() const {
    if (!current_) return 0;
    return int(std::floor(time_ / current_->duration + 1e-9));
}

// Folds total time into one pass: with duration 1, time 1.25 gives 0.25 in a repeating play, while
// a finished play of 3 at time 3 gives 1 instead of 0.
float Skeleton::LocalTime() const {
    if (!current_) return 0;
    const double d = current_->duration;
    // A finished or held-at-end play rests on the last pose, not the first.
    if (time_ >= d && (completed_ || (!playing_ && playTimes_ == 1) || (playTimes_ > 0 && time_ >= d * playTimes_)))
        return float(d);
    return float(std::fmod(time_, d));
}

float Skeleton::progress() const { return current_ ? LocalTime() / current_->duration : 0.f; }

float Skeleton::Duration(const std::string& name) const {
    const AnimationData* a = data_->FindAnimation(name);
    return a ? a->duration : -1.f;
}

void Skeleton::UpdatePose() { Sample(LocalTime()); }

void Skeleton::Sample(float t) {
    const auto& bones = data_->bones;
    std::vector<Vector2> pos(bones.size()), scl(bones.size());
    std::vector<float> rot(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        pos[i] = bones[i].position;
        rot[i] = bones[i].rotation;
        scl[i] = bones[i].scale;
    }
    // Opacity restarts from the data on each sample, so a fade from an earlier animation does not
    // linger on attachments the current one leaves alone.
    for (size_t i = 0; i < alpha_.size(); ++i) alpha_[i] = data_->attachments[i].alpha;
    if (current_) {
        for (const auto& tl : current_->bones) {
            size_t b = size_t(tl.bone);
            // Bone keys are relative to the rest pose: translation and rotation add, scale
            // multiplies. The fallbacks of 0 and 1 leave the bone unchanged where a timeline is
            // empty.
            Key tr = SampleKeys(tl.translate, t, {0, 0, 0});
            Key ro = SampleKeys(tl.rotate, t, {0, 0, 0});
            Key sc = SampleKeys(tl.scale, t, {0, 1, 1});
            pos[b] += Vector2{tr.x, tr.y};
            rot[b] += ro.x;
            scl[b] = {scl[b].x * sc.x, scl[b].y * sc.y};
        }
        for (const auto& tl : current_->attachments)
            alpha_[size_t(tl.attachment)] =
                math::Clamp01(SampleKeys(tl.alpha, t, {0, data_->attachments[size_t(tl.attachment)].alpha, 0}).x);
    }
    for (size_t i = 0; i < bones.size(); ++i) {
        Affine2D local = Affine2D::TRS(pos[i], rot[i], scl[i]);
        // One forward pass is enough because the parser gives a parent a lower index than its
        // children, so its matrix is already from this sample.
        world_[i] = bones[i].parent >= 0 ? world_[size_t(bones[i].parent)] * local : local;
    }
}

bool Skeleton::PointTransform(const std::string& name, Affine2D& out) const {
    int p = data_->FindPoint(name);
    if (p < 0) return false;
    const PointData& pd = data_->points[size_t(p)];
    out = world_[size_t(pd.bone)] * Affine2D::TRS(pd.position, pd.rotation, {1, 1});
    return true;
}

Vector2 Skeleton::PointPosition(const std::string& name) const {
    Affine2D m;
    return PointTransform(name, m) ? Vector2{m.tx, m.ty} : Vector2{};
}

// Kept apart from the data's own visible flag; both must allow an attachment, so passing true
// cannot reveal one the data turns off.
void Skeleton::SetAttachmentVisible(const std::string& name, bool visible) {
    int a = data_->FindAttachment(name);
    if (a >= 0) hidden_[size_t(a)] = !visible;
}

bool Skeleton::IsAttachmentVisible(const std::string& name) const {
    int a = data_->FindAttachment(name);
    return a >= 0 && !hidden_[size_t(a)] && data_->attachments[size_t(a)].visible;
}

namespace {
Affine2D AttachmentMatrix(const AttachmentData& a, const Affine2D& bone) {
    return bone * Affine2D::TRS(a.position, a.rotation, a.scale);
}

Rect LocalRect(const AttachmentData& a) {
    switch (a.kind) {
        case AttachmentKind::Rect:
        case AttachmentKind::Ellipse: return {-a.size.x / 2, -a.size.y / 2, a.size.x, a.size.y};
        case AttachmentKind::Sprite: {
            if (!a.sprite) return {};
            Rect r = a.sprite->localBounds();
            // A given size replaces the sprite's own bounds only when both sides are positive.
            // Size 2 x 4 with pivot (0.5, 0) gives the rect from (-1, 0) to (1, 4).
            if (a.size.x > 0 && a.size.y > 0)
                r = {-a.sprite->pivot.x * a.size.x, -a.sprite->pivot.y * a.size.y, a.size.x, a.size.y};
            return r;
        }
        case AttachmentKind::Polygon: {
            float x0 = a.points[0].x, x1 = x0, y0 = a.points[0].y, y1 = y0;
            for (auto& p : a.points) {
                x0 = std::min(x0, p.x);
                x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y);
                y1 = std::max(y1, p.y);
            }
            return {x0, y0, x1 - x0, y1 - y0};
        }
    }
    return {};
}
}  // namespace

Rect Skeleton::Bounds() const {
    bool any = false;
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (size_t i = 0; i < data_->attachments.size(); ++i) {
        const auto& a = data_->attachments[i];
        if (!a.visible || hidden_[i]) continue;
        Affine2D m = AttachmentMatrix(a, world_[size_t(a.bone)]);
        Rect r = LocalRect(a);
        // Rotation can make any corner the extreme one, so all four are transformed. The first one
        // seeds the box, which keeps the origin from being included by accident.
        for (Vector2 c :
             {Vector2{r.x, r.y}, Vector2{r.xMax(), r.y}, Vector2{r.x, r.yMax()}, Vector2{r.xMax(), r.yMax()}}) {
            Vector2 p = m.Apply(c);
            if (!any) {
                x0 = x1 = p.x;
                y0 = y1 = p.y;
                any = true;
            }
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void Skeleton::Draw(DrawList& list, const SortKey& key, const Affine2D& toWorld, Color tint) const {
    for (size_t i = 0; i < data_->attachments.size(); ++i) {
        const auto& a = data_->attachments[i];
        if (!a.visible || hidden_[i]) continue;
        Color c = a.color * tint;
        c.a *= alpha_[i];
        if (c.a <= 0) continue;
        // Applied right to left: attachment to bone, bone to skeleton, skeleton to the caller's
        // space.
        Affine2D m = toWorld * AttachmentMatrix(a, world_[size_t(a.bone)]);
        switch (a.kind) {
            case AttachmentKind::Rect: shapes::AddRect(list, key, m, LocalRect(a), c); break;
            case AttachmentKind::Ellipse:
                shapes::AddEllipse(list, key, m, {0, 0}, {a.size.x / 2, a.size.y / 2}, c);
                break;
            case AttachmentKind::Polygon: shapes::AddPolygon(list, key, m, a.points, c); break;
            case AttachmentKind::Sprite: {
                if (!a.sprite || !a.sprite->texture) break;
                Rect r = LocalRect(a), uv = a.sprite->uvRect();
                list.BeginItem(key, a.sprite->texture);
                int v0 = list.AddVertex(m.Apply({r.x, r.y}), c, {uv.x, uv.y});
                int v1 = list.AddVertex(m.Apply({r.xMax(), r.y}), c, {uv.xMax(), uv.y});
                int v2 = list.AddVertex(m.Apply({r.xMax(), r.yMax()}), c, {uv.xMax(), uv.yMax()});
                int v3 = list.AddVertex(m.Apply({r.x, r.yMax()}), c, {uv.x, uv.yMax()});
                list.AddQuadIndices(v0, v1, v2, v3);
                break;
            }
        }
    }
}

}  // namespace engine::anim
