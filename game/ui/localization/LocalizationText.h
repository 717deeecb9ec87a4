#pragma once
// The localisation holder of an interface text: it keeps the word as written
// in the first language (`defaultWord`) and shows the sibling Text in the
// current language, again whenever the language changes. Texts handed to it
// lose their line breaks and "<br>" marks, as table keys are single lines;
// a text without a translation is shown exactly as it was given. While
// localisation is off (no controller, or its switch off) the holder changes
// nothing: RefreshLocalizationText() does nothing and a text handed to it is
// shown as given.
#include <string>

#include "engine/core/Component.h"

class LocalizationController;

class LocalizationText : public engine::Component {
public:
    std::string defaultWord;

    const std::string& text() const { return defaultWord; }
    void SetText(const std::string& value);
    // Shows the current language's word for defaultWord on the sibling Text.
    void RefreshLocalizationText();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    static bool _Localizing();
    std::string _given;  // the text as handed over, shown when no translation exists
    engine::Ref<LocalizationController> _controller;
    int _token = 0;
};
