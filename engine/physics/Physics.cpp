/*
 * Answers ray and point queries over the registered box colliders and turns their overlaps into
 * enter and exit callbacks. Queries and the trigger pass both start from a filtered snapshot in
 * creation order, which is what makes ties and delivery order repeatable. The trigger pass finds
 * the current pairs, merges them with the stored ones, saves the new list and only then runs
 * callbacks. Callbacks may enable, disable or destroy colliders, so state is updated before each
 * delivery and looked up again after it.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"

namespace engine {
namespace {

// One 32-bit row per layer, with bit b of row a set when the two ignore each other. The table is
// static, so it is shared by all engines in the process and outlives each of them.
std::array<std::uint32_t, LayerMask::kCount>& IgnoreMatrix() {
    static std::array<std::uint32_t, LayerMask::kCount> m{};
    return m;
}

// Accepts null, so the result of Ref::Get() can be passed in directly.
bool Qualifies(const BoxCollider* c) {
    return c && !c->IsDestroying() && c->enabled() && c->gameObject() && c->gameObject()->activeInHierarchy();
}

bool Accepts(const BoxCollider* c, int mask, QueryTriggers triggers) {
    return LayerMask::Contains(mask, c->layer()) && !(c->isTrigger && triggers == QueryTriggers::Ignore);
}

// Slab test of a ray against a box; the entry distance along the unit direction.
bool Intersect(const Vector3& o, const Vector3& d, const Bounds& b, float maxDistance, float& tEnter, int& axis) {
    // Keeps the latest entry and earliest exit over the three axes; the ray misses once entry
    // passes exit. From x = 0 along +x, a box spanning 2 to 4 gives tmin 2 and tmax 4, so the hit
    // is at distance 2.
    float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
    const float lo[3] = {b.min.x, b.min.y, b.min.z}, hi[3] = {b.max.x, b.max.y, b.max.z};
    axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this slab either lies within it, borders included, or misses; dividing
        // by zero here could produce NaN.
        if (ds[i] == 0) {
            if (os[i] < lo[i] || os[i] > hi[i]) return false;
            continue;
        }
        float t1 = (lo[i] - os[i]) / ds[i], t2 = (hi[i] - os[i]) / ds[i];
        if (t1 > t2) std::swap(t1, t2);
        // The strict comparison keeps the earlier axis on a tie, so a ray meeting an exact edge
        // between an x and a y face reports the x face.
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (axis < 0 || tmin < 0 || tmin > maxDistance) return false;  // inside, or too far
    tEnter = tmin;
    return true;
}

}  // namespace

struct PhysicsSystem::Impl {
    // The id tells whether the collider still exists without touching the pointer, which may
    // dangle by then.
    struct Entry {
        BoxCollider* c;
        ObjectId id;
        int order;  // instance id: creation order
    };
    // Storing the older collider first gives each pair a single key, whichever way round it was
    // found.
    struct Pair {
        Ref<BoxCollider> a, b;
        int ia, ib;  // ia < ib
        // Set once the enter is being delivered; an exit is sent only for pairs that have it.
        bool announced = false;
        bool operator<(const Pair& o) const { return ia != o.ia ? ia < o.ia : ib < o.ib; }
        bool Same(const Pair& o) const { return ia == o.ia && ib == o.ib; }
    };
    std::vector<Entry> colliders;  // kept in creation order
    std::vector<Pair> pairs;       // sorted

    // Drops dead entries before any pointer is followed, and returns a copy so that callbacks can
    // change the list while a caller walks the result. Disabled colliders are left out but stay
    // registered.
    std::vector<Entry> Live() {
        std::erase_if(colliders, [](const Entry& e) { return !Object::IsAlive(e.id); });
        std::vector<Entry> out;
        for (auto& e : colliders)
            if (Qualifies(e.c)) out.push_back(e);
        return out;
    }
};

namespace {

void Deliver(bool enter, BoxCollider& self, BoxCollider& other) {
    GameObject* g = self.gameObject();
    if (!g || g->IsDestroying()) return;
    // A hook may add or destroy components, so the loop walks a snapshot of references and
    // resolves each one just before use.
    std::vector<Ref<Component>> comps;
    for (auto& c : g->components()) comps.emplace_back(c.get());
    for (auto& ref : comps) {
        Component* c = ref.Get();
        if (!c || c->IsDestroying() || !c->isActiveAndEnabled()) continue;
        if (auto* r = dynamic_cast<TriggerReceiver*>(c)) {
            if (enter) r->OnTriggerEnter(other);
            else r->OnTriggerExit(other);
        }
    }
    // Tested after the hooks, since one of them may have disabled this collider.
    if (Qualifies(&self)) (enter ? self.onTriggerEnter : self.onTriggerExit).Invoke(other);
}

void DeliverPair(bool enter, const Ref<BoxCollider>& a, const Ref<BoxCollider>& b) {
    BoxCollider* ca = a.Get();
    BoxCollider* cb = b.Get();
    if (!ca || !cb) return;
    Deliver(enter, *ca, *cb);
    // Both references are resolved again because the first delivery may have destroyed either
    // collider.
    if ((ca = a.Get()) && (cb = b.Get())) Deliver(enter, *cb, *ca);
}

}  // namespace

PhysicsSystem::PhysicsSystem() : impl_(new Impl) {}
PhysicsSystem::~PhysicsSystem() { delete impl_; }

void PhysicsSystem::OnStage(FrameStage stage) {
    if (stage == FrameStage::AfterLateUpdate) UpdateTriggers();
}

PhysicsSystem* PhysicsSystem::Of(bool create) {
    Engine* e = Engine::TryCurrent();
    if (!e) return nullptr;
    auto* s = e->GetSystem<PhysicsSystem>();
    if (!s && create) {
        // The raw pointer is taken before the move, which leaves the owner empty.
        auto owned = std::make_unique<PhysicsSystem>();
        s = owned.get();
        e->AddSystem(std::move(owned));
    }
    return s;
}

// Adding twice has no effect. The id is compared too, since a new collider can reuse a dead one's
// address. Inserting by order puts a re-enabled older collider back in its place: 5 goes between 3
// and 8.
void PhysicsSystem::Add(BoxCollider* c) {
    for (auto& e : impl_->colliders)
        if (e.c == c && e.id == c->id()) return;
    Impl::Entry entry{c, c->id(), c->GetInstanceID()};
    auto at = std::upper_bound(impl_->colliders.begin(), impl_->colliders.end(), entry,
                               [](const Impl::Entry& x, const Impl::Entry& y) { return x.order < y.order; });
    impl_->colliders.insert(at, entry);
}

void PhysicsSystem::Remove(BoxCollider* c) {
    std::erase_if(impl_->colliders, [c](const Impl::Entry& e) { return e.c == c; });
    const int order = c->GetInstanceID();
    // Pairs leave the list before any exit is delivered, so a callback that re-enters this system
    // sees them gone and cannot end them twice.
    std::vector<Impl::Pair> gone;
    std::erase_if(impl_->pairs, [&](const Impl::Pair& p) {
        if (p.ia != order && p.ib != order) return false;
        if (p.announced) gone.push_back(p);
        return true;
    });
    for (auto& p : gone) DeliverPair(false, p.a, p.b);
}

void PhysicsSystem::UpdateTriggers() {
    std::vector<Impl::Entry> live = impl_->Live();
    struct Box {
        Impl::Entry e;
        Bounds b;
    };
    std::vector<Box> boxes;
    // A pair needs a trigger: with none, nothing overlaps that matters.
    const bool anyTrigger = std::any_of(live.begin(), live.end(), [](const Impl::Entry& e) { return e.c->isTrigger; });
    // Without a trigger the box list stays empty, and the merge below turns the announced old
    // pairs into exits.
    if (anyTrigger) boxes.reserve(live.size());
    if (anyTrigger)
        for (auto& e : live) boxes.push_back({e, e.c->bounds()});
    std::stable_sort(boxes.begin(), boxes.end(), [](const Box& x, const Box& y) { return x.b.min.x < y.b.min.x; });

    std::vector<Impl::Pair> now;
    for (size_t i = 0; i < boxes.size(); ++i) {
        // Boxes are sorted by left edge, so the first one starting at or beyond this right edge
        // ends the search. With spans 0-2, 1-3 and 5-6, the first box is tested against the second
        // only.
        for (size_t j = i + 1; j < boxes.size() && boxes[j].b.min.x < boxes[i].b.max.x; ++j) {
            const Box& x = boxes[i];
            const Box& y = boxes[j];
            if (!x.e.c->isTrigger && !y.e.c->isTrigger) continue;
            if (x.e.c->gameObject() == y.e.c->gameObject()) continue;
            if (Physics::GetIgnoreLayerCollision(x.e.c->layer(), y.e.c->layer())) continue;
            if (!x.b.Overlaps2D(y.b)) continue;
            const bool xFirst = x.e.order < y.e.order;
            const Box& a = xFirst ? x : y;
            const Box& b = xFirst ? y : x;
            now.push_back({Ref<BoxCollider>(a.e.c), Ref<BoxCollider>(b.e.c), a.e.order, b.e.order});
        }
    }
    std::sort(now.begin(), now.end());

    std::vector<Impl::Pair> exits, enters;
    auto& old = impl_->pairs;
    size_t i = 0, j = 0;
    // Walks both sorted lists in step. Old (1,2),(1,4) against new (1,2),(2,3) keeps (1,2), exits
    // (1,4) and enters (2,3).
    while (i < old.size() || j < now.size()) {
        if (j == now.size() || (i < old.size() && old[i] < now[j])) {
            if (old[i].announced) exits.push_back(old[i]);
            ++i;
        } else if (i == old.size() || now[j] < old[i]) {
            enters.push_back(now[j]);
            ++j;
        } else {
            // A surviving pair keeps its flag; one whose enter was skipped earlier is tried again.
            now[j].announced = old[i].announced;
            if (!now[j].announced) enters.push_back(now[j]);
            ++i;
            ++j;
        }
    }
    // Stored before any callback runs, so that Remove called from one works on the current pairs.
    old = std::move(now);

    for (auto& p : exits) DeliverPair(false, p.a, p.b);
    for (auto& p : enters) {
        // A callback may have ended this pair already.
        auto it = std::lower_bound(impl_->pairs.begin(), impl_->pairs.end(), p);
        if (it == impl_->pairs.end() || !it->Same(p) || it->announced) continue;
        if (!Qualifies(p.a.Get()) || !Qualifies(p.b.Get())) continue;
        // Set before delivery: if a callback disables one side, Remove then sends the matching
        // exit. The iterator must not be used after delivery, as callbacks can change the list.
        it->announced = true;
        DeliverPair(true, p.a, p.b);
    }
}

// Also counts overlapping pairs whose enter has not been announced.
size_t PhysicsSystem::pairCount() const { return impl_->pairs.size(); }

// On a miss, `hit` is left as it was.
bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit, QueryTriggers triggers) {
    auto all = RaycastAll(ray, maxDistance, layerMask, triggers);
    if (all.empty()) return false;
    hit = all.front();
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask, QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    PhysicsSystem* sys = PhysicsSystem::Of(false);
    float len = ray.direction.Length();
    // The negated comparisons also reject NaN. An infinite maxDistance is allowed.
    if (!sys || !(len > 0) || !std::isfinite(len) || !(maxDistance >= 0)) return hits;
    const Vector3 d = ray.direction / len;
    for (auto& e : sys->impl_->Live()) {
        if (!Accepts(e.c, layerMask, triggers)) continue;
        float t = 0;
        int axis = 0;
        if (!Intersect(ray.origin, d, e.c->bounds(), maxDistance, t, axis)) continue;
        RaycastHit h;
        h.distance = t;
        h.point = ray.origin + d * t;
        const float ds[3] = {d.x, d.y, d.z};
        float n[3] = {0, 0, 0};
        // The normal faces against the ray: travelling along +x it strikes the low-x face, giving
        // -1. The axis chosen never has a zero direction component.
        n[axis] = ds[axis] > 0 ? -1.f : 1.f;
        h.normal = {n[0], n[1], n[2]};
        h.collider = e.c;
        hits.push_back(h);
    }
    // A stable sort keeps creation order among equal distances, so the older collider wins a tie.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

BoxCollider* Physics::OverlapPoint(Vector2 point, int layerMask, QueryTriggers triggers) {
    PhysicsSystem* sys = PhysicsSystem::Of(false);
    if (!sys) return nullptr;
    for (auto& e : sys->impl_->Live())
        if (Accepts(e.c, layerMask, triggers) && e.c->bounds().Contains2D(point)) return e.c;
    return nullptr;
}

// Both rows are written to keep the table symmetric: ignoring 3 and 5 sets bit 5 of row 3 and bit
// 3 of row 5. Pairs already overlapping exit at the next trigger pass.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || b < 0 || a >= LayerMask::kCount || b >= LayerMask::kCount) return;
    auto& m = IgnoreMatrix();
    if (ignore) {
        m[size_t(a)] |= 1u << b;
        m[size_t(b)] |= 1u << a;
    } else {
        m[size_t(a)] &= ~(1u << b);
        m[size_t(b)] &= ~(1u << a);
    }
}

// Layers out of range count as not ignored.
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    if (a < 0 || b < 0 || a >= LayerMask::kCount || b >= LayerMask::kCount) return false;
    return (IgnoreMatrix()[size_t(a)] >> b) & 1u;
}

void Physics::ResetLayerCollisions() { IgnoreMatrix() = {}; }

void Physics::UpdateTriggers() {
    if (PhysicsSystem* s = PhysicsSystem::Of(false)) s->UpdateTriggers();
}

}  // namespace engine
