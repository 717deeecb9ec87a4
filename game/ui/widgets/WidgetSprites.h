#pragma once
// Interface sprites by name for widgets and the battle overlay. The facade
// may install its own lookup; the default reads "<assets>/art/ui/NAME.png"
// once and keeps it. A name without a picture gives null.
#include <functional>
#include <memory>
#include <string>

namespace engine {
struct Sprite;
}

class WidgetSprites {
public:
    using Lookup = std::function<std::shared_ptr<const engine::Sprite>(const std::string& name)>;
    static Lookup lookup;  // unset: the default
    static std::shared_ptr<const engine::Sprite> Get(const std::string& name);
    // A baked soldier frame ("idle_00"), the stand-in portrait of a unit without its own.
    static std::shared_ptr<const engine::Sprite> SoldierFrame(const std::string& frame);
};
