#pragma once
// Rendered text, cached per string, pixel size, weight, wrap width, alignment
// and line spacing: a string that does not change is rasterized once. Bitmaps
// are white with coverage in alpha, tinted when drawn. Fonts come from the
// build's assets folder (fonts/): a family name F is fonts/F.ttf and, bold,
// fonts/F-Bold.ttf; the empty family is DejaVu Sans. A family that cannot be
// opened (or whose name is not letters, digits, "-" and "_") falls back to
// DejaVu Sans, logged once.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Texture;

struct TextBitmap {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // top row first
    int lineCount = 0;
    // The renderer's uploaded copy, made on first draw.
    mutable std::shared_ptr<Texture> texture;
};

enum class TextHAlign { Left = 0, Center = 1, Right = 2 };

struct TextRequest {
    std::string text;
    int pixelSize = 16;
    bool bold = false;
    int wrapWidth = 0;  // pixels; 0: no wrapping
    TextHAlign align = TextHAlign::Left;
    float lineSpacing = 1;
    std::string font;  // family; empty: DejaVu Sans
    auto Key() const { return std::tie(text, pixelSize, bold, wrapWidth, align, lineSpacing, font); }
    bool operator<(const TextRequest& o) const { return Key() < o.Key(); }
};

class TextCache {
public:
    TextCache() = default;
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The cache the Text components use.
    static TextCache& Shared();

    // Null for an empty string or when the font cannot be opened (logged once).
    std::shared_ptr<const TextBitmap> Render(const TextRequest& request);
    // Size in pixels the text would take (lines wrapped as Render would), without rasterizing.
    Vector2 Measure(const TextRequest& request);
    // The wrapped lines of a text.
    std::vector<std::string> Lines(const TextRequest& request);

    // Times a string was rasterized (cache misses), entries held.
    int renderCount() const { return renderCount_; }
    size_t size() const { return entries_.size(); }
    void Clear();
    // Entries beyond this many, least recently used first, are dropped.
    void SetCapacity(size_t n) { capacity_ = n; }

    bool FontAvailable(bool bold);
    // Whether the family opens (false for a name that falls back).
    bool FontAvailable(const std::string& family, bool bold);

private:
    TTF_Font* Font(int pixelSize, bool bold, const std::string& family = {});
    TTF_Font* Open(int pixelSize, bool bold, const std::string& family);
    using Lru = std::list<TextRequest>;
    struct Entry {
        std::shared_ptr<const TextBitmap> bitmap;
        Lru::iterator lru;
    };
    std::map<TextRequest, Entry> entries_;
    Lru lru_;
    std::map<std::tuple<std::string, int, bool>, TTF_Font*> fonts_;
    bool failed_[2] = {false, false};
    std::map<std::pair<std::string, bool>, bool> familyFailed_;  // families that fell back
    int renderCount_ = 0;
    size_t capacity_ = 1024;
};

}  // namespace engine
