/*
 * Gives every object a registry slot and an id made of slot index and generation, which handles
 * check later. The constructor takes a freed slot or appends one; the destructor raises the
 * generation and frees the slot for reuse.
 */
#include "engine/core/Object.h"

#include <cstring>
#include <vector>

namespace engine {
namespace {

// The cold half of the registry: free slots and instance ids.
struct Registry {
    std::vector<std::uint32_t> freeList;
    int nextInstanceId = 1;
};

Registry& Reg() {
    static Registry* registry = new Registry;  // never torn down: objects may outlive static destruction
    return *registry;
}

std::uint32_t NewSlot() {
    detail::ObjectSlots& s = detail::g_objectSlots;
    if (s.size == 0) {  // slot 0 is "none"
        s.capacity = 1024;
        s.slots = new detail::ObjectSlot[s.capacity];
        s.slots[0] = {nullptr, 1};
        s.size = 1;
    }
    // Doubles the full table, 1024 to 2048 and so on. The slots move in memory, so keep indexes,
    // not slot pointers, across object creation.
    if (s.size == s.capacity) {
        auto* grown = new detail::ObjectSlot[size_t(s.capacity) * 2];
        std::memcpy(grown, s.slots, sizeof(detail::ObjectSlot) * s.size);
        delete[] s.slots;
        s.slots = grown;
        s.capacity *= 2;
    }
    s.slots[s.size] = {nullptr, 1};
    return s.size++;
}

const std::string& NoName() {
    static const std::string* empty = new std::string;
    return *empty;
}

}  // namespace

Object::Object(std::string name) {
    Registry& r = Reg();
    std::uint32_t index;
    if (!r.freeList.empty()) {
        index = r.freeList.back();
        r.freeList.pop_back();
    } else {
        index = NewSlot();
    }
    detail::ObjectSlot& slot = detail::g_objectSlots.slots[index];
    slot.object = this;
    id_ = {index, slot.generation};
    instanceId_ = r.nextInstanceId++;
    if (!name.empty()) name_ = std::make_unique<std::string>(std::move(name));
}

Object::~Object() {
    detail::ObjectSlot& s = detail::g_objectSlots.slots[id_.index];
    s.object = nullptr;
    // Makes old handles stale: an id {5, 1} no longer matches once slot 5 is at generation 2, even
    // after reuse.
    ++s.generation;
    Reg().freeList.push_back(id_.index);
}

const std::string& Object::name() const { return name_ ? *name_ : NoName(); }

void Object::SetName(std::string name) {
    // An unnamed object given an empty name allocates nothing.
    if (name_) *name_ = std::move(name);
    else if (!name.empty()) name_ = std::make_unique<std::string>(std::move(name));
}

}  // namespace engine
