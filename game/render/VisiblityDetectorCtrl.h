#pragma once
// One of a unit's two off-screen probes (a renderer at each end of it): while
// both are outside the view the unit's graphics are switched off.
#include "engine/core/Component.h"
#include "engine/render/Renderer.h"

class SceneItemBaseCtrl;

class VisiblityDetectorCtrl : public engine::Component, public engine::VisibilityReceiver {
public:
    SceneItemBaseCtrl* parent = nullptr;
    bool isLeft = false;

    void OnBecameVisible() override { _Set(true); }
    void OnBecameInvisible() override { _Set(false); }

private:
    void _Set(bool visible);
};
