// A unit card's statistic row: the value text and its two bars.
#include "../WindowsFixture.h"
#include "engine/core/Templates.h"
#include "engine/ui/Text.h"
#include "game/data/SceneItemData.h"
#include "game/screens/army/ConfigurationItemComponentCtrl.h"
#include "game/screens/army/DeckWindowCtrl.h"

using namespace engine;

namespace {

using Type = ConfigurationItemComponentCtrl::Type;

// Checks a statistic row in two parts: the value text through a static call that needs no scene,
// then the bar widths on a row built from its template. The bars depend on the unit's level in the
// store, so the second part sets the level first and calls SetData after it.
TEST(ConfigurationItemText, RangeInTenthsOthersWithOneDecimal) {
    struct Row {
        Type type;
        float value;
        const char* text;
    } rows[] = {
        {Type::RANGE, 1.25f, "12"},
        {Type::SPEED, 2.04f, "2.0"},
        {Type::DAMAGE, 10.f, "10.0"},
        {Type::HEALTH, 0.f, "0.0"},
    };
    // 1.25 is exact in binary, so the range comes to 12.5 tenths and must read 12, not 13. 2.04
    // drops to one decimal, and a zero still prints as 0.0.
    for (const Row& r : rows) EXPECT_EQ(ConfigurationItemComponentCtrl::FormatValue(r.type, r.value), r.text) << r.text;
}

class ConfigurationItemTest : public WindowsTest {};

TEST_F(ConfigurationItemTest, BarsFollowTheLevelAgainstTheTopLevel) {
    RegisterArmyWindowTemplates();
    const int unit = items->GetMarketItem(159)->GetItems().front();
    const Data::SceneItemData* record = items->GetSceneItemById(unit);
    ASSERT_NE(record, nullptr);
    // The bars can only differ between levels if health grows, so a unit with equal values would
    // prove nothing below.
    ASSERT_GT(record->healthPointsMax, record->healthPoints);
    const int top = int(items->GetUnitLevels().size());
    store->SetItemLevel(unit, top);
    GameObject* object = Templates::Instantiate("ConfigurationItem", wc->Overlay.Get());
    auto* row = object->GetComponent<ConfigurationItemComponentCtrl>();
    row->SetData(unit, Type::HEALTH);
    EXPECT_TRUE(object->activeSelf());
    EXPECT_FLOAT_EQ(row->ProgressFiller->sizeDelta.x, row->barFullWidth);
    // With the unit at the top, the next level lies past the last one, and its bar must stop at
    // the full width.
    EXPECT_FLOAT_EQ(row->ProgressFillerNextLevel->sizeDelta.x, row->barFullWidth) << "clamped past the top";
    store->SetItemLevel(unit, 0);
    row->SetData(unit, Type::HEALTH);
    // From level 0 the next level's bar must reach further, or the player would see no gain from
    // an upgrade.
    EXPECT_LT(row->ProgressFiller->sizeDelta.x, row->ProgressFillerNextLevel->sizeDelta.x);
    // No unit record: the row hides.
    row->SetData(-5, Type::HEALTH);
    EXPECT_FALSE(object->activeSelf());
}

}  // namespace
