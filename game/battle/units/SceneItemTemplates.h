#pragma once
// The battlefield's object templates written in code: the unit (with its
// helpers and a figure), the pooled effects and the projectiles.
#include <string>
#include <vector>

namespace SceneItemTemplates {
constexpr const char* kUnit = "SceneItemBase";
// Effect and projectile template names the battle uses.
const std::vector<std::string>& EffectNames();
const std::vector<std::string>& ProjectileNames();
void Register();
}  // namespace SceneItemTemplates
