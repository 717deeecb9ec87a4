/*
 * Runs the store over the configuration asset the game ships, to catch content that breaks the
 * rules the other tests check with a small catalog. Items load from the asset file, a catalog
 * adapter presents them to the store, and the store keeps its data in memory. The first test
 * compares a first load with the content's own numbers and feeds the written document back to the
 * reader; the second repeats the start in both environments.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/storage/Settings.h"
#include "game/data/AppConfig.h"
#include "game/data/BuildConfig.h"
#include "game/data/DailyRewardItemData.h"
#include "game/data/Items.h"
#include "game/storage/ItemsStoreCatalog.h"
#include "game/storage/LocalStore.h"
#include "game/storage/StoreProgress.h"

// The store over the game's own configuration, wired as start-up wires it.
TEST(ShippedConfiguration, FirstLoadAndTheCloudDocumentAgree) {
    Items items;
    // Answers at once with no file, so the outcome rests on the local asset alone.
    items.SetFileRequest([](const std::string&, Items::FileDone done) { done(std::nullopt); });
    ASSERT_TRUE(items.LoadConfigsFromFile(engine::io::Join(engine::io::AssetsPath(), AppConfig::kAssetFile), nullptr));
    engine::Settings settings(":memory:");
    ItemsStoreCatalog catalog(items);
    LocalStore store(settings, catalog);
    StoreProgress progress(store);
    // Items and store depend on each other: the catalog needs the loaded items, the store needs
    // the catalog, and the progress object needs the store. The last link is therefore set
    // afterwards, before the first load.
    items.SetPlayerProgress(&progress);
    engine::Log::SetEcho(false);
    store.LoadUserData(nullptr, nullptr);

    const std::vector<int> deck = store.GetDeck();
    EXPECT_FALSE(deck.empty());
    EXPECT_LE(int(deck.size()), items.troopsSlots);
    for (int id : deck) {
        EXPECT_TRUE(store.IsTroopUnlocked(id)) << id;
        EXPECT_TRUE(store.IsTroopHired(id)) << id;
    }
    for (int id : {445, 448, 449}) {
        const auto* location = items.GetLocationItem(id);
        ASSERT_NE(location, nullptr) << id;
        // A new player's wins stand just before the location's first mission, the same rule the
        // small catalog uses.
        EXPECT_EQ(store.GetWins(int(location->locationType)), location->startMisison - 1) << id;
    }
    EXPECT_EQ(store.coinCount(), items.GetResourceItem(148)->initialCount);

    // The D-Day product writes the location's event key, which is the unlock flag's key.
    EXPECT_FALSE(store.IsLocationUnlocked(448));
    store.FinishAchievement(345);
    EXPECT_TRUE(store.IsLocationUnlocked(448));

    // The reader accepts everything the writer produces from this content.
    store.SetDailyRewardCollected(items.GetSevenDaysRewards().front());
    store.StartFuelProduction(10);
    const nlohmann::ordered_json doc = store.GetUserData();
    EXPECT_TRUE(store.SetUserData(nlohmann::ordered_json::parse(doc.dump())));
    engine::Log::SetEcho(true);
    // Locals are destroyed in reverse order, so progress goes before items; clearing the link
    // keeps items from holding a pointer to a destroyed object.
    items.SetPlayerProgress(nullptr);
}

// The asset is built in production; a development run still gets its short
// day, so a new player's first seven-day reward is ready at once.
TEST(ShippedConfiguration, DevelopmentDayIsShort) {
    for (const auto env : {Data::ENVIRONMENT::PRODUCTION, Data::ENVIRONMENT::DEVELOPMENT}) {
        // Set before the items load, because the reward times checked below depend on it.
        BuildConfig::env = env;
        Items items;
        items.SetFileRequest([](const std::string&, Items::FileDone done) { done(std::nullopt); });
        ASSERT_TRUE(
            items.LoadConfigsFromFile(engine::io::Join(engine::io::AssetsPath(), AppConfig::kAssetFile), nullptr));
        engine::Settings settings(":memory:");
        ItemsStoreCatalog catalog(items);
        LocalStore store(settings, catalog);
        engine::Log::SetEcho(false);
        store.LoadUserData(nullptr, nullptr);
        const int first = items.GetSevenDaysRewards().front();
        const bool dev = env == Data::ENVIRONMENT::DEVELOPMENT;
        SCOPED_TRACE(dev ? "development" : "production");
        EXPECT_EQ(items.GetDailyRewardItem(first)->time, dev ? 20 : 86400);
        EXPECT_EQ(store.GetDailyRewardReadyForCollect(), first) << "the first reward waits for nobody";
        store.SetDailyRewardCollected(first);
        // Collecting the first reward does not make the next one ready at once; -1 means that none
        // is, even with the 20-second day.
        EXPECT_EQ(store.GetDailyRewardReadyForCollect(), -1);
        engine::Log::SetEcho(true);
    }
    // The environment is global and outlives the test, so production is put back for whatever runs
    // next.
    BuildConfig::env = Data::ENVIRONMENT::PRODUCTION;
}
