#pragma once
// The battlefield's object templates written in code: the unit (with its
// helpers and a figure) and the projectiles, and the effects' particle fields.
#include <string>
#include <vector>

namespace engine {
class GameObject;
class ParticleField;
}  // namespace engine

namespace SceneItemTemplates {
constexpr const char* kUnit = "SceneItemBase";
// Effect kinds and projectile template names the battle uses.
const std::vector<std::string>& EffectNames();
const std::vector<std::string>& ProjectileNames();
void Register();
// The particle field that shows every effect of one kind, on `host`.
engine::ParticleField* AddEffectField(engine::GameObject& host, const std::string& name);
}  // namespace SceneItemTemplates
