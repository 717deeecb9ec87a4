// The tutorial's interface pieces: the one-time hints on menu buttons (shown
// until the button's first press, never again on a later creation of that
// button; without an id or a spot, nothing) and the message strip.
#include <gtest/gtest.h>

#include "../WindowsFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/screens/tutorials/TutorialTemplates.h"
#include "game/screens/tutorials/TutorialTooltipCtrl.h"
#include "game/screens/tutorials/TutorialWindowCtrl.h"

using namespace engine;

namespace {

class TutorialTooltipTest : public WindowsTest {
public:
    void SetUp() override {
        WindowsTest::SetUp();
        RegisterTutorialTemplates();
    }
    // A menu button built afresh, as each opening of the menu builds it.
    TutorialTooltipCtrl* MakeButton(const std::string& id, TutorialTooltipCtrl::Types type) {
        GameObject* object = RectTransform::Create("TroopsButton", wc->Overlay.Get())->gameObject();
        object->GetComponent<RectTransform>()->sizeDelta = {260, 64};
        button = object->AddComponent<Button>();
        TutorialTooltipCtrl* hint =
            TutorialTooltipCtrl::Attach(*button, id, TutorialTooltipCtrl::Direction::RIGHT, "Hire your troops", type);
        Step();  // the hint appears when the component starts
        return hint;
    }
    Button* button = nullptr;
};

TEST_F(TutorialTooltipTest, AHintShowsUntilTheFirstPressAndNeverAgain) {
    for (auto type : {TutorialTooltipCtrl::Types::Text, TutorialTooltipCtrl::Types::Arrow}) {
        const std::string id = type == TutorialTooltipCtrl::Types::Text ? "units_button" : "campaign_button";
        SCOPED_TRACE(id);
        TutorialTooltipCtrl* hint = MakeButton(id, type);
        GameObject* shown =
            type == TutorialTooltipCtrl::Types::Text ? hint->toolTipInstance() : hint->tutorialArrowInstance();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->activeInHierarchy());
        button->onClick.Invoke();
        EXPECT_TRUE(store->IsTutorialTooltipPlayed(id));
        EXPECT_EQ(hint->toolTipInstance(), nullptr);
        EXPECT_EQ(hint->tutorialArrowInstance(), nullptr);
        Destroy(button->gameObject());
        Step();
        hint = MakeButton(id, type);
        EXPECT_EQ(hint->toolTipInstance(), nullptr);
        EXPECT_EQ(hint->tutorialArrowInstance(), nullptr);
        Destroy(button->gameObject());
        Step();
    }
}

TEST_F(TutorialTooltipTest, AHintWithoutAnIdOrASpotShowsNothingAndTakesNoPress) {
    TutorialTooltipCtrl* noId = MakeButton("", TutorialTooltipCtrl::Types::Text);
    EXPECT_EQ(noId->toolTipInstance(), nullptr);
    GameObject* object = RectTransform::Create("TruckButton", wc->Overlay.Get())->gameObject();
    auto* truck = object->AddComponent<Button>();
    auto* noSpot = object->AddComponent<TutorialTooltipCtrl>();
    noSpot->tutorialToolTipId = "truck_button";
    Step();
    EXPECT_EQ(noSpot->toolTipInstance(), nullptr);
    truck->onClick.Invoke();
    EXPECT_FALSE(store->IsTutorialTooltipPlayed("truck_button"));
}

}  // namespace

namespace {

TEST_F(WindowsTest, TheTutorialMessageStripSlidesAwayBeforeItCloses) {
    RegisterTutorialTemplates();
    ui->ShowTutorialMessageWindow("TAP HERE!", 0.5f);
    Step();
    EXPECT_EQ(Opened("TutorialMessageWindow"), 0);  // after its delay in game time
    StepSeconds(0.6);
    ASSERT_EQ(Opened("TutorialMessageWindow"), 1);
    TutorialMessageWindowCtrl* strip = TutorialMessageWindowCtrl::instance;
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->MessageText->text, "TAP HERE!");
    strip->Close();
    EXPECT_TRUE(strip->hiding());
    EXPECT_TRUE(strip->IsActive());  // still sliding away
    StepSeconds(0.5);
    EXPECT_FALSE(strip->hiding());
    EXPECT_FALSE(strip->IsActive());
}

}  // namespace
