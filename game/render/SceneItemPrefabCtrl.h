#pragma once
// The root of a skeletal unit template: drives its armature by the unit's
// state, shows the destroyed look, the gas mask, the extra objects and the
// skin colour, and turns its gun towards a target.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "game/data/Data.h"

namespace engine {
class GameObject;
class SpriteRenderer;
namespace anim {
class Armature;
}
}  // namespace engine
class SceneItemBaseCtrl;

class SceneItemPrefabCtrl : public engine::Component {
public:
    engine::anim::Armature* Armature = nullptr;
    engine::SpriteRenderer* MainSprite = nullptr;
    engine::SpritePtr DestroyedStateSprite;
    engine::GameObject* Mask = nullptr;
    engine::GameObject* Gun = nullptr;
    engine::GameObject* GunPoint = nullptr;
    std::vector<engine::GameObject*> ExtraObjects;
    engine::SpriteRenderer* skin = nullptr;
    engine::GameObject* DeadStateParticleInstantiatePosition = nullptr;

    void Awake() override;

    virtual void Init();
    virtual void SetState(Data::State state);
    Data::State GetCurrentState() const { return _currentState; }
    void RefreshSkin();
    void WearMask(bool isTrue);
    void SetSortingOrder(int sortingOrder);
    void ChangeSprites(int spriteIndex);
    void SetGunTarget(engine::GameObject* target);
    engine::Vector3 GetGunPointPosition() const;
    int sortingOrder() const { return _sortingOrder; }

    // The colour of a stored skin; an index outside the known skins is the default one.
    static engine::Color SkinColor(int index);

protected:
    void _FindParent();
    // A pooled template comes back as it was made: its body sprite, its gun
    // and its armature shown again after a death.
    void _RestoreLook();

    SceneItemBaseCtrl* _parent = nullptr;
    Data::State _currentState = Data::State::IDLE;
    std::vector<std::string> _fallAnimations{"FallBack", "FallFront"};
    int _sortingOrder = 0;
    std::uint32_t _picks = 0;

private:
    engine::SpritePtr _mainSpriteAtCreation;
    bool _gunShownAtCreation = true, _armatureActiveAtCreation = true;
};
