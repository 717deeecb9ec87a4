/*
 * Turns encoded pictures into plain RGBA rows through SDL_image, and such rows back into PNG
 * bytes. Decoding refuses bad input in steps: byte count, the size a PNG header names, then the
 * size of the decoded surface. Encoding goes through an in-memory SDL stream that appends to a
 * vector. Failures return nullopt and pass the reason to the optional error string, and SDL
 * surfaces are freed on the way out of both directions.
 */
#include "engine/io/ImageData.h"

#include <cstring>
#include <limits>

#include <SDL.h>
#include <SDL_image.h>

namespace engine::io {
namespace {

void SetError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

// The casts come before the shifts because a byte of 0x80 or more shifted by 24 would not fit a
// signed int. Bytes 00 00 20 00 give 0x2000, which is 8192.
std::uint32_t ReadBigEndian32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

// A PNG names its size in its first chunk: refuse a huge one before decoding.
bool PngSizeAcceptable(const std::uint8_t* data, std::size_t size) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // True here means only that this check has no objection: short data and other formats go on to
    // the decoder. The 24 bytes are the signature (8), chunk length (4), the name IHDR (4), width
    // (4) and height (4).
    if (size < 24 || std::memcmp(data, kSignature, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0) return true;
    std::uint32_t w = ReadBigEndian32(data + 16), h = ReadBigEndian32(data + 20);
    return w <= std::uint32_t(kMaxImageSide) && h <= std::uint32_t(kMaxImageSide);
}

}  // namespace

std::optional<ImageData> DecodeImage(const std::uint8_t* data, std::size_t size, std::string* error) {
    if (!data || size == 0) {
        SetError(error, "no bytes");
        return std::nullopt;
    }
    // SDL_RWFromConstMem takes the length as an int, so a larger count would be cut by the cast
    // below.
    if (size > std::size_t(std::numeric_limits<int>::max())) {
        SetError(error, "too many bytes");
        return std::nullopt;
    }
    if (!PngSizeAcceptable(data, size)) {
        SetError(error, "picture larger than " + std::to_string(kMaxImageSide) + " pixels a side");
        return std::nullopt;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    if (!rw) {
        SetError(error, SDL_GetError());
        return std::nullopt;
    }
    // The 1 makes SDL_image close rw, on failure too, so no path here closes it.
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) {
        SetError(error, std::string("not a picture: ") + IMG_GetError());
        return std::nullopt;
    }
    // Catches what the header check let through, such as a JPEG 9000 pixels wide.
    if (loaded->w <= 0 || loaded->h <= 0 || loaded->w > kMaxImageSide || loaded->h > kMaxImageSide) {
        SDL_FreeSurface(loaded);
        SetError(error, "picture size out of range");
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        SetError(error, SDL_GetError());
        return std::nullopt;
    }
    ImageData image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(std::size_t(image.width) * std::size_t(image.height) * 4);
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    // SDL may pad its rows, so pitch can exceed this value and the rows are copied one by one. A
    // picture 5 pixels wide takes 20 bytes a row here.
    const std::size_t row = std::size_t(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        std::memcpy(image.rgba.data() + row * y, src + std::size_t(rgba->pitch) * y, row);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

std::optional<ImageData> DecodeImage(const std::vector<std::uint8_t>& bytes, std::string* error) {
    return DecodeImage(bytes.data(), bytes.size(), error);
}

std::optional<std::vector<std::uint8_t>> EncodePng(const ImageData& image, std::string* error) {
    // The pointer overload cannot know its buffer's length, so it is checked here: a 2 by 2
    // picture must hold 16 bytes.
    if (image.Empty() || image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4) {
        SetError(error, "picture has no pixels or the wrong number of them");
        return std::nullopt;
    }
    return EncodePng(image.rgba.data(), image.width, image.height, error);
}

std::optional<std::vector<std::uint8_t>> EncodePng(const std::uint8_t* rgba, int width, int height,
                                                   std::string* error) {
    if (!rgba || width <= 0 || height <= 0) {
        SetError(error, "picture has no pixels");
        return std::nullopt;
    }
    // The surface borrows the caller's pixels without copying, and freeing it leaves them alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        SetError(error, SDL_GetError());
        return std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> out;
    // SDL_image writes to a stream: collect it through a growing memory stream.
    struct Sink {
        std::vector<std::uint8_t> bytes;
    } sink;
    SDL_RWops* rw = SDL_AllocRW();
    if (rw) {
        rw->hidden.unknown.data1 = &sink;
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->size = [](SDL_RWops* ctx) -> Sint64 {
            return Sint64(static_cast<Sink*>(ctx->hidden.unknown.data1)->bytes.size());
        };
        // The sink only appends, so a seek moves nothing and reports the end as the position.
        rw->seek = [](SDL_RWops* ctx, Sint64, int) -> Sint64 {
            return Sint64(static_cast<Sink*>(ctx->hidden.unknown.data1)->bytes.size());
        };
        rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        rw->write = [](SDL_RWops* ctx, const void* ptr, size_t size, size_t num) -> size_t {
            auto* s = static_cast<Sink*>(ctx->hidden.unknown.data1);
            const auto* p = static_cast<const std::uint8_t*>(ptr);
            // SDL counts in objects: size * num bytes are stored, but num is the answer that means
            // success.
            s->bytes.insert(s->bytes.end(), p, p + size * num);
            return num;
        };
        rw->close = [](SDL_RWops* ctx) -> int {
            SDL_FreeRW(ctx);
            return 0;
        };
        // The 1 closes rw, which frees the stream but not the sink, so the bytes can still be
        // moved out.
        if (IMG_SavePNG_RW(surface, rw, 1) == 0) out = std::move(sink.bytes);
        else SetError(error, IMG_GetError());
    } else {
        SetError(error, SDL_GetError());
    }
    SDL_FreeSurface(surface);
    return out;
}

}  // namespace engine::io
