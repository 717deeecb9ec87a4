#include "engine/core/Object.h"

#include <algorithm>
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

#if defined(__SANITIZE_ADDRESS__)
#define TW_OBJECT_BLOCKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TW_OBJECT_BLOCKS 0
#endif
#endif
#ifndef TW_OBJECT_BLOCKS
#define TW_OBJECT_BLOCKS 1
#endif

// Blocks in 16-byte steps up to kLargest, cut from big chunks in the order the
// objects are made (an object and its components side by side); a freed block
// goes on the free list of its size for the next object of that size. Objects are made and freed on the main thread
// only (as their registry slots are). Chunks are kept for the process.
constexpr std::size_t kStep = 16, kLargest = 2048, kChunk = 64 * 1024;
struct FreeBlock {
    FreeBlock* next;
};
FreeBlock* g_free[kLargest / kStep + 1];
char* g_at = nullptr;  // the rest of the current chunk, shared by every size
char* g_end = nullptr;

void* TakeBlock(std::size_t size) {
    const std::size_t rounded = (size + kStep - 1) / kStep * kStep;
    if (FreeBlock* b = g_free[rounded / kStep]) {
        g_free[rounded / kStep] = b->next;
        return b;
    }
    if (!g_at || std::size_t(g_end - g_at) < rounded) {
        // What is left of the old chunk serves later objects of that size.
        while (g_at && std::size_t(g_end - g_at) >= kStep) {
            const std::size_t piece = std::min(std::size_t(g_end - g_at) / kStep * kStep, kLargest);
            auto* b = reinterpret_cast<FreeBlock*>(g_at);
            b->next = g_free[piece / kStep];
            g_free[piece / kStep] = b;
            g_at += piece;
        }
        g_at = static_cast<char*>(::operator new(kChunk));
        g_end = g_at + kChunk;
    }
    void* p = g_at;
    g_at += rounded;
    return p;
}

void GiveBlock(void* p, std::size_t size) {
    const std::size_t rounded = (size + kStep - 1) / kStep * kStep;
    auto* b = static_cast<FreeBlock*>(p);
    b->next = g_free[rounded / kStep];
    g_free[rounded / kStep] = b;
}

const std::string& NoName() {
    static const std::string* empty = new std::string;
    return *empty;
}

}  // namespace

void* Object::operator new(std::size_t size) {
    if (TW_OBJECT_BLOCKS && size <= kLargest) return TakeBlock(size);
    return ::operator new(size);
}

void Object::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (TW_OBJECT_BLOCKS && size <= kLargest) GiveBlock(p, size);
    else ::operator delete(p);
}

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
