#pragma once
// The root of an interface tree, drawn over the world in screen space. Its
// scaler maps a reference resolution onto the screen: with ScaleWithScreenSize
// the scale factor blends (in log space) the width ratio and the height ratio
// by matchWidthOrHeight (0 = match width, 1 = match height). Canvases draw in
// sortingOrder, then in the order they were enabled.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
public:
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{800, 600};
    float matchWidthOrHeight = 0;
    float constantScaleFactor = 1;  // ConstantPixelSize
    int sortingOrder = 0;

    void SetReferenceResolution(Vector2 r) { referenceResolution = r; }

    // Pixels per canvas unit for the current screen.
    float scaleFactor() const;
    // The screen in canvas units.
    Vector2 canvasSize() const;
    // Whether no canvas sits above this one.
    bool isRootCanvas() const;

    // Root canvases that are active and enabled, in draw order.
    static std::vector<Canvas*> ActiveRootCanvases();
    // Lays out every canvas now (layout groups and size fitters).
    static void ForceUpdateCanvases();

    // The screen size the canvases fit (set by the interface system from the window).
    static Vector2 screenSize();

    void Awake() override;
    void OnEnable() override;

private:
    long long enableSerial_ = 0;
};

}  // namespace engine
