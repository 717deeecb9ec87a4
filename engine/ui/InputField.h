#pragma once
// A one-line text field: a click focuses it and starts the platform's text
// input; typed text (SDL text input events, routed by the interface system)
// is appended within the character limit and content type; Backspace deletes,
// Return or a click elsewhere ends the edit (onEndEdit). The text goes to the
// text component, with a blinking caret while focused; the placeholder shows
// while the text is empty.
#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;

enum class InputContentType { Standard, IntegerNumber, Alphanumeric };

class InputField : public Selectable, public IPointerClickHandler, public ISelectHandler, public IDeselectHandler {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;  // 0: none (code points)
    InputContentType contentType = InputContentType::Standard;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(const std::string& s);
    bool isFocused() const { return focused_; }

    // Typed text (UTF-8) and editing keys while focused.
    void AppendText(const std::string& utf8);
    void Backspace();
    void Submit();

    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect(PointerEventData& e) override;
    void OnDeselect(PointerEventData& e) override;
    void Update() override;
    void OnDisable() override;

private:
    std::string Filter(const std::string& utf8) const;
    void RefreshText();
    std::string text_;
    bool focused_ = false;
    double caretTime_ = 0;
};

}  // namespace engine
