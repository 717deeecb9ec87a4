#pragma once
// For a component whose service answers later: a callback wrapped by Guard
// does nothing once the owner is gone (End called, or the owner destroyed).
#include <memory>
#include <utility>

class Liveness {
public:
    void End() { token_.reset(); }

    template <class F>
    auto Guard(F callback) const {
        return [alive = std::weak_ptr<const bool>(token_), callback = std::move(callback)](auto&&... args) mutable {
            if (!alive.expired()) callback(std::forward<decltype(args)>(args)...);
        };
    }

private:
    std::shared_ptr<const bool> token_ = std::make_shared<const bool>(true);
};
