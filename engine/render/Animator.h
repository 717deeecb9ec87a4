#pragma once
// A state machine of animations, defined in code. A state plays a clip (keyed
// values applied through setters, events at clip times) or calls a callback
// every frame; triggers move between states along transitions (from one state
// or from any state). A trigger stays set until a transition uses it or it is
// reset. A state whose clip does not loop can move on by itself at its end.
// Runs in game time, or in unscaled time (for menus that animate while the
// game is paused).
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

class AnimationClip {
public:
    explicit AnimationClip(std::string name = {}, float length = 1, bool loop = false)
        : name(std::move(name)), length(length), loop(loop) {}

    std::string name;
    float length;
    bool loop;

    // Keys (time, value), linear between them; the setter receives the value.
    void AddCurve(std::vector<std::pair<float, float>> keys, std::function<void(float)> setter);
    // Calls fn when playback reaches time (at every pass of a looping clip).
    void AddEvent(float time, std::function<void()> fn);

    // Applies every curve at clip time t.
    void Sample(float t) const;
    // Fires the events with from < time <= to (from < 0 includes time 0).
    void FireEvents(float from, float to) const;

private:
    struct Curve {
        std::vector<anim::Key> keys;
        std::function<void(float)> setter;
    };
    struct ClipEvent {
        float time;
        std::function<void()> fn;
    };
    std::vector<Curve> curves_;
    std::vector<ClipEvent> events_;
};

using AnimationClipPtr = std::shared_ptr<AnimationClip>;

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
public:
    using FrameCallback = std::function<void(float stateTime)>;

    // The first state added is the default, entered when the animator starts.
    void AddState(const std::string& name, AnimationClipPtr clip);
    void AddState(const std::string& name, FrameCallback everyFrame);
    // from "" or "*" means any state. A transition to the current state restarts it.
    void AddTransition(const std::string& from, const std::string& trigger, const std::string& to);
    // When a non-looping clip of state ends, go to next.
    void SetExitTransition(const std::string& state, const std::string& next);

    void SetTrigger(const std::string& trigger);
    void ResetTrigger(const std::string& trigger);
    bool IsTriggerSet(const std::string& trigger) const { return triggers_.count(trigger) > 0; }
    // Enters a state at once; false for an unknown name.
    bool Play(const std::string& state);

    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    const std::string& currentState() const;
    float stateTime() const { return stateTime_; }
    bool HasState(const std::string& name) const { return FindState(name) >= 0; }
    Event<const std::string&> stateEntered;

    // Advances by dt (the frame's Update does this with the frame time).
    void Step(float dt);

    void Start() override;
    void Update() override;

private:
    struct State {
        std::string name;
        AnimationClipPtr clip;
        FrameCallback callback;
        std::string exitTo;
    };
    struct Transition {
        std::string from, trigger, to;
    };
    int FindState(const std::string& name) const;
    void Enter(int index);
    bool TryTransitions();

    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::unordered_set<std::string> triggers_;
    int current_ = -1;
    float stateTime_ = 0;
    bool entered_ = false;
    std::string empty_;
};

}  // namespace engine
