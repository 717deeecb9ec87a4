/*
 * Assembles units, projectiles and effect fields from components. Register gives the template
 * store a builder function under each name, and a builder fills the root object it is handed.
 * AddEffectField stands apart from the store and sets up a particle field on a host the caller
 * supplies. The unit's figure and probes come through the hooks of SceneItemPresentation, which
 * must be filled before BuildUnit runs for the unit to have them.
 */
#include "game/battle/units/SceneItemTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleField.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/units/ProjectileCtrl.h"
#include "game/battle/units/SceneItemAttackHelperCtrl.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/battle/units/SceneItemPresentation.h"
#include "game/battle/units/SceneItemSpecialHelperCtrl.h"
#include "game/battle/units/SceneItemUIHelperCtrl.h"
#include "game/battle/units/SceneItemWalkHelperCtrl.h"

using namespace engine;

namespace SceneItemTemplates {

const std::vector<std::string>& EffectNames() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const std::vector<std::string> names = {"muzzle_flash",    "explosion_fx",  "flame_fx",
                                                   "BloodSplatterFX", "BloodSplashFX", "SmokeParticleSystem",
                                                   "Trail01"};
    return names;
}

const std::vector<std::string>& ProjectileNames() {
    static const std::vector<std::string> names = {"ProjectileMortar", "ProjectileRocket", "ProjectileBomb",
                                                   "ProjectileShell"};
    return names;
}

namespace {

// Puts the helpers on the same root as the unit and stores their pointers in it, which is how they
// reach each other. No helper gets its parent here; that takes a later SetParent. The probes come
// last, when the unit they receive already has its helpers and collider.
void BuildUnit(GameObject& root) {
    const SceneItemPresentation::Hooks& hooks = SceneItemPresentation::hooks();
    auto* unit = root.AddComponent<SceneItemBaseCtrl>();
    SceneItemPresentation* render = hooks.addFigure ? hooks.addFigure(root) : nullptr;
    if (!render) {
        // Logged once, however many units are built. The unit is still usable with a null
        // RenderHelper, which is why the walk and special helpers test it before each use.
        static bool told = false;
        if (!told) engine::Log::Error("Units are built without figures: the drawing code is not installed");
        told = true;
    }
    auto* ui = root.AddComponent<SceneItemUIHelperCtrl>();
    auto* walk = root.AddComponent<SceneItemWalkHelperCtrl>();
    auto* attack = root.AddComponent<SceneItemAttackHelperCtrl>();
    auto* special = root.AddComponent<SceneItemSpecialHelperCtrl>();
    GameObject* container = GameObject::Create("Render", &root);
    if (render) render->RenderContainer = container;
    ui->UIContainer = GameObject::Create("UI", &root);
    unit->RenderHelper = render;
    unit->UIHelper = ui;
    unit->WalkHelper = walk;
    unit->AttackHelper = attack;
    unit->SpecialHelper = special;
    unit->Collider = root.AddComponent<BoxCollider>();
    // The off-screen probes, one at each end of the figure.
    if (hooks.addProbes) hooks.addProbes(root, unit);
}

Color EffectColor(const std::string& name) {
    // Matches by substring, so both blood effects share one colour. A name that no test catches,
    // such as explosion_fx, gets the last colour.
    if (name.find("Blood") != std::string::npos) return Color::Rgba8(120, 20, 16);
    if (name == "muzzle_flash" || name == "Trail01") return Color::Rgba8(255, 214, 120);
    if (name == "flame_fx") return Color::Rgba8(255, 140, 40);
    if (name == "SmokeParticleSystem") return Color::Rgba8(150, 150, 140, 180);
    return Color::Rgba8(230, 170, 80);
}

void BuildProjectile(GameObject& root) {
    auto* p = root.AddComponent<ProjectileCtrl>();
    GameObject* sprite = GameObject::Create("Sprite", &root);
    p->SpriteRenderer = sprite->AddComponent<SpriteRenderer>();
    p->SpriteRenderer->color = Color::Rgba8(60, 56, 50);
}

}  // namespace

ParticleField* AddEffectField(GameObject& host, const std::string& name) {
    auto* field = host.AddComponent<ParticleField>();
    // Big effects emit for 0.6 s at 60 a second, about 36 particles that each drift some 0.72
    // units (1.2 * 0.6). Small ones emit about 6 (0.15 * 40) that drift 0.09.
    const bool big = name == "explosion_fx" || name == "SmokeParticleSystem";
    field->duration = big ? 0.6f : 0.15f;
    field->startLifetime = big ? 0.6f : 0.15f;
    field->startSpeed = big ? 1.2f : 0.6f;
    field->startSize = big ? 0.25f : 0.08f;
    field->emissionRate = big ? 60.f : 40.f;
    field->loop = false;
    field->endAlpha = 0;
    field->startColor = EffectColor(name);
    // In front of the units, as each effect object at its point was.
    host.transform().SetPosition({0, 0, -1});
    return field;
}

void Register() {
    // A name already registered keeps its template, so Register can be called again.
    if (!Templates::Has(kUnit)) Templates::Register(kUnit, BuildUnit);
    for (const auto& name : ProjectileNames())
        if (!Templates::Has(name)) Templates::Register(name, BuildProjectile);
}

}  // namespace SceneItemTemplates
