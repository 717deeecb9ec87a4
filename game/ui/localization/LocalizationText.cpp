/*
 * Keeps a Text showing the translation of one word. The word is held in two forms: as given, for
 * display, and without breaks, as the lookup key. OnEnable subscribes to the controller's language
 * change and OnDisable unsubscribes; Start repeats the subscription if the controller appeared
 * only after the holder was enabled.
 */
#include "game/ui/localization/LocalizationText.h"

#include "engine/ui/Text.h"
#include "game/common/UtilsCommon.h"
#include "game/ui/localization/LocalizationController.h"

namespace {

// UtilsCommon::ChangeText's way to the holder.
[[maybe_unused]] const bool kTextToHolderSet = (
    UtilsCommon::textToHolder =
        [](engine::Text* text, const std::string& value) {
            // The enclosing assignment runs during static initialisation. The result tells the
            // caller whether a holder took the text.
            auto* holder = text->GetComponent<LocalizationText>();
            if (holder) holder->SetText(value);
            return holder != nullptr;
        },
    true);

std::string WithoutBreaks(std::string s) {
    // Nothing replaces a removed break, so "Play<br>now" is looked up as "playnow". The search
    // restarts after each erase and so also catches a mark formed by the erase itself.
    for (size_t at; (at = s.find("<br>")) != std::string::npos;) s.erase(at, 4);
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != '\n' && c != '\r') out += c;
    return out;
}

}  // namespace

bool LocalizationText::_Localizing() {
    const LocalizationController* controller = LocalizationController::instance;
    return controller && controller->localizationEnabled;
}

void LocalizationText::SetText(const std::string& value) {
    _given = value;
    defaultWord = WithoutBreaks(value);
    if (_Localizing()) {
        RefreshLocalizationText();
    } else if (engine::Text* label = GetComponent<engine::Text>()) {
        label->SetText(value);
    }
}

void LocalizationText::RefreshLocalizationText() {
    if (!_Localizing()) return;
    engine::Text* label = GetComponent<engine::Text>();
    if (!label) return;
    const std::string word = LocalizationController::instance->GetLocalizedWord(defaultWord);
    // An unchanged word means no translation, so the given form is shown to keep its line breaks.
    label->SetText(word == defaultWord ? _given : word);
}

void LocalizationText::Awake() {
    // A holder added to a text takes the text it shows as its word.
    if (defaultWord.empty())
        if (engine::Text* label = GetComponent<engine::Text>()) {
            _given = label->text;
            defaultWord = WithoutBreaks(label->text);
        }
    if (_given.empty()) _given = defaultWord;
}

void LocalizationText::OnEnable() {
    if (LocalizationController* controller = LocalizationController::instance) {
        _controller = engine::Ref<LocalizationController>(controller);
        // The callback checks a Ref instead of capturing this, so it does nothing once the holder
        // is gone.
        engine::Ref<LocalizationText> self(this);
        _token = controller->OnChangeLanguage.Add([self] {
            if (LocalizationText* holder = self.Get()) holder->RefreshLocalizationText();
        });
    }
    RefreshLocalizationText();
}

// Holders made before the scene's controller catch up here.
void LocalizationText::Start() {
    if (!_controller.Get() && LocalizationController::instance) {
        OnDisable();
        OnEnable();
    }
    RefreshLocalizationText();
}

void LocalizationText::OnDisable() {
    // Unsubscribes from the controller that issued the token, which need not be the current
    // instance. Token 0 means no subscription.
    if (LocalizationController* controller = _controller.Get(); controller && _token)
        controller->OnChangeLanguage.Remove(_token);
    _controller.Reset();
    _token = 0;
}
