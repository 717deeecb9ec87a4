#pragma once
// The unit renderer templates, registered on first use by the name a unit
// record gives: a sprite-sheet renderer for every atlas in the
// streaming-assets folder (<name>/TextureData.json and Texture.png), a
// skeletal template for every baked figure (anim/units/<name>.json). Atlases
// and figures are read once; the instances share them.
#include <string>

namespace engine {
class GameObject;
}

namespace SceneItemRenderTemplates {

// True when a sprite-sheet renderer template of that name is (now) registered.
bool EnsureSpriteTemplate(const std::string& name);
// True when a skeletal template of that name is (now) registered.
bool EnsurePrefabTemplate(const std::string& name);
// A skeletal unit template of a baked figure, built outside the registry (a
// sprite-sheet renderer may be registered under the same name); null when
// there is no such figure.
engine::GameObject* InstantiateFigure(const std::string& name);
// Template names of the pixel-sprite renderers are registered by whoever has
// pixel sheets (none ship today); true when one of that name exists.
bool HasPixelSpriteTemplate(const std::string& name);

// Hands the battle its units' figures, their off-screen probes and these
// templates (`SceneItemPresentation::hooks`). Start-up does it before the
// director builds its pools; so must anything else that builds units.
void Install();

}  // namespace SceneItemRenderTemplates
