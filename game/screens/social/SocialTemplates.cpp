/*
 * Builds the node trees of six windows in code and registers each builder under its window's name.
 * A builder stretches the root, adds a frame with its labels and controls, adds the controller
 * component to the root, and then fills the controller's fields with references to the built nodes
 * and binds the buttons to its methods. The button callbacks capture raw controller pointers;
 * controllers and buttons belong to the same tree. A script action opens the same windows through
 * UIController.
 */
#include "game/screens/social/SocialTemplates.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/screens/social/FeedbackWindowCtrl.h"
#include "game/screens/social/OtherGamesWindowCtrl.h"
#include "game/screens/social/PVPWindowCtrl.h"
#include "game/screens/social/RateAppWindowCtrl.h"
#include "game/screens/social/ShareAppWindowCtrl.h"
#include "game/screens/social/SocialMediaWindowCtrl.h"
#include "game/ui/windows/UIController.h"
#include "game/ui/windows/WindowStyle.h"

using namespace engine;
using S = WindowStyle;

namespace {

RectTransform* Root(GameObject& root) { return root.AddComponent<RectTransform>()->Stretch(); }

// The four distances are insets from the frame's edges in the order left, bottom, right, top. In
// the feedback window, 290 from the bottom and 80 from the top of a 440 high frame leave a strip
// 70 high for the text, so a change of frame height needs new insets here too.
Text* Body(RectTransform* frame, const std::string& text, float left, float bottom, float right, float top,
           int size = 26) {
    return S::Label(S::Node("BodyText", frame->gameObject())->Stretch(left, bottom, right, top), text, size, S::kKhaki,
                    TextAnchor::MiddleCenter);
}

// A coin badge with the reward's amount in "RewardCountText" (or the given name).
Text* RewardBadge(RectTransform* frame, Vector2 pos, const char* textName = "RewardCountText") {
    // The label starts at "0" and is returned so that the builder can store it in the window's
    // RewardCountText, through which the real amount can be written. Its left inset of 68 keeps
    // the number clear of the coin picture.
    RectTransform* badge =
        S::Node("Reward", frame->gameObject())->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {200, 64});
    S::Panel(badge, S::kOliveDark, 14, 0.3f, 2, S::kBrass, 4);
    S::Picture(badge->gameObject(), "CoinIcon", "coin_icon", {48, 48}, {36, 0}, {0, 0.5f}, S::kBrass);
    return S::Label(S::Node(textName, badge->gameObject())->Stretch(68, 0, 12, 0), "0", 32, S::kBrassLight,
                    TextAnchor::MiddleCenter, true);
}

void BuildFeedbackWindow(GameObject& root) {
    Root(root);
    RectTransform* frame = S::Frame(&root, {760, 440}, "");  // the shared title names it
    Body(frame, "Tell us what you think of the game.", 40, 290, 40, 80, 24);
    RectTransform* box =
        S::Node("InputField", frame->gameObject())->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {640, 150});
    S::Panel(box, S::kSlate, 10, 0.1f, 2, S::kKhakiDim, 0, true);
    // The typed text and the hint are two labels with equal insets and size, so the hint stands
    // exactly where the typing will begin.
    Text* typed =
        S::Label(S::Node("Text", box->gameObject())->Stretch(14, 10, 14, 10), "", 22, S::kKhaki, TextAnchor::UpperLeft);
    Text* hint = S::Label(S::Node("Placeholder", box->gameObject())->Stretch(14, 10, 14, 10),
                          "Type your feedback here...", 22, S::kKhakiDim, TextAnchor::UpperLeft);
    // The field component draws nothing by itself here: it works on the two labels, which
    // therefore have to be built and handed over first.
    auto* field = box->gameObject()->AddComponent<InputField>();
    field->textComponent = Ref<Text>(typed);
    field->placeholder = Ref<Graphic>(hint);
    field->characterLimit = 1000;
    Button* post = S::MakeButton(frame->gameObject(), "PostButton", "POST", {220, 70}, {0, 40}, S::ButtonKind::Primary);
    auto* window = root.AddComponent<FeedbackWindowCtrl>();
    // The member has the same name as its type. Outside the class the plain name InputField still
    // means the type, so the right-hand side compiles as intended.
    window->InputField = Ref<InputField>(field);
    window->BindButton(post, [window] { window->OnClickPostButton(); });
    window->BindButton(S::CloseButton(frame), [window] { window->OnClickBackButton(); });
}

void BuildOtherGamesWindow(GameObject& root) {
    Root(root);
    S::Dimmer(&root);
    RectTransform* frame = S::Frame(&root, {820, 500}, "MORE GAMES");
    RectTransform* middle = S::Node("MiddleContainer", frame->gameObject())->Stretch(30, 30, 30, 86);
    RectTransform* item = S::Node("OtherGamesWindowItem", middle->gameObject())->Stretch();
    RectTransform* picture =
        S::Node("Picture", item->gameObject())->Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {10, 20}, {300, 300});
    S::Panel(picture, S::kSlate, 12, 0.2f, 2, S::kBrass, 0);
    // Thumb and RawThumb fill the same rectangle inside the picture panel, one as a UiImage and
    // one as a RawImage, and the item controller gets both. Neither is a raycast target, so the
    // pictures do not catch pointer input.
    RectTransform* thumbRt = S::Node("Thumb", picture->gameObject())->Stretch(10, 10, 10, 10);
    auto* thumb = thumbRt->gameObject()->AddComponent<UiImage>();
    thumb->raycastTarget = false;
    RectTransform* rawRt = S::Node("RawThumb", picture->gameObject())->Stretch(10, 10, 10, 10);
    auto* raw = rawRt->gameObject()->AddComponent<RawImage>();
    raw->raycastTarget = false;
    // The anchors span the whole item, so the size is an amount added to the parent's. The item is
    // 760 by 384 (820 - 60 and 500 - 30 - 86), which gives a text box of 390 by 284. Shifted by
    // 175 and 50 it runs from x 360 to 750, right of the picture that ends at 310, and starts at y
    // 100, above the reward row that ends at 90.
    Text* description = S::Label(
        S::Node("DescriptionText", item->gameObject())->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {175, 50}, {-370, -100}), "",
        22, S::kKhaki, TextAnchor::UpperLeft);
    RectTransform* rewardRow =
        S::Node("RewardRow", item->gameObject())->Set({1, 0}, {1, 0}, {1, 0}, {-10, 10}, {440, 80});
    RectTransform* badge =
        S::Node("Reward", rewardRow->gameObject())->Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {180, 64});
    S::Panel(badge, S::kOliveDark, 14, 0.3f, 2, S::kBrass, 4);
    S::Picture(badge->gameObject(), "CoinIcon", "coin_icon", {48, 48}, {34, 0}, {0, 0.5f}, S::kBrass);
    Text* reward = S::Label(S::Node("RewardText", badge->gameObject())->Stretch(64, 0, 10, 0), "0", 30, S::kBrassLight,
                            TextAnchor::MiddleCenter, true);
    Button* play = S::MakeButton(rewardRow->gameObject(), "PlayNowButton", "PLAY NOW", {230, 70}, {-115, 0},
                                 S::ButtonKind::Primary, {1, 0.5f});
    auto* ctrl = item->gameObject()->AddComponent<OtherGamesWindowItemCtrl>();
    ctrl->DescriptionText = Ref<Text>(description);
    ctrl->RewardText = Ref<Text>(reward);
    ctrl->Thumb = Ref<UiImage>(thumb);
    ctrl->RawThumb = Ref<RawImage>(raw);
    auto* window = root.AddComponent<OtherGamesWindowCtrl>();
    window->MiddleContainer = Ref<GameObject>(middle->gameObject());
    window->OtherGamesWindowItem = Ref<OtherGamesWindowItemCtrl>(ctrl);
    // The button's handler sits on the item's controller, yet it is bound through the window like
    // the other buttons.
    window->BindButton(play, [ctrl] { ctrl->OnClickPlayNowButton(); });
    window->BindButton(S::CloseButton(frame), [window] { window->Close(); });
}

void BuildRateAppWindow(GameObject& root) {
    Root(root);
    S::Dimmer(&root);
    RectTransform* frame = S::Frame(&root, {720, 460}, "RATE US");
    Body(frame, "Enjoying the front? Rate the game and get a reward!", 40, 300, 40, 76, 24);
    // Added before the stars, unlike in the feedback window, because the loop below already writes
    // into RateStars and binds each star's button to this controller.
    auto* window = root.AddComponent<RateAppWindowCtrl>();
    RectTransform* stars =
        S::Node("RateStars", frame->gameObject())->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {500, 90});
    for (int i = 0; i < 5; ++i) {
        // Star centres run from -200 for i = 0 to 200 for i = 4. Slots 84 wide at steps of 100
        // leave gaps of 16, and the whole row spans 484 of the 500 available.
        const float x = -200.0f + 100.0f * float(i);
        RectTransform* slot = S::Node("Star" + std::to_string(i), stars->gameObject())
                                  ->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {84, 84});
        S::Panel(slot, S::kSlate, 42, 0.2f, 2, S::kKhakiDim, 0, true);
        S::Label(S::Node("Empty", slot->gameObject())->Stretch(), "*", 56, S::kKhakiDim, TextAnchor::MiddleCenter,
                 true);
        // Lit is a separate node laid over the dim star. Only Lit is handed to RateStars, so
        // switching it off uncovers the dim star instead of leaving a hole, and the button on the
        // slot stays in place.
        RectTransform* lit = S::Node("Lit", slot->gameObject())->Stretch(4, 4, 4, 4);
        S::Panel(lit, S::kBrass, 38, 0.35f, 2, S::kBrassLight, 0);
        S::Label(S::Node("Mark", lit->gameObject())->Stretch(), "*", 56, S::kSlateDark, TextAnchor::MiddleCenter, true);
        window->RateStars[i] = Ref<GameObject>(lit->gameObject());
        // The index is captured by value; a reference to the loop variable would be invalid by the
        // time a star is clicked.
        window->BindButton(slot->gameObject()->AddComponent<Button>(), [window, i] { window->OnClickRateStar(i); });
    }
    window->RewardCountText = Ref<Text>(RewardBadge(frame, {0, -50}));
    Button* rate =
        S::MakeButton(frame->gameObject(), "RateButton", "RATE", {200, 66}, {-110, 34}, S::ButtonKind::Primary);
    Button* later = S::MakeButton(frame->gameObject(), "LaterButton", "LATER", {200, 66}, {110, 34});
    window->BindButton(rate, [window] { window->OnClickRateButton(); });
    // Later answers while the stars' close is pending too: it checks the window's own flag.
    later->onClick.Add([window] { window->OnClickLaterButton(); });
    // Closing the window by its corner button counts as "later", so both ways out pass through the
    // same handler.
    window->BindButton(S::CloseButton(frame), [window] { window->OnClickLaterButton(); });
}

void BuildShareAppWindow(GameObject& root) {
    Root(root);
    S::Dimmer(&root);
    RectTransform* frame = S::Frame(&root, {700, 420}, "SHARE");
    Body(frame, "Tell your friends about the game and get a reward!", 40, 260, 40, 76, 24);
    auto* window = root.AddComponent<ShareAppWindowCtrl>();
    window->RewardCountText = Ref<Text>(RewardBadge(frame, {0, 10}));
    Button* share =
        S::MakeButton(frame->gameObject(), "ShareButton", "SHARE", {240, 70}, {0, 40}, S::ButtonKind::Primary);
    window->BindButton(share, [window] { window->OnClickShareButton(); });
    window->BindButton(S::CloseButton(frame), [window] { window->Close(); });
}

void BuildSocialMediaWindow(GameObject& root) {
    Root(root);
    S::Dimmer(&root);
    RectTransform* frame = S::Frame(&root, {720, 470}, "FOLLOW US");
    // The amount is written into the text. It must be changed together with
    // SocialMediaWindowCtrl::kReward, which is what a click really pays.
    Body(frame, "Follow the game and get 100 coins for each!", 40, 330, 40, 76, 24);
    auto* window = root.AddComponent<SocialMediaWindowCtrl>();
    // One row of the button table. The two pointers to members say which field of the controller
    // receives the button and which method its click calls, so a further service needs a row
    // rather than another block of code.
    struct Entry {
        const char* name;
        const char* caption;
        float y;
        Ref<GameObject> SocialMediaWindowCtrl::*field;
        void (SocialMediaWindowCtrl::*handler)();
    };
    // The heights go down in steps of 90 with buttons 70 high, which leaves 20 between neighbours.
    const Entry entries[] = {
        {"YoutubeButton", "VIDEO CHANNEL", 250, &SocialMediaWindowCtrl::YoutubeButton,
         &SocialMediaWindowCtrl::OnClickYoutubeButton},
        {"FacebookButton", "SOCIAL PAGE", 160, &SocialMediaWindowCtrl::FacebookButton,
         &SocialMediaWindowCtrl::OnClickFacebookButton},
        {"InstagramButton", "PHOTO PAGE", 70, &SocialMediaWindowCtrl::InstagramButton,
         &SocialMediaWindowCtrl::OnClickInstagramButton},
    };
    for (const Entry& e : entries) {
        Button* b = S::MakeButton(frame->gameObject(), e.name, e.caption, {420, 70}, {0, e.y}, S::ButtonKind::Primary);
        S::Picture(b->gameObject(), "CoinIcon", "coin_icon", {40, 40}, {-30, 0}, {1, 0.5f}, S::kBrass);
        // The controller hides a followed service by switching off this object, and the coin icon,
        // being its child, goes with it.
        window->*(e.field) = Ref<GameObject>(b->gameObject());
        // Copied out of the row because the table is local to this builder: the callback outlives
        // it and must not refer to `e`.
        auto handler = e.handler;
        window->BindButton(b, [window, handler] { (window->*handler)(); });
    }
    window->BindButton(S::CloseButton(frame), [window] { window->OnClickCloseButton(); });
}

void BuildPVPWindow(GameObject& root) {
    Root(root);
    S::Dimmer(&root);
    RectTransform* frame = S::Frame(&root, {700, 420}, "PLAYER VS PLAYER");
    S::Picture(frame->gameObject(), "Emblem", "emblem", {130, 130}, {0, 50}, {0.5f, 0.5f}, S::kBrass);
    Body(frame, "Battles against other commanders are coming soon.", 40, 40, 40, 290, 24);
    auto* window = root.AddComponent<PVPWindowCtrl>();
    window->BindButton(S::CloseButton(frame), [window] { window->OnClickCloseButton(); });
}

}  // namespace

// The strings are the keys the builders are stored under, so renaming one here also means renaming
// it wherever the template is asked for.
void RegisterSocialTemplates() {
    Templates::Register("FeedbackWindow", BuildFeedbackWindow);
    Templates::Register("OtherGamesWindow", BuildOtherGamesWindow);
    Templates::Register("RateAppWindow", BuildRateAppWindow);
    Templates::Register("ShareAppWindow", BuildShareAppWindow);
    Templates::Register("SocialMediaWindow", BuildSocialMediaWindow);
    Templates::Register("PVPWindow", BuildPVPWindow);
    // {"do": "social", "window": "feedback" | "other_games" | "rate" | "share" | "social_media" | "pvp",
    //  "id": N (other games)}: opens the window as the main menu and the settings do.
    engine::Application::RegisterScriptAction("social", [](const engine::Application::Json& line, std::string& error) {
        UIController* ui = UIController::instance;
        if (!ui) {
            error = "the interface is not running yet";
            return false;
        }
        // A missing or non-string "window" becomes an empty string, which matches none of the
        // names and ends in the error that lists them.
        const std::string window =
            line.contains("window") && line["window"].is_string() ? line["window"].get<std::string>() : "";
        if (window == "feedback") ui->ShowFeedbackWindow();
        else if (window == "rate") ui->ShowRateAppWindow();
        else if (window == "share") ui->ShowShareAppWindow();
        else if (window == "social_media") ui->ShowSocialMediaWindow();
        else if (window == "pvp") ui->ShowPVPWindow();
        else if (window == "other_games") {
            std::int64_t id = 0;
            // The upper bound of 1 << 30 (1073741824) is below the largest 32-bit int, so the cast
            // in the next step cannot overflow.
            if (!engine::Application::ScriptInteger(line, "id", 0, 1 << 30, id, error)) return false;
            ui->ShowOtherGamesWindow(int(id));
        } else {
            error = "social needs a \"window\": feedback, other_games, rate, share, social_media or pvp";
            return false;
        }
        return true;
    });
}
