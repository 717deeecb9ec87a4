#pragma once
// Files: the streaming-assets folder (read-only game data), the build's assets
// folder, the persistent data folder (XDG), and plain reads and writes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::io {

// Root of the build's assets (baked art, sound, fonts, the configuration asset):
// the path given to SetAssetsPath, else $TRENCHWORK_ASSETS when set, else the build's folder.
std::string AssetsPath();
void SetAssetsPath(const std::string& path);

// <assets>/streaming: mission files and other read-only data.
std::string StreamingAssetsPath();

// $XDG_DATA_HOME/trenchwork (or ~/.local/share/trenchwork); created on first use.
std::string PersistentDataPath();
void SetPersistentDataPath(const std::string& path);

std::optional<std::string> ReadText(const std::string& path);
std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path);
// Writes through a temporary file and a rename, so a reader never sees half a file.
bool WriteText(const std::string& path, const std::string& text);
bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
bool Exists(const std::string& path);
bool CreateDirectories(const std::string& path);
// A regular file (with `folder`, a folder) of the user's that others may read or
// enter becomes the user's alone; anything else, or anyone else's, is left as it is.
void MakePrivate(const std::string& path, bool folder = false);
// Path rules: an absolute `b` replaces `a`. Never join text from outside (hash it).
std::string Join(const std::string& a, const std::string& b);

}  // namespace engine::io
