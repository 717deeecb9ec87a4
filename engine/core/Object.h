#pragma once
// Base of everything that lives in a scene (game objects and components), and
// the generation-checked handles that refer to them. A handle reads null once
// its object is gone, even when a new object reuses the memory or the slot.
#include <cstdint>
#include <string>

namespace engine {

struct ObjectId {
    std::uint32_t index = 0;  // slot in the registry (0 = none)
    std::uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr explicit operator bool() const { return index != 0; }
};

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId id() const { return id_; }
    // Unique for the whole run, never reused.
    int GetInstanceID() const { return instanceId_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // True once Destroy was called on it (the object itself goes at frame end).
    bool IsDestroying() const { return destroying_; }

    // Whether a handle still points to a living object.
    static bool IsAlive(ObjectId id);
    static Object* Lookup(ObjectId id);

protected:
    explicit Object(std::string name);

private:
    friend class GameObject;
    friend class Component;
    friend class Engine;
    ObjectId id_;
    int instanceId_;
    std::string name_;
    bool destroying_ = false;
};

// Weak, generation-checked handle. Keep one instead of a raw pointer across frames.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) : ptr_(obj), id_(obj ? obj->id() : ObjectId{}) {}

    T* Get() const { return (ptr_ && Object::IsAlive(id_)) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    bool operator==(const T* o) const { return Get() == o; }
    ObjectId id() const { return id_; }
    void Reset() { ptr_ = nullptr; id_ = {}; }

private:
    T* ptr_ = nullptr;
    ObjectId id_{};
};

}  // namespace engine
