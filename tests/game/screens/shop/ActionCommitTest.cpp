// A player action is stored whole or not at all: a daily claim, a purchase
// and a victory are each killed at every one of their writes in turn.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <tuple>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ScreenFixture.h"
#include "engine/ui/Text.h"
#include "game/data/CrateItemData.h"
#include "game/screens/shop/ShopWindows.h"
#include "game/storage/SaveProblem.h"
#include "game/ui/windows/AlertWindowCtrl.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class ActionCommitTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        std::string tmpl = (fs::temp_directory_path() / "tw-action-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        path = (dir / "settings.db").string();
    }
    void TearDown() override {
        store.reset();
        settings.reset();
        fs::remove_all(dir);
        ScreenTest::TearDown();
    }

    // What an action may change, read back from the file by a fresh store.
    using Snapshot = std::tuple<int, int, int, int, int, std::string, std::string, int, int>;
    Snapshot Read() {
        UseFile(path);
        const int first = items.GetSevenDaysRewards()[0];
        Snapshot s{store->coinCount(),
                   store->cashCount(),
                   store->xp(),
                   store->fuelCount(),
                   store->IsDailyRewardCollected(first),
                   store->GetDataString("daily_reward_last_collected_time", ""),
                   store->GetDataString("pending_crates", ""),
                   store->GetWins(0),
                   store->GetDataInt("Winingstreak", 0)};
        store.reset();
        settings.reset();
        return s;
    }

    // Runs `action` in a child process over the file, killed at its
    // `killAt`th write (each write statement and the commit count); true when
    // it was killed, false when it ran to its end.
    bool RunKilledAt(int killAt, const std::function<void()>& prepare, const std::function<void()>& action) {
        pid_t pid = fork();
        if (pid == 0) {
            UseFile(path);
            prepare();
            int writes = 0;
            settings->SetWriteHook([&](std::string_view) {
                if (++writes == killAt) raise(SIGKILL);
            });
            action();
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return true;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        return false;
    }

    fs::path dir;
    std::string path;
};

TEST_F(ActionCommitTest, AKillAtAnyWriteKeepsTheWholeActionOrNone) {
    struct Case {
        const char* name;
        std::function<void()> start;  // the stored state before (the file is open)
        std::function<void()> prepare;
        std::function<void()> action;
        int minWrites;  // the action's writes: every one of them is a kill point
    } cases[] = {
        // A fresh row stores its clock when first asked (not part of the claim).
        {"daily claim", [this] { store->GetDailyRewardReadyForCollect(); },
         [this] {
             ui->ShowDailyRewardsWindow();
             Frames(10);
         },
         [] { DailyRewardsWindowCtrl::instance->OnClickClaimButton(); }, 3},
        {"crate purchase", [this] { store->SetCoinCount(500); }, [] {}, [] { IAPController::FinishBuy(293); }, 2},
        {"campaign victory",
         [this] {
             store->SetWins(0, 11);
             store->SetData("PlayingLevel", 12);
         },
         [this] {
             director->currentMissionType = Data::MissionType::CAMPAIGN;
             director->currentMission = 12;
         },
         [this] { director->Victory(); }, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto reset = [&] {
            fs::remove_all(dir);
            fs::create_directories(dir);
            UseFile(path);
            c.start();
            store.reset();
            settings.reset();
        };
        auto run = [&](int killAt) {
            return RunKilledAt(
                killAt, [&] { c.prepare(); }, [&] { c.action(); });
        };
        reset();
        const Snapshot before = Read();
        ASSERT_FALSE(run(1 << 30));
        const Snapshot after = Read();
        ASSERT_NE(after, before) << "the action changed nothing";
        int killAt = 1, none = 0;
        for (;; ++killAt) {
            ASSERT_LE(killAt, 200) << "the action never ended";
            reset();
            if (!run(killAt)) break;
            const Snapshot now = Read();
            EXPECT_TRUE(now == before || now == after)
                << "killed at write " << killAt << ": a part of the action was kept";
            none += now == before;
        }
        EXPECT_EQ(Read(), after);
        // Every write of the action itself was a kill point that kept nothing.
        EXPECT_GE(none, c.minWrites) << killAt - 1 << " writes";
    }
}

}  // namespace

namespace {

// A crate is paid for with the purchase: quitting before it is tapped keeps
// it, the next start offers it, and opening it takes it off the list.
TEST_F(ScreenTest, APaidCrateQuitBeforeItsTapIsOfferedAtTheNextStart) {
    store->SetWins(0, 3);  // a returning player: the main menu first
    store->SetCoinCount(500);
    ASSERT_TRUE(IAPController::FinishBuy(293));
    ASSERT_NE(CrateOpenWindowCtrl::instance, nullptr);
    Destroy(CrateOpenWindowCtrl::instance->gameObject());  // the game quits
    Frames(2);
    MakeStore();
    EXPECT_EQ(store->coinCount(), 100);
    EXPECT_EQ(store->GetPendingCrates(), (std::vector<std::pair<int, int>>{{291, 1}}));

    director->Init();
    Frames(2);
    auto* crate = CrateOpenWindowCtrl::instance;
    ASSERT_NE(crate, nullptr) << "the unopened crate is offered again";
    EXPECT_EQ(crate->_options->crateId, 291);
    const int coins = store->coinCount(), xp = store->xp();
    Press(crate->gameObject(), "CrateButton");
    ASSERT_FALSE(crate->contents.empty());
    MakeStore();
    EXPECT_TRUE(store->GetPendingCrates().empty());
    int credited = 0;
    for (const auto& [id, count] : crate->contents) credited += id == 148 || id == 155 ? count : 0;
    EXPECT_EQ(store->coinCount() - coins + store->xp() - xp, credited);
}

}  // namespace

namespace {

// A save that cannot be written is told to the player once, in a window over
// the first screen, with the reason.
TEST_F(ScreenTest, ASaveThatFailsIsToldOnceInAWindow) {
    SaveProblem::Reset();
    const std::string folder = (fs::temp_directory_path() / ("tw-no-save-" + std::to_string(::getpid()))).string();
    fs::create_directories(folder);
    progress.reset();
    store.reset();
    settings = std::make_unique<Settings>(folder);  // a folder: nothing can be stored
    SaveProblem::Watch(*settings);
    MakeStore();
    ASSERT_TRUE(SaveProblem::Any());
    store->SetWins(0, 3);
    const size_t before = WindowController::OpenedWindowLog().size();
    Frames(3);
    EXPECT_EQ(WindowController::OpenedWindowLog().size(), before) << "not before start-up has shown a screen";
    director->Init();
    Frames(3);
    const auto log = WindowController::OpenedWindowLog();
    ASSERT_EQ(std::count(log.begin() + long(before), log.end(), "AlertWindow"), 1);
    ASSERT_NE(AlertWindowCtrl::instance, nullptr);
    EXPECT_NE(AlertWindowCtrl::instance->MessageText->text.find(folder), std::string::npos);
    Press(AlertWindowCtrl::instance->gameObject(), "Button1");
    Frames(30);
    store->SetCoinCount(5);  // another failed write tells nothing more
    Frames(30);
    const auto after = WindowController::OpenedWindowLog();
    EXPECT_EQ(std::count(after.begin() + long(before), after.end(), "AlertWindow"), 1);
    SaveProblem::Reset();
    fs::remove_all(folder);
}

}  // namespace
