#pragma once
// Runs layout for a subtree at once: size fitters from the leaves up, then
// layout groups from the root down.
namespace engine {

class RectTransform;

class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform* root);
};

}  // namespace engine
