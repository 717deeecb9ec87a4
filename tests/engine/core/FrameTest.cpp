/*
 * Pins down what one engine step does: the order of component hooks, when objects start and die,
 * how time is scaled, and how transforms follow their parents. Probe components write each hook
 * they receive into a shared Trace, and the tests compare that list with the exact sequence
 * expected. Creating, enabling and activating objects call hooks at once, while Start, Update and
 * LateUpdate wait for a step. Tests therefore place their Frames calls with care, and clear the
 * trace when only later hooks matter.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

constexpr double kDt = 1.0 / 60.0;

struct Trace {
    std::vector<std::string> lines;
    void Add(std::string s) { lines.push_back(std::move(s)); }
};

// Writes "tag.Hook" for each hook it receives, so several probes can share one trace and still be
// told apart. It does not own the trace, which has to outlive it.
class Probe : public Component {
public:
    Probe(Trace* t, std::string n) : trace(t), tag(std::move(n)) {}
    Trace* trace;
    std::string tag;
    void Awake() override { trace->Add(tag + ".Awake"); }
    void OnEnable() override { trace->Add(tag + ".OnEnable"); }
    void Start() override { trace->Add(tag + ".Start"); }
    void Update() override { trace->Add(tag + ".Update"); }
    void LateUpdate() override { trace->Add(tag + ".LateUpdate"); }
    void OnDisable() override { trace->Add(tag + ".OnDisable"); }
    void OnDestroy() override { trace->Add(tag + ".OnDestroy"); }
};

class EngineTest : public ::testing::Test {
protected:
    Trace trace;  // outlives the engine: teardown hooks write to it
    Engine engine;
    // Steps the engine n times by the same dt; with n at 0 nothing runs.
    void Frames(int n, double dt = kDt) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
};

TEST_F(EngineTest, LifecycleOrderOfHooks) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Probe>(&trace, "p");
    Frames(1);
    // Toggling calls OnDisable and OnEnable right here, between frames. Start is not repeated, as
    // a component gets it once.
    go->SetActive(false);
    go->SetActive(true);
    // No Update appears after this, although another frame follows: the object gets only OnDisable
    // and then OnDestroy.
    Destroy(go);
    Frames(1);
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate",
                                                     "p.OnDisable", "p.OnEnable", "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(EngineTest, InactiveObjectDefersAwakeUntilActivated) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    // The child's own flag is on, but its parent is off, so the child counts as inactive and its
    // component gets no hook, not even Awake.
    GameObject* child = GameObject::Create("child", parent);
    child->AddComponent<Probe>(&trace, "c");
    Frames(2);
    EXPECT_TRUE(trace.lines.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    // Switching the parent on makes up for the Awake and OnEnable held back; Start follows with
    // the next frame.
    parent->SetActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
    Frames(1);
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"}));
}

TEST_F(EngineTest, DisabledComponentGetsNoUpdateAndStartsWhenEnabled) {
    GameObject* go = GameObject::Create("a");
    auto* p = go->AddComponent<Probe>(&trace, "p");
    // Awake and OnEnable have already run inside AddComponent, so disabling adds OnDisable after
    // them and the frame finds nothing to start.
    p->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.OnDisable"}));
    trace.lines.clear();
    // Start was still owed and comes now, before the first Update. Awake is not run again.
    p->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
}

// Asks for its own destruction from inside Update, which works only because the object lives on
// until the end of the frame.
class SelfDestroyer : public Component {
public:
    int updates = 0;
    void Update() override {
        ++updates;
        Destroy(gameObject());
    }
};

TEST_F(EngineTest, DestroyIsDeferredToFrameEndAndRefsThenReadNull) {
    GameObject* go = GameObject::Create("a");
    auto* s = go->AddComponent<SelfDestroyer>();
    // A Ref does not keep its target alive; it reads as null once the target is gone.
    Ref<GameObject> ref(go);
    Ref<SelfDestroyer> cref(s);
    engine.Step(kDt);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    // A new object that may reuse the slot is not mistaken for the old one.
    GameObject* other = GameObject::Create("b");
    EXPECT_FALSE(ref);
    // Ids differ even if the storage is used again, and that is how an old Ref tells a new object
    // from its own.
    EXPECT_NE(ref.id(), Ref<GameObject>(other).id());
}

TEST_F(EngineTest, ComponentsAddedDuringUpdateStartNextFrame) {
    struct Spawner : Component {
        Trace* trace;
        bool spawned = false;
        explicit Spawner(Trace* t) : trace(t) {}
        void Update() override {
            // Without this guard every frame would add another probe and the expected trace would
            // not hold.
            if (spawned) return;
            spawned = true;
            // Adds a component while the engine is walking the components. Its Awake and OnEnable
            // run inside this call, but it is left out of the rest of this frame.
            GameObject::Create("late")->AddComponent<Probe>(trace, "late");
        }
    };
    GameObject::Create("s")->AddComponent<Spawner>(&trace);
    Frames(1);
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    Frames(1);
    // The last hook of the second frame is enough to show that the newcomer has gone through a
    // full frame.
    EXPECT_EQ(trace.lines.back(), "late.LateUpdate");
}

TEST_F(EngineTest, TimeScaleAndClampedDelta) {
    // Only the delta is clamped; the real time since startup still counts the full 2 s.
    Frames(1, 2.0);  // a long hitch is clamped to 1/3 s
    EXPECT_NEAR(Time::deltaTime(), 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 2.0, 1e-9);
    Time::SetTimeScale(0);
    Frames(1);
    EXPECT_EQ(Time::deltaTime(), 0.f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), kDt, 1e-6);
    // The scale is set through a static call, not on the engine, so it is put back to 1.
    Time::SetTimeScale(1);
}

TEST_F(EngineTest, HierarchyFindsAndKeepsWorldPosition) {
    GameObject* root = GameObject::Create("root");
    GameObject* content = GameObject::Create("Content", root);
    GameObject* art = GameObject::Create("Art", content);
    // Find follows a path of names from child to child, while FindDeep takes a single name and
    // searches all levels.
    EXPECT_EQ(root->Find("Content/Art"), art);
    EXPECT_EQ(root->FindDeep("Art"), art);
    EXPECT_EQ(root->Find("Content/Nope"), nullptr);

    root->transform().SetLocalPosition({10, 0, 0});
    root->transform().SetLocalScale({2, 2, 1});
    art->transform().SetLocalPosition({1, 1, 0});
    // The root's scale applies before its offset: x is 10 + 2 * 1 = 12 and y is 0 + 2 * 1 = 2.
    EXPECT_EQ(art->transform().position(), Vector3(12, 2, 0));
    GameObject* other = GameObject::Create("other");
    other->transform().SetLocalPosition({-5, 3, 0});
    // Without a second argument the world position is kept, so the local one is worked out anew:
    // 12 - (-5) = 17 and 2 - 3 = -1.
    art->SetParent(other);
    EXPECT_EQ(art->transform().position(), Vector3(12, 2, 0));
    // With false the local values stay as they are and the world position may jump.
    art->SetParent(root, false);
    EXPECT_EQ(art->transform().localPosition(), Vector3(17, -1, 0));

    GameObject* a = GameObject::Create("a", root);
    GameObject* b = GameObject::Create("b", root);
    b->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), b);
    EXPECT_EQ(a->GetSiblingIndex(), 3);  // b, Content, Art, a
}

TEST_F(EngineTest, ComponentLookupsRespectActivity) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", root);
    auto* p = child->AddComponent<Probe>(&trace, "p");
    child->SetActive(false);
    // Inactive children are skipped unless true is passed. The search towards the parents, two
    // lines on, begins at the inactive child itself and still finds the probe.
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(true), p);
    EXPECT_EQ(child->GetComponentInParent<Probe>(), p);
    child->SetActive(true);
    child->SetTag("Enemy");
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), child);
}

// Only components with their own Update or LateUpdate are walked for it;
// one inherited from a game base class, or declared private, still counts.
class Traced : public Component {
public:
    Traced(Trace* t, std::string n) : trace(t), tag(std::move(n)) {}
    Trace* trace;
    std::string tag;
    void Update() override { trace->Add(tag + ".Update"); }
};
// Declares no Update of its own, so the engine must notice the one from its base class.
class InheritsUpdate : public Traced {
public:
    using Traced::Traced;
};
class LateOnly : public Component {
public:
    LateOnly(Trace* t, std::string n) : trace(t), tag(std::move(n)) {}
    Trace* trace;
    std::string tag;
    void LateUpdate() override { trace->Add(tag + ".LateUpdate"); }
};
class PrivateUpdate : public Component {
public:
    PrivateUpdate(Trace* t, std::string n) : trace(t), tag(std::move(n)) {}

private:
    Trace* trace;
    std::string tag;
    // Private here but virtual in Component, so the engine can still call it through the base.
    void Update() override { trace->Add(tag + ".Update"); }
};

TEST_F(EngineTest, EachHookWalksTheComponentsThatHaveItInCreationOrder) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<LateOnly>(&trace, "late");
    go->AddComponent<InheritsUpdate>(&trace, "inherits");
    GameObject::Create("b")->AddComponent<Probe>(&trace, "probe");
    go->AddComponent<PrivateUpdate>(&trace, "private");
    Frames(1);
    // Drops the first frame, whose Awake, OnEnable and Start lines would hide the order being
    // tested.
    trace.lines.clear();
    Frames(1);
    // Order follows the creation of components across objects, not object by object: the probe on
    // b runs between two components of a. All Update calls come before the first LateUpdate.
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"inherits.Update", "probe.Update", "private.Update",
                                                     "late.LateUpdate", "probe.LateUpdate"}));
}

// World values are kept between changes; every change above a transform must
// reach it, whatever was read in between. TransformPoint works them out
// through the chain each time, so it is the reference.
TEST_F(EngineTest, KeptWorldValuesFollowEveryChangeAboveThem) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", root);
    GameObject* leaf = GameObject::Create("leaf", mid);
    GameObject* other = GameObject::Create("other");
    other->transform().SetLocalPosition({-4, 1, 0});
    other->transform().SetLocalRotationZ(30);
    leaf->transform().SetLocalPosition({1, 2, 0});
    mid->transform().SetLocalPosition({0.5f, 0, 0});
    // One change and the object whose world position is read after it. Objects not read keep
    // whatever values they held before.
    struct Step {
        const char* what;
        std::function<void()> act;
        GameObject* read;
    };
    // The steps build on one another, so their order matters. Reading only the middle after a move
    // of the root leaves the leaf out of date while its parent is fresh, and the next read of the
    // leaf must still notice.
    const std::vector<Step> steps = {
        {"read the leaf alone", [] {}, leaf},
        {"move the root",
         [&] {
             root->transform().SetLocalPosition({3, 0, 0});
         },
         leaf},
        {"read the middle alone",
         [&] {
             root->transform().SetLocalPosition({5, 0, 0});
         },
         mid},
        {"move the middle",
         [&] {
             mid->transform().SetLocalPosition({0, 1, 0});
         },
         leaf},
        {"move the root again",
         [&] {
             root->transform().SetLocalPosition({-2, 0, 0});
         },
         leaf},
        {"turn the middle", [&] { mid->transform().SetLocalRotationZ(90); }, leaf},
        {"scale the root",
         [&] {
             root->transform().SetLocalScale({2, 3, 1});
         },
         leaf},
        {"set the middle's world position",
         [&] {
             mid->transform().SetPosition({7, 7, 0});
         },
         leaf},
        {"re-parent the middle, keeping locals", [&] { mid->SetParent(other, false); }, leaf},
        {"move the new root",
         [&] {
             other->transform().SetLocalPosition({0, -6, 0});
         },
         leaf},
        {"re-parent the middle, keeping the world", [&] { mid->SetParent(nullptr); }, mid},
        {"then move it",
         [&] {
             mid->transform().Translate({1, 0, 0});
         },
         leaf},
    };
    for (const Step& step : steps) {
        step.act();
        const Transform& t = step.read->transform();
        // The origin of a transform's own space lies at its world position, so both ways must
        // agree exactly.
        EXPECT_EQ(t.position(), t.TransformPoint({0, 0, 0})) << step.what;
    }
    // Leaving its parent with the world kept turned the parent's 30 degrees into part of the
    // middle's own rotation.
    EXPECT_FLOAT_EQ(leaf->transform().rotationZ(), 120.f);  // 90, and the 30 of the root it left
    mid->SetParent(root, false);
    // The root was scaled to (2, 3, 1) in an earlier step; the middle and the leaf add no scale of
    // their own.
    EXPECT_EQ(leaf->transform().lossyScale(), Vector3(2, 3, 1));
    EXPECT_EQ(leaf->transform().position(), leaf->transform().TransformPoint({0, 0, 0}));
}

}  // namespace
