#pragma once
// Logs the text of its own text component when it starts, on one line.
#include "engine/core/Component.h"

class TT : public engine::Component {
public:
    void Start() override;
};
