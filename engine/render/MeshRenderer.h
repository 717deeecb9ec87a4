#pragma once
// A mesh on an object (MeshFilter) drawn with a material (MeshRenderer): the
// sheet renderers' quads, whose texture coordinates they replace per frame.
// Colours are the mesh's vertex colours times the material's tint; texture
// coordinates go through the material's offset and scale (repeat wrapping).
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshFilter : public Component {
public:
    MeshPtr mesh;
};

class MeshRenderer : public Renderer {
public:
    MaterialPtr material;

    void Collect(DrawList& list) override;
    Rect WorldBounds() const override;

private:
    const Mesh* FindMesh() const;
};

}  // namespace engine
