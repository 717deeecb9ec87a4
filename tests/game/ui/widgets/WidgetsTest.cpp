// Reusable widgets: the keyed list, the tab strip, the count-down text, the
// resource counters (fuel text and timer, the shared fuel counter, the shop
// taps) and the flying collect icon.
#include <gtest/gtest.h>

#include "../../battle/BattleFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/data/BuildConfig.h"
#include "game/ui/widgets/CollectItemCtrl.h"
#include "game/ui/widgets/CountDownTimerCtrl.h"
#include "game/ui/widgets/DataListComponentCtrl.h"
#include "game/ui/widgets/ProgressPanelCtrl.h"
#include "game/ui/widgets/ResourcePanelCtrl.h"
#include "game/ui/widgets/TabComponentCtrl.h"
#include "game/ui/windows/UIController.h"
#include "game/ui/windows/WindowController.h"

using namespace engine;

namespace {

// A list entry that remembers the record it was given.
class Entry : public UIBehaviour {
public:
    // -1 means no record has arrived; the records in these tests have positive ids.
    int shown = -1;
    void SetData(const UIBehaviourOptions& data) override { shown = data.id; }
};

// The id is the key by which the list finds, reuses and removes an entry.
std::shared_ptr<UIBehaviourOptions> Record(int id) {
    auto r = std::make_shared<UIBehaviourOptions>();
    r->id = id;
    return r;
}

// The id and the tab index are separate values: the strip test uses ids 10 to 12 for tabs 0 to 2.
// The pointer is to the base type, but the object behind it stays a TabItemButtonOptions.
std::shared_ptr<UIBehaviourOptions> TabRecord(int id, int tabIndex) {
    auto r = std::make_shared<TabItemButtonOptions>();
    r->id = id;
    r->tabIndex = tabIndex;
    return r;
}

class WidgetsTest : public BattleTest {
protected:
    // Fixes the fuel time at 300 seconds a unit, the figure on which the fuel timer's expected
    // text rests.
    void EditConfig(AppConfig& config) override {
        for (auto& r : config.resourceItems)
            if (r.itemId == ResourcePanelCtrl::kFuel) r.productionTime = 300;
    }
    void SetUp() override {
        BattleTest::SetUp();
        static bool registered = false;
        // The flag is static, so the two templates are registered by the first test's SetUp and
        // reused by later ones in the same process.
        if (!registered) {
            registered = true;
            Templates::Register("TestEntry", [](GameObject& root) {
                RectTransform::Create("Look", &root);
                root.AddComponent<Entry>();
            });
            Templates::Register("TestTab", [](GameObject& root) {
                auto* tab = root.AddComponent<TabItemButtonCtrl>();
                tab->ToggleGraphic = Ref<GameObject>(RectTransform::Create("Toggle", &root)->gameObject());
            });
        }
        // Counters look for this controller when they are enabled; without it they neither refresh
        // nor listen, as one test below shows by destroying it.
        GameObject::Create("UIController")->AddComponent<UIController>();
        BuildConfig::env = Data::ENVIRONMENT::PRODUCTION;
        ResourcePanelCtrl::openShop = nullptr;
    }
    void TearDown() override {
        // The tap test's handler captures a local variable by reference, so it must not stay in
        // this static for a later test to call.
        ResourcePanelCtrl::openShop = nullptr;
        BuildConfig::env = Data::ENVIRONMENT::PRODUCTION;
        BattleTest::TearDown();
    }
    // A counter with its count text (and a timer for fuel), enabled at once.
    ResourcePanelCtrl* Counter(int resource, bool withTimer = false) {
        GameObject* root = GameObject::Create("Counter");
        // The object stays inactive while its fields are filled, so that the counter's enabling
        // finds the resource id, the texts and the timer in place. Enabled earlier, it would start
        // with an empty setup.
        root->SetActive(false);
        auto* counter = root->AddComponent<ResourcePanelCtrl>();
        counter->resourceItemId = resource;
        counter->CountText = Ref<Text>(RectTransform::Create("Count", root)->gameObject()->AddComponent<Text>());
        counter->UnlimitedLabel = Ref<GameObject>(RectTransform::Create("Unlimited", root)->gameObject());
        if (withTimer) {
            GameObject* t = RectTransform::Create("Timer", root)->gameObject();
            auto* timer = t->AddComponent<CountDownTimerCtrl>();
            timer->TimerText = Ref<Text>(t->AddComponent<Text>());
            counter->Timer = Ref<CountDownTimerCtrl>(timer);
        }
        root->SetActive(true);
        return counter;
    }
    // Gives the ids in child order and leaves out inactive children, since a cleared entry stays
    // under the list. An active child without an Entry would break it, so it suits lists built
    // from "TestEntry" alone.
    std::vector<int> ActiveOrder(GameObject* list) {
        std::vector<int> out;
        for (int i = 0; i < list->childCount(); ++i)
            if (GameObject* c = list->GetChild(i); c->activeSelf()) out.push_back(c->GetComponent<Entry>()->shown);
        return out;
    }
};

TEST_F(WidgetsTest, KeyedListReusesEntriesInTheirFirstPlace) {
    auto* list = GameObject::Create("List")->AddComponent<DataListComponentCtrl>();
    DataListComponentOptions first;
    first.entryTemplate = "TestEntry";
    first.list = {Record(3), Record(1)};
    list->SetData(&first);
    EXPECT_EQ(ActiveOrder(list->gameObject()), (std::vector<int>{3, 1}));
    // Kept to prove later that the entry for id 3 is the same object after Clear and a new
    // SetData, not a fresh copy.
    UIBehaviour* three = list->GetItem(3);
    list->Clear();
    EXPECT_TRUE(ActiveOrder(list->gameObject()).empty());
    DataListComponentOptions second = first;
    second.list = {Record(1), Record(2), Record(3)};
    // The cast picks the overload that takes a reference to the base options; the first call went
    // through the pointer overload.
    list->SetData(static_cast<const UIBehaviourOptions&>(second));
    // The records come as 1, 2, 3, but 3 and 1 take up their old places from the first fill and
    // the new 2 goes to the end.
    EXPECT_EQ(ActiveOrder(list->gameObject()), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(list->GetItem(3), three);
    list->Remove(1);
    EXPECT_EQ(ActiveOrder(list->gameObject()), (std::vector<int>{3, 2}));
    EXPECT_EQ(list->GetItem(9), nullptr);
    list->SetData(nullptr);  // a missing record does nothing
    EXPECT_EQ(ActiveOrder(list->gameObject()), (std::vector<int>{3, 2}));
}

TEST_F(WidgetsTest, TabStripSelectsOneTabAndItsContent) {
    GameObject* root = GameObject::Create("Tabs");
    // Kept inactive until the tab template, the list and the contents are assigned, for the same
    // reason as in Counter.
    root->SetActive(false);
    auto* strip = root->AddComponent<TabComponentCtrl>();
    strip->TabItem = "TestTab";
    strip->DataList =
        Ref<DataListComponentCtrl>(GameObject::Create("List", root)->AddComponent<DataListComponentCtrl>());
    for (int i = 0; i < 3; ++i) strip->tabContents.push_back(Ref<GameObject>(GameObject::Create("Content", root)));
    root->SetActive(true);
    TabComponentOptions options;
    options.list = {TabRecord(10, 0), TabRecord(11, 1), TabRecord(12, 2)};
    strip->SetData(options);
    // The code below indexes tabs 0 to 2, so a wrong count has to stop the test here.
    ASSERT_EQ(strip->tabs.size(), 3u);
    std::vector<int> raised;
    // Added after SetData, so `raised` records just the two selections made below and nothing from
    // the filling.
    strip->onSelectTab.Add([&](int i) { raised.push_back(i); });

    strip->tabs[1]->OnClickThis();
    EXPECT_EQ(strip->selectedTabIndex, 1);
    // Every tab is checked, not just the chosen one, because selecting a tab must also switch off
    // the others' graphic and content.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(strip->tabs[size_t(i)]->isSelected, i == 1);
        EXPECT_EQ(strip->tabs[size_t(i)]->ToggleGraphic->activeSelf(), i == 1);
        EXPECT_EQ(strip->tabContents[size_t(i)]->activeSelf(), i == 1);
    }
    // -1 means no tab: it clears the selection and the contents, and listeners are told about it
    // like any other choice.
    strip->SelectTab(-1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(strip->tabs[size_t(i)]->isSelected);
        EXPECT_FALSE(strip->tabContents[size_t(i)]->activeSelf());
    }
    EXPECT_EQ(raised, (std::vector<int>{1, -1}));
}

TEST(CountDownFormat, ClockAndLabelForms) {
    struct Case {
        int seconds;
        bool label, showSeconds;
        const char* text;
    };
    // The clock form adds hours from 3600 seconds on, and negative time reads as zero. The label
    // form keeps zero parts once a minute is reached, so 60 gives "0h 1m 0s", but shows bare
    // seconds below that. Without showSeconds the rest is dropped: 3725 is 1h 2m 5s and reads "1h
    // 2m", while 0 still gives "0s" rather than an empty text.
    const Case cases[] = {
        {3599, false, false, "59:59"}, {3600, false, false, "01:00:00"}, {5, false, false, "00:05"},
        {-4, false, false, "00:00"},   {3600, true, true, "1h 0m 0s"},   {60, true, true, "0h 1m 0s"},
        {59, true, true, "59s"},       {3725, true, false, "1h 2m"},     {0, true, false, "0s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountDownTimerCtrl::Format(c.seconds, c.label, c.showSeconds), c.text) << c.seconds;
}

TEST_F(WidgetsTest, CountDownRunsInRealTimeAndMovesItsBarOnlyWithATotal) {
    GameObject* root = GameObject::Create("Timer");
    root->SetActive(false);
    auto* timer = root->AddComponent<CountDownTimerCtrl>();
    timer->TimerText = Ref<Text>(root->AddComponent<Text>());
    auto* bar = GameObject::Create("Bar", root)->AddComponent<ProgressPanelCtrl>();
    timer->ProgressBar = Ref<ProgressPanelCtrl>(bar);
    timer->enableProgressBar = true;
    root->SetActive(true);
    // Enabling the timer writes nothing; the text appears with the first SetTime.
    EXPECT_EQ(timer->TimerText->text, "");
    timer->SetTime(10);
    director->Pause(true);  // real time runs on while paused
    // The extra 0.02 carries the clock just past the third whole second, so 10 - 3 = 7 is on show
    // whatever the rounding of the frames.
    StepSeconds(3.02);
    EXPECT_EQ(timer->TimerText->text, "00:07");
    // No total was given, so the bar stays at 0 even though enableProgressBar is set.
    EXPECT_FLOAT_EQ(bar->progress(), 0);
    director->Pause(false);
    timer->SetTime(10, 20);
    StepSeconds(4.02);
    EXPECT_EQ(timer->TimerText->text, "00:06");
    // The bar shows the elapsed share of the total: with 6 of 20 seconds left it is 14 / 20 = 0.7.
    // It moves by whole seconds like the text; the exact 4.02 seconds would give 0.701 and miss
    // the tolerance.
    EXPECT_NEAR(bar->progress(), 14.f / 20, 1e-5f);
}

TEST_F(WidgetsTest, FuelCounterShowsTheCountUntilUnlimitedAndTheTimeToTheNextUnit) {
    ResourcePanelCtrl* fuel = Counter(ResourcePanelCtrl::kFuel, true);
    const int max = Resource(ResourcePanelCtrl::kFuel).max;
    store->SetFuelCount(29999);
    // Checked without a Step or a Refresh, so the counter must react to the store's change by
    // itself.
    EXPECT_EQ(fuel->CountText->text, "29999/" + std::to_string(max));
    EXPECT_TRUE(fuel->CountText->gameObject()->activeSelf());
    EXPECT_FALSE(fuel->UnlimitedLabel->activeSelf());
    // 30000 is the first count treated as unlimited: the number's object is hidden and the label
    // takes its place, whereas 29999 still shows as a number.
    store->SetFuelCount(30000);
    EXPECT_FALSE(fuel->CountText->gameObject()->activeSelf());
    EXPECT_TRUE(fuel->UnlimitedLabel->activeSelf());

    store->SetFuelCount(1);
    store->StartFuelProduction(420);
    // This is a plain field that notifies nobody, hence the explicit Refresh after each change of
    // it.
    director->fuelRefilling = true;
    fuel->Refresh();
    Step();
    ASSERT_TRUE(fuel->Timer->gameObject()->activeSelf());
    // At 300 seconds a unit, 420 seconds cover one unit and 120 seconds of the next, so 300 - 120
    // = 180 seconds remain, shown as "03:00".
    EXPECT_EQ(fuel->Timer->TimerText->text, "03:00");
    director->fuelRefilling = false;
    fuel->Refresh();
    EXPECT_FALSE(fuel->Timer->gameObject()->activeSelf());
}

TEST_F(WidgetsTest, DestroyedFuelCounterLeavesTheNewerOneShared) {
    ResourcePanelCtrl* first = Counter(ResourcePanelCtrl::kFuel);
    EXPECT_EQ(ResourcePanelCtrl::fuelResourceInstance, first);
    ResourcePanelCtrl* second = Counter(ResourcePanelCtrl::kFuel);
    // The shared pointer goes to the fuel counter enabled last.
    EXPECT_EQ(ResourcePanelCtrl::fuelResourceInstance, second);
    Destroy(first->gameObject());
    Step();
    // A dying counter may clear the shared pointer only if it points to itself; clearing it
    // regardless would cut off the second counter.
    EXPECT_EQ(ResourcePanelCtrl::fuelResourceInstance, second);
    store->SetFuelCount(7);  // the destroyed counter no longer listens
    EXPECT_EQ(second->CountText->text.substr(0, 2), "7/");
    Destroy(second->gameObject());
    Step();
    // The shared counter does clear the pointer on its way out, so nobody is left with a destroyed
    // object.
    EXPECT_EQ(ResourcePanelCtrl::fuelResourceInstance, nullptr);
}

TEST_F(WidgetsTest, CounterBeforeTheDirectorOrFacadeNeitherRefreshesNorListens) {
    Destroy(UIController::instance->gameObject());
    // The destruction has to be finished before the counter is enabled, because the counter looks
    // for the controller at that moment.
    Step();
    ResourcePanelCtrl* courage = Counter(ResourcePanelCtrl::kCourage);
    EXPECT_FALSE(courage->listening());
    EXPECT_EQ(courage->CountText->text, "");
}

TEST_F(WidgetsTest, BattleCountersFollowTheDirector) {
    ResourcePanelCtrl* courage = Counter(ResourcePanelCtrl::kCourage);
    director->SetCurrentCouragePoints(230);
    // Battle counters show the bare number, without the "/max" that fuel has, and follow the
    // director with no Refresh call.
    EXPECT_EQ(courage->CountText->text, "230");
    ResourcePanelCtrl* rage = Counter(ResourcePanelCtrl::kRage);
    director->SetCurrentRagePoints(9);
    EXPECT_EQ(rage->CountText->text, "9");
}

TEST_F(WidgetsTest, CounterTapsAreCheatsInDevelopmentElseTheShopAfterSevenWins) {
    int shops = 0;
    ResourcePanelCtrl::openShop = [&] { ++shops; };
    ResourcePanelCtrl* coins = Counter(ResourcePanelCtrl::kCoins);
    const int before = store->coinCount();
    // Six wins is one short of the threshold, so in production the tap does nothing at all.
    store->SetWins(int(Data::LocationType::LOCATION_1), 6);
    coins->OnClickCoinResourcePanel();
    EXPECT_EQ(shops, 0);
    store->SetWins(int(Data::LocationType::LOCATION_1), 7);
    coins->OnClickCoinResourcePanel();
    // The fuel handler is called on the coin counter: what a tap does depends on the handler, not
    // on the counter's resource id.
    coins->OnClickFuelResourcePanel();
    EXPECT_EQ(shops, 2);
    EXPECT_EQ(store->coinCount(), before);

    BuildConfig::env = Data::ENVIRONMENT::DEVELOPMENT;
    // The seven wins still stand, so this shows that the development branch comes before the shop:
    // the tap adds 50 coins and the shop count stays at 2.
    coins->OnClickCoinResourcePanel();
    EXPECT_EQ(store->coinCount(), before + 50);
    const int courage = director->currentCouragePoints();
    coins->OnClickCourageResourcePanel();
    EXPECT_EQ(director->currentCouragePoints(), courage + 10);
    EXPECT_EQ(shops, 2);
}

TEST_F(WidgetsTest, CollectIconOfCashFliesToTheBackButton) {
    UiSystem::Install(*engine).SetScreenSize({1280, 720});
    GameObject* canvasObject = GameObject::Create("Canvas");
    // The canvas is activated after the window controller has its two panel references, so the
    // controller does not wake up without them.
    canvasObject->SetActive(false);
    canvasObject->AddComponent<Canvas>()->referenceResolution = {1280, 720};
    RectTransform* back =
        RectTransform::Create("BackButton", canvasObject)->Set({0, 1}, {0, 1}, {0, 1}, {16, -12}, {120, 56});
    // The coin panel sits in the opposite top corner and is also a possible goal, so the target
    // check below tells the two apart.
    RectTransform* coins =
        RectTransform::Create("CoinResourcePanel", canvasObject)->Set({1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 40});
    auto* windows = canvasObject->AddComponent<WindowController>();
    windows->BackButton = Ref<GameObject>(back->gameObject());
    windows->CoinResourcePanel = Ref<GameObject>(coins->gameObject());
    RectTransform* icon =
        RectTransform::Create("Collect", canvasObject)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40});
    canvasObject->SetActive(true);
    auto* collect = icon->gameObject()->AddComponent<CollectItemCtrl>();
    // The icon destroys itself on arrival, so its end is read through this reference; `collect`
    // must not be used after the long wait.
    Ref<GameObject> alive(icon->gameObject());
    collect->SetData(272);
    StepSeconds(1.05);
    EXPECT_EQ(collect->target.Get(), back->gameObject());
    StepSeconds(5);
    EXPECT_FALSE(alive);  // it arrived and went
}

}  // namespace
