/*
 * Wraps, measures and rasterizes text with SDL_ttf and keeps the bitmaps in a least-recently-used
 * cache. Render looks the request up first; on a miss it gets a font, splits the text with Lines,
 * sizes the bitmap with Measure and copies each line's coverage into it. Font opens each
 * combination of family, size and weight once and remembers failures, so that a missing file is
 * not tried again for each text. entries_ and lru_ describe the same set, each entry holding an
 * iterator to its node in the list, so they must change together.
 */
#include "engine/ui/TextCache.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace engine {
namespace {
// Splits on spaces only and drops empty pieces, so a wrapped paragraph loses its repeated spaces,
// while one that fits on a line keeps them.
std::vector<std::string> SplitWords(const std::string& s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ') ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ') ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}
}  // namespace

TextCache::~TextCache() {
    entries_.clear();
    // Fonts may be closed only while the library is running; at program exit it may already have
    // been shut down.
    if (TTF_WasInit())
        for (auto& [k, f] : fonts_)
            if (f) TTF_CloseFont(f);
}

TextCache& TextCache::Shared() {
    static TextCache cache;
    return cache;
}

void TextCache::Clear() {
    // Opened fonts and remembered failures stay, and bitmaps still held by a caller live on
    // through their shared pointers.
    entries_.clear();
    lru_.clear();
}

namespace {
// The name becomes part of a file path, so separators and dots are refused. The unsigned char
// parameter matters because isalnum is undefined for negative values.
bool SafeFamily(const std::string& family) {
    if (family.empty() || family.size() > 64) return false;
    return std::all_of(family.begin(), family.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
}
}  // namespace

TTF_Font* TextCache::Open(int pixelSize, bool bold, const std::string& family) {
    const std::string file =
        family.empty() ? (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf") : family + (bold ? "-Bold.ttf" : ".ttf");
    const std::string path = io::Join(io::AssetsPath(), "fonts/" + file);
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
    if (!f) {
        const std::string error = TTF_GetError();
        if (family.empty()) Log::Error("Text: could not open the font \"" + path + "\": " + error);
        else Log::Warning("Text: could not open the font \"" + path + "\" (" + error + "); DejaVu Sans stands in");
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    return f;
}

TTF_Font* TextCache::Font(int pixelSize, bool bold, const std::string& family) {
    // Sizes beyond the range share the font at its end: 600 uses the one opened for 512.
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (!family.empty()) {
        // familyFailed_ has three states per family and weight: no entry means not tried yet,
        // false means opened, true means DejaVu Sans is used at all sizes. The fallback calls have
        // an empty family, so they cannot recurse again.
        auto failed = familyFailed_.find({family, bold});
        if (failed == familyFailed_.end()) {
            if (!SafeFamily(family)) {
                Log::Warning("Text: \"" + family.substr(0, 64) + "\" is not a font name; DejaVu Sans stands in");
                familyFailed_[{family, bold}] = true;
                return Font(pixelSize, bold);
            }
        } else if (failed->second) {
            return Font(pixelSize, bold);
        }
    }
    auto key = std::make_tuple(family, pixelSize, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    if (family.empty() && failed_[bold]) return nullptr;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("Text: could not start the font library: ") + TTF_GetError());
        // Without the library neither weight can open, so both are marked as failed.
        failed_[0] = failed_[1] = true;
        return nullptr;
    }
    TTF_Font* f = Open(pixelSize, bold, family);
    if (!f) {
        if (family.empty()) {
            failed_[bold] = true;
            return nullptr;
        }
        familyFailed_[{family, bold}] = true;
        return Font(pixelSize, bold);
    }
    if (!family.empty()) familyFailed_[{family, bold}] = false;
    fonts_[key] = f;
    return f;
}

bool TextCache::FontAvailable(bool bold) { return Font(16, bold) != nullptr; }

bool TextCache::FontAvailable(const std::string& family, bool bold) {
    if (family.empty()) return FontAvailable(bold);
    // The returned pointer proves nothing, as it may be the fallback font; the flag that the call
    // leaves behind gives the answer.
    Font(16, bold, family);
    auto it = familyFailed_.find({family, bold});
    return it != familyFailed_.end() && !it->second;
}

std::vector<std::string> TextCache::Lines(const TextRequest& r) {
    std::vector<std::string> lines;
    TTF_Font* font = Font(r.pixelSize, r.bold, r.font);
    if (!font) return lines;
    auto width = [&](const std::string& s) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font, s.c_str(), &w, &h);
        return w;
    };
    size_t start = 0;
    // The comparison includes the end, so a trailing newline yields a last empty line: "a\n" gives
    // "a" and "".
    while (start <= r.text.size()) {
        size_t nl = r.text.find('\n', start);
        std::string para = r.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (r.wrapWidth <= 0 || width(para) <= r.wrapWidth) {
            lines.push_back(para);
        } else {
            std::string line;
            for (auto& word : SplitWords(para)) {
                std::string candidate = line.empty() ? word : line + " " + word;
                // A line breaks only when it already holds a word, so a single word wider than the
                // limit stays whole on its own line and sticks out.
                if (!line.empty() && width(candidate) > r.wrapWidth) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
            }
            lines.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

Vector2 TextCache::Measure(const TextRequest& r) {
    if (r.text.empty()) return {0, 0};
    TTF_Font* font = Font(r.pixelSize, r.bold, r.font);
    if (!font) return {0, 0};
    auto lines = Lines(r);
    int maxW = 0;
    for (auto& l : lines) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font, l.c_str(), &w, &h);
        maxW = std::max(maxW, w);
    }
    const int skip = int(float(TTF_FontLineSkip(font)) * r.lineSpacing + 0.5f);
    const int h = TTF_FontHeight(font) + skip * (int(lines.size()) - 1);
    return {float(maxW), float(h)};
}

std::shared_ptr<const TextBitmap> TextCache::Render(const TextRequest& r) {
    if (r.text.empty()) return nullptr;
    if (auto it = entries_.find(r); it != entries_.end()) {
        // Splicing moves the node to the recently used end without invalidating the iterator
        // stored in the entry.
        lru_.splice(lru_.end(), lru_, it->second.lru);
        return it->second.bitmap;
    }
    TTF_Font* font = Font(r.pixelSize, r.bold, r.font);
    if (!font) return nullptr;
    auto lines = Lines(r);
    const Vector2 size = Measure(r);
    auto bmp = std::make_shared<TextBitmap>();
    // At least one pixel each way, since a text of newlines alone measures zero wide.
    bmp->width = std::max(1, int(size.x));
    bmp->height = std::max(1, int(size.y));
    bmp->lineCount = int(lines.size());
    bmp->rgba.assign(size_t(bmp->width) * size_t(bmp->height) * 4, 0);
    const int skip = int(float(TTF_FontLineSkip(font)) * r.lineSpacing + 0.5f);
    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, lines[i].c_str(), white);
        if (!s) continue;
        // This format fixes the byte order as red, green, blue, alpha on every platform, so alpha
        // can be read at offset 3 below.
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (!c) continue;
        int x0 = 0;
        // May be negative when a line is wider than the bitmap; the bounds checks below then clip
        // it.
        if (r.align == TextHAlign::Center) x0 = (bmp->width - c->w) / 2;
        else if (r.align == TextHAlign::Right) x0 = bmp->width - c->w;
        const int y0 = int(i) * skip;
        SDL_LockSurface(c);
        for (int y = 0; y < c->h; ++y) {
            const int dy = y0 + y;
            if (dy < 0 || dy >= bmp->height) continue;
            // Rows are stepped by pitch, which may be larger than width times 4.
            const auto* src = static_cast<const std::uint8_t*>(c->pixels) + size_t(y) * size_t(c->pitch);
            for (int x = 0; x < c->w; ++x) {
                const int dx = x0 + x;
                if (dx < 0 || dx >= bmp->width) continue;
                std::uint8_t* d = &bmp->rgba[(size_t(dy) * size_t(bmp->width) + size_t(dx)) * 4];
                const std::uint8_t a = src[x * 4 + 3];
                // Lines can overlap when the spacing is small; keeping the larger alpha stops a
                // transparent pixel of one line from erasing a glyph of another.
                if (a > d[3]) {
                    d[0] = d[1] = d[2] = 255;
                    d[3] = a;
                }
            }
        }
        SDL_UnlockSurface(c);
        SDL_FreeSurface(c);
    }
    ++renderCount_;
    // The list node has to exist before the entry can store its iterator.
    lru_.push_back(r);
    entries_[r] = {bmp, std::prev(lru_.end())};
    while (entries_.size() > capacity_ && !lru_.empty()) {
        // The map entry goes first, because its key is read from the list node that is popped
        // next. With a capacity of 0 even the new entry is dropped, but bmp still reaches the
        // caller.
        entries_.erase(lru_.front());
        lru_.pop_front();
    }
    return bmp;
}

}  // namespace engine
