// The social and promotion windows over the game's own configuration: each
// reward is paid once (pressed twice, closed and opened again), its flag is
// stored, and the share reward waits until the game has the focus.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/battle/BattleFixture.h"
#include "game/render/SceneItemRenderTemplates.h"
#include "game/screens/social/FeedbackWindowCtrl.h"
#include "game/screens/social/OtherGamesWindowCtrl.h"
#include "game/screens/social/PVPWindowCtrl.h"
#include "game/screens/social/RateAppWindowCtrl.h"
#include "game/screens/social/ShareAppWindowCtrl.h"
#include "game/screens/social/SocialMediaWindowCtrl.h"
#include "game/screens/social/SocialServices.h"
#include "game/screens/social/SocialTemplates.h"
#include "game/services/diagnostics/Slackbot.h"
#include "game/ui/windows/MessageWindowCtrl.h"
#include "game/ui/windows/UIController.h"
#include "game/ui/windows/WindowController.h"

using namespace engine;

namespace {

// Fixture that runs the social windows over a battle fixture with the outside world replaced by
// recorders. A press goes through the window into SocialServices or BattleHooks, whose lambdas add
// to the counters and lists below, so a test presses, steps the engine and then compares totals.
// The totals last for a whole test, which is why some tests set paid back to 0 halfway.
class SocialWindowsTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        GameObject* root = GameObject::Create("Windows");
        // Both overlays are assigned while the root is inactive, so the controller already has
        // them when the root is activated.
        root->SetActive(false);
        auto* wc = root->AddComponent<WindowController>();
        wc->Overlay = Ref<GameObject>(RectTransform::Create("Overlay", root)->gameObject());
        wc->PopupOverlay = Ref<GameObject>(RectTransform::Create("PopupOverlay", root)->gameObject());
        root->SetActive(true);
        ui = GameObject::Create("UIController")->AddComponent<UIController>();
        RegisterSocialTemplates();
        GameObject* obj = GameObject::Create("SceneController");
        obj->SetActive(false);
        SceneItemRenderTemplates::Install();
        director = obj->AddComponent<SceneController>();
        obj->SetActive(false);  // only its earned rewards are used
        // Adds up coins instead of showing a window, so a reward of 100 paid twice reads 200.
        // Rewards without coins leave the sum alone; the second set and the bool are ignored.
        BattleHooks::Get().showCollectRewardsWindow = [this](const SceneController::Rewards& r,
                                                             const SceneController::Rewards&, bool) {
            if (const int* coins = r.Find(SocialServices::kCoins)) paid += *coins;
        };
        BattleHooks::Get().refreshMainMenu = [this] { ++menuRefreshes; };
        // Filled by position: event, review flow, link, share. The share lambda records the text
        // before it answers, so a failed share is listed too, and it reads shareWorks at each
        // call, so a test can change the outcome between two presses.
        SocialServices::hooks() = {[this](const std::string& e) { events.push_back(e); }, [this] { ++reviews; },
                                   [this](const std::string& url) { opened.push_back(url); },
                                   [this](const std::string&, const std::string& text) {
                                       shared.push_back(text);
                                       return shareWorks;
                                   }};
    }
    void TearDown() override {
        // The lambdas hold this fixture's address, so they are dropped before it goes; a later
        // call would otherwise reach a destroyed object.
        SocialServices::hooks() = {};
        BattleTest::TearDown();
    }
    template <typename T>
    Ref<T> Window(ClosableWindowCtrl* w) {
        auto* t = dynamic_cast<T*>(w);
        // EXPECT, because ASSERT macros need a function returning void. A window of the wrong type
        // records a failure and gives a null reference, and the test runs on.
        EXPECT_NE(t, nullptr);
        return Ref<T>(t);
    }
    // Alive, not going and shown (a destroyed window's reference reads null).
    template <typename T>
    static bool Open(const Ref<T>& w) {
        // The null test comes first because the others dereference the window. One that has begun
        // closing counts as not open even while it is still active.
        return w && !w->IsDestroying() && !w->isClosing && w->gameObject()->activeInHierarchy();
    }
    int Count(const std::string& event) const { return int(std::count(events.begin(), events.end(), event)); }

    UIController* ui = nullptr;
    int paid = 0;
    int menuRefreshes = 0;
    int reviews = 0;
    bool shareWorks = true;
    std::vector<std::string> events, opened, shared;
};

TEST_F(SocialWindowsTest, EachRewardIsPaidOnce) {
    struct Case {
        const char* window;
        int reward;
        // Store key that reads 1 once the reward has been earned.
        std::string flag;
        std::function<ClosableWindowCtrl*(UIController&)> open;
        // Gets the base type and casts down by reference, so a row paired with the wrong window
        // throws std::bad_cast instead of passing quietly.
        std::function<void(ClosableWindowCtrl&)> act;  // the paying press
    };
    const Case cases[] = {
        {"rate: star", 100, "rated_app", [](UIController& u) { return u.ShowRateAppWindow(); },
         [](ClosableWindowCtrl& w) { dynamic_cast<RateAppWindowCtrl&>(w).OnClickRateStar(1); }},
        {"rate: button", 100, "rated_app", [](UIController& u) { return u.ShowRateAppWindow(); },
         [](ClosableWindowCtrl& w) { dynamic_cast<RateAppWindowCtrl&>(w).OnClickRateButton(); }},
        {"other games", 50, "other_games_clicked_702", [](UIController& u) { return u.ShowOtherGamesWindow(702); },
         [](ClosableWindowCtrl& w) {
             dynamic_cast<OtherGamesWindowCtrl&>(w).OtherGamesWindowItem->OnClickPlayNowButton();
         }},
        {"social media", 100, "facebook_subscribed", [](UIController& u) { return u.ShowSocialMediaWindow(); },
         [](ClosableWindowCtrl& w) { dynamic_cast<SocialMediaWindowCtrl&>(w).OnClickFacebookButton(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        // The two rating rows share the flag rated_app. Without this reset the second row would
        // start as already rated and earn nothing.
        store->SetData(c.flag, 0);
        paid = 0;
        Ref<ClosableWindowCtrl> w(c.open(*ui));
        ASSERT_NE(w, nullptr);
        Step();
        c.act(*w);
        // Lands only on a window that outlives its first press, such as the rating window with its
        // delayed close or the social window with buttons left.
        if (Open(w)) c.act(*w);  // a second press
        // Longer than the one second the rating window waits before it closes.
        StepSeconds(1.5);
        EXPECT_EQ(paid, c.reward);
        EXPECT_EQ(store->GetDataInt(c.flag, 0), 1);
        // The social window stays open because two of its buttons are still unused. The
        // std::string makes this a comparison of text, not of pointers.
        if (std::string(c.window) != "social media") {
            EXPECT_FALSE(Open(w));
        }
        // Opened again later: no second reward.
        Ref<ClosableWindowCtrl> again(c.open(*ui));
        Step();
        if (Open(again)) c.act(*again);
        StepSeconds(1.5);
        // paid was not reset since the first press, so a second reward of 100 would show here as
        // 200.
        EXPECT_EQ(paid, c.reward);
        if (Open(again)) again->Close();
        Step();
    }
}

TEST_F(SocialWindowsTest, AStarPressClosesOnceASecondLaterAndLaterWaitsForIt) {
    auto rate = Window<RateAppWindowCtrl>(ui->ShowRateAppWindow());
    Step();
    EXPECT_EQ(rate->_rewardCount, 100);
    rate->OnClickHighRateButton();  // five stars: the review flow
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(rate->RateStars[i]->activeSelf()) << i;
    rate->OnClickLowRateButton();  // ignored: the window is closing
    rate->OnClickLaterButton();    // ignored too
    // Had the low press been taken, the fifth star would now be off.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(rate->RateStars[i]->activeSelf()) << i;
    EXPECT_EQ(reviews, 1);
    EXPECT_EQ(Count("high_rate_button_click"), 1);
    EXPECT_EQ(Count("low_rate_button_click"), 0);
    // Brackets the one-second delay: still open at 0.9 s, gone at 1.1 s. Until the delay ends the
    // window counts as open, although it no longer takes presses.
    StepSeconds(0.9);
    EXPECT_TRUE(Open(rate));
    StepSeconds(0.2);
    EXPECT_FALSE(Open(rate));
    EXPECT_EQ(paid, 100);

    store->SetData("rated_app", 0);
    rate = Window<RateAppWindowCtrl>(ui->ShowRateAppWindow());
    Step();
    rate->OnClickLowRateButton();  // four stars, no review flow
    // Four stars means indexes 0 to 3 are lit and index 4 is dark.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(rate->RateStars[i]->activeSelf(), i <= 3) << i;
    EXPECT_EQ(reviews, 1);
    EXPECT_EQ(Count("low_rate_button_click"), 1);
}

TEST_F(SocialWindowsTest, TheShareEndsOnceTheGameHasTheFocusAndPaysOnlyTheFirstTime) {
    // A desktop: the text goes to the clipboard and the game keeps the focus.
    auto share = Window<ShareAppWindowCtrl>(ui->ShowShareAppWindow());
    Step();
    EXPECT_TRUE(ShareAppWindowCtrl::IsOffered());
    share->OnClickShareButton();
    share->OnClickShareButton();  // under way: no second share, but the flag and the event again
    EXPECT_EQ(shared.size(), 1u);
    EXPECT_EQ(Count("share_button_inside_window"), 2);
    EXPECT_TRUE(shared[0].starts_with(ShareAppWindowCtrl::kText));
    EXPECT_FALSE(ShareAppWindowCtrl::IsOffered());  // the menu stops offering it
    // The focus was never lost here, so a single step is enough to end the share.
    Step();
    EXPECT_EQ(paid, 50);
    EXPECT_FALSE(Open(share));

    // A share sheet that takes the focus: the share ends when the game has it back.
    store->SetData("shared_app", 0);
    paid = 0;
    share = Window<ShareAppWindowCtrl>(ui->ShowShareAppWindow());
    Step();
    share->OnClickShareButton();
    // Focus goes after the press and before any step, so the share cannot end in between. A full
    // second without focus must neither pay nor close the window.
    Input::InjectFocus(false);
    StepSeconds(1);
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(Open(share));
    Input::InjectFocus(true);
    Step(2);
    EXPECT_EQ(paid, 50);
    EXPECT_FALSE(Open(share));

    // Shared before: a new share closes the window and pays nothing.
    share = Window<ShareAppWindowCtrl>(ui->ShowShareAppWindow());
    Step();
    share->OnClickShareButton();
    Step(2);
    // Still the 50 of the second share: the flag it stored stops another payment.
    EXPECT_EQ(paid, 50);
    EXPECT_FALSE(Open(share));
    // One text for each of the three rounds; the double press in the first round added only one.
    EXPECT_EQ(shared.size(), 3u);
    EXPECT_EQ(store->GetDataInt("shared_app", 0), 1);
}

TEST_F(SocialWindowsTest, AShareThatCouldNotBeHandedOverPaysNothingAndIsOfferedAgain) {
    shareWorks = false;  // no clipboard
    auto share = Window<ShareAppWindowCtrl>(ui->ShowShareAppWindow());
    Step();
    share->OnClickShareButton();
    Step(2);
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(Open(share));
    EXPECT_TRUE(ShareAppWindowCtrl::IsOffered());
    // The same window is pressed again without being reopened, so a failed share must not leave it
    // in the under-way state that ignores presses.
    shareWorks = true;
    share->OnClickShareButton();
    Step(2);
    EXPECT_EQ(paid, 50);
    EXPECT_FALSE(Open(share));
}

TEST_F(SocialWindowsTest, ARatingCountsEvenWhenTheWindowGoesBeforeItsDelayedClose) {
    auto rate = Window<RateAppWindowCtrl>(ui->ShowRateAppWindow());
    Step();
    rate->OnClickRateStar(4);
    // Checked without a step in between: the reward is paid by the press itself, not by the
    // delayed close.
    EXPECT_EQ(paid, 100);
    Destroy(rate->gameObject());  // the scene changes, or the game quits, within the second
    // Runs past the moment the destroyed window would have closed.
    StepSeconds(1.5);
    EXPECT_EQ(store->GetDataInt("rated_app", 0), 1);
    EXPECT_FALSE(RateAppWindowCtrl::IsOffered());
    rate = Window<RateAppWindowCtrl>(ui->ShowRateAppWindow());
    Step();
    rate->OnClickRateStar(4);
    StepSeconds(1.5);
    EXPECT_EQ(paid, 100);
}

TEST_F(SocialWindowsTest, SocialButtonsGoOnceUsedAndTheWindowClosesWhenAllAre) {
    auto social = Window<SocialMediaWindowCtrl>(ui->ShowSocialMediaWindow());
    Step();
    social->OnClickYoutubeButton();
    EXPECT_FALSE(social->YoutubeButton->activeSelf());
    EXPECT_TRUE(social->FacebookButton->activeSelf());
    social->OnClickFacebookButton();
    EXPECT_TRUE(Open(social));
    social->OnClickInstagramButton();
    Step();
    EXPECT_FALSE(Open(social));
    // Three buttons at 100 coins each.
    EXPECT_EQ(paid, 300);
    EXPECT_EQ(opened.size(), 3u);
    EXPECT_EQ(Count("instagram_subscribed"), 1);
    Ref<ClosableWindowCtrl> again(ui->ShowSocialMediaWindow());  // all done: it closes at once
    Step();
    EXPECT_FALSE(Open(again));
}

TEST_F(SocialWindowsTest, ThePromotionShowsItsGameAndTurnsItsPictures) {
    auto other = Window<OtherGamesWindowCtrl>(ui->ShowOtherGamesWindow(702));
    Ref<OtherGamesWindowItemCtrl> item = other->OtherGamesWindowItem;
    Step();
    EXPECT_EQ(item->thumbs, (std::vector<std::string>{"promo_tactics_1", "promo_tactics_2"}));
    EXPECT_EQ(item->_thumbIndex, 0);  // the first picture at once
    StepSeconds(0.1);
    EXPECT_EQ(item->DescriptionText->text, "Plan the push\nturn by turn");
    EXPECT_EQ(item->RewardText->text, "50");
    // The picture is sampled at about 0.1, 1.6 and 3.1 s and must read 0, 1 and 0, since the list
    // has two entries.
    StepSeconds(1.5);
    EXPECT_EQ(item->_thumbIndex, 1);
    StepSeconds(1.5);
    EXPECT_EQ(item->_thumbIndex, 0);  // wrapped
    EXPECT_TRUE(item->Thumb->gameObject()->activeSelf());
    EXPECT_FALSE(item->RawThumb->gameObject()->activeSelf());
    item->OnClickPlayNowButton();
    EXPECT_EQ(Count("play_now_Trenchwork Tactics"), 1);
    EXPECT_TRUE(OtherGamesWindowCtrl::WasPlayed(702));

    // A missing record leaves the item empty.
    other = Window<OtherGamesWindowCtrl>(ui->ShowOtherGamesWindow(424242));
    Step();
    EXPECT_EQ(other->OtherGamesWindowItem->otherGameItemData, nullptr);
    EXPECT_FALSE(other->OtherGamesWindowItem->Thumb->gameObject()->activeSelf());
}

TEST_F(SocialWindowsTest, FeedbackIsPostedClearedAndAFailureIsShown) {
    Slackbot::settings() = {};  // no webhook: the post fails
    auto feedback = Window<FeedbackWindowCtrl>(ui->ShowFeedbackWindow());
    Step();
    feedback->OnClickPostButton();  // empty: nothing
    EXPECT_EQ(Count("post_feedback"), 0);
    EXPECT_EQ(MessageWindowCtrl::instance, nullptr);
    feedback->InputField->SetText("More tanks please");
    feedback->OnClickPostButton();
    EXPECT_EQ(Count("post_feedback"), 1);
    // Cleared by the press itself, before the outcome is shown.
    EXPECT_EQ(feedback->InputField->text(), "");
    Step();
    ASSERT_NE(MessageWindowCtrl::instance, nullptr);
    EXPECT_EQ(MessageWindowCtrl::instance->MessageText->text, FeedbackWindowCtrl::kFailedMessage);
    EXPECT_TRUE(Open(feedback));  // it stays open
    // The settings outlive this fixture, so they are read from the environment again for the tests
    // that follow.
    Slackbot::settings() = Slackbot::Settings::FromEnvironment();
}

TEST_F(SocialWindowsTest, ThePlayerVersusPlayerTeaserIsMarkedSeen) {
    auto pvp = Window<PVPWindowCtrl>(ui->ShowPVPWindow());
    Step();
    // Stored by showing the window; no button has been pressed yet.
    EXPECT_EQ(store->GetDataInt("pvp_button_clicked", 0), 1);
    pvp->OnClickCloseButton();
    Step();
    EXPECT_FALSE(Open(pvp));
    EXPECT_EQ(menuRefreshes, 1);
}

}  // namespace
