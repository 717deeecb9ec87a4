/*
 * Lets a script press interface elements and type into text fields by sending input events instead
 * of calling handlers. Register adds the "press" and "type" actions, which check the script line
 * and pass it to Press or Type. Press finds an element by name or path, checks that a player could
 * tap it, and injects a pointer press at its centre. Type works on the field that has the focus,
 * so a press on that field has to come first. A failed step returns false with its reason in the
 * error text.
 */
#include "game/ui/windows/InterfaceScriptActions.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

using namespace engine;

namespace {

// Empty parts are dropped, so "/a//b/" gives "a" and "b", and a path of slashes alone gives an
// empty list.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = path.find('/', start);
        const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!part.empty()) parts.push_back(part);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

// The first name may match at any depth, and each further name is looked up from the object found
// before it. The walk goes on below a match, so nested objects of the same name are found too. The
// list of parts must not be empty, because its front is read at once.
void Collect(GameObject* obj, const std::vector<std::string>& parts, std::vector<GameObject*>& out) {
    if (obj->IsDestroying()) return;
    if (obj->name() == parts.front()) {
        GameObject* hit = obj;
        for (size_t i = 1; hit && i < parts.size(); ++i) hit = hit->Find(parts[i]);
        if (hit && !hit->IsDestroying() && hit->GetComponent<RectTransform>()) out.push_back(hit);
    }
    for (int i = 0; i < obj->childCount(); ++i) Collect(obj->GetChild(i), parts, out);
}

std::string Quote(const std::string& s) {
    std::string out(1, '"');
    // Long names are cut to 120 bytes to keep error texts short.
    out.append(s, 0, std::min<size_t>(s.size(), 120));
    out += '"';
    return out;
}

}  // namespace

GameObject* InterfaceScriptActions::Find(const std::string& path) {
    const std::vector<std::string> parts = Split(path);
    if (parts.empty()) return nullptr;
    Engine* engine = Engine::TryCurrent();
    if (!engine) return nullptr;
    std::vector<GameObject*> found;
    auto& scenes = engine->scenes();
    for (Scene* scene : {&scenes.activeScene(), &scenes.dontDestroyScene()})
        for (GameObject* root : scene->GetRootGameObjects()) Collect(root, parts, found);
    if (found.empty()) return nullptr;
    // Later in the walk is drawn later, so on top.
    for (auto it = found.rbegin(); it != found.rend(); ++it)
        if ((*it)->activeInHierarchy()) return *it;
    // With no active match the first hidden one is returned, so Press can report "hidden" instead
    // of "no interface element".
    return found.front();
}

// The checks go from the element's own state to what lies over it, so the error names the first
// obstacle. True means that the press was sent, not that a handler acted on it.
bool InterfaceScriptActions::Press(const std::string& path, std::string& error) {
    GameObject* element = Find(path);
    if (!element) {
        error = "no interface element " + Quote(path);
        return false;
    }
    if (!element->activeInHierarchy() || CanvasGroup::EffectiveAlpha(element) <= 0) {
        error = "interface element " + Quote(path) + " is hidden";
        return false;
    }
    // The rectangle is there without a test, because Collect accepts only objects that have one.
    const Rect r = element->GetComponent<RectTransform>()->worldRect();
    const Vector2 center = r.center();
    const Vector2 screen = Canvas::screenSize();
    // Only the centre has to be on the screen, since that is where the press lands. The far edges
    // are excluded: on a screen 1280 wide, x = 1279 passes and x = 1280 does not.
    if (r.width <= 0 || r.height <= 0 || center.x < 0 || center.y < 0 || center.x >= screen.x || center.y >= screen.y) {
        error = "interface element " + Quote(path) + " is hidden (off the screen)";
        return false;
    }
    const auto* selectable = element->GetComponent<Selectable>();
    // An element without a Selectable passes the first half and is judged by its canvas groups
    // alone.
    if ((selectable && !selectable->IsInteractable()) || !CanvasGroup::AllowsInteraction(element)) {
        error = "interface element " + Quote(path) + " is not interactable";
        return false;
    }
    EventSystem* events = EventSystem::current();
    if (!events) {
        error = "the interface is not running";
        return false;
    }
    const std::vector<RaycastResult> hits = events->RaycastAll(center);
    if (hits.empty()) {
        error = "interface element " + Quote(path) + " is not interactable (it takes no taps)";
        return false;
    }
    GameObject* top = hits.front().gameObject.Get();
    // A hit on a descendant counts as the element, as when a label lies over its button.
    if (top != element && !(top && top->IsChildOf(element))) {
        error = "interface element " + Quote(path) + " is not interactable (covered by " +
                Quote(top ? top->name() : std::string("?")) + ")";
        return false;
    }
    Input::InjectPointer(center.x, center.y, true);
    Input::InjectPointer(center.x, center.y, false);
    return true;
}

bool InterfaceScriptActions::Type(const std::string& text, int backspaces, std::string& error) {
    EventSystem* events = EventSystem::current();
    GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    auto* field = selected ? selected->GetComponent<InputField>() : nullptr;
    if (!field || !field->isFocused()) {
        error = "no text field has the focus (press one first)";
        return false;
    }
    Application* app = Application::Current();
    if (!app) {
        error = "the game is not running";
        return false;
    }
    // The events a keyboard gives, through the same path as a window's.
    for (int i = 0; i < backspaces; ++i)
        for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
            // Each backspace is a key-down followed by a key-up, and all of them go out before the
            // new text.
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = SDLK_BACKSPACE;
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            app->sdlEvent.Invoke(e);
        }
    // Text input events carry at most 31 bytes; pieces end on whole characters.
    size_t start = 0;
    while (start < text.size()) {
        // A text of 40 plain letters goes out as 31 and 9 bytes. If a two-byte character would
        // fill bytes 30 and 31, the cut moves back from 31 to 30 and the character starts the next
        // piece.
        size_t end = std::min(text.size(), start + sizeof(SDL_TextInputEvent::text) - 1);
        while (end < text.size() && end > start && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        // A run of continuation bytes can push the cut back to the start; taking one byte then
        // keeps the loop moving.
        if (end == start) end = std::min(text.size(), start + 1);
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event was zeroed and at most 31 bytes are copied, so the text stays closed by a zero
        // byte.
        std::memcpy(e.text.text, text.data() + start, end - start);
        app->sdlEvent.Invoke(e);
        start = end;
    }
    return true;
}

void InterfaceScriptActions::Register() {
    using Json = Application::Json;
    Application::RegisterScriptAction("press", [](const Json& line, std::string& error) {
        std::string path;
        // A text "path" wins over "name"; "name" is read only when "path" is absent or not a text.
        if (line.contains("path") && line["path"].is_string()) path = line["path"].get<std::string>();
        else if (line.contains("name") && line["name"].is_string()) path = line["name"].get<std::string>();
        if (path.empty()) {
            error = "\"press\" needs a text \"name\" (an element's name) or \"path\" (names joined by \"/\")";
            return false;
        }
        return Press(path, error);
    });
    Application::RegisterScriptAction("type", [](const Json& line, std::string& error) {
        std::int64_t backspaces = 0;
        // ScriptInteger gets the limits 0 and 1000 and the error text; without the field the count
        // stays 0.
        if (line.contains("backspaces") && !Application::ScriptInteger(line, "backspaces", 0, 1000, backspaces, error))
            return false;
        std::string text;
        if (line.contains("text")) {
            if (!line["text"].is_string()) {
                error = "\"text\" must be a text";
                return false;
            }
            text = line["text"].get<std::string>();
        }
        // The limit counts bytes, so 500 two-byte characters reach it exactly and still pass.
        if (text.size() > 1000) {
            error = "\"text\" is longer than 1000 bytes";
            return false;
        }
        // Backspaces alone are a valid line, which lets a script clear a field without typing.
        if (text.empty() && backspaces == 0) {
            error = "\"type\" needs a \"text\" or \"backspaces\"";
            return false;
        }
        return Type(text, int(backspaces), error);
    });
}
