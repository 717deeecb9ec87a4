#pragma once
// Sizes its own rectangle to the preferred (or minimum) size of its layout
// group or text, per axis. A scroll list's content carries one.
#include "engine/core/Component.h"

namespace engine {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter : public Component {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void Apply();
};

}  // namespace engine
