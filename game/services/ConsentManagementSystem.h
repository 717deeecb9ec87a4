#pragma once
// The consent gate, the component of "ConsentScene": asks the player once
// whether data may leave the device (ads personalisation, analytics, remote
// values), keeps the answer and goes on to "LoadingScene". With the answer
// stored, or in a headless run that was not started on this scene, it goes
// on at once; a headless run without an answer sends nothing.
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "platform/Consent.h"

namespace engine {
class GameObject;
}

class ConsentManagementSystem : public engine::Component {
public:
    static ConsentManagementSystem* instance;
    // A headless run shows the form too (the runner sets it for --scene ConsentScene).
    static inline bool askWhenHeadless = false;

    // The form, shown only when the player is asked; built by the scene.
    engine::Ref<engine::GameObject> Form;
    // Where the answer is kept; the process settings when null.
    platform::ConsentStorage* storage = nullptr;
    // Loads the next scene; "LoadingScene" through the scene manager when unset.
    std::function<void()> goOn;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool asking() const { return asking_; }
    // The player's answer from the form: stored, in force, then start-up goes on.
    void Choose(bool accepted);

    // The script action "consent" ({"do": "consent", "choice": "accept" | "refuse"}).
    static void RegisterScriptAction();

private:
    void _GoOn();
    platform::ConsentStorage& _Storage();

    std::unique_ptr<platform::ConsentStorage> ownStorage_;
    bool asking_ = false;
    bool done_ = false;
};
