#pragma once
// The battle director of "MainScene". Start-up initialises it once the scene
// is live; the battle's life cycle, economy and pools grow on it.
#include "engine/core/Component.h"

class SceneController : public engine::Component {
public:
    static SceneController* instance;

    void Awake() override;
    void OnDestroy() override;

    void Init();
    bool initialised() const { return _initialised; }

private:
    bool _initialised = false;
};
