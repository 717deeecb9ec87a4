#pragma once
// A random prop on the field (barrel, shell pit, crate...): when first enabled
// it draws one sprite of its set, placed by its kind.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace engine {
class SpriteRenderer;
}

class PropsItemBaseCtrl : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> Sprite;
    std::vector<engine::SpritePtr> propsSet1;

    void OnEnable() override;

private:
    bool _done = false;
};
