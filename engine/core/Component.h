#pragma once
// A component attached to a game object. The engine calls its hooks:
// Awake (when its object first becomes active), OnEnable, Start (before its
// first Update), Update, LateUpdate, OnDisable, OnDestroy.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    Component() : Object("") {}
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;  // inline, in GameObject.h

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    // Its object's activeInHierarchy, kept on the component (no trip to the object).
    bool objectActive() const { return objectActive_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Routines hosted by this component's object.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Invocations by method name. A component registers what may be invoked.
    void RegisterInvokable(const std::string& name, std::function<void()> fn);
    void Invoke(const std::string& name, double delay);
    void InvokeRepeating(const std::string& name, double delay, double period);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;
    bool IsInvoking() const;
    // Runs a registered invokable now; false when the name is unknown.
    bool CallInvokable(const std::string& name);
    bool HasInvokable(const std::string& name) const { return invokables_ && invokables_->count(name) != 0; }

    template <typename T>
    T* GetComponent() const;

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

    // Whether T has its own Update / LateUpdate (an inaccessible one counts as its own).
    template <typename T>
    static consteval bool OwnUpdate() {
        if constexpr (requires { &T::Update; }) return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        else return true;
    }
    template <typename T>
    static consteval bool OwnLateUpdate() {
        if constexpr (requires { &T::LateUpdate; })
            return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        else return true;
    }

private:
    friend class GameObject;
    friend class Engine;
    friend class Scheduler;
    // What the frame reads first; the invocation map is kept aside.
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  // its object's, read without a trip through the object
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool objectActive_ = false;   // the object's activeInHierarchy, kept here for the frame
    bool hasUpdate_ = true;       // walked by the Update pass
    bool hasLateUpdate_ = true;   // walked by the LateUpdate pass
    int routineCount_ = 0;
    std::unique_ptr<std::unordered_map<std::string, std::function<void()>>> invokables_;
};

}  // namespace engine

// Components reach their object's templates; GameObject.h defines GetComponent.
#include "engine/core/GameObject.h"
