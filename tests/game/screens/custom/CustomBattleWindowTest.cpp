// The custom battle window over a real battle director: each setting as the
// started battle has it, the trench field's bounds and the field it makes,
// locked units, and Play straight after a choice.
#include <gtest/gtest.h>

#include "../../battle/BattleFixture.h"
#include "../../ui/WindowCanvas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "game/battle/decor/RainItemCtrl.h"
#include "game/battle/stage/WaypointsHelperCtrl.h"
#include "game/screens/custom/CustomBattleWindowCtrl.h"
#include "game/ui/overlay/OverlayTemplates.h"
#include "game/ui/windows/WindowController.h"

using namespace engine;

namespace {

// By the checks below, the first three ids sit among the ground buttons and 644 among the air
// buttons; the window keeps its selection in two lists along the same line.
constexpr int kRifleman = 56, kOfficer = 57, kMachineGunner = 59, kMortar = 644;

// Each test goes through Open, then taps or typing, then Play. Play closes the window and its
// buttons go with it, so `window` and any button pointer hold only until then, and a test that
// plays several battles calls Open again for each.
class CustomBattleWindowTest : public BattleTest {
public:
    WindowController* windows = nullptr;
    CustomBattleWindowCtrl* window = nullptr;
    // Units locked for this test's player, and units that must be hired first.
    std::vector<int> lockedByRank, notHired, openedByRank;

    // Reads the three id lists, so they must be filled before setup reaches this point. The checks
    // run in order and later ones win: an id in both rank lists ends at rank 0.
    void EditConfig(AppConfig& config) override {
        for (auto& unit : config.sceneItems) {
            if (std::find(lockedByRank.begin(), lockedByRank.end(), unit.itemId) != lockedByRank.end())
                unit.unlockRank = 99;
            if (std::find(openedByRank.begin(), openedByRank.end(), unit.itemId) != openedByRank.end()) {
                unit.unlockRank = 0;
                // Clearing the price as well as the rank leaves nothing to hire, so the unit is
                // open from the start.
                unit.hireCost = {};
            }
            if (std::find(notHired.begin(), notHired.end(), unit.itemId) != notHired.end()) {
                // The rank stays untouched here, so a unit in this list alone is held back by its
                // price of 500 and not by rank.
                unit.hireCost.costType = 148;
                unit.hireCost.cost = 500;
            }
        }
    }

    // Input and the UI system get the same 1280 by 720 size, because Tap feeds positions taken
    // from element rectangles straight into the input. The decor templates are registered before
    // their names are handed to the director.
    void SetUp() override {
        BattleTest::SetUp();
        Input::SetScreenSize(1280, 720);
        UiSystem::Install(*engine).SetScreenSize({1280, 720});
        RegisterOverlayTemplates();
        RegisterDecorTemplates();
        RegisterCustomBattleTemplates();
        director->dynamicsItemPrefabs = DecorTemplateNames();
        windows = MakeWindowCanvas();
        InitDirector();
    }

    void Open() {
        auto options = std::make_shared<ClosableWindowOptions>();
        options->noQueue = true;
        // The cast yields null if another kind of window comes back, which the assertion below
        // catches before a test uses it.
        window = dynamic_cast<CustomBattleWindowCtrl*>(windows->ShowWindow(CustomBattleWindowCtrl::kTemplate, options));
        ASSERT_NE(window, nullptr);
        Step(2);
    }
    // A tap at the centre of an element, through the input path.
    void Tap(GameObject* element) {
        // A null element ends the tap here with a fatal failure, before its rectangle is read.
        ASSERT_NE(element, nullptr);
        const Rect r = element->GetComponent<RectTransform>()->worldRect();
        // Press and release go in at the same point, so they make a tap and not a drag. An element
        // at x 100 with width 40 is hit at x 120.
        Input::InjectPointer(r.x + r.width / 2, r.y + r.height / 2, true);
        Input::InjectPointer(r.x + r.width / 2, r.y + r.height / 2, false);
        Step(2);
    }
    void Tap(const std::string& name) { Tap(window->gameObject()->FindDeep(name)); }
    // Looks through the ground buttons first, then the air buttons, skipping empty entries. An
    // unknown id records a failure and returns null, so callers that read several fields check the
    // pointer first.
    CustomBattleWindowItemButtonCtrl* UnitButton(int id) {
        for (const auto* list : {&window->itemButtons(), &window->airUnitsItemButtons()})
            for (const auto& b : *list)
                if (b && b->itemId == id) return b.Get();
        ADD_FAILURE() << "no button for " << id;
        return nullptr;
    }
    // Typed into the trench field as the keyboard does.
    void TypeTrenches(const std::string& text) {
        InputField* field = window->TrenchesInputField.Get();
        // Emptied first, so the text already in the field doesn't end up in front of what is
        // typed. Characters then arrive singly: "-2" passes through "-" on its way, so the field
        // must cope with a half-typed number.
        field->SetText("");
        field->ActivateInputField();
        for (char c : text) field->AppendText(std::string(1, c));
    }
    // Calls the click handler directly, then steps twice so the window can close and the battle
    // can be looked at.
    void Play() {
        window->OnClickPlay();
        Step(2);
    }
    // Judged by the rain objects on the stage and not by a setting on the director, so it shows
    // that the choice really reached the field. With no stage it is false.
    bool Raining() const {
        StageItemBaseCtrl* s = director->stage();
        return s && !s->gameObject()->GetComponentsInChildren<RainItemCtrl>().empty();
    }
    std::string Background() const {
        GameObject* bg = director->GetActivatedStageItemBg();
        return bg ? bg->name() : std::string();
    }
};

// All rows share one director, so a row that expects a default also shows that the choice of an
// earlier row was not carried over: "short" comes after "hard" and still expects MEDIUM.
TEST_F(CustomBattleWindowTest, EachSettingReachesTheBattle) {
    struct Case {
        const char* name;
        std::vector<std::string> taps;
        Data::Difficulty difficulty;
        Data::MapLength length;
        Data::AISetting ai;
        bool bunkers, wires, rain;
        const char* background;
    };
    using D = Data::Difficulty;
    using L = Data::MapLength;
    using A = Data::AISetting;
    // Most rows move one setting away from the untouched row. Rows with two taps check that the
    // last choice wins in a group, and that a second tap on a switch turns it off again.
    const std::vector<Case> cases = {
        // Untouched: MEDIUM (morale 150, capped), grouped attacks, the fallback background.
        {"nothing touched", {}, D::MEDIUM, L::MEDIUM, A::GROUPED_AGGRESSIVE, false, false, false, "BG_2"},
        {"easy", {"EasyToggle"}, D::EASY, L::MEDIUM, A::GROUPED_AGGRESSIVE, false, false, false, "BG_2"},
        {"hard", {"HardToggle"}, D::HARD, L::MEDIUM, A::GROUPED_AGGRESSIVE, false, false, false, "BG_2"},
        {"hard, then medium again",
         {"HardToggle", "MediumToggle"},
         D::MEDIUM,
         L::MEDIUM,
         A::GROUPED_AGGRESSIVE,
         false,
         false,
         false,
         "BG_2"},
        {"short", {"ShortMapToggle"}, D::MEDIUM, L::SHORT, A::GROUPED_AGGRESSIVE, false, false, false, "BG_2"},
        {"long", {"LongMapToggle"}, D::MEDIUM, L::LONG, A::GROUPED_AGGRESSIVE, false, false, false, "BG_2"},
        {"aggressive", {"AggressiveToggle"}, D::MEDIUM, L::MEDIUM, A::AGGRESSIVE, false, false, false, "BG_2"},
        {"defensive", {"DefensiveToggle"}, D::MEDIUM, L::MEDIUM, A::DEFENSIVE, false, false, false, "BG_2"},
        {"balanced", {"BalancedToggle"}, D::MEDIUM, L::MEDIUM, A::BALANCED, false, false, false, "BG_2"},
        {"bunkers", {"BunkersToggle"}, D::MEDIUM, L::MEDIUM, A::GROUPED_AGGRESSIVE, true, false, false, "BG_2"},
        {"wire", {"WiresToggle"}, D::MEDIUM, L::MEDIUM, A::GROUPED_AGGRESSIVE, false, true, false, "BG_2"},
        {"rain", {"RainToggle"}, D::MEDIUM, L::MEDIUM, A::GROUPED_AGGRESSIVE, false, false, true, "BG_2"},
        {"rain on and off",
         {"RainToggle", "RainToggle"},
         D::MEDIUM,
         L::MEDIUM,
         A::GROUPED_AGGRESSIVE,
         false,
         false,
         false,
         "BG_2"},
        {"background 4", {"BG4"}, D::MEDIUM, L::MEDIUM, A::GROUPED_AGGRESSIVE, false, false, false, "BG_4"},
        {"background 1, then 5",
         {"BG1", "BG5"},
         D::MEDIUM,
         L::MEDIUM,
         A::GROUPED_AGGRESSIVE,
         false,
         false,
         false,
         "BG_5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        for (const std::string& name : c.taps) Tap(name);
        Play();
        EXPECT_EQ(director->currentMissionType, Data::MissionType::CUSTOM);
        EXPECT_EQ(director->currentMission, 692);
        EXPECT_EQ(director->difficulty, c.difficulty);
        EXPECT_EQ(director->mapLength, c.length);
        EXPECT_EQ(director->aiSetting, c.ai);
        EXPECT_EQ(director->bunkersEnabled, c.bunkers);
        EXPECT_EQ(director->wiresEnabled, c.wires);
        EXPECT_EQ(Raining(), c.rain);
        EXPECT_EQ(Background(), c.background);
        // Even the lowest of the three values is above the cap, so morale reads 30 in each row and
        // can't tell difficulties apart; the difficulty check above does that.
        EXPECT_EQ(director->moraleUser(), 30);  // 150, 200 or 100, capped
        EXPECT_EQ(director->moraleEnemy(), 30);
        // The battle is taken down before the next row opens the window on the same director.
        director->UnloadMission();
        Step();
    }
}

TEST_F(CustomBattleWindowTest, TrenchFieldStaysWithinZeroToFiveAndShapesTheField) {
    // The shown text and the count are kept apart because they can differ: "-" stays on screen as
    // typed while the count is 0.
    struct Case {
        const char* typed;
        const char* shown;
        int trenches;
    };
    const std::vector<Case> cases = {
        {"4", "4", 4},
        {"9", "5", 5},
        {"-2", "0", 0},
        {"0", "0", 0},
        {"5", "5", 5},
        // Not a number: counts as none, and stays as typed.
        {"", "", 0},
        {"-", "-", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
        Open();
        TypeTrenches(c.typed);
        // Both window checks come before Play, since the window closes with it.
        EXPECT_EQ(window->TrenchesInputField->text(), c.shown);
        EXPECT_EQ(window->TrenchCount(), c.trenches);
        Play();
        EXPECT_EQ(director->trenchCount, c.trenches);
        const WaypointsHelperCtrl* waypoints = director->stage()->WaypointsHelper.Get();
        // Each of the three lanes has one cover per trench, so 4 typed gives 4 covers in lane 0, 1
        // and 2 alike.
        for (int lane = 0; lane < 3; ++lane)
            EXPECT_EQ(int(waypoints->Pathways[size_t(lane)].Covers.size()), c.trenches) << lane;
        // Counted per field and not per lane: 4 trenches give 4 here, not 12.
        EXPECT_EQ(director->stage()->FlatTrenchCount(), c.trenches);
        // The battle runs on its field, trenchless or not.
        Unit(false, 1, 0);
        Unit(true, 2, 0);
        // No check follows; the case passes by getting through these three seconds, which matters
        // most for 0 trenches, where the lanes have no covers at all.
        StepSeconds(3);
        director->UnloadMission();
        Step();
    }
}

class LockedUnitsTest : public CustomBattleWindowTest {
public:
    // The lists are filled in the constructor because the test framework builds the fixture before
    // it calls SetUp, so they are ready when the config is edited.
    LockedUnitsTest() {
        lockedByRank = {kRifleman};  // the first ground unit of the list
        notHired = {kOfficer};       // unlocked by rank, but not hired yet
        openedByRank = {kMachineGunner};
    }
};

// Covers both ways a unit can be withheld, by rank and by price, and expects the same from each: a
// lock image, a dead toggle and no place in the selection.
TEST_F(LockedUnitsTest, AreNeverOfferedOrPreselected) {
    Open();
    CustomBattleWindowItemButtonCtrl* rifleman = UnitButton(kRifleman);
    CustomBattleWindowItemButtonCtrl* officer = UnitButton(kOfficer);
    ASSERT_TRUE(rifleman && officer);
    for (auto* locked : {rifleman, officer}) {
        SCOPED_TRACE(locked->itemId);
        EXPECT_TRUE(locked->isLocked);
        EXPECT_FALSE(locked->Toggle->interactable());
        EXPECT_TRUE(locked->LockImage->activeSelf());
        EXPECT_FALSE(locked->Toggle->isOn());
    }
    // The first unit the player has is the one chosen at first.
    const CustomBattleWindowItemButtonCtrl* first = UnitButton(kMachineGunner);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->isLocked);
    EXPECT_TRUE(first->Toggle->isOn());
    // Only ground units are in this list; the preselected mortar is held in the air list and joins
    // at Play.
    EXPECT_EQ(window->selectedUnits(), std::vector<int>{first->itemId});

    // A tap on a locked unit changes nothing; the battle brings only what was offered.
    Tap(rifleman->gameObject());
    Tap(officer->gameObject());
    EXPECT_FALSE(rifleman->Toggle->isOn());
    EXPECT_EQ(window->selectedUnits(), std::vector<int>{first->itemId});
    EXPECT_FALSE(UnitButton(kMortar)->isLocked);
    EXPECT_TRUE(UnitButton(kMortar)->isAirUnit);
    Play();  // the window closes, and its buttons go with it
    // The comparison includes order: ground units first, then air units, giving 59 and then 644.
    EXPECT_EQ(director->selectedTroops, (std::vector<int>{kMachineGunner, kMortar}));
}

TEST_F(CustomBattleWindowTest, PlayRightAfterAChoiceTakesIt) {
    Open();
    EXPECT_EQ(window->selectedUnits(), std::vector<int>{kRifleman});
    EXPECT_EQ(window->selectedAirUnits(), std::vector<int>{kMortar});
    // Officer in, mortar out, and Play in the same frame.
    Tap(UnitButton(kOfficer)->gameObject());
    Tap(UnitButton(kMortar)->gameObject());
    // The handler is called without the helper's steps, so the check below sees what the director
    // received during the click itself.
    window->OnClickPlay();
    // With the mortar switched off the air list adds nothing, and the preselected rifleman stays
    // beside the officer, as ground units can be chosen together.
    EXPECT_EQ(director->selectedTroops, (std::vector<int>{kRifleman, kOfficer}));
    // Either state is accepted: still closing, or already hidden.
    EXPECT_TRUE(window->isClosing || !window->gameObject()->activeInHierarchy());
}

// The dry pass follows the rainy one on the same director, so it also shows that rain from the
// earlier battle doesn't linger.
TEST_F(CustomBattleWindowTest, ARestartKeepsTheRain) {
    for (bool rain : {true, false}) {
        SCOPED_TRACE(rain);
        Open();
        if (rain) Tap("RainToggle");
        Tap("BG5");
        Play();
        director->RestartCustomCampaign();
        Step();
        EXPECT_EQ(director->currentMission, 692);
        EXPECT_EQ(Raining(), rain);
        EXPECT_EQ(Background(), "BG_5");
    }
}

// A setting is changed first, so leaving has a choice to drop; no stage may exist afterwards.
TEST_F(CustomBattleWindowTest, BackLeavesWithNothingStarted) {
    Open();
    Tap("HardToggle");
    Tap("BackButton");
    EXPECT_NE(director->currentMissionType, Data::MissionType::CUSTOM);
    EXPECT_EQ(director->stage(), nullptr);
}

}  // namespace
