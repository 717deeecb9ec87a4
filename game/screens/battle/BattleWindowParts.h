#pragma once
// Small pieces shared by the battle windows: a resource icon with its count.
#include <string>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// A resource or unit icon with its count under `parent`, named "ResourceItem";
// a glowing one gets a bright rim. countText, when given, receives its label.
engine::GameObject* AddResourceIcon(engine::GameObject* parent, int itemId, int count, bool glow,
                                    engine::Text** countText = nullptr);
// The picture name of an item: a resource's sprite or a unit's portrait.
std::string ItemThumbName(int itemId);
