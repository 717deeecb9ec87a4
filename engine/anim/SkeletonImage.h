#pragma once
// Renders a posed skeleton into an image with the software rasterizer, with
// optional supersampling for smooth edges (used by the baker for sprite art).
#include "engine/anim/Skeleton.h"
#include "engine/render/Image.h"

namespace engine::anim {

struct FrameLayout {
    int width = 256, height = 256;  // output pixels
    Vector2 center{0, 1};           // world point at the image centre
    float pixelsPerUnit = 100;
    int supersample = 2;
    Color background = Color::Clear();
};

Image RenderSkeletonImage(const Skeleton& skeleton, const FrameLayout& layout);

}  // namespace engine::anim
