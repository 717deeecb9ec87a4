#pragma once
// Multicast event: add (returns a token), remove by token, clear, invoke in
// order. Adding or removing inside an invocation is safe: listeners added
// during an invocation run from the next one; removed ones do not run again.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    int Add(Listener listener) {
        int token = nextToken_++;
        entries_.push_back({token, std::move(listener), false});
        return token;
    }

    void Remove(int token) {
        for (auto& e : entries_)
            if (e.token == token) e.removed = true;
        if (depth_ == 0) Compact();
    }

    void Clear() {
        for (auto& e : entries_) e.removed = true;
        if (depth_ == 0) Compact();
    }

    bool Empty() const {
        for (auto& e : entries_)
            if (!e.removed) return false;
        return true;
    }

    void Invoke(Args... args) {
        ++depth_;
        const size_t count = entries_.size();  // listeners added now wait for the next call
        for (size_t i = 0; i < count; ++i) {
            if (entries_[i].removed) continue;
            Listener copy = entries_[i].fn;  // the vector may grow while it runs
            copy(args...);
        }
        if (--depth_ == 0) Compact();
    }

private:
    struct Entry {
        int token;
        Listener fn;
        bool removed;
    };
    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return e.removed; });
    }
    std::vector<Entry> entries_;
    int nextToken_ = 1;
    int depth_ = 0;
};

}  // namespace engine
