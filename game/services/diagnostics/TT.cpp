/*
 * Removes line breaks without putting a space in their place, so "a\nb" is logged as "ab", and
 * logs nothing when the object has no text component.
 */
#include "game/services/diagnostics/TT.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"

void TT::Start() {
    const engine::Text* text = gameObject()->GetComponent<engine::Text>();
    if (!text) return;
    std::string line;
    for (char c : text->text)
        if (c != '\n' && c != '\r') line += c;
    engine::Log::Info(line);
}
