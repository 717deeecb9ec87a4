/*
 * Checks how scenes replace one another and how templates build objects. Two scenes are registered
 * once for the suite, and the tests load them at once, in the background or from inside a frame,
 * then look objects up by name to see which survived. A counter raised in OnDestroy shows that the
 * old scene was really torn down.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"

using namespace engine;

namespace {

struct Marker : Component {
    int* destroyed;
    explicit Marker(int* d) : destroyed(d) {}
    void OnDestroy() override { ++*destroyed; }
};

// Global because the scene builders are registered once and outlive each single test; SetUp sets
// it back to 0.
int g_destroyed = 0;

class SceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SceneManager::Register("A", [](Scene&) { GameObject::Create("inA")->AddComponent<Marker>(&g_destroyed); });
        SceneManager::Register("B", [](Scene&) { GameObject::Create("inB"); });
    }
    void SetUp() override { g_destroyed = 0; }
    Engine engine;
};

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    engine.scenes().LoadScene("A");
    GameObject* keeper = GameObject::Create("keeper");
    // Takes the object out of scene A's fate, so it must still be found after B has replaced A.
    keeper->DontDestroyOnLoad();
    auto op = engine.scenes().LoadSceneAsync("B");
    op->allowSceneActivation = false;
    int completions = 0;
    op->completed.Add([&](AsyncOperation&) { ++completions; });
    // Many more steps than the load should need, to show that it waits at 0.9 for permission and
    // not for time.
    for (int i = 0; i < 20; ++i) engine.Step(1.0 / 60);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(engine.scenes().activeScene().name(), "A");
    op->allowSceneActivation = true;
    engine.Step(1.0 / 60);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(engine.scenes().activeScene().name(), "B");
    // Scene A held one marker, and it was destroyed once.
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_NE(GameObject::FindByName("keeper"), nullptr);
    EXPECT_EQ(GameObject::FindByName("inA"), nullptr);
    EXPECT_NE(GameObject::FindByName("inB"), nullptr);
}

TEST_F(SceneTest, LoadDuringAFrameTakesEffectAtItsEnd) {
    engine.scenes().LoadScene("A");
    struct Loader : Component {
        void Update() override {
            Engine::Current().scenes().LoadScene("B");
            // Keeps the loader from asking again. The scene is not replaced until the frame ends,
            // so the component is still alive here.
            SetEnabled(false);
        }
    };
    GameObject::Create("loader")->AddComponent<Loader>();
    engine.Step(1.0 / 60);
    EXPECT_EQ(engine.scenes().activeScene().name(), "B");
    engine.scenes().LoadScene("B");  // a second load replaces the scene
    EXPECT_EQ(GameObject::FindByName("loader"), nullptr);
}

TEST_F(SceneTest, TemplatesBuildInactiveThenAwake) {
    struct AwakeSeesChild : Component {
        bool sawChild = false;
        void Awake() override { sawChild = gameObject()->Find("Art") != nullptr; }
    };
    Templates::Register("Unit", [](GameObject& root) {
        // Added before the Art child exists. An Awake run at this point would find no child, so
        // the template has to finish building first.
        root.AddComponent<AwakeSeesChild>();
        GameObject::Create("Art", &root);
    });
    GameObject* parent = GameObject::Create("parent");
    GameObject* u = Templates::Instantiate("Unit", parent);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->parent(), parent);
    EXPECT_TRUE(u->GetComponent<AwakeSeesChild>()->sawChild);
    // With false the result stays inactive, and it is up to the caller to activate it.
    GameObject* hidden = Templates::Instantiate("Unit", nullptr, false);
    EXPECT_FALSE(hidden->activeSelf());
    // An unknown template name gives null.
    EXPECT_EQ(Templates::Instantiate("Nope"), nullptr);
}

}  // namespace
