#pragma once
// "RenderTestScene": a small trench-side view that shows every kind of
// renderer (sprites, textured quads with scrolled and flipped uvs, vertex-
// coloured shapes, particles and the skeletal soldier in two poses). Used to
// check the renderer by eye, in a window or headless:
//   trenchwork --headless --scene RenderTestScene --frames 3 --screenshot 2:out.png
namespace engine {

void RegisterRenderTestScene();

}  // namespace engine
