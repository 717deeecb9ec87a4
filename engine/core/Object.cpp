#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 is "none"
    std::vector<std::uint32_t> freeList;
    int nextInstanceId = 1;
};

Registry& Reg() {
    static Registry registry;
    return registry;
}

}  // namespace

Object::Object(std::string name) : name_(std::move(name)) {
    Registry& r = Reg();
    std::uint32_t index;
    if (!r.freeList.empty()) {
        index = r.freeList.back();
        r.freeList.pop_back();
    } else {
        index = std::uint32_t(r.slots.size());
        r.slots.push_back({});
    }
    r.slots[index].object = this;
    id_ = {index, r.slots[index].generation};
    instanceId_ = r.nextInstanceId++;
}

Object::~Object() {
    Registry& r = Reg();
    Slot& s = r.slots[id_.index];
    s.object = nullptr;
    ++s.generation;
    r.freeList.push_back(id_.index);
}

bool Object::IsAlive(ObjectId id) {
    const Registry& r = Reg();
    return id.index != 0 && id.index < r.slots.size() && r.slots[id.index].generation == id.generation &&
           r.slots[id.index].object != nullptr;
}

Object* Object::Lookup(ObjectId id) { return IsAlive(id) ? Reg().slots[id.index].object : nullptr; }

}  // namespace engine
