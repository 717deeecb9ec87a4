/*
 * Draws a posed skeleton into an enlarged software target and shrinks the picture by the
 * supersample factor.
 */
#include "engine/anim/SkeletonImage.h"

#include <algorithm>

#include "engine/render/SoftwareRenderBackend.h"

namespace engine::anim {

Image RenderSkeletonImage(const Skeleton& skeleton, const FrameLayout& layout) {
    const int ss = std::max(1, layout.supersample);
    const int w = std::max(1, layout.width) * ss, h = std::max(1, layout.height) * ss;
    SoftwareRenderBackend backend(w, h);
    DrawList list;
    skeleton.Draw(list, {}, Affine2D::Identity());
    // Half the image height in world units; ss cancels out, so the defaults give 512 / (2 * 100 *
    // 2) = 1.28.
    OrthoView view{layout.center, float(h) / (2.f * layout.pixelsPerUnit * float(ss)), w, h};
    backend.BeginPass(nullptr, &layout.background);
    list.Submit(backend, view);
    backend.EndPass();
    return backend.screen().Downsampled(ss);
}

}  // namespace engine::anim
