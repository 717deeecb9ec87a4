#pragma once
// The player's new rank, with the units it brings: they join the deck.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/windows/ClosableWindowCtrl.h"
#include "game/ui/windows/WindowOptions.h"

namespace engine {
class Text;
class UiImage;
}  // namespace engine

struct UnlockedUnitItemOptions {
    // What the new rank did with the unit: put it in the deck, or left it to be
    // hired first, or found the deck full (UNLOCKED: none of these).
    enum class Result { JOINED_DECK, TO_HIRE, DECK_FULL, UNLOCKED };
    int itemId = -1;
    Result result = Result::JOINED_DECK;
};

// One unit a rank unlocks: its portrait and name.
class UnlockedUnitItemCtrl : public engine::Component {
public:
    engine::Ref<engine::UiImage> Thumb;
    engine::Ref<engine::Text> NameText;
    engine::Ref<engine::Text> StatusText;  // may be absent
    int itemId = -1;
    void SetData(const UnlockedUnitItemOptions& options);
    static std::string StatusFor(UnlockedUnitItemOptions::Result result);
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
    engine::Ref<engine::Text> UnlockedCaption;      // may be absent

    // Set by the army screens: close the one-unit troops window when it is open;
    // refresh an open deck or troops window (true when one was refreshed).
    static std::function<void()> closeTroopsMiniWindow;
    static std::function<bool()> refreshArmyWindow;

    void OnDestroy() override;
    void SetOptions(ClosableWindowOptionsPtr options) override;
    void OnClickOKButton();
    // The units shown in the panel, in order.
    const std::vector<int>& shownUnits() const { return _shown; }
    // What became of each shown unit, in the same order.
    const std::vector<UnlockedUnitItemOptions::Result>& shownResults() const { return _results; }
    // The panel's caption for `shown` units of which `joined` went into the deck
    // and `toHire` wait to be hired.
    static std::string Caption(int joined, int toHire, int shown);

private:
    std::vector<int> _shown;
    std::vector<UnlockedUnitItemOptions::Result> _results;
};

// The units of a market list that a rise from rank `from` to rank `to` unlocks
// (unlockRank above `from`, up to `to`), in the list's order.
std::vector<int> UnitsUnlockedBetween(int marketList, int from, int to);
