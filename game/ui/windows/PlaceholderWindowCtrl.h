#pragma once
// Stands in for a window whose screen is not built yet: a plain titled window
// that says what it will hold, with a close button. The facade registers one
// under a window's template name the first time that window is asked for and
// no template of the name exists, so every show operation works.
#include <string>

#include "game/ui/windows/ClosableWindowCtrl.h"

class PlaceholderWindowCtrl : public ClosableWindowCtrl {
public:
    std::string templateName;

    void OnClickCloseButton() { Close(); }
    // A window whose record carries a title shows it in the shared title, so
    // the frame's own plate steps aside.
    void SetOptions(ClosableWindowOptionsPtr options) override;

    // Registers the stand-in template under `templateName` unless one exists.
    static void RegisterIfMissing(const std::string& templateName);
    // What the window will hold (empty for a name the game does not know).
    static std::string Describe(const std::string& templateName, std::string* title = nullptr);
};
