#pragma once
// Places the banners: from the second session on, the main banner moves to
// the top-left and the second banner unit takes the bottom.
#include "engine/core/Component.h"

class Banner : public engine::Component {
public:
    static inline bool OpenCheck = true;  // true when the process starts
    void OnEnable() override;
    void OnDisable() override;
};
