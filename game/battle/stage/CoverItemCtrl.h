#pragma once
// The art of one trench: a set of art types (children of the object), of which
// SetData shows one. An index outside the set shows none.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class CoverItemCtrl : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> artTypes;
    int typeIndex = -1;

    void SetData(int index);
    // Nearer trenches (lower on the screen) draw in front: local z = world y + 0.63.
    void SetSortingOrder();
};
