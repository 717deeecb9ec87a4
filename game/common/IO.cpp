/*
 * Loads pictures and hands each to a callback, trying memory first, then the disk copy of an https
 * address, then the network or a local file. TryGetTextureFromPath answers from memory or starts
 * _LoadTexture on the routine host; that routine decodes the bytes, keeps the picture in memory
 * and passes fresh https bytes to SaveData. Cache, host and client are shared statics: the host
 * must be set before the first load, the client before the first download.
 */
#include "game/common/IO.h"

#include <algorithm>
#include <filesystem>

#include <openssl/evp.h>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/ImageData.h"
#include "engine/net/WebRequest.h"

namespace {

// Each byte becomes two lower-case hex digits, high half first: 0xA7 gives "a7". SHA-256 yields 32
// bytes, so the result has 64 characters.
std::string Sha256Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 15]);
    }
    return out;
}

std::string Backslashed(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

}  // namespace

std::map<std::string, IO::Picture>& IO::cachedTextures() {
    static std::map<std::string, Picture> cache;
    return cache;
}

engine::Ref<engine::Component>& IO::_host() {
    static engine::Ref<engine::Component> host;
    return host;
}

engine::net::HttpClient*& IO::_client() {
    static engine::net::HttpClient* client = nullptr;
    return client;
}

void IO::SetRoutineHost(engine::Component* host) { _host() = host; }
void IO::SetHttpClient(engine::net::HttpClient* client) { _client() = client; }

// Loading and saving both take the name from here, so an address finds its own file again. The
// .png ending is fixed, whatever format the bytes have.
std::string IO::CachePath(const std::string& url) {
    return engine::io::Join(
        engine::io::Join(engine::io::Join(engine::io::PersistentDataPath(), "data"), "cadobjectsthumbs"),
        Sha256Hex(url) + ".png");
}

void IO::TryGetTextureFromPath(const std::string& path, Callback callback) {
    const auto& cache = cachedTextures();
    // On a hit the callback runs before this method returns, so callers must be ready for it by
    // then.
    if (const auto it = cache.find(path); it != cache.end()) {
        if (callback) callback(it->second);
        return;
    }
    engine::Component* host = _host().Get();
    if (!host) {
        engine::Log::Warning("Picture request without a routine host");
        if (callback) callback(nullptr);
        return;
    }
    host->StartRoutine(_LoadTexture(path, std::move(callback)));
}

// Both parameters are taken by value because the routine can outlive the caller's strings while it
// waits.
engine::Routine IO::_LoadTexture(std::string url, Callback callback) {
    const std::string savePath = CachePath(url);
    // Only https pictures use the disk copy; plain http and local files are kept in memory alone.
    const bool secure = url.starts_with("https://");
    bool saveWanted = true;
    std::optional<engine::io::ImageData> picture;
    std::optional<std::vector<std::uint8_t>> data;

    if (secure && engine::io::Exists(savePath)) {
        data = engine::io::ReadBytes(savePath);
        if (data) picture = engine::io::DecodeImage(*data);
        if (picture) saveWanted = false;
        else engine::Log::Warning("Cached picture unreadable; loading it again");
    }
    if (!picture) {
        // Drops the bytes of an unreadable disk copy; otherwise a failed download would decode
        // them a second time.
        data.reset();
        if (url.find("://") != std::string::npos) {
            if (engine::net::HttpClient* client = _client()) {
                auto request = engine::net::WebRequest::Get(url);
                request->SetMaxBytes(kMaxPictureBytes);
                request->Send(*client);
                // The wait is built outside the co_await expression: temporaries
                // with destructors inside one are not handled safely by every compiler.
                const engine::net::WebRequest* pending = request.get();
                auto done = engine::WaitUntil([pending] { return pending->IsDone(); });
                co_await std::move(done);
                if (!request->IsError()) data = request->Bytes();
            } else {
                engine::Log::Warning("Picture download without an HTTP client");
            }
        } else if (engine::io::Exists(url)) {
            data = engine::io::ReadBytes(url);
        }
        if (data) {
            std::string error;
            picture = engine::io::DecodeImage(*data, &error);
            if (!picture) engine::Log::Warning("Picture does not decode: " + error);
        }
    }

    Picture result;
    if (picture) {
        // Two loads of one address can overlap when the second starts before the first ends.
        // emplace keeps the earlier picture, and reading it->second gives both callers that same
        // one.
        auto [it, added] =
            cachedTextures().emplace(url, std::make_shared<const engine::io::ImageData>(std::move(*picture)));
        result = it->second;
        // Here data holds the bytes just decoded, since saveWanted stays true only when the disk
        // copy did not supply the picture.
        if (saveWanted && secure) SaveData(savePath, *data);
    }
    if (callback) callback(result);
}

void IO::SaveData(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent path and needs no folder. ec keeps exists from
    // throwing.
    if (!folder.empty() && !std::filesystem::exists(folder, ec)) engine::io::CreateDirectories(folder.string());
    if (engine::io::WriteBytes(path, bytes)) {
        engine::Log::Info("Saved Data to: " + Backslashed(path));
    } else {
        engine::Log::Warning("Failed To Save Data to: " + Backslashed(path));
        engine::Log::Warning("Error: the file could not be written");
    }
}
