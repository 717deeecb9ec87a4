/*
 * Moves sets of four floats from start to end values over time, one step per pass. The factories
 * wrap a getter and a setter around such a set and queue an entry; the caller holds an id, which
 * later calls look up again. Step counts down the delay, reads the start values, then feeds eased
 * values to the setter until the duration is reached. Killing or finishing marks an entry dead,
 * and the end of a pass removes it. The lists live in a system owned by the engine.
 */
#include "engine/core/Tween.h"

#include <array>
#include <memory>
#include <vector>

#include <tweeny/tweeny.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

using Values = std::array<float, 4>;
using Tweener = tweeny::tween<float, float, float, float>;
// tweeny keeps a point's duration in 16 bits and counts whole units: seek by progress
// over the largest round span, so progress resolves to 1/60000.
constexpr std::uint16_t kSpan = 60000;

template <typename E>
void Via(Tweener& t, E e) {
    t.via(e, e, e, e);
}

void ApplyEase(Tweener& t, Ease ease) {
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear: Via(t, E::linear); break;
        case Ease::InSine: Via(t, E::sinusoidalIn); break;
        case Ease::OutSine: Via(t, E::sinusoidalOut); break;
        case Ease::InOutSine: Via(t, E::sinusoidalInOut); break;
        case Ease::InQuad: Via(t, E::quadraticIn); break;
        case Ease::OutQuad: Via(t, E::quadraticOut); break;
        case Ease::InOutQuad: Via(t, E::quadraticInOut); break;
        case Ease::InCubic: Via(t, E::cubicIn); break;
        case Ease::OutCubic: Via(t, E::cubicOut); break;
        case Ease::InOutCubic: Via(t, E::cubicInOut); break;
        case Ease::InQuart: Via(t, E::quarticIn); break;
        case Ease::OutQuart: Via(t, E::quarticOut); break;
        case Ease::InOutQuart: Via(t, E::quarticInOut); break;
        case Ease::InQuint: Via(t, E::quinticIn); break;
        case Ease::OutQuint: Via(t, E::quinticOut); break;
        case Ease::InOutQuint: Via(t, E::quinticInOut); break;
        case Ease::InExpo: Via(t, E::exponentialIn); break;
        case Ease::OutExpo: Via(t, E::exponentialOut); break;
        case Ease::InOutExpo: Via(t, E::exponentialInOut); break;
        case Ease::InCirc: Via(t, E::circularIn); break;
        case Ease::OutCirc: Via(t, E::circularOut); break;
        case Ease::InOutCirc: Via(t, E::circularInOut); break;
        case Ease::InBack: Via(t, E::backIn); break;
        case Ease::OutBack: Via(t, E::backOut); break;
        case Ease::InOutBack: Via(t, E::backInOut); break;
        case Ease::InElastic: Via(t, E::elasticIn); break;
        case Ease::OutElastic: Via(t, E::elasticOut); break;
        case Ease::InOutElastic: Via(t, E::elasticInOut); break;
        case Ease::InBounce: Via(t, E::bounceIn); break;
        case Ease::OutBounce: Via(t, E::bounceOut); break;
        case Ease::InOutBounce: Via(t, E::bounceInOut); break;
    }
}

struct Entry {
    std::uint64_t id = 0;
    Ref<GameObject> owner;
    bool owned = false;  // false: lives until done
    float delay = 0, duration = 0, elapsed = 0;
    Ease ease = Ease::Linear;
    bool unscaled = false;
    bool started = false;
    bool dead = false;
    std::function<Values()> from;  // read at start
    Values to{};
    std::function<void(const Values&)> apply;
    std::function<void()> onComplete;
    std::unique_ptr<Tweener> tweener;
};

struct State {
    std::vector<std::unique_ptr<Entry>> running;
    std::vector<std::unique_ptr<Entry>> added;  // join after the pass
    bool inPass = false;
};

// The engine's tweens; they go with the engine, so one test's tweens never reach the next.
class TweenSystem final : public System {
public:
    State state;
    void OnStage(FrameStage stage) override {
        if (stage == FrameStage::Tweens) Tween::Step(Time::deltaTime(), Time::unscaledDeltaTime());
    }
};

// Runs on across engines, so an old handle cannot match a tween of a newer engine; 0 is left for
// default handles, which find nothing.
std::uint64_t g_nextId = 1;

// Only Make passes create, so looking up or counting tweens does not add a system to an engine
// that has none.
State& S(bool create = false) {
    static State none;  // no engine: nothing runs
    Engine* e = Engine::TryCurrent();
    if (!e) return none;
    auto* sys = e->GetSystem<TweenSystem>();
    if (!sys && create) {
        auto owned = std::make_unique<TweenSystem>();
        sys = owned.get();
        e->AddSystem(std::move(owned));
    }
    return sys ? sys->state : none;
}

// Skips dead entries still waiting for removal. The pointer survives growth of the lists, which
// hold unique_ptrs, but not the clean-up at the end of a pass.
Entry* Find(std::uint64_t id) {
    for (auto* list : {&S().running, &S().added})
        for (auto& e : *list)
            if (e->id == id && !e->dead) return e.get();
    return nullptr;
}

// Tells an owner that died from one that was not given: without the flag, an ownerless tween would
// look orphaned at once. An object awaiting deferred destruction already counts as gone.
bool OwnerGone(const Entry& e) {
    if (!e.owned) return false;
    GameObject* g = e.owner.Get();
    return !g || g->IsDestroying();
}

// The span is the same for every tween; real seconds enter through the progress that Step passes
// to seek.
void Start(Entry& e) {
    Values a = e.from();
    e.tweener = std::make_unique<Tweener>(
        tweeny::from(a[0], a[1], a[2], a[3]).to(e.to[0], e.to[1], e.to[2], e.to[3]).during(kSpan));
    ApplyEase(*e.tweener, e.ease);
    e.started = true;
}

// Applies the exact end values, not a sampled one. The entry is dead before its callback runs, so
// a callback that kills this tween through its handle finds nothing and cannot complete it twice.
void Complete(Entry& e, bool callBack) {
    if (!e.started) Start(e);
    e.apply(e.to);
    e.dead = true;
    if (callBack && e.onComplete) {
        auto fn = std::move(e.onComplete);
        fn();
    }
}

}  // namespace

struct TweenFactory {
    static Tween Make(GameObject* owner, float seconds, std::function<Values()> from, Values to,
                      std::function<void(const Values&)> apply) {
        State& state = S(true);
        auto entry = std::make_unique<Entry>();
        entry->id = g_nextId++;
        entry->owner = owner;
        entry->owned = owner != nullptr;
        entry->duration = seconds > 0 ? seconds : 0;
        entry->from = std::move(from);
        entry->to = to;
        entry->apply = std::move(apply);
        Tween handle(entry->id);
        (state.inPass ? state.added : state.running).push_back(std::move(entry));
        return handle;
    }
};

// The ends are returned exactly, without sampling; in between, back and elastic eases may leave
// the range 0 to 1.
float EaseValue(Ease ease, float t) {
    Tweener tw = tweeny::from(0.f, 0.f, 0.f, 0.f).to(1.f, 1.f, 1.f, 1.f).during(kSpan);
    ApplyEase(tw, ease);
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return tw.seek(t)[0];
}

// With a null target the tween is ownerless: it moves nothing, but still runs its time and calls
// its completion. The lambdas check their Ref before each use.
Tween Tween::Move(GameObject* target, Vector3 to, float seconds) {
    Ref<GameObject> ref(target);
    return TweenFactory::Make(
        target, seconds,
        [ref] {
            Vector3 p = ref ? ref->transform().position() : Vector3{};
            return Values{p.x, p.y, p.z, 0};
        },
        {to.x, to.y, to.z, 0},
        [ref](const Values& v) {
            if (GameObject* g = ref.Get()) g->transform().SetPosition({v[0], v[1], v[2]});
        });
}

Tween Tween::MoveLocalX(GameObject* target, float to, float seconds) {
    Ref<GameObject> ref(target);
    return TweenFactory::Make(
        target, seconds,
        [ref] {
            return Values{ref ? ref->transform().localPosition().x : 0.f, 0, 0, 0};
        },
        {to, 0, 0, 0},
        [ref](const Values& v) {
            if (GameObject* g = ref.Get()) {
                // Reads the position back on each step and replaces x alone, so y and z changed by
                // others meanwhile are kept.
                Vector3 p = g->transform().localPosition();
                p.x = v[0];
                g->transform().SetLocalPosition(p);
            }
        });
}

Tween Tween::Float(GameObject* owner, float from, float to, float seconds, std::function<void(float)> setter) {
    return TweenFactory::Make(
        owner, seconds,
        [from] {
            return Values{from, 0, 0, 0};
        },
        {to, 0, 0, 0}, [setter = std::move(setter)](const Values& v) { setter(v[0]); });
}

Tween Tween::FloatTo(GameObject* owner, std::function<float()> getter, std::function<void(float)> setter, float to,
                     float seconds) {
    return TweenFactory::Make(
        owner, seconds,
        [getter = std::move(getter)] {
            return Values{getter(), 0, 0, 0};
        },
        {to, 0, 0, 0}, [setter = std::move(setter)](const Values& v) { setter(v[0]); });
}

// Each channel is eased by itself, so an overshooting ease such as OutBack can hand the setter
// values outside the two colours.
Tween Tween::Tint(GameObject* owner, Color from, Color to, float seconds, std::function<void(Color)> setter) {
    return TweenFactory::Make(
        owner, seconds,
        [from] {
            return Values{from.r, from.g, from.b, from.a};
        },
        {to.r, to.g, to.b, to.a},
        [setter = std::move(setter)](const Values& v) {
            setter({v[0], v[1], v[2], v[3]});
        });
}

Tween Tween::TintTo(GameObject* owner, std::function<Color()> getter, std::function<void(Color)> setter, Color to,
                    float seconds) {
    return TweenFactory::Make(
        owner, seconds,
        [getter = std::move(getter)] {
            Color c = getter();
            return Values{c.r, c.g, c.b, c.a};
        },
        {to.r, to.g, to.b, to.a},
        [setter = std::move(setter)](const Values& v) {
            setter({v[0], v[1], v[2], v[3]});
        });
}

// Before the start the ease is just stored for Start. On a running tween the elapsed time is kept,
// so the value can jump to the new curve.
Tween& Tween::SetEase(Ease ease) {
    if (Entry* e = Find(id_)) {
        e->ease = ease;
        if (e->tweener) ApplyEase(*e->tweener, ease);
    }
    return *this;
}

// Replaces what is left of the delay. On a tween that has begun, it holds the value until the new
// delay runs out.
Tween& Tween::SetDelay(float seconds) {
    if (Entry* e = Find(id_)) e->delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
    if (Entry* e = Find(id_)) e->unscaled = unscaled;
    return *this;
}

// There is one slot: a second call replaces the first callback.
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (Entry* e = Find(id_)) e->onComplete = std::move(fn);
    return *this;
}

// Without complete, the callback is not run. With it, the end values and the callback are still
// skipped when the owner is gone.
void Tween::Kill(bool complete) {
    Entry* e = Find(id_);
    if (!e) return;
    if (complete && !OwnerGone(*e)) Complete(*e, true);
    e->dead = true;
}

bool Tween::IsActive() const {
    Entry* e = Find(id_);
    return e && !OwnerGone(*e);
}

// Collects ids first: completions may make tweens, which could grow a list being walked, and may
// kill others, which the lookup by id then skips. Tweens made by those completions are left
// running.
void Tween::KillAll(GameObject* owner, bool complete) {
    if (!owner) return;
    std::vector<std::uint64_t> ids;
    for (auto* list : {&S().running, &S().added})
        for (auto& e : *list)
            if (e->owned && e->owner.Get() == owner && !e->dead) ids.push_back(e->id);
    for (auto id : ids) Tween(id).Kill(complete);
}

int Tween::ActiveCount() {
    int n = 0;
    for (auto* list : {&S().running, &S().added})
        for (auto& e : *list) n += !e->dead && !OwnerGone(*e);
    return n;
}

void Tween::Step(float dt, float unscaledDt) {
    State& s = S();
    s.inPass = true;
    for (size_t i = 0; i < s.running.size(); ++i) {
        Entry& e = *s.running[i];
        if (e.dead) continue;
        if (OwnerGone(e)) {
            e.dead = true;
            continue;
        }
        float step = e.unscaled ? unscaledDt : dt;
        // Example: 0.1 s of delay and a 0.25 s step leave the delay at -0.15, so 0.15 s counts as
        // elapsed in this same frame and the end time does not slip by a partial frame.
        if (e.delay > 0) {
            e.delay -= step;
            if (e.delay > 0) continue;
            step = -e.delay;  // what is left of this frame after the delay
            e.delay = 0;
        }
        if (!e.started) Start(e);
        e.elapsed += step;
        // A zero duration ends here, before the division below.
        if (e.duration <= 0 || e.elapsed >= e.duration) {
            Complete(e, true);
            continue;
        }
        // From 10 to 20 in 2 s with Linear: elapsed 0.5 gives progress 0.25 and the value 12.5.
        const auto& v = e.tweener->seek(e.elapsed / e.duration, true);
        e.apply({std::get<0>(v), std::get<1>(v), std::get<2>(v), std::get<3>(v)});
    }
    s.inPass = false;
    // Removal waits until the loop is over, so an entry is not freed under its own callback. New
    // entries join afterwards, having missed this pass.
    std::erase_if(s.running, [](const std::unique_ptr<Entry>& e) { return e->dead; });
    for (auto& e : s.added) s.running.push_back(std::move(e));
    s.added.clear();
}

}  // namespace engine
