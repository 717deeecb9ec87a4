/*
 * Steps an Engine by hand in sixtieths of a second and checks when routines, timers and named
 * invocations run, freeze and stop. A test starts work on a component, advances a known number of
 * frames and then reads the flags, counters or logs that the work wrote through pointers or
 * references to the test's locals. Expected frame counts therefore come from seconds times 60.
 * Some tests step one frame more than the sum needs, so that rounding in the added steps cannot
 * decide the result.
 */
#include <memory>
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

class Host : public Component {};

// Members are initialised in declaration order, so the engine exists before the object and
// component are created, and it is destroyed after the pointers are gone.
class SchedulerTest : public ::testing::Test {
public:
    Engine engine;
    GameObject* go = GameObject::Create("host");
    Host* host = go->AddComponent<Host>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
    // Frames until the flag is set, or -1 after a limit.
    int FramesUntil(const bool& flag, int limit = 1000) {
        // Counts from 1, so a result of 1 means the flag was set during the very next step.
        for (int i = 1; i <= limit; ++i) {
            engine.Step(kDt);
            if (flag) return i;
        }
        return -1;
    }
};

// The awaiter is taken by value and lives in the coroutine frame, so it survives the suspension.
// The flag is a bare pointer, so its target must outlive the routine.
Routine SetAfter(detail::BasicAwaiter wait, bool* flag) {
    co_await std::move(wait);
    *flag = true;
}

TEST_F(SchedulerTest, WaitKindsResumeOnTheRightFrame) {
    struct Case {
        const char* name;
        // A factory rather than a ready awaiter: the wait is built when its case runs, not when
        // the table is filled.
        std::function<detail::BasicAwaiter()> wait;
        int frames;
    };
    const std::vector<Case> cases = {
        {"zero seconds -> next frame", [] { return WaitForSeconds(0); }, 1},
        {"negative -> next frame", [] { return WaitForSeconds(-1); }, 1},
        {"one second at 60 fps", [] { return WaitForSeconds(1); }, 60},
        {"realtime half second", [] { return WaitForSecondsRealtime(0.5); }, 30},
        {"next frame", [] { return NextFrame{}; }, 1},
    };
    for (const auto& c : cases) {
        bool flag = false;
        host->StartRoutine(SetAfter(c.wait(), &flag));
        // Checked before any step: even a zero or negative wait must suspend and not finish inside
        // StartRoutine.
        EXPECT_FALSE(flag) << c.name;
        // The match is exact: sixty added steps of 1/60 must count as one second, not spill into
        // frame 61. The realtime case is due after 30 steps without any sleeping, so it follows
        // the step size and not the wall clock.
        EXPECT_EQ(FramesUntil(flag), c.frames) << c.name;
    }
}

TEST_F(SchedulerTest, GameTimeWaitsFreezeAtTimeScaleZeroRealTimeDoesNot) {
    bool game = false, real = false, realTimer = false, gameTimer = false;
    host->StartRoutine(SetAfter(WaitForSeconds(0.5), &game));
    host->StartRoutine(SetAfter(WaitForSecondsRealtime(0.5), &real));
    // The third argument selects the clock: true keeps the timer running at time scale zero, false
    // freezes it.
    engine.scheduler().AddTimer(
        0.5, [&] { realTimer = true; }, true);
    engine.scheduler().AddTimer(
        0.5, [&] { gameTimer = true; }, false);
    Time::SetTimeScale(0);
    // 60 frames make one real second, twice what the 0.5 s waits need, while game time stands
    // still.
    Frames(60);
    EXPECT_FALSE(game);
    EXPECT_FALSE(gameTimer);
    EXPECT_TRUE(real);
    EXPECT_TRUE(realTimer);
    Time::SetTimeScale(1);
    // 0.5 s is 30 frames, plus one to spare. The frozen waits still need their full length, as no
    // game time passed before.
    Frames(31);
    EXPECT_TRUE(game);
    EXPECT_TRUE(gameTimer);
}

TEST_F(SchedulerTest, RoutineLifetimeFollowsItsHost) {
    struct Case {
        const char* name;
        std::function<void(SchedulerTest&)> act;
        bool expectResumed;
    };
    const std::vector<Case> cases = {
        {"component disabled: keeps running", [](SchedulerTest& t) { t.host->SetEnabled(false); }, true},
        {"object deactivated: stops", [](SchedulerTest& t) { t.go->SetActive(false); }, false},
        {"deactivated and reactivated: stays stopped",
         [](SchedulerTest& t) {
             t.go->SetActive(false);
             t.go->SetActive(true);
         },
         false},
        {"object destroyed: stops", [](SchedulerTest& t) { Destroy(t.go); }, false},
        {"parent deactivated: stops",
         [](SchedulerTest& t) {
             t.go->SetParent(GameObject::Create("p"));
             t.go->parent()->SetActive(false);
         },
         false},
    };
    for (const auto& c : cases) {
        // Replaces the fixture's object for every case, because the previous case may have
        // deactivated or destroyed it.
        go = GameObject::Create("host");
        host = go->AddComponent<Host>();
        bool flag = false;
        host->StartRoutine(SetAfter(WaitForSeconds(0.1), &flag));
        // Acts before the first step, so the wait is still pending. It is due after about 6
        // frames, and the 20 that follow leave ample room for a routine that survived.
        c.act(*this);
        Frames(20);
        EXPECT_EQ(flag, c.expectResumed) << c.name;
    }
}

// Reports the destruction of the coroutine frame that holds it.
struct Unwind {
    bool* flag;
    ~Unwind() { *flag = true; }
};

Routine HoldsALocal(bool* unwound) {
    Unwind u{unwound};
    // Far longer than the few frames stepped, so the local can only be destroyed by stopping the
    // routine, not by its finishing.
    co_await WaitForSeconds(100);
}

TEST_F(SchedulerTest, StoppedRoutineUnwindsItsLocals) {
    bool unwound = false;
    host->StartRoutine(HoldsALocal(&unwound));
    Frames(2);
    EXPECT_FALSE(unwound);
    Destroy(go);
    Frames(2);
    EXPECT_TRUE(unwound);
}

// Counts once before its first wait, so the total is one more than the number of frames it has
// lived through.
Routine Counter(int* n) {
    for (;;) {
        ++*n;
        co_await NextFrame{};
    }
}

TEST_F(SchedulerTest, StopByHandleAndStopAll) {
    int a = 0, b = 0;
    RoutineHandle ha = host->StartRoutine(Counter(&a));
    host->StartRoutine(Counter(&b));
    Frames(2);
    host->StopRoutine(ha);
    Frames(2);
    // a is 1 at the start plus 2 frames, then stopped. b runs on for 2 more frames: 1 + 2 + 2 = 5.
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 5);
    host->StopAllRoutines();
    Frames(2);
    EXPECT_EQ(b, 5);
}

Routine Child(std::vector<std::string>* log) {
    log->push_back("child start");
    co_await WaitForSeconds(0.1);
    log->push_back("child end");
}
Routine Parent(std::vector<std::string>* log) {
    log->push_back("parent start");
    // Awaiting another routine runs it to its end first; the child's 0.1 s wait suspends the
    // parent with it.
    co_await Child(log);
    log->push_back("parent end");
}

TEST_F(SchedulerTest, NestedRoutineResumesItsParentWhenDone) {
    std::vector<std::string> log;
    host->StartRoutine(Parent(&log));
    Frames(20);
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));
}

Routine UntilThenEndOfFrame(bool* cond, std::vector<std::string>* log) {
    co_await WaitUntil([cond] { return *cond; });
    log->push_back("until");
    co_await EndOfFrame{};
    log->push_back("eof");
}

TEST_F(SchedulerTest, WaitUntilAndEndOfFrame) {
    bool cond = false;
    std::vector<std::string> log;
    host->StartRoutine(UntilThenEndOfFrame(&cond, &log));
    Frames(3);
    EXPECT_TRUE(log.empty());
    cond = true;
    // Both entries must appear within this single frame: the condition is polled first and the
    // end-of-frame wait completes later in the same step.
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"until", "eof"}));
}

TEST_F(SchedulerTest, RepeatingInvocationsOfOneNameRunSideBySide) {
    int ticks = 0;
    host->RegisterInvokable("Tick", [&] { ++ticks; });
    host->InvokeRepeating("Tick", 0.5, 1.0);
    host->InvokeRepeating("Tick", 0.5, 1.0);
    EXPECT_TRUE(host->IsInvoking("Tick"));
    Frames(30);  // t = 0.5
    EXPECT_EQ(ticks, 2);
    // Each of the two schedules fires at 0.5 and again at 1.5, so 90 frames give 2 x 2 ticks. The
    // second registration does not replace the first.
    Frames(60);  // t = 1.5
    EXPECT_EQ(ticks, 4);
    host->CancelInvoke("Tick");
    EXPECT_FALSE(host->IsInvoking("Tick"));
    // Without the cancel, both schedules would fire again at 2.5 within these two seconds.
    Frames(120);
    EXPECT_EQ(ticks, 4);
}

TEST_F(SchedulerTest, InvocationsRunInGameTimeAndEndWithTheirComponent) {
    int once = 0;
    host->RegisterInvokable("Once", [&] { ++once; });
    host->Invoke("Once", 0.25);
    Time::SetTimeScale(0);
    Frames(60);
    EXPECT_EQ(once, 0);
    Time::SetTimeScale(1);
    // 0.25 s is 15 frames, plus one to spare.
    Frames(16);
    EXPECT_EQ(once, 1);
    // The delay is zero, yet the call must wait for a step; destroying the object before that step
    // means it never runs.
    host->InvokeRepeating("Once", 0, 0.1);
    Destroy(go);
    Frames(30);
    EXPECT_EQ(once, 1);
}

TEST_F(SchedulerTest, OwnerBoundTimerNeverFiresAfterOwnerIsDestroyed) {
    bool fired = false;
    GameObject* owner = GameObject::Create("owner");
    TimerHandle h = engine.scheduler().AddTimer(
        0.2, [&] { fired = true; }, false, owner);
    EXPECT_TRUE(engine.scheduler().IsTimerPending(h));
    Destroy(owner);
    // The timer would be due after 12 frames; 30 show that it was dropped and not just late.
    Frames(30);
    EXPECT_FALSE(fired);
    EXPECT_FALSE(engine.scheduler().IsTimerPending(h));

    bool cancelled = false;
    TimerHandle h2 = engine.scheduler().AddTimer(0.1, [&] { cancelled = true; });
    engine.scheduler().CancelTimer(h2);
    Frames(30);
    EXPECT_FALSE(cancelled);
}

TEST_F(SchedulerTest, DelayedDestroyUsesGameTime) {
    // The reference does not keep the object alive: it turns false once the object is destroyed.
    Ref<GameObject> ref(go);
    Destroy(go, 0.5);
    // Destruction is due at frame 30, so 29 frames must leave the object alive and 31 must not.
    Frames(29);
    EXPECT_TRUE(ref);
    Frames(2);
    EXPECT_FALSE(ref);
}

}  // namespace
