/*
 * Places boxes in a live engine and checks ray casts, point queries and trigger reports against
 * them. Box builds an object with its collider, and Frame runs one engine step. Moves and
 * activations reach the trigger log through that step, whereas a deactivation is reported at once.
 * Layer names and ignored layer pairs are set through static calls, so they are not tied to one
 * test's engine.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

constexpr int kGround = 8;
constexpr int kDecor = 9;

class PhysicsTest : public ::testing::Test {
protected:
    // GetMask looks layers up by name, so the names must be set before a test builds its mask.
    void SetUp() override {
        LayerMask::SetLayerName(kGround, "RaycastCollider");
        LayerMask::SetLayerName(kDecor, "Decor");
    }
    // An ignored pair left behind would silence triggers in later tests.
    void TearDown() override { Physics::ResetLayerCollisions(); }
    void Frame() { engine.Step(1.0 / 60); }

    // Position and size are in world units, with the box centred on the position. A size of 0 in z
    // makes a flat box, which a ray along z meets exactly at the box's own z.
    BoxCollider* Box(const std::string& name, Vector3 pos, Vector3 size, int layer, bool trigger = false) {
        GameObject* g = GameObject::Create(name);
        g->transform().SetPosition(pos);
        g->SetLayer(layer);
        auto* c = g->AddComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
    // Declared before the engine: teardown may still report exits into them.
    std::vector<std::string> log, areaLog;
    Engine engine;
};

// Counts the wire areas it stands in, as a unit does.
class WireWalker : public Component, public TriggerReceiver {
public:
    // The log is borrowed and must outlive the component.
    explicit WireWalker(std::vector<std::string>* log) : log_(log) {}
    // A count, not a flag: leaving one of two overlapping areas must still leave the unit inside
    // the other. It stays right only while each enter is matched by one exit.
    int inside = 0;
    void OnTriggerEnter(BoxCollider& other) override {
        if (other.gameObject()->CompareTag("Wire")) ++inside;
        log_->push_back("enter " + other.gameObject()->name());
    }
    void OnTriggerExit(BoxCollider& other) override {
        if (other.gameObject()->CompareTag("Wire")) --inside;
        log_->push_back("exit " + other.gameObject()->name());
    }

private:
    std::vector<std::string>* log_;
};

}  // namespace

TEST_F(PhysicsTest, CameraRayHitsTheNearestBoxOnTheMask) {
    // Spans x -10..10 and y -1..1, behind the other boxes. A box that is wrongly hit or skipped
    // therefore changes the name found, not just hit or miss.
    Box("ground", {0, 0, 0}, {20, 2, 0}, kGround);
    Box("sign", {3, 0, -1}, {1, 1, 0}, kDecor);
    BoxCollider* hidden = Box("hidden", {-5, 0, -2}, {2, 2, 0}, kGround);
    hidden->gameObject()->SetActive(false);
    Box("mist", {6, 0, -3}, {2, 2, 0}, kGround, /*trigger*/ true);

    const int ground = LayerMask::GetMask({"RaycastCollider"});
    struct Case {
        const char* what;
        Vector2 at;
        float maxDistance;
        int mask;
        QueryTriggers triggers;
        const char* expect;  // nullptr: miss
        float z;
    } cases[] = {
        {"ground under the point", {1, 0.5f}, 1000, ground, QueryTriggers::Collide, "ground", 0},
        {"decor is not on the mask", {3, 0}, 1000, ground, QueryTriggers::Collide, "ground", 0},
        {"nearest of all layers", {3, 0}, 1000, LayerMask::kEverything, QueryTriggers::Collide, "sign", -1},
        {"beside every box", {0, 5}, 1000, LayerMask::kEverything, QueryTriggers::Collide, nullptr, 0},
        {"too short", {1, 0}, 9.5f, ground, QueryTriggers::Collide, nullptr, 0},
        {"inactive box is skipped", {-5, 0}, 1000, ground, QueryTriggers::Collide, "ground", 0},
        {"trigger hit by default", {6, 0}, 1000, ground, QueryTriggers::Collide, "mist", -3},
        {"trigger ignored on request", {6, 0}, 1000, ground, QueryTriggers::Ignore, "ground", 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The ray starts at z -10 with a unit direction, so distance is the hit's z plus 10: 9 for
        // the sign at -1, 7 for the mist at -3. The ground at z 0 lies 10 away, just past the 9.5
        // of the short case.
        Ray ray{{c.at.x, c.at.y, -10}, {0, 0, 1}};
        RaycastHit hit;
        bool got = Physics::Raycast(ray, c.maxDistance, c.mask, hit, c.triggers);
        // Must stop the test on a mismatch, because the lines below dereference hit.collider.
        ASSERT_EQ(got, c.expect != nullptr);
        if (!got) continue;
        EXPECT_EQ(hit.collider->gameObject()->name(), c.expect);
        EXPECT_FLOAT_EQ(hit.point.x, c.at.x);
        EXPECT_FLOAT_EQ(hit.point.y, c.at.y);
        EXPECT_FLOAT_EQ(hit.point.z, c.z);
        EXPECT_FLOAT_EQ(hit.distance, c.z + 10);
    }
}

TEST_F(PhysicsTest, ScaledOffsetBoxAndSlantedRay) {
    BoxCollider* c = Box("wall", {10, 0, 0}, {2, 4, 2}, 0);
    // The scale applies to offset and size alike: the centre is 10 + 1 * 2 = 12 and the width 2 *
    // 2 = 4.
    c->offset = {1, 0, 0};
    c->transform().SetLocalScale({2, 1, 1});  // box spans x 10..14
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({{0, 1, 0}, {1, 0, 0}}, 100, LayerMask::kEverything, hit));
    EXPECT_FLOAT_EQ(hit.point.x, 10);
    EXPECT_FLOAT_EQ(hit.distance, 10);
    EXPECT_EQ(hit.normal, (Vector3{-1, 0, 0}));
    // a ray from inside the box does not hit it
    EXPECT_FALSE(Physics::Raycast({{12, 0, 0}, {1, 0, 0}}, 100, LayerMask::kEverything, hit));
    // a zero direction hits nothing
    EXPECT_FALSE(Physics::Raycast({{0, 1, 0}, {0, 0, 0}}, 100, LayerMask::kEverything, hit));
    // Without the scale the box would end at x 12, so a hit at 13.5 shows that point queries use
    // it too.
    EXPECT_EQ(Physics::OverlapPoint({13.5f, 1.5f}, LayerMask::kEverything), c);
    EXPECT_EQ(Physics::OverlapPoint({14.5f, 1.5f}, LayerMask::kEverything), nullptr);
}

TEST_F(PhysicsTest, UnitWalkingThroughOverlappingWireAreas) {
    BoxCollider* a = Box("wireA", {0, 0, 0}, {2, 2, 0}, 0, true);
    BoxCollider* b = Box("wireB", {1.5f, 0, 0}, {2, 2, 0}, 0, true);
    a->gameObject()->SetTag("Wire");
    b->gameObject()->SetTag("Wire");
    BoxCollider* unit = Box("unit", {-3, 0, 0}, {0.4f, 1, 0}, 0);
    auto* walker = unit->gameObject()->AddComponent<WireWalker>(&log);
    std::vector<int> insideAt;
    // Wire A covers x -1..1, wire B 0.5..2.5, and the unit reaches 0.2 to either side. At 0 it
    // touches A only, at 0.8 (0.6..1) both, at 1.5 (1.3..1.7) B only, and at 3 neither.
    for (float x : {-3.f, 0.f, 0.8f, 1.5f, 3.f}) {
        unit->transform().SetPosition({x, 0, 0});
        Frame();
        insideAt.push_back(walker->inside);
    }
    EXPECT_EQ(insideAt, (std::vector<int>{0, 1, 2, 1, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"enter wireA", "enter wireB", "exit wireA", "exit wireB"}));
}

TEST_F(PhysicsTest, DeactivatingOrDestroyingAnAreaCountsAsExit) {
    BoxCollider* a = Box("wireA", {0, 0, 0}, {2, 2, 0}, 0, true);
    BoxCollider* b = Box("wireB", {0, 0, 0}, {2, 2, 0}, 0, true);
    BoxCollider* unit = Box("unit", {0, 0, 0}, {0.4f, 1, 0}, 0);
    unit->gameObject()->AddComponent<WireWalker>(&log);
    a->onTriggerExit.Add([&](BoxCollider& other) { areaLog.push_back("A lost " + other.gameObject()->name()); });
    Frame();
    // Both enters come from the first step although nothing moved. Their order is left open; only
    // the number is checked.
    ASSERT_EQ(log.size(), 2u);

    a->gameObject()->SetActive(false);  // at once, not at the next pass
    EXPECT_EQ(log.back(), "exit wireA");
    Frame();
    // Coming back needs a step before the overlap is reported as a new enter.
    a->gameObject()->SetActive(true);
    Frame();
    EXPECT_EQ(log.back(), "enter wireA");

    Destroy(b->gameObject());
    Frame();
    EXPECT_EQ(log.back(), "exit wireB");

    // the unit leaving by deactivation: the area hears it, the inactive unit does not
    size_t before = log.size();
    unit->gameObject()->SetActive(false);
    EXPECT_EQ(log.size(), before);
    // (the two areas overlap, and trigger pairs count too)
    EXPECT_EQ(areaLog, (std::vector<std::string>{"A lost wireB", "A lost unit"}));
    Frame();
    // Only wire A is still active, so no pair may remain stored.
    EXPECT_EQ(engine.GetSystem<PhysicsSystem>()->pairCount(), 0u);
}

TEST_F(PhysicsTest, IgnoredLayerPairsAndPlainCollidersFormNoPairs) {
    Box("solid", {0, 0, 0}, {2, 2, 0}, 0);  // two non-triggers never pair
    Box("area", {0, 0, 0}, {2, 2, 0}, kDecor, true);
    BoxCollider* unit = Box("unit", {0, 0, 0}, {1, 1, 0}, kGround);
    unit->gameObject()->AddComponent<WireWalker>(&log);
    // The unit overlaps both boxes. This call rules out the area, and the solid box cannot pair
    // with it because neither is a trigger.
    Physics::IgnoreLayerCollision(kGround, kDecor);
    Frame();
    EXPECT_TRUE(log.empty());
    // Passing false lifts the ban. The boxes have overlapped all along, so the next step reports
    // the enter without any movement.
    Physics::IgnoreLayerCollision(kGround, kDecor, false);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"enter area"}));
}
