// The windows around a battle: the briefing's labels and pacing, the pause
// window's buttons and what they pay, the result window's rewards and ways on,
// the new rank's units, and the two-player result.
#include "../../FillingAdProvider.h"
#include "../WindowsFixture.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/BossItemData.h"
#include "game/data/MarketItemData.h"
#include "game/data/SceneItemData.h"
#include "game/multiplayer/MultiplayerController.h"
#include "game/screens/battle/BattleWindowParts.h"
#include "game/screens/battle/MissionLoadingWindowCtrl.h"
#include "game/screens/battle/NewRankWindowCtrl.h"
#include "game/screens/battle/PauseWindowCtrl.h"
#include "game/screens/battle/ResultWindowCtrl.h"
#include "game/screens/battle/ResultWindowMultiplayerCtrl.h"
#include "game/screens/shop/RewardWindows.h"
#include "game/screens/shop/ShopWindows.h"
#include "game/sound/SoundController.h"
#include "game/ui/overlay/BoosterPackItemCtrl.h"
#include "game/ui/overlay/GameOverlayWindowCtrl.h"
#include "game/ui/overlay/OverlayTemplates.h"
#include "game/ui/windows/AlertWindowCtrl.h"
#include "game/ui/windows/MessageWindowCtrl.h"

using namespace engine;

namespace {

// Runs the windows around a battle against the real director, store and item data, and judges them
// by the log of opened windows, the fuel and coins left, and the director's state. Most tests
// start a mission, open a window, press its buttons and step frames until the curtain has passed,
// because leaving a window takes effect only once the screen is covered. MarkLog sets the point
// from which Opened counts, so it comes just before the action under test. Buttons are often
// pressed twice to show that a second tap neither pays nor opens anything more.
class BattleWindowsTest : public WindowsTest {
public:
    int Fuel() const { return store->fuelCount(); }
    int Cost() const { return items->missionCost; }
    // Mission `m` started and its briefing run through to the battle.
    void StartCampaign(int m) {
        director->LoadCampaign(m);
        // The extra 0.1 s carries the briefing past its end; only then is there a curtain for the
        // next call to run through.
        StepSeconds(MissionLoadingWindowCtrl::kLoadingSeconds + 0.1);
        CurtainPasses();
    }
};

TEST_F(BattleWindowsTest, BriefingLabelsFollowEveryBattleAndTheBattleStartsAfterFourSeconds) {
    const Data::BossItemData& boss = items->GetAllBossItems().front();
    // The boss row comes first, so the rows after it also prove that nothing of the boss stays on
    // show. The last row is the one case without a hint.
    struct Row {
        Data::MissionType type;
        int mission;
        std::string label, text;
        bool hint, bossShown;
    } rows[] = {
        {Data::MissionType::BOSSES, boss.itemId, "BOSS", boss.name, true, true},
        {Data::MissionType::CAMPAIGN, 3, "MISSION", "3", true, false},
        {Data::MissionType::CUSTOM, SceneController::kCustomMission, "CUSTOM", "BATTLE", true, false},
        {Data::MissionType::LIVE_MAIN_MENU, 9, "MISSION", "", true, false},  // the template's own texts
        {Data::MissionType::CAMPAIGN, 2, "MISSION", "2", false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label + " " + std::to_string(r.mission));
        // Type and mission are written straight to the director, which opens the briefing's texts
        // to any combination without loading a battle for each.
        director->currentMissionType = r.type;
        director->currentMission = r.mission;
        auto* window = dynamic_cast<MissionLoadingWindowCtrl*>(ui->ShowMissionLoadingWindow(r.mission));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->MissionLabel->text, r.label);
        EXPECT_EQ(window->MissionText->text, r.text);
        EXPECT_EQ(window->HintText->gameObject()->activeSelf(), r.hint);
        EXPECT_EQ(window->BossContainer->activeSelf(), r.bossShown);
        if (r.hint) {
            EXPECT_FALSE(window->HintText->text.empty());
        }
    }
    // The last opening's routine runs on alone and starts the battle once.
    MarkLog();
    // Stops 0.2 s before the end of the briefing; the next step of 0.4 s ends 0.2 s after it. The
    // window was opened five times, so a count of 1 also shows that the earlier openings start
    // nothing.
    StepSeconds(MissionLoadingWindowCtrl::kLoadingSeconds - 0.2);
    EXPECT_EQ(Opened("LoadingWindow"), 0);
    StepSeconds(0.4);
    EXPECT_EQ(Opened("LoadingWindow"), 1);
    CurtainPasses();
    EXPECT_EQ(Opened("GameOverlayWindow"), 1);
    // The briefing window is only hidden: its instance is still there to be asked.
    EXPECT_FALSE(MissionLoadingWindowCtrl::instance->IsActive());
}

TEST_F(BattleWindowsTest, PauseRetryPaysOnceWhenCoveredAndIgnoresFurtherTaps) {
    StartCampaign(3);
    // Fuel for three battles lets a double payment show: one payment leaves two, a second would
    // leave one.
    store->SetFuelCount(Cost() * 3);
    auto* pause = dynamic_cast<PauseWindowCtrl*>(ui->ShowPauseWindow());
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(director->isPaused);
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_EQ(pause->MissionLabel->text, "CAMPAIGN");
    EXPECT_EQ(pause->MissionText->text, "3");
    EXPECT_EQ(pause->PlayButtonResourceItem->text, std::to_string(Cost()));
    MarkLog();
    pause->OnClickRetryButton();
    // The tap only starts the curtain. While it is pending, the three taps that follow are ignored
    // and the fuel is untouched.
    EXPECT_TRUE(pause->curtainPending());
    EXPECT_EQ(Fuel(), Cost() * 3);
    pause->OnClickRetryButton();
    pause->OnClickMenuButton();
    pause->OnClickResumeButton();
    EXPECT_EQ(Fuel(), Cost() * 3) << "nothing is paid before the screen is covered";
    EXPECT_TRUE(director->isPaused);
    // Pausing has set the time scale to 0, yet the curtain must still move on during these frames,
    // or the retry would never happen.
    Step(30);
    EXPECT_EQ(Fuel(), Cost() * 2);
    EXPECT_FALSE(director->isPaused);
    EXPECT_EQ(director->currentMission, 3);
    EXPECT_EQ(Opened("MissionLoadingWindow"), 1);
    // The menu tap made during the curtain must not be carried out afterwards either.
    EXPECT_EQ(Opened("MainMenuWindow"), 0);
    EXPECT_EQ(PauseWindowCtrl::instance, nullptr);
}

TEST_F(BattleWindowsTest, PauseRetryWithoutFuelStaysAndMenuLeavesWithoutPaying) {
    StartCampaign(3);
    // One unit of fuel short, the closest case that must be refused.
    store->SetFuelCount(Cost() - 1);
    auto* pause = dynamic_cast<PauseWindowCtrl*>(ui->ShowPauseWindow());
    ASSERT_NE(pause, nullptr);
    MarkLog();
    pause->OnClickRetryButton();
    Step(30);
    EXPECT_EQ(Opened("LoadingWindow"), 0);
    EXPECT_EQ(Fuel(), Cost() - 1);
    EXPECT_TRUE(pause->IsActive());
    EXPECT_TRUE(director->isPaused);

    // The refused retry must not leave a curtain pending, or this tap would be ignored. The second
    // tap must not lead to a second loading window.
    pause->OnClickMenuButton();
    pause->OnClickMenuButton();
    Step(30);
    EXPECT_EQ(Opened("LoadingWindow"), 1);
    EXPECT_EQ(Opened("MainMenuWindow"), 1);
    EXPECT_EQ(Fuel(), Cost() - 1);
    EXPECT_FALSE(director->isPaused);
    // Leaving for the menu also unloads the battle, so the director has no stage left.
    EXPECT_EQ(director->stage(), nullptr);
}

TEST_F(BattleWindowsTest, MuteSwitchesEverythingOffThenOn) {
    GameObject* soundObject = GameObject::Create("Sound");
    // The mute button acts on this component, so the test supplies one before the pause window
    // opens.
    auto* sound = soundObject->AddComponent<SoundController>();
    StartCampaign(3);
    auto* pause = dynamic_cast<PauseWindowCtrl*>(ui->ShowPauseWindow());
    ASSERT_NE(pause, nullptr);
    sound->isMusicOn = true;
    // Starts from a mixed state on purpose: one tap must silence both, where flipping each switch
    // would turn the effects on.
    sound->isSoundEffectsOn = false;
    pause->OnClickMuteButton();
    EXPECT_FALSE(sound->isMusicOn || sound->isSoundEffectsOn);
    EXPECT_EQ(pause->SoundButtonText->text, "SOUND OFF");
    pause->OnClickMuteButton();
    EXPECT_TRUE(sound->isMusicOn && sound->isSoundEffectsOn);
    EXPECT_EQ(pause->SoundButtonText->text, "SOUND ON");
}

TEST_F(BattleWindowsTest, VictoryShowsTheMissionsRewardsAndMissionOneLeadsIntoMissionTwo) {
    StartCampaign(1);
    auto* result = dynamic_cast<ResultWindowCtrl*>(ui->ShowResultWindow(true));
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->OKButton->activeSelf());
    EXPECT_FALSE(result->RetryButton->activeSelf());
    EXPECT_EQ(result->MissionText->text, "1");
    auto rewards = items->GetRewardsFromMission(1, Data::MissionType::CAMPAIGN);
    ASSERT_TRUE(rewards && !rewards->empty()) << "the first mission pays rewards";
    const Data::OrderedMap<int, int>* gifts = items->GetGiftsFromMission(1);
    // Gifts may be null and then add nothing. Two rewards and one gift, for example, make three
    // icons.
    const int icons = int(rewards->size() + (gifts ? gifts->size() : 0));
    int live = 0;
    // Icons on their way out are not counted, as they remain children until they are gone.
    for (int i = 0; i < result->RewardsPanel->childCount(); ++i)
        live += !result->RewardsPanel->GetChild(i)->IsDestroying();
    EXPECT_EQ(live, icons);
    EXPECT_TRUE(result->RewardLabel->activeSelf());
    // Checked only when the mission pays coins; otherwise there is no coin entry to compare with.
    if (rewards->ContainsKey(SceneController::kCoins)) {
        ASSERT_NE(result->coinResourceItem(), nullptr);
        EXPECT_EQ(result->coinCount(), rewards->Get(SceneController::kCoins, 0));
    }
    MarkLog();
    // The second tap falls into the curtain of the first, so the next mission must still be loaded
    // once.
    result->OnClickOKButton();
    result->OnClickOKButton();
    CurtainPasses();
    EXPECT_EQ(Opened("MissionsWindow"), 0) << "the first victory goes straight on";
    EXPECT_EQ(director->currentMission, 2);
    EXPECT_EQ(Opened("MissionLoadingWindow"), 1);
    EXPECT_EQ(ResultWindowCtrl::instance, nullptr);
}

// The result window and the map's details panel show a picture for every reward
// and gift of the campaign (booster gifts showed an empty frame).
TEST_F(BattleWindowsTest, EveryCampaignRewardAndGiftHasAPicture) {
    // Makes sure that every mission number in the loop exists.
    ASSERT_GE(items->missionsCount, 168);
    for (int m = 1; m <= 168; ++m) {
        SCOPED_TRACE(m);
        const auto rewards = items->GetRewardsFromMission(m, Data::MissionType::CAMPAIGN);
        const Data::OrderedMap<int, int>* gifts = items->GetGiftsFromMission(m);
        // Both lists are brought to plain pointers, null when absent, so one loop serves them. The
        // first points into the local optional and is valid for this pass only.
        for (const Data::OrderedMap<int, int>* list : {rewards ? &*rewards : nullptr, gifts}) {
            if (!list) continue;
            for (const auto& [id, count] : *list) EXPECT_FALSE(ItemThumbName(id).empty()) << "item " << id;
        }
    }
}

TEST_F(BattleWindowsTest, LaterVictoryOpensTheMapAndDefeatOffersRetryForFuel) {
    StartCampaign(3);
    auto* result = dynamic_cast<ResultWindowCtrl*>(ui->ShowResultWindow(true));
    ASSERT_NE(result, nullptr);
    MarkLog();
    result->OnClickOKButton();
    CurtainPasses();
    EXPECT_EQ(Opened("MissionsWindow"), 1);
    // Going back to the map unloads the battle that was won.
    EXPECT_EQ(director->stage(), nullptr);

    StartCampaign(3);
    // Exactly one battle's fuel: the retry must bring it to 0, and the second tap finds nothing to
    // spend.
    store->SetFuelCount(Cost());
    result = dynamic_cast<ResultWindowCtrl*>(ui->ShowResultWindow(false));
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->RewardLabel->activeSelf());
    EXPECT_TRUE(result->RetryButton->activeSelf());
    EXPECT_FALSE(result->OKButton->activeSelf());
    EXPECT_EQ(result->RetryButtonResourceItem->text, std::to_string(Cost()));
    MarkLog();
    result->OnClickRetryButton();
    result->OnClickRetryButton();
    CurtainPasses();
    EXPECT_EQ(Fuel(), 0);
    EXPECT_EQ(Opened("MissionLoadingWindow"), 1);
    EXPECT_EQ(ResultWindowCtrl::instance, nullptr);

    // Without fuel the retry is refused after the curtain and the window stays.
    StepSeconds(5);
    // The retry above used the last fuel, so this defeat is shown to a player who cannot pay.
    result = dynamic_cast<ResultWindowCtrl*>(ui->ShowResultWindow(false));
    MarkLog();
    result->OnClickRetryButton();
    CurtainPasses();
    // Unlike the pause window, which refuses before any loading window opens, the result window
    // lets the curtain pass first and then refuses.
    EXPECT_EQ(Opened("MissionLoadingWindow"), 0);
    EXPECT_TRUE(result->IsActive());
}

TEST_F(BattleWindowsTest, BonusRetryAndGetCoinsPayOnlyForAFinishedAd) {
    // This provider lets the test decide how each advertisement ends: closed early, finished, not
    // available, or rewarded late.
    FillingAdProvider& ads = InstallFillingAds();
    Step(2);
    StartCampaign(3);
    // Fuel for three battles: the finished advertisement leaves two, the plain retry later leaves
    // one, and the late reward must not touch that.
    store->SetFuelCount(3 * Cost());
    // Set to zero so that the bonus can be counted exactly from here on.
    store->SetData("RewardDamage", 0);
    auto* result = dynamic_cast<ResultWindowCtrl*>(ui->ShowResultWindow(false));
    ASSERT_NE(result, nullptr);
    // Closed early: no bonus, no retry, no fuel spent; the window stays.
    MarkLog();
    result->OnClickWatchButton();
    EXPECT_EQ(ads.rewardedShown, 1);
    ads.CloseEarly();
    Step(5);
    EXPECT_EQ(store->GetDataInt("RewardDamage", 0), 0);
    EXPECT_EQ(Fuel(), 3 * Cost());
    EXPECT_EQ(Opened("MissionLoadingWindow"), 0);
    EXPECT_TRUE(result->IsActive());
    // No fill: nothing is shown and nothing is paid.
    ads.fill = false;
    result->OnClickWatchButton();
    // The count stays at 1 because, without an advertisement to offer, the button shows nothing.
    EXPECT_EQ(ads.rewardedShown, 1);
    EXPECT_EQ(store->GetDataInt("RewardDamage", 0), 0);
    ads.fill = true;
    // Watched to the end: +1 damage, the retry for fuel, the window gone.
    result->OnClickWatchButton();
    // The bonus and the retry come together: damage goes from 0 to 1 and fuel from three battles
    // to two.
    ads.Finish();
    Step(2);
    EXPECT_EQ(store->GetDataInt("RewardDamage", 0), 1);
    EXPECT_EQ(Fuel(), 2 * Cost());
    EXPECT_EQ(Opened("MissionLoadingWindow"), 1);
    EXPECT_EQ(ResultWindowCtrl::instance, nullptr);

    // A reward that comes after the player took the plain retry: the bonus
    // stays, but no second battle starts and no more fuel goes.
    StepSeconds(MissionLoadingWindowCtrl::kLoadingSeconds + 0.1);
    CurtainPasses();
    result = dynamic_cast<ResultWindowCtrl*>(ui->ShowResultWindow(false));
    result->OnClickWatchButton();
    // The advertisement is closed without a reward first, which leaves the window free for the
    // plain retry that follows.
    ads.CloseEarly();
    result->OnClickRetryButton();
    CurtainPasses();
    EXPECT_EQ(Fuel(), Cost());
    MarkLog();
    // The window that asked for this reward is gone. The damage bonus still rises from 1 to 2, but
    // the retry tied to it must not run.
    ads.LateReward();
    Step(2);
    EXPECT_EQ(store->GetDataInt("RewardDamage", 0), 2);
    EXPECT_EQ(Fuel(), Cost());
    EXPECT_EQ(Opened("MissionLoadingWindow"), 0);

    // Get coins on a victory that pays coins: only a finished ad adds them.
    StepSeconds(MissionLoadingWindowCtrl::kLoadingSeconds + 0.1);
    CurtainPasses();
    result = dynamic_cast<ResultWindowCtrl*>(ui->ShowResultWindow(true));
    ASSERT_GT(result->coinCount(), 0);
    ASSERT_TRUE(result->GetRewardByAdPanel->activeSelf());
    // Both amounts are read before any tap, since the coin count grows with the reward. With 50
    // coins and an extra of 100, a finished advertisement must show 150.
    const int coins = result->coinCount(), extra = result->rewardByAdCount;
    auto earned = [&] {
        // The director may hold no earned rewards at all, which counts as 0 coins.
        return director->earnedRewards ? director->earnedRewards->Get(SceneController::kCoins, 0) : 0;
    };
    const int earnedBefore = earned();
    EXPECT_GT(extra, 0);
    result->OnClickGetButton();
    ads.CloseEarly();
    EXPECT_EQ(result->coinCount(), coins);
    // After an early close the offer stays open, so the player can try again; a finished one takes
    // it away.
    EXPECT_TRUE(result->GetRewardByAdPanel->activeSelf());
    result->OnClickGetButton();
    ads.Finish();
    EXPECT_EQ(result->coinCount(), coins + extra);
    EXPECT_FALSE(result->GetRewardByAdPanel->activeSelf());
    // The extra coins must reach the director's own tally as well as the number on the window.
    EXPECT_EQ(earned(), earnedBefore + extra);
}

TEST_F(BattleWindowsTest, AGameOnTheLocalNetworkIsLeftThroughTheLeaveDialogAndNeverPaused) {
    RegisterOverlayTemplates();
    auto* mc = GameObject::Create("Multiplayer")->AddComponent<MultiplayerController>();
    mc->player.nickname = "Ada";
    mc->opponent.nickname = "Bert";
    director->LoadCampaign(4);
    director->isOnMultiplayerMode = true;  // as the session's start sets it
    // The multiplayer flag has to be set by now: the overlay opens after the curtain and shows the
    // exit button instead of the pause button.
    StepSeconds(MissionLoadingWindowCtrl::kLoadingSeconds + 0.1);
    CurtainPasses();
    GameOverlayWindowCtrl* overlay = GameOverlayWindowCtrl::instance;
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->PauseButton->activeSelf());
    ASSERT_TRUE(overlay->ExitGameButton->activeSelf());
    EXPECT_EQ(overlay->UserComponentText->text, "Ada");
    EXPECT_EQ(overlay->EnemyComponentText->text, "Bert");
    EXPECT_TRUE(overlay->UserComponent->activeInHierarchy());
    auto press = [](GameObject* root, const char* name) {
        GameObject* o = root ? root->FindDeep(name) : nullptr;
        // Inside a lambda this assertion returns only from the lambda, so a missing button fails
        // the test without a null pointer being used.
        ASSERT_NE(o, nullptr) << name;
        o->GetComponent<engine::Button>()->Press();
    };
    auto escape = [&] {  // the fixture's input system applies each frame's keys
        // Each press is sent as down, a frame, up and another frame; without the release the next
        // Escape would not be a new press.
        Input::InjectKey(Input::kEscape, true);
        Step();
        Input::InjectKey(Input::kEscape, false);
        Step();
    };
    // The exit button and Escape ask, once; "No" plays on, never paused.
    MarkLog();
    escape();
    EXPECT_EQ(Opened("AlertWindow"), 1);
    // The dialog is already open, so neither this button nor another Escape may stack a second one
    // or fall back to the pause window.
    press(overlay->gameObject(), "ExitGameButton");
    escape();
    EXPECT_EQ(Opened("AlertWindow"), 1);
    EXPECT_EQ(Opened("PauseWindow"), 0);
    EXPECT_FALSE(director->isPaused);
    ASSERT_NE(AlertWindowCtrl::instance, nullptr);
    EXPECT_EQ(AlertWindowCtrl::instance->TitleText->text, "Leave Game?");
    // Button2 is the "No" answer: the dialog goes and the same overlay and battle carry on.
    press(AlertWindowCtrl::instance->gameObject(), "Button2");
    Step(2);
    EXPECT_TRUE(director->warStarted);
    EXPECT_EQ(GameOverlayWindowCtrl::instance, overlay);
    // "Yes" leaves: the menu, the battle unloaded, the session ended.
    escape();
    ASSERT_NE(AlertWindowCtrl::instance, nullptr);
    // Button1 is the "Yes" answer, given to a dialog opened afresh by Escape.
    press(AlertWindowCtrl::instance->gameObject(), "Button1");
    Step(2);
    EXPECT_EQ(Opened("MainMenuWindow"), 1);
    EXPECT_FALSE(director->warStarted);
    EXPECT_FALSE(director->isOnMultiplayerMode);
    EXPECT_EQ(GameOverlayWindowCtrl::instance, nullptr);
    EXPECT_EQ(mc->mode, Data::MultiplayerMode::NONE);
}

// A booster bought in the middle of a battle: the empty slot's tap opens the
// boosters' shop, the purchase pays coins, and the slot shows the new count
// the moment the purchase is credited.
TEST_F(BattleWindowsTest, ABoosterBoughtFromItsEmptySlotShowsOnTheSlotAtOnce) {
    RegisterOverlayTemplates();
    RegisterRewardWindowTemplates();
    // With none in stock, a tap on the slot leads to the shop.
    store->SetBoosterCount(649, 0);
    store->SetCoinCount(5000);
    StartCampaign(3);
    GameOverlayWindowCtrl* overlay = GameOverlayWindowCtrl::instance;
    ASSERT_NE(overlay, nullptr);
    // The slot's object name carries the booster's item id, which is how it is found here.
    GameObject* slotObject = overlay->gameObject()->FindDeep("BoosterPackItem_649");
    ASSERT_NE(slotObject, nullptr);
    auto* slot = slotObject->GetComponent<BoosterPackItemCtrl>();
    EXPECT_EQ(slot->CountText->text, "0");
    MarkLog();
    slotObject->GetComponentInChildren<engine::Button>()->Press();
    ASSERT_EQ(Opened("ShopWindow"), 1);
    // The shop has to hold the battle while the player is buying, and its closing below lets it go
    // on.
    EXPECT_TRUE(director->isPaused);
    GameObject* offer = GameObject::FindByName("Offer2614");  // reinforcement, for coins
    ASSERT_NE(offer, nullptr);
    offer->GetComponent<engine::Button>()->Press();
    ASSERT_NE(PurchaseItemWindowCtrl::instance, nullptr);
    // Buying takes two stages: the offer's tap opens this window, and only its buy button spends
    // the coins.
    PurchaseItemWindowCtrl::instance->OnClickBuyButton();
    Step(2);
    EXPECT_EQ(store->GetBoosterCount(649), 1);
    EXPECT_EQ(slot->CountText->text, "1");
    EXPECT_FALSE(slot->PlusButton->activeSelf());
    // The price of 800 is taken once, leaving 4200.
    EXPECT_EQ(store->coinCount(), 5000 - 800);
    // Back to the battle: the shop resumes it.
    ShopWindowCtrl::instance->Close();
    Step(2);
    EXPECT_FALSE(director->isPaused);
}

// Units of market list 159 by unlock rank.
std::map<int, std::vector<int>> UnitsByRank(const Items& items, int list) {
    // The map keeps ranks in rising order, which the callers rely on. Ids without item data are
    // skipped, and a rank without units has no key at all.
    std::map<int, std::vector<int>> ranks;
    for (int id : items.GetMarketItem(list)->GetItems())
        if (const Data::SceneItemData* u = items.GetSceneItemById(id)) ranks[u->unlockRank].push_back(id);
    return ranks;
}

TEST_F(BattleWindowsTest, NewRankAddsTheUnitsOfEveryRankPassed) {
    const auto ranks = UnitsByRank(*items, 159);
    int rank = -1;
    // Without a break, the highest rank that has a neighbour just below it wins. The lower bound
    // of 2 keeps rank - 2 from going below zero.
    for (const auto& [r, ids] : ranks)
        if (r >= 2 && ranks.count(r - 1)) rank = r;
    ASSERT_GT(rank, 0) << "two neighbouring ranks with units";
    store->SetXp(1 << 30);  // every unit unlocked and hired, so the deck takes them
    store->SetWins(0, 1000);
    for (const auto& [r, ids] : ranks)
        for (int id : ids) store->HireTroop(id, true);
    // Clears the deck, so that there are free slots for the new units.
    for (int id : store->GetDeck()) store->RemoveFromDeck(id);
    // The key holds the last rank whose units were handled. For rank 5 it is set to 3, so the
    // window must bring the units of both 4 and 5.
    store->SetData(NewRankWindowCtrl::kRankUnitsKey, rank - 2);

    auto* window = dynamic_cast<NewRankWindowCtrl*>(ui->ShowNewRankWindow(rank));
    ASSERT_NE(window, nullptr);
    std::vector<int> expected = ranks.at(rank - 1);
    expected.insert(expected.end(), ranks.at(rank).begin(), ranks.at(rank).end());
    std::vector<int> shown = window->shownUnits();
    // Sorted on both sides, as the order in which the units are shown is not part of the check.
    std::sort(shown.begin(), shown.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(window->RankText->text, std::to_string(rank));
    EXPECT_TRUE(window->UnlockedPanel->activeSelf());
    const std::vector<int> deck = store->GetDeck();
    int inDeck = 0;
    for (int id : expected) inDeck += std::find(deck.begin(), deck.end(), id) != deck.end();
    // The deck takes no more than its slots: 5 new units and 4 slots would put 4 in.
    EXPECT_EQ(inDeck, std::min<int>(int(expected.size()), items->troopsSlots));
    // The key moves up to the rank shown, so the same units are not handed out again.
    EXPECT_EQ(store->GetDataInt(NewRankWindowCtrl::kRankUnitsKey, 0), rank);

    // A rank without units of its own keeps the panel hidden.
    store->SetData(NewRankWindowCtrl::kRankUnitsKey, ranks.rbegin()->first + 1);
    // Two above the highest rank with units, with the key one above it: if 12 is the highest, 13
    // is stored and 14 shown, and nothing lies between.
    auto* again = dynamic_cast<NewRankWindowCtrl*>(ui->ShowNewRankWindow(ranks.rbegin()->first + 2));
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->UnlockedPanel->activeSelf());
    MarkLog();
    again->OnClickOKButton();
    Step(2);
    EXPECT_EQ(Opened("MissionsWindow"), 1);
}

// A rank's new unit that costs coins to hire cannot join the deck yet: the window says so.
TEST_F(BattleWindowsTest, NewRankSaysAUnitToHireDidNotJoinTheDeck) {
    const auto ranks = UnitsByRank(*items, 159);
    int rank = -1;
    for (const auto& [r, ids] : ranks) {
        // Starts true only from rank 2 on and falls to false at the first unit that has no hiring
        // cost.
        bool allForHire = r >= 2;
        for (int id : ids) allForHire = allForHire && items->GetSceneItemById(id)->hireCost.costType > 0;
        if (allForHire) {
            rank = r;
            break;
        }
    }
    ASSERT_GT(rank, 0) << "a rank whose ground units are all hired for coins";
    // Experience is raised in steps of 10 until the wanted rank is reached, so the player has just
    // enough of it.
    int xp = 0;
    while (items->GetPlayerRankFromXP(xp) < rank) xp += 10;
    store->SetXp(xp);
    // Only one rank back, so the window has the units of this rank alone to show.
    store->SetData(NewRankWindowCtrl::kRankUnitsKey, rank - 1);
    const std::vector<int> deckBefore = store->GetDeck();
    auto* window = dynamic_cast<NewRankWindowCtrl*>(ui->ShowNewRankWindow(rank));
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->shownUnits(), ranks.at(rank));
    for (auto result : window->shownResults()) EXPECT_EQ(result, UnlockedUnitItemOptions::Result::TO_HIRE);
    EXPECT_EQ(window->UnlockedCaption->text, ranks.at(rank).size() == 1 ? "A NEW UNIT TO HIRE" : "NEW UNITS TO HIRE");
    auto* entry = window->UnlockedUnitsPanel->GetComponentInChildren<UnlockedUnitItemCtrl>();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->StatusText->text, "HIRE IN TROOPS");
    // Units that still have to be hired must leave the deck exactly as it was.
    EXPECT_EQ(store->GetDeck(), deckBefore);
    // The caption function is called directly for mixes that the chosen rank, where every unit is
    // for hire, cannot produce.
    EXPECT_EQ(NewRankWindowCtrl::Caption(2, 0, 2), "NEW UNITS JOIN YOUR DECK");
    EXPECT_EQ(NewRankWindowCtrl::Caption(1, 1, 2), "NEW UNITS UNLOCKED");
}

TEST_F(BattleWindowsTest, TwoPlayerResultMarksTheWinnerAndOffersTheRematchOnTheLocalNetwork) {
    int emitted = 0, restarted = 0, ads = 0;
    // The session is static and outlives the test, so it is cleared before use and again at the
    // end. The functions put into it refer to local variables and must not remain after them.
    ResultWindowMultiplayerCtrl::session = {};
    auto& session = ResultWindowMultiplayerCtrl::session;
    session.playerName = "Ann";
    session.opponentName = "Bo";
    bool connected = false;
    session.opponentConnected = [&] { return connected; };
    session.emitEvent = [&](const std::string& action, const nlohmann::ordered_json& data) {
        // Counts only a restart request that carries no data; other events leave the number alone.
        emitted += action == "restartGame" && data.empty();
    };
    session.restartGame = [&] { ++restarted; };
    session.showRewardAd = [&](std::function<void()> done) {
        ++ads;
        // Reports the advertisement as finished at once, so the reward can be checked straight
        // after the tap.
        done();
    };
    // The two kinds of game offer opposite things: a rematch on the local network, tripled coins
    // otherwise.
    for (bool local : {true, false}) {
        session.localWifi = local;
        auto* w = dynamic_cast<ResultWindowMultiplayerCtrl*>(ui->ShowMultiplayerResultWindow(true));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->TryAgainButton->activeSelf(), local);
        EXPECT_EQ(w->X3Panel->activeSelf(), !local);
        EXPECT_TRUE(w->UserWinnerMark->activeSelf());
        EXPECT_FALSE(w->OpponentWinnerMark->activeSelf());
        EXPECT_EQ(w->UserComponent->text, "Ann");
        if (local) {
            MarkLog();
            // With the opponent gone, the tap brings a message and sends nothing. The totals of 1
            // further down include this tap.
            w->OnClickTryAgainButton();
            EXPECT_EQ(Opened("MessageWindow"), 1);
            connected = true;
            w->OnClickTryAgainButton();
            EXPECT_EQ(emitted, 1);
            EXPECT_EQ(restarted, 1);
        } else {
            w->OnClickGainResourcesPanel();
            EXPECT_EQ(ads, 0) << "nothing to triple";
            // From here on there is something to triple: 40 becomes 120. The second tap must
            // neither show another advertisement nor turn 120 into 360.
            w->SetGainedCoinCount(40);
            w->OnClickGainResourcesPanel();
            w->OnClickGainResourcesPanel();
            EXPECT_EQ(ads, 1);
            EXPECT_EQ(w->gainedCoinCount(), 120);
            EXPECT_EQ(w->CoinCountText->text, "120");
            EXPECT_FALSE(w->X3Panel->activeSelf());
        }
        // Closed and stepped so that the next pass opens its window without this one still in
        // place.
        w->Close();
        Step(2);
    }
    ResultWindowMultiplayerCtrl::session = {};
}

}  // namespace
