/*
 * Puts the build's version on a text at start, or 0.0.0 when the build defines none.
 */
#include "game/ui/localization/VersionPrint.h"

#include "engine/ui/Text.h"

#ifndef TW_APP_VERSION
#define TW_APP_VERSION "0.0.0"
#endif

std::string VersionPrint::ApplicationVersion() { return TW_APP_VERSION; }

void VersionPrint::Start() {
    if (engine::Text* text = VersionText.Get()) text->SetText(ApplicationVersion());
}
