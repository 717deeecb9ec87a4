#pragma once
// Base of everything that lives in a scene (game objects and components), and
// the generation-checked handles that refer to them. A handle reads null once
// its object is gone, even when a new object reuses the memory or the slot.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

namespace engine {

class Object;

// The registry of living objects: one slot per object, its generation bumped
// when the object goes. Kept plain (no constructor or destructor to run) so a
// handle check is two inline loads, whenever it runs.
namespace detail {
struct ObjectSlot {
    Object* object;
    std::uint32_t generation;
};
struct ObjectSlots {
    ObjectSlot* slots;
    std::uint32_t size;
    std::uint32_t capacity;
};
inline constinit ObjectSlots g_objectSlots{nullptr, 0, 0};
}  // namespace detail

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
    const std::string& name() const;
    void SetName(std::string name);

    // True once Destroy was called on it (the object itself goes at frame end).
    bool IsDestroying() const { return destroying_; }

    // Objects come from the engine's own blocks, by size: those made one after
    // another lie one after another, so a pass over them in creation order
    // (the frame's, a scan's) reads memory in order. (A sanitizer build uses
    // the ordinary heap, which it watches.)
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* p, std::size_t, std::align_val_t align) noexcept { ::operator delete(p, align); }

    // Whether a handle still points to a living object.
    static bool IsAlive(ObjectId id) {
        const detail::ObjectSlots& r = detail::g_objectSlots;
        return id.index != 0 && id.index < r.size && r.slots[id.index].generation == id.generation;
    }
    static Object* Lookup(ObjectId id) { return IsAlive(id) ? detail::g_objectSlots.slots[id.index].object : nullptr; }

protected:
    explicit Object(std::string name);

private:
    friend class GameObject;
    friend class Component;
    friend class Engine;
    // What the frame reads sits first; the name is kept aside.
    ObjectId id_;
    int instanceId_;
    bool destroying_ = false;
    std::unique_ptr<std::string> name_;  // null: no name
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
    void Reset() {
        ptr_ = nullptr;
        id_ = {};
    }

private:
    T* ptr_ = nullptr;
    ObjectId id_{};
};

}  // namespace engine
