/*
 * Builds simple windows for template names that have no template of their own. RegisterIfMissing
 * looks the name up in a fixed table through Describe, fills in defaults for an unlisted name, and
 * registers a builder that runs when the template is instantiated. The builder lays out a framed
 * window with a close button, or a slim banner for the battle overlay, and adds the controller to
 * the root. From then on the result is handled like any other closable window.
 */
#include "game/ui/windows/PlaceholderWindowCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/windows/WindowStyle.h"

using namespace engine;

namespace {

// Plain pointers are enough here because the table below holds string literals, which live as long
// as the program.
struct Entry {
    const char* templ;
    const char* title;
    const char* holds;
};

// Describe compares names exactly, including case ("adWindow" starts with a small letter). A
// template missing from this table still gets a window, titled with its own name, so an entry only
// improves the wording.
const Entry kEntries[] = {
    {"GameOverlayWindow", "BATTLE", "Unit buttons, morale bars, boosters and the message log of the battle."},
    {"ResultWindow", "BATTLE OVER", "The battle's result with the mission's rewards and the next step."},
    {"ResultWindowMultiplayer", "MATCH OVER", "The result of a multiplayer battle."},
    {"MainMenuWindow", "MAIN MENU",
     "Play, the missions map, army, shop, rewards and settings, over the battle behind."},
    {"BoosterPackPurchaseWindow", "BOOSTER PACK", "A booster pack to buy for the battle, with its price."},
    {"MissionsWindow", "MISSIONS", "The missions map of each location, with fuel and the mission start."},
    {"CustomBattleWindow", "CUSTOM BATTLE", "The settings of a custom battle: armies, map length and opponent."},
    {"TroopsWindow", "TROOPS", "Every unit with its level, statistics, hiring and upgrades."},
    {"TroopsWindowMini", "TROOP", "One unit's card with its statistics and upgrade."},
    {"DeckWindow", "DECK", "The units taken into the next battle."},
    {"TruckWindow", "SUPPLY TRUCK", "The supply truck's upgrades and skins."},
    {"DailyRewardsWindow", "DAILY REWARDS", "The seven-day reward row and the timed rewards to claim."},
    {"ShopWindow", "SHOP", "The shop's offers of coins, cash, fuel, crates and boosters."},
    {"PauseWindow", "PAUSED", "Resume, restart or leave the battle."},
    {"TutorialWindow", "HOW TO PLAY", "A tutorial step with its picture."},
    {"TutorialMessageWindow", "TUTORIAL", "A short tutorial message strip."},
    {"MultiplayerWindow", "MULTIPLAYER", "The multiplayer modes."},
    {"LocalGameWindow", "LOCAL MULTIPLAYER", "Games hosted on the local network, to join or to host."},
    {"SettingsWindow", "SETTINGS", "Sound, music, language and account settings."},
    {"FeedbackWindow", "FEEDBACK", "A message to the developers."},
    {"ProfileWindow", "PROFILE", "The player's rank, wins and name."},
    {"MissionLoadingWindow", "LOADING MISSION", "The mission's briefing while its stage loads."},
    {"CollectRewardsWindow", "REWARDS", "The rewards of the battle, collected into the stores."},
    {"NewRankWindow", "NEW RANK", "The player's new rank and what it unlocks."},
    {"RateAppWindow", "RATE THE GAME", "A request to rate the game."},
    {"ShareAppWindow", "SHARE", "Sharing the game with friends."},
    {"OtherGamesWindow", "MORE GAMES", "Another game of the studio."},
    {"adWindow", "ADVERTISEMENT", "The game's own advertisement window."},
    {"FuelRewardAdWindow", "FUEL", "Fuel for watching an advertisement."},
    {"LoginWindow", "SIGN IN", "Signing in to play with others."},
    {"PurchaseItemWindow", "PURCHASE", "One shop item to buy, with its price."},
    {"CrateOpenWindow", "SUPPLY CRATE", "A supply crate opening, with its contents."},
    {"PVPWindow", "PLAYER VS PLAYER", "Battles against other players."},
    {"SocialMediaWindow", "FOLLOW US", "The studio's pages to follow."},
};

// The battle overlay stands in as a slim banner, so the battle stays in view.
void BuildBanner(GameObject& root, const char* title, const char* holds) {
    auto* rt = root.AddComponent<RectTransform>();
    // Anchors and pivot all sit at the top centre, so the banner's top edge is 84 units below the
    // top of its parent and its bottom edge 148 below (84 + 64).
    rt->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -84}, {620, 64});
    WindowStyle::Panel(rt, WindowStyle::kSlateDark.WithAlpha(0.85f), 12, 0.2f, 2, WindowStyle::kBrass, 4);
    WindowStyle::Label(WindowStyle::Node("TitleText", &root)->Stretch(16, 30, 16, 4), title, 20, WindowStyle::kKhaki,
                       TextAnchor::MiddleCenter, true);
    WindowStyle::Label(WindowStyle::Node("DescriptionText", &root)->Stretch(16, 4, 16, 32), holds, 14,
                       WindowStyle::kKhakiDim, TextAnchor::MiddleCenter);
}

// The root stretches over its whole parent while the visible frame is a fixed 800 by 440 inside
// it. The frame is made before the texts and the button, since all of them are its children.
void BuildWindow(GameObject& root, const std::string& name, const std::string& title, const std::string& holds) {
    root.AddComponent<RectTransform>()->Stretch();
    RectTransform* frame = WindowStyle::Frame(&root, {800, 440}, title);
    RectTransform* body = WindowStyle::Node("DescriptionText", frame->gameObject())->Stretch(48, 130, 48, 96);
    Text* text = WindowStyle::Label(body, holds, 24, WindowStyle::kKhaki, TextAnchor::MiddleCenter);
    // The description has to break into lines: the body is narrower than the 800-unit frame, and
    // many table texts at size 24 would not fit on one line.
    text->wrap = true;
    WindowStyle::Label(WindowStyle::Node("Note", frame->gameObject())->Stretch(48, 96, 48, 262),
                       "This screen comes with a later update.", 18, WindowStyle::kKhakiDim, TextAnchor::MiddleCenter);
    Button* close = WindowStyle::MakeButton(frame->gameObject(), "CloseButton", "CLOSE", {220, 64}, {0, 56},
                                            WindowStyle::ButtonKind::Primary);
    // The controller is added after the button because BindButton needs both. The click handler
    // keeps a raw pointer to the controller, which sits on the root of the same object tree as the
    // button.
    auto* window = root.AddComponent<PlaceholderWindowCtrl>();
    window->templateName = name;
    window->BindButton(close, [window] { window->OnClickCloseButton(); });
}

}  // namespace

void PlaceholderWindowCtrl::SetOptions(ClosableWindowOptionsPtr o) {
    // Read before the call below: std::move hands the pointer on, and o is empty afterwards.
    const bool sharedTitle = o && !o->title.empty();
    ClosableWindowCtrl::SetOptions(std::move(o));
    // Set in both directions, so applying options without a title brings the plate back. The
    // banner is built without a frame, hence the null check.
    if (GameObject* plate = gameObject()->Find("Frame/TitlePlate")) plate->SetActive(!sharedTitle);
}

// For an unlisted name the result is empty and *title is left untouched. RegisterIfMissing relies
// on both to recognise that it must use its defaults.
std::string PlaceholderWindowCtrl::Describe(const std::string& templateName, std::string* title) {
    for (const Entry& e : kEntries)
        if (templateName == e.templ) {
            if (title) *title = e.title;
            return e.holds;
        }
    return {};
}

// Does nothing once a template of the name exists, so it can be called before every show. For an
// unlisted "FooWindow" the title becomes "FooWindow" and the text "A window of the game.".
void PlaceholderWindowCtrl::RegisterIfMissing(const std::string& templateName) {
    if (Templates::Has(templateName)) return;
    std::string title;
    std::string holds = Describe(templateName, &title);
    if (title.empty()) title = templateName;
    if (holds.empty()) holds = "A window of the game.";
    if (templateName == "GameOverlayWindow") {
        // Title and text are captured by value: the builder runs after this function has returned
        // and its local strings are gone.
        Templates::Register(templateName, [title, holds](GameObject& root) {
            BuildBanner(root, title.c_str(), holds.c_str());
            // The banner has no close button, so no click is bound. UIController closes it when
            // the mission unloads.
            root.AddComponent<PlaceholderWindowCtrl>()->templateName = "GameOverlayWindow";
        });
        return;
    }
    Templates::Register(templateName, [templateName, title, holds](GameObject& root) {
        BuildWindow(root, templateName, title, holds);
    });
}
