/*
 * Runs one state at a time: Step tries the transitions first, then advances the state's time, then
 * calls its callback or samples its clip and fires the events passed on the way. Triggers, a
 * clip's end, Play and Start all change state through Enter, which restarts the time at 0. States
 * are referred to by name and looked up at the moment of a move.
 */
#include "engine/render/Animator.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// Keys may come in any order; they are sorted by time before being stored for sampling.
void AnimationClip::AddCurve(std::vector<std::pair<float, float>> keys, std::function<void(float)> setter) {
    Curve c;
    std::sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [t, v] : keys) c.keys.push_back({t, v, 0});
    c.setter = std::move(setter);
    curves_.push_back(std::move(c));
}

void AnimationClip::AddEvent(float time, std::function<void()> fn) { events_.push_back({time, std::move(fn)}); }

// Setters run in the order their curves were added, so if two write the same target the later one
// wins.
void AnimationClip::Sample(float t) const {
    for (const auto& c : curves_)
        if (c.setter) c.setter(anim::SampleKeys(c.keys, t, {0, 0, 0}).x);
}

void AnimationClip::FireEvents(float from, float to) const {
    for (const auto& e : events_)
        if ((e.time > from || (from < 0 && e.time >= 0)) && e.time <= to && e.fn) e.fn();
}

void Animator::AddState(const std::string& name, AnimationClipPtr clip) {
    if (FindState(name) >= 0) {
        Log::Warning("animator state \"" + name + "\" added twice; the first stays");
        return;
    }
    states_.push_back({name, std::move(clip), nullptr, {}});
}

void Animator::AddState(const std::string& name, FrameCallback everyFrame) {
    if (FindState(name) >= 0) {
        Log::Warning("animator state \"" + name + "\" added twice; the first stays");
        return;
    }
    states_.push_back({name, nullptr, std::move(everyFrame), {}});
}

// Neither state has to exist yet, since names are resolved when a trigger is tried.
void Animator::AddTransition(const std::string& from, const std::string& trigger, const std::string& to) {
    transitions_.push_back({from == "*" ? std::string() : from, trigger, to});
}

// The state must already be added, or the call does nothing; next is looked up only when the clip
// ends.
void Animator::SetExitTransition(const std::string& state, const std::string& next) {
    int i = FindState(state);
    if (i >= 0) states_[size_t(i)].exitTo = next;
}

void Animator::SetTrigger(const std::string& trigger) { triggers_.insert(trigger); }
void Animator::ResetTrigger(const std::string& trigger) { triggers_.erase(trigger); }

int Animator::FindState(const std::string& name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return int(i);
    return -1;
}

const std::string& Animator::currentState() const { return current_ >= 0 ? states_[size_t(current_)].name : empty_; }

bool Animator::Play(const std::string& state) {
    int i = FindState(state);
    if (i < 0) return false;
    Enter(i);
    return true;
}

// The clip's values at 0 and its events at 0 are applied before listeners of stateEntered run. A
// callback state gets no call here, only from the next Step that makes no transition.
void Animator::Enter(int index) {
    current_ = index;
    stateTime_ = 0;
    entered_ = true;
    const State& s = states_[size_t(index)];
    if (s.clip) {
        s.clip->Sample(0);
        s.clip->FireEvents(-1, 0);
    }
    stateEntered.Invoke(s.name);
}

// The first usable transition in the order added wins, and at most one is taken per call. A
// trigger whose target is unknown stays set.
bool Animator::TryTransitions() {
    for (const auto& t : transitions_) {
        if (!triggers_.count(t.trigger)) continue;
        if (!t.from.empty() && (current_ < 0 || states_[size_t(current_)].name != t.from)) continue;
        int to = FindState(t.to);
        if (to < 0) continue;
        // Erased before Enter, so a listener that sets the same trigger again keeps it for a later
        // step.
        triggers_.erase(t.trigger);
        Enter(to);
        return true;
    }
    return false;
}

void Animator::Start() {
    if (current_ < 0 && !states_.empty()) Enter(0);
}

void Animator::Update() {
    Step(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void Animator::Step(float dt) {
    if (current_ < 0) {
        if (states_.empty()) return;
        Enter(0);
    }
    if (TryTransitions()) return;  // a new state starts at time 0 this frame
    const float before = stateTime_;
    stateTime_ += dt * speed;
    State& s = states_[size_t(current_)];
    if (s.callback) {
        s.callback(stateTime_);
        return;
    }
    if (!s.clip) return;
    const AnimationClip& clip = *s.clip;
    const float len = clip.length > 0 ? clip.length : 0.f;
    // A zero length must not get in here, as the while loop would never end. With len 1, a step
    // from 0.9 to 1.2 fires the events in (0.9, 1], then those from 0 to 0.2, and leaves
    // stateTime_ at 0.2.
    if (clip.loop && len > 0) {
        // Events of every pass crossed this step.
        float from = before, to = stateTime_;
        while (to > len) {
            clip.FireEvents(from, len);
            from = -1e-6f;  // the next pass includes its time 0
            to -= len;
        }
        if (from < 0) clip.FireEvents(-1, to);
        else clip.FireEvents(from, to);
        stateTime_ = to;
        clip.Sample(stateTime_);
        return;
    }
    // stateTime_ runs on past the end while t stops at len, so the last values hold and no event
    // repeats: from 1.2 with len 1, the range (1.2, 1] is empty.
    float t = std::min(stateTime_, len);
    clip.Sample(t);
    clip.FireEvents(before, t);
    if (stateTime_ >= len && !s.exitTo.empty()) {
        int next = FindState(s.exitTo);
        // Time beyond the end is dropped: a clip of length 1 left at 1.2 starts the next state at
        // 0, not 0.2.
        if (next >= 0) Enter(next);
    }
}

}  // namespace engine
