// Windows opened through WindowController: the chrome, the back/home list, the
// singleton cache, closing animations and buttons while a window closes.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/StartupHooks.h"
#include "game/ui/windows/WindowController.h"

using namespace engine;

namespace {

// Global because the windows are built by templates, which have no link to the running test. SetUp
// clears it, and the table test clears it before each row.
std::vector<std::string> g_clicks;  // "<window name>:back" / ":home", in order

// A window that records its back and home steps instead of leaving for the menu.
class RecordingWindow : public ClosableWindowCtrl {
public:
    // The name is read at the moment of the click, so a window renamed by Show after it was built
    // is recorded under its new name.
    void OnClickBackButton() override { g_clicks.push_back(gameObject()->name() + ":back"); }
    void OnClickHomeButton() override { g_clicks.push_back(gameObject()->name() + ":home"); }
};

struct MessageOptions : ClosableWindowOptions {
    std::string message;
};

// Copies the text out of its own kind of record and keeps "(none)" when it is given any other
// kind, so a test can tell whether the options were applied.
class MessageWindow : public ClosableWindowCtrl {
public:
    std::string shown = "(none)";
    void SetOptions(ClosableWindowOptionsPtr o) override {
        // The base call comes first because it stores the options that OptionsAs reads on the next
        // line; o itself has been moved away by then.
        ClosableWindowCtrl::SetOptions(std::move(o));
        if (auto mine = OptionsAs<MessageOptions>()) shown = mine->message;
    }
};

// Fills the template registry once for the whole process; SetUp calls this before each test, and
// later calls return at the static flag.
void RegisterTestTemplates() {
    static bool done = false;
    if (done) return;
    done = true;
    Templates::Register("Plain", [](GameObject& root) { root.AddComponent<ClosableWindowCtrl>(); });
    Templates::Register("Recording", [](GameObject& root) { root.AddComponent<RecordingWindow>(); });
    Templates::Register("Message", [](GameObject& root) { root.AddComponent<MessageWindow>(); });
    // Builds an object without any window component, for the case where a template exists but
    // yields no window.
    Templates::Register("NoWindow", [](GameObject&) {});
    // Opens with "show"; "hide" plays a 0.5 s clip whose last frame calls CloseEvent.
    Templates::Register("Animated", [](GameObject& root) {
        auto* window = root.AddComponent<ClosableWindowCtrl>();
        auto* animator = root.AddComponent<Animator>();
        // Unscaled time lets the hide clip reach its end while the game is paused; with game time
        // a window closed during a pause would never finish.
        animator->updateMode = AnimatorUpdateMode::UnscaledTime;
        auto hidden = std::make_shared<AnimationClip>("Hide", 0.5f, false);
        // The event holds a Ref, not the raw pointer, so it does nothing if the window is already
        // gone when the clip reaches 0.5 s.
        Ref<ClosableWindowCtrl> self(window);
        hidden->AddEvent(0.5f, [self] {
            if (self) self->CloseEvent();
        });
        animator->AddState("Idle", std::make_shared<AnimationClip>("Idle", 1.f, true));
        animator->AddState("Shown", std::make_shared<AnimationClip>("Show", 0.25f, false));
        animator->AddState("Hidden", hidden);
        // The "*" source lets show and hide start from whatever state is current, so a show can
        // break off a hide clip that is half played.
        animator->AddTransition("*", ClosableWindowCtrl::kShowTrigger, "Shown");
        animator->AddTransition("*", ClosableWindowCtrl::kHideTrigger, "Hidden");
        window->WindowAnimator = Ref<Animator>(animator);
        auto* close = RectTransform::Create("CloseButton", &root)->gameObject()->AddComponent<Button>();
        (void)close;
    });
}

// The options a test wants to vary, all off by default. Tests fill it with designated
// initializers, which must follow the order of the fields here.
struct Flags {
    bool bg = false, back = false, home = false, coin = false, over = false;
    std::string title = {}, singleton = {};
    bool popup = false;
};

// Gives a WindowController a complete set of chrome objects, so that tests can read what a window
// switched on or off. Show opens a window from a few flags and names it, Chrome sums up the
// visible parts, and Frames advances time, which is also what carries out pending destruction.
class WindowTest : public ::testing::Test {
protected:
    Engine engine;
    WindowController* wc = nullptr;
    GameObject *overlay = nullptr, *popup = nullptr, *bg = nullptr, *back = nullptr, *home = nullptr, *coin = nullptr;
    Text* title = nullptr;
    RectTransform* resources = nullptr;

    void SetUp() override {
        RegisterTestTemplates();
        g_clicks.clear();
        Time::SetTimeScale(1);
        GameObject* root = GameObject::Create("WindowController");
        // The references are assigned while the root is inactive, so that they are in place when
        // the controller is activated.
        root->SetActive(false);
        overlay = GameObject::Create("Overlay", root);
        popup = GameObject::Create("PopupOverlay", root);
        bg = GameObject::Create("BG", root);
        back = GameObject::Create("BackButton", root);
        home = GameObject::Create("HomeButton", root);
        resources = RectTransform::Create("ResourcePanel", root);
        coin = GameObject::Create("CoinResourcePanel", resources->gameObject());
        title = RectTransform::Create("TitleText", root)->gameObject()->AddComponent<Text>();
        wc = root->AddComponent<WindowController>();
        wc->Overlay = Ref<GameObject>(overlay);
        wc->PopupOverlay = Ref<GameObject>(popup);
        wc->BG = Ref<GameObject>(bg);
        wc->BackButton = Ref<GameObject>(back);
        wc->HomeButton = Ref<GameObject>(home);
        wc->ResourcePanel = Ref<RectTransform>(resources);
        wc->CoinResourcePanel = Ref<GameObject>(coin);
        wc->TitleText = Ref<Text>(title);
        root->SetActive(true);
    }
    void TearDown() override {
        Time::SetTimeScale(1);
        StartupHooks::Get().windows = {};
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60.0);
    }
    static ClosableWindowOptionsPtr Options(const Flags& f) {
        auto o = std::make_shared<ClosableWindowOptions>();
        // Opens at once by default; the queue tests set this back to false on the record they get.
        o->noQueue = true;
        o->showBG = f.bg;
        o->showBackButton = f.back;
        o->showHomeButton = f.home;
        o->showCoinResourcePanel = f.coin;
        o->isOverAnotherWindow = f.over;
        o->title = f.title;
        o->singleton = f.singleton;
        o->popupOverlay = f.popup;
        return o;
    }
    // The new name goes on after the window is open, so the singleton key and the template do not
    // depend on it. A refused request comes back as null and is not renamed.
    ClosableWindowCtrl* Show(const std::string& name, const Flags& f, const std::string& tmpl = "Recording") {
        ClosableWindowCtrl* w = wc->ShowWindow(tmpl, Options(f));
        if (w) w->gameObject()->SetName(name);
        return w;
    }
    // Four places for background, back, home and coin panel, with a dash for each one that is off:
    // "BK-C" means everything but the home button. It reads each object's own active flag.
    std::string Chrome() const {
        std::string s;
        s += bg->activeSelf() ? "B" : "-";
        s += back->activeSelf() ? "K" : "-";
        s += home->activeSelf() ? "H" : "-";
        s += coin->activeSelf() ? "C" : "-";
        return s;
    }
};

TEST_F(WindowTest, OnlyTheNewestListedWindowAnswersBackAndHome) {
    struct Row {
        const char* name;
        std::vector<Flags> windows;  // opened in order, named w0, w1, ...
        bool pressHome;
        const char* expected;  // the click recorded, "" for none
    };
    // Only the newest listed window is asked. With a back window under a home-only one, back does
    // nothing and does not fall through to w0. A window with neither button is not on the list, so
    // there w0 still answers.
    const Row rows[] = {
        {"back on a back window", {{.back = true}}, false, "w0:back"},
        {"home on a back-only window", {{.back = true}}, true, ""},
        {"nothing open", {}, false, ""},
        {"newest has home only: back does nothing", {{.back = true}, {.home = true}}, false, ""},
        {"newest has home only: home answers", {{.back = true}, {.home = true}}, true, "w1:home"},
        {"window over another joins the list", {{.back = true}, {.back = true, .over = true}}, false, "w1:back"},
        {"window without flags is not listed", {{.back = true}, {.bg = true}}, false, "w0:back"},
        {"both flags, home", {{.back = true, .home = true}}, true, "w0:home"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        g_clicks.clear();
        for (size_t i = 0; i < row.windows.size(); ++i)
            ASSERT_NE(Show("w" + std::to_string(i), row.windows[i]), nullptr);
        row.pressHome ? wc->OnClickHomeButton() : wc->OnClickBackButton();
        EXPECT_EQ(g_clicks.empty() ? std::string() : g_clicks.back(), row.expected);
        EXPECT_LE(g_clicks.size(), 1u);
        wc->CloseAllWindows();
        // CloseAllWindows reaches only listed windows, so the rest are closed one by one to keep
        // them out of the next row. Those already closing ignore the second request.
        for (int i = overlay->childCount() - 1; i >= 0; --i)
            wc->CloseWindow(overlay->GetChild(i)->GetComponent<ClosableWindowCtrl>());
        Frames(1);
        EXPECT_TRUE(wc->activedWindows().empty());
    }
}

TEST_F(WindowTest, ChromeFollowsTheWindowUnlessItOpensOverAnother) {
    auto* menu = Show("menu", {.bg = true, .back = true, .coin = true, .title = "MENU"});
    EXPECT_EQ(Chrome(), "BK-C");
    EXPECT_TRUE(title->gameObject()->activeSelf());
    EXPECT_EQ(title->text, "MENU");

    // Both coordinates get values other than zero, so the checks below can tell that x is reset
    // and y is left alone.
    resources->anchoredPosition = {40, 7};
    auto* over = Show("over", {.home = true, .over = true, .title = "OVER"});
    EXPECT_EQ(Chrome(), "BK-C");                    // kept exactly as it was
    EXPECT_EQ(resources->anchoredPosition.x, 0.f);  // the coin panel is set again at x 0
    EXPECT_EQ(resources->anchoredPosition.y, 7.f);
    over->Close();
    EXPECT_EQ(Chrome(), "BK-C");
    EXPECT_FALSE(title->gameObject()->activeSelf());  // only its title goes

    // This window replaces the whole chrome with its own flags, so background and coin panel go
    // off and only the back button stays.
    auto* plain = Show("plain", {.back = true});  // no title: the text is left as it is
    EXPECT_EQ(title->text, "OVER");
    EXPECT_EQ(Chrome(), "-K--");
    plain->Close();
    EXPECT_EQ(Chrome(), "----");
    menu->Close();  // the coin panel is never reset by a close
    EXPECT_EQ(Chrome(), "----");

    auto* pop = Show("pop", {.popup = true});
    EXPECT_EQ(pop->gameObject()->parent(), popup);
    // The menu was closed above, but no frame has run since, so the object still exists and its
    // parent can be read.
    EXPECT_EQ(menu->gameObject()->parent(), overlay);
}

TEST_F(WindowTest, SingletonWindowsAreKeptAndOthersDestroyed) {
    Ref<ClosableWindowCtrl> fresh(Show("fresh", {.back = true}));
    fresh->Close();
    Frames(1);
    EXPECT_FALSE(fresh);
    EXPECT_EQ(overlay->childCount(), 0);

    Ref<ClosableWindowCtrl> cached(Show("cached", {.back = true, .singleton = "key"}));
    EXPECT_EQ(wc->GetSingleton("key"), cached->gameObject());
    // Shown again while open: the same object, options applied again, listed twice.
    auto again = Options({.back = true, .singleton = "key"});
    EXPECT_EQ(wc->ShowWindow("Recording", again), cached.Get());
    EXPECT_EQ(cached->options, again);
    EXPECT_EQ(wc->activedWindows().size(), 2u);
    // One close takes one of the two list entries. The window is now closing, so the next call
    // leaves the other entry where it is.
    cached->Close();
    EXPECT_EQ(wc->activedWindows().size(), 1u);
    cached->Close();  // already closing: not a second close
    EXPECT_EQ(wc->activedWindows().size(), 1u);
    Frames(1);
    ASSERT_TRUE(cached);
    EXPECT_FALSE(cached->gameObject()->activeSelf());
    // The hidden window is brought back under its key: the same object, active again, with
    // isClosing cleared so that it can be closed once more.
    EXPECT_EQ(wc->ShowWindow("Recording", Options({.singleton = "key"})), cached.Get());
    EXPECT_TRUE(cached->IsActive());
    EXPECT_FALSE(cached->isClosing);
    EXPECT_EQ(overlay->childCount(), 1);
}

TEST_F(WindowTest, ClosingAnimationKeepsTheWindowUntilItsEventAndButtonsAreIgnored) {
    Ref<ClosableWindowCtrl> w(Show("anim", {.bg = true, .back = true}, "Animated"));
    ASSERT_TRUE(w);
    int clicks = 0;
    auto* button = w->gameObject()->Find("CloseButton")->GetComponent<Button>();
    // Handlers bound through the window are skipped while it is closing, which the second press
    // below relies on.
    w->BindButton(button, [&] { ++clicks; });
    Frames(2);
    EXPECT_EQ(w->WindowAnimator->currentState(), "Shown");
    button->Press();
    EXPECT_EQ(clicks, 1);

    Time::SetTimeScale(0);  // windows animate in real time while the game is paused
    w->Close();
    EXPECT_TRUE(w->isClosing);
    EXPECT_EQ(Chrome(), "----");  // chrome reset at once
    EXPECT_TRUE(wc->activedWindows().empty());
    button->Press();
    EXPECT_EQ(clicks, 1);
    bool menuShown = false;
    // Replaces the menu hook so that a default back step, if it ran, would be noticed.
    StartupHooks::Get().windows.showMainMenuWindow = [&] { menuShown = true; };
    w->OnClickBackButton();  // the default step is ignored too
    EXPECT_FALSE(menuShown);
    w->Close();  // a second close changes nothing more
    // 10 steps are about 0.17 s of the 0.5 s clip. The next 30 go past its end, and one more lets
    // the destruction take effect.
    Frames(10);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->gameObject()->activeSelf());  // still animating
    Frames(30);
    Frames(1);
    EXPECT_FALSE(w);  // no singleton key: destroyed by the animation's event
}

TEST_F(WindowTest, SingletonShownAgainDuringItsClosingAnimationStaysOpen) {
    Ref<ClosableWindowCtrl> w(Show("anim", {.singleton = "a"}, "Animated"));
    Frames(2);
    w->Close();
    // 5 steps are about 0.08 s, so the hide clip is still playing when the window is shown again.
    Frames(5);
    EXPECT_EQ(wc->ShowWindow("Animated", Options({.singleton = "a"})), w.Get());
    // The hide clip's event may still come; the window was re-opened, so it stays.
    w->CloseEvent();
    // A full second is twice the length of the hide clip, so any late event would have come by
    // now.
    Frames(60);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->IsActive());
    EXPECT_EQ(w->WindowAnimator->currentState(), "Shown");
}

TEST_F(WindowTest, OptionsOfAnotherTypeAreNotApplied) {
    auto* w = dynamic_cast<MessageWindow*>(wc->ShowWindow("Message", Options({})));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->shown, "(none)");
    EXPECT_NE(w->options, nullptr);  // the base set-up still ran
    auto mine = std::make_shared<MessageOptions>();
    mine->noQueue = true;
    mine->message = "Hello";
    auto* w2 = dynamic_cast<MessageWindow*>(wc->ShowWindow("Message", mine));
    ASSERT_NE(w2, nullptr);
    EXPECT_EQ(w2->shown, "Hello");
}

TEST_F(WindowTest, BadRequestsOpenNothing) {
    EXPECT_EQ(wc->ShowWindow("Plain", nullptr), nullptr);
    EXPECT_EQ(wc->ShowWindow("NoSuchTemplate", Options({.back = true})), nullptr);
    // The object is built before the lack of a window component is noticed, so it has to be
    // removed again and must not be cached under "x".
    EXPECT_EQ(wc->ShowWindow("NoWindow", Options({.back = true, .singleton = "x"})), nullptr);
    EXPECT_TRUE(wc->activedWindows().empty());
    Frames(1);
    EXPECT_EQ(overlay->childCount(), 0);  // the half-made window is not left behind
    EXPECT_EQ(wc->GetSingleton("x"), nullptr);
    wc->CloseWindow(nullptr);
    // Placed on the overlay itself: if closing a window without options went ahead, the overlay
    // would be hidden or destroyed with it.
    auto* never = overlay->AddComponent<ClosableWindowCtrl>();  // never got options
    wc->CloseWindow(never);
    EXPECT_TRUE(overlay->activeSelf());
}

TEST_F(WindowTest, CloseAllWindowsClosesTheListedOnes) {
    wc->CloseAllWindows();
    EXPECT_TRUE(wc->activedWindows().empty());
    Ref<ClosableWindowCtrl> a(Show("a", {.back = true}));
    Ref<ClosableWindowCtrl> b(Show("b", {.home = true, .singleton = "b"}));
    // Asks only for the background, so it never joins the back/home list that CloseAllWindows
    // works through.
    Ref<ClosableWindowCtrl> c(Show("c", {.bg = true}));
    ASSERT_TRUE(StartupHooks::Get().windows.closeAllWindows);
    StartupHooks::Get().windows.closeAllWindows();  // as a restart does
    Frames(1);
    EXPECT_FALSE(a);
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->gameObject()->activeSelf());
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->IsActive());  // not on the list: left open
    EXPECT_TRUE(wc->activedWindows().empty());
}

TEST_F(WindowTest, DefaultBackGoesThroughTheCurtainToTheMenu) {
    std::function<void()> covered;
    int menus = 0;
    // Keeps the callback instead of running it, so the test itself decides when the screen counts
    // as covered.
    wc->showLoadingCurtain = [&](std::function<void()> cb) { covered = std::move(cb); };
    wc->showMainMenu = [&] { ++menus; };
    Ref<ClosableWindowCtrl> w(wc->ShowWindow("Plain", Options({.back = true})));
    wc->OnClickBackButton();
    ASSERT_TRUE(covered);
    EXPECT_TRUE(w->IsActive());  // nothing changes before the curtain covers the screen
    // Only now does the change happen: the menu is asked for once and the old window is closed, to
    // be gone after the next step.
    covered();
    EXPECT_EQ(menus, 1);
    Frames(1);
    EXPECT_FALSE(w);
}

TEST_F(WindowTest, CloseAfterRealTimeRunsWhileThePauseHoldsGameTime) {
    Ref<ClosableWindowCtrl> w(wc->ShowWindow("Plain", Options({})));
    Time::SetTimeScale(0);
    w->CloseAfterRealTime(2);
    // 100 steps are about 1.67 s, under the 2 s limit. After the restart another 100 bring the
    // total to about 3.33 s, past the first deadline but not the second. The last 25 make about
    // 2.08 s since the restart.
    Frames(100);
    ASSERT_TRUE(w);
    w->CloseAfterRealTime(2);  // replaces the pending close
    Frames(100);
    ASSERT_TRUE(w);
    Frames(25);
    EXPECT_FALSE(w);
}

TEST_F(WindowTest, QueuedRequestsOpenOneAfterAnother) {
    auto first = Options({});
    first->noQueue = false;
    auto second = Options({});
    second->noQueue = false;
    Ref<ClosableWindowCtrl> a(wc->ShowWindow("Plain", first));
    ASSERT_TRUE(a);
    // A request that has to wait returns null, just like a refused one; pendingCount tells them
    // apart. It includes the window now open, hence 2.
    EXPECT_EQ(wc->ShowWindow("Plain", second), nullptr);
    EXPECT_EQ(wc->pendingCount(), 2u);
    EXPECT_EQ(overlay->childCount(), 1);
    // The entry of the closed window leaves the queue at once, which leaves the second request as
    // the only one.
    a->Close();
    EXPECT_EQ(wc->pendingCount(), 1u);
    Frames(1);
    ASSERT_EQ(overlay->childCount(), 1);
    EXPECT_EQ(overlay->GetChild(0)->GetComponent<ClosableWindowCtrl>()->options, second);
}

TEST_F(WindowTest, AQueuedWindowThatCannotOpenLeavesTheChromeAndDoesNotBlockTheQueue) {
    title->SetText("Below");
    for (const char* missing : {"NoSuchWindow", "NoWindow"}) {
        SCOPED_TRACE(missing);
        // Asks for background, back button and title, so a controller that set the chrome before
        // it had a window would show up in the checks below.
        auto broken = Options({.bg = true, .back = true, .title = "Broken"});
        broken->noQueue = false;
        EXPECT_EQ(wc->ShowWindow(missing, broken), nullptr);
        EXPECT_EQ(Chrome(), "----");
        EXPECT_EQ(title->text, "Below");
        EXPECT_EQ(wc->pendingCount(), 0u);
        auto next = Options({});
        next->noQueue = false;
        Ref<ClosableWindowCtrl> w(wc->ShowWindow("Plain", next));
        ASSERT_TRUE(w);  // the failed request is gone, so the next one opens at once
        w->Close();
        EXPECT_EQ(wc->pendingCount(), 0u);
        Frames(1);
    }
}

TEST_F(WindowTest, TheQueueSkipsAWaitingWindowThatCannotOpen) {
    auto first = Options({});
    first->noQueue = false;
    auto broken = Options({});
    broken->noQueue = false;
    auto third = Options({});
    third->noQueue = false;
    Ref<ClosableWindowCtrl> a(wc->ShowWindow("Plain", first));
    ASSERT_TRUE(a);
    // Nothing is tried yet, because the first window is still open; that this template is unknown
    // comes out only when its turn arrives.
    wc->ShowWindow("NoSuchWindow", broken);
    wc->ShowWindow("Message", third);
    // The queue holds three requests here. Closing the first removes it, the broken one is dropped
    // when it fails to open, and the third opens within the same pass, leaving a count of 1.
    a->Close();
    Frames(1);
    ASSERT_EQ(overlay->childCount(), 1);
    EXPECT_EQ(overlay->GetChild(0)->GetComponent<ClosableWindowCtrl>()->options, third);
    EXPECT_EQ(wc->pendingCount(), 1u);
}

}  // namespace
