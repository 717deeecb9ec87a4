#pragma once
// The player's new rank, with the units it brings: they join the deck.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/windows/ClosableWindowCtrl.h"

namespace engine {
class Text;
class UiImage;
}  // namespace engine

struct NewLevelWindowOptions : ClosableWindowOptions {
    int level = 0;  // the new rank
};

struct UnlockedUnitItemOptions {
    int itemId = -1;
};

// One unit a rank unlocks: its portrait and name.
class UnlockedUnitItemCtrl : public engine::Component {
public:
    engine::Ref<engine::UiImage> Thumb;
    engine::Ref<engine::Text> NameText;
    int itemId = -1;
    void SetData(const UnlockedUnitItemOptions& options);
};

class NewRankWindowCtrl : public ClosableWindowCtrl {
public:
    static NewRankWindowCtrl* instance;
    // The stored rank up to which the ranks' units were added to the deck.
    static constexpr const char* kRankUnitsKey = "RankUnitsAdded";

    std::string UnlockedUnitItem = "UnlockedUnitItem";  // entry template
    engine::Ref<engine::Text> RankText;
    engine::Ref<engine::GameObject> UnlockedUnitsPanel;
    engine::Ref<engine::GameObject> UnlockedPanel;  // may be absent

    // Set by the army screens: close the one-unit troops window when it is open;
    // refresh an open deck or troops window (true when one was refreshed).
    static std::function<void()> closeTroopsMiniWindow;
    static std::function<bool()> refreshArmyWindow;

    void OnDestroy() override;
    void SetOptions(ClosableWindowOptionsPtr options) override;
    void OnClickOKButton();
    // The units shown in the panel, in order.
    const std::vector<int>& shownUnits() const { return _shown; }

private:
    std::vector<int> _shown;
};

// The units of a market list that a rise from rank `from` to rank `to` unlocks
// (unlockRank above `from`, up to `to`), in the list's order.
std::vector<int> UnitsUnlockedBetween(int marketList, int from, int to);
