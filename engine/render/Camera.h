#pragma once
// An orthographic side-view camera. It looks along +z from its object's
// position; orthographicSize is half the view height in world units, so the
// width follows the screen's aspect (and the window's size). Screen points are
// pixels from the bottom-left corner, y up; a screen point's z is the distance
// in front of the camera. With a target texture it renders there instead.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/render/OrthoView.h"
#include "engine/render/Texture.h"

namespace engine {

enum class CameraClearFlags { SolidColor, Nothing };

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    float orthographicSize = 5;
    Color backgroundColor = Color::Rgba8(49, 77, 121);
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    // Cameras draw in ascending depth (on the screen, and then on top).
    float depth = 0;
    // Object layers drawn (bit per GameObject layer).
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    TexturePtr targetTexture;

    // The first enabled camera on an active object tagged "MainCamera"; when
    // none is tagged, the first enabled camera. Null when there is none.
    static Camera* main();
    static const std::vector<Camera*>& allCameras();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    OrthoView view() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;

    // Renders this camera now into its target texture (which then holds the
    // pixels); false without a target.
    bool Render();

    // The screen size used when no renderer is running (tests, tools).
    static void SetFallbackScreenSize(int width, int height);
};

}  // namespace engine
