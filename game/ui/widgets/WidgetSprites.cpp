/*
 * Turns sprite names into PNG files under the assets folder and shares the loaded sprites by
 * relative path. When lookup is set, it replaces the whole file route in Get, name check and cache
 * included; SoldierFrame does not consult it.
 */
#include "game/ui/widgets/WidgetSprites.h"

#include <cctype>
#include <map>

#include "engine/io/Files.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

using namespace engine;

WidgetSprites::Lookup WidgetSprites::lookup;

namespace {
std::shared_ptr<const Sprite> LoadCached(const std::string& relative) {
    static std::map<std::string, std::shared_ptr<const Sprite>> cache;
    auto it = cache.find(relative);
    if (it != cache.end()) return it->second;
    std::shared_ptr<const Sprite> sprite;
    const std::string path = io::Join(io::AssetsPath(), relative);
    if (io::Exists(path))
        if (auto texture = Texture::LoadPng(path)) sprite = Sprite::Create(texture);
    // A failed load is stored as null too, so a missing file is not probed again, and one added
    // later in the run is not picked up.
    cache[relative] = sprite;
    return sprite;
}

// A name is a bare file stem: "a/b" and "a.png" are refused for the slash and the dot, and so is
// an empty name.
bool SafeName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}
}  // namespace

std::shared_ptr<const Sprite> WidgetSprites::Get(const std::string& name) {
    if (lookup) return lookup(name);
    if (!SafeName(name)) return nullptr;
    return LoadCached("art/ui/" + name + ".png");
}

std::shared_ptr<const Sprite> WidgetSprites::SoldierFrame(const std::string& frame) {
    if (!SafeName(frame)) return nullptr;
    return LoadCached("art/soldier/" + frame + ".png");
}
