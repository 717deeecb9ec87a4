#pragma once
// The templates of the general windows (message, overlay message, alert,
// loading curtain, company logo) and of the facade's own elements (tutorial
// arrow and drag hint, unit previews, the message-log line), built in code in
// the look of WindowStyle.
#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

// Registers the general windows and the hints (again: no harm).
void RegisterWindowTemplates();
// A preview of one unit (portrait on a pedestal with its name); the template's name.
std::string RegisterUnitPreviewTemplate(int itemId);
// A plain message-log line that leaves after 4 s, unless the battle overlay
// registered its own line under `name`.
void RegisterMessageLogItemIfMissing(const std::string& name);
// Gives a message-log line its text and colour.
void SetMessageLogLine(engine::GameObject& line, const std::string& message, engine::Color color);
