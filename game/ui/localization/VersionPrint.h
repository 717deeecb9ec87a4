#pragma once
// Shows the application's version on a text, set once before the first update.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

class VersionPrint : public engine::Component {
public:
    engine::Ref<engine::Text> VersionText;  // may be unset: nothing is shown

    // The version the build carries, e.g. "0.1.0".
    static std::string ApplicationVersion();

    void Start() override;
};
