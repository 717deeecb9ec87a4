/*
 * Copies the build configuration's version string onto a text when the component starts.
 */
#include "game/ui/localization/VersionPrint.h"

#include "engine/ui/Text.h"
#include "game/data/BuildConfig.h"

std::string VersionPrint::ApplicationVersion() { return BuildConfig::appVersion(); }

void VersionPrint::Start() {
    if (engine::Text* text = VersionText.Get()) text->SetText(ApplicationVersion());
}
