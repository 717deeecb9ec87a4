/*
 * Runs the enable and disable hooks of a component and passes its routines and named invocations
 * to the current engine's scheduler, with the component as their host. OnEnable and OnDisable
 * alternate through enabledCalled_, a flag that GameObject also keeps when the object's own
 * activity changes.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

Component::~Component() = default;

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object only the flag changes; GameObject::RefreshActive reads it on
    // activation and calls OnEnable then.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || IsDestroying()) return;
    if (enabled && !enabledCalled_) {
        // Set before the hook, so that a SetEnabled(false) inside OnEnable finds it and runs
        // OnDisable.
        enabledCalled_ = true;
        OnEnable();
        if (!started_) Engine::Current().QueueStart(this);
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Deactivation stops an object's routines, so none may begin while it is inactive; the caller
    // gets an empty handle.
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        Log::Warning("StartRoutine on inactive object \"" + (gameObject_ ? gameObject_->name() : "") + "\"");
        return {};
    }
    return Engine::Current().scheduler().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { Engine::Current().scheduler().Stop(handle); }
void Component::StopAllRoutines() { Engine::Current().scheduler().StopAll(this); }

void Component::RegisterInvokable(const std::string& name, std::function<void()> fn) {
    // The map is created on the first registration; a component without invokables carries only a
    // null pointer. Registering a name again replaces its function.
    if (!invokables_) invokables_ = std::make_unique<std::unordered_map<std::string, std::function<void()>>>();
    (*invokables_)[name] = std::move(fn);
}

bool Component::CallInvokable(const std::string& name) {
    if (!invokables_) return false;
    auto it = invokables_->find(name);
    if (it == invokables_->end()) return false;
    auto fn = it->second;  // the map may change inside the call
    fn();
    return true;
}

void Component::Invoke(const std::string& name, double delay) {
    // Passes -1 where InvokeRepeating passes its period.
    Engine::Current().scheduler().Invoke(this, name, delay, -1);
}

void Component::InvokeRepeating(const std::string& name, double delay, double period) {
    Engine::Current().scheduler().Invoke(this, name, delay, period);
}

void Component::CancelInvoke(const std::string& name) { Engine::Current().scheduler().CancelInvoke(this, &name); }
void Component::CancelInvoke() { Engine::Current().scheduler().CancelInvoke(this, nullptr); }
bool Component::IsInvoking(const std::string& name) const {
    return Engine::Current().scheduler().IsInvoking(this, &name);
}
bool Component::IsInvoking() const { return Engine::Current().scheduler().IsInvoking(this, nullptr); }

}  // namespace engine
