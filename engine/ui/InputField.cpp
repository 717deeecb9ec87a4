/*
 * Edits a string at its end only and mirrors it into the text component and placeholder through
 * RefreshText. Both whole replacements and typed text pass through Filter, which judges new
 * characters against what text_ already holds. Focus gates the editing keys, and it begins by
 * click or selection and ends by deselection, submit or disabling. Changes are reported through
 * onValueChanged, the end of an edit through onEndEdit.
 */
#include "engine/ui/InputField.h"

#include <cctype>
#include <cmath>

#include <SDL.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {
// Counts every byte that isn't a UTF-8 continuation byte (10xxxxxx), so "é", two bytes, counts as
// one.
size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
// Splits UTF-8 into code points (each kept as its bytes); invalid bytes are dropped.
std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes. A continuation
        // byte or other invalid lead gives 0 and is skipped.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            ++i;
            continue;
        }
        bool ok = true;
        for (size_t k = 1; k < len; ++k) ok = ok && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        if (ok) out.push_back(s.substr(i, len));
        // A broken sequence loses only its first byte, so a valid character right behind it
        // survives: C3 41 still yields "A".
        i += ok ? len : 1;
    }
    return out;
}
}  // namespace

std::string InputField::Filter(const std::string& utf8) const {
    std::string out;
    size_t count = CodePoints(text_);
    for (const std::string& cp : Split(utf8)) {
        if (characterLimit > 0 && count >= size_t(characterLimit)) break;
        const unsigned char c = static_cast<unsigned char>(cp[0]);
        if (cp.size() == 1 && (c < 0x20 || c == 0x7F)) continue;  // control characters
        if (contentType == InputContentType::IntegerNumber) {
            // A minus is accepted only as the very first character, so both the existing text and
            // the part accepted so far must be empty.
            const bool sign = c == '-' && text_.empty() && out.empty();
            if (!(cp.size() == 1 && (std::isdigit(c) || sign))) continue;
        } else if (contentType == InputContentType::Alphanumeric) {
            if (!(cp.size() == 1 && std::isalnum(c))) continue;
        }
        out += cp;
        ++count;
    }
    return out;
}

void InputField::SetText(const std::string& s) {
    std::string kept = text_;
    // Filter counts text_ towards the limit and the sign rule, so the old text must be gone before
    // the replacement is filtered.
    text_.clear();
    std::string filtered = Filter(s);
    text_ = filtered;
    if (text_ != kept) onValueChanged.Invoke(text_);
    RefreshText();
}

void InputField::AppendText(const std::string& utf8) {
    if (!focused_ || !IsInteractable()) return;
    std::string add = Filter(utf8);
    if (add.empty()) return;
    text_ += add;
    caretTime_ = 0;
    onValueChanged.Invoke(text_);
    RefreshText();
}

void InputField::Backspace() {
    if (!focused_ || text_.empty()) return;
    // Steps back over continuation bytes to the lead byte, so a whole code point is erased and the
    // string stays valid UTF-8.
    size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    text_.erase(i);
    caretTime_ = 0;
    onValueChanged.Invoke(text_);
    RefreshText();
}

void InputField::Submit() {
    if (!focused_) return;
    // Clearing the selection as well keeps the event system from still holding this field as
    // selected after the edit is over. A field focused without being selected is ended directly.
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
        es->SetSelectedGameObject(nullptr);  // deselect ends the edit
    else DeactivateInputField();
}

void InputField::ActivateInputField() {
    // A click and a selection can both arrive for one press; the focus check makes the second call
    // do nothing.
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    caretTime_ = 0;
    // SDL text input is touched only when the video subsystem is running, so focus also works
    // without a window, as in a headless run.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
    RefreshText();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Focus is dropped before onEndEdit fires, so a handler that leads back here returns at once
    // and each edit ends with one event.
    focused_ = false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
    RefreshText();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }
void InputField::OnSelect(PointerEventData&) { ActivateInputField(); }
void InputField::OnDeselect(PointerEventData&) { DeactivateInputField(); }

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::Update() {
    Selectable::Update();
    if (focused_) {
        // The caret shows for the first half of each second. The text is rebuilt only when that
        // phase flips, as from 0.48 to 0.51, not every frame. Edits reset the time to 0, so the
        // caret is visible right after typing.
        const bool before = std::fmod(caretTime_, 1.0) < 0.5;
        caretTime_ += Time::unscaledDeltaTime();
        if ((std::fmod(caretTime_, 1.0) < 0.5) != before) RefreshText();
    }
}

void InputField::RefreshText() {
    if (Text* t = textComponent.Get()) {
        const bool caret = focused_ && std::fmod(caretTime_, 1.0) < 0.5;
        // The caret is added only to the displayed string; text_ never contains it.
        t->text = text_ + (caret ? "|" : "");
    }
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty() && !focused_);
}

}  // namespace engine
