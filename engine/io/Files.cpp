#include "engine/io/Files.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine::io {
namespace {

struct Paths {
    std::mutex mutex;
    std::string assets;      // set by SetAssetsPath; empty: not set
    std::string persistent;  // set by SetPersistentDataPath; empty: not set
};

// Built on first use, so other static objects can ask for paths during start-up.
Paths& State() {
    static Paths paths;
    return paths;
}

// An unset variable and an empty one look the same to callers.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Falls back to the user database when HOME is not set, and returns an empty string if that has no
// entry either.
std::string HomeFolder() {
    std::string home = Env("HOME");
    if (!home.empty()) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

std::string DefaultPersistentPath() {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    std::string xdg = Env("XDG_DATA_HOME");
    if (!xdg.empty() && fs::path(xdg).is_absolute()) return Join(xdg, "trenchwork");
    std::string home = HomeFolder();
    if (!home.empty()) return Join(Join(home, ".local/share"), "trenchwork");
    Log::Warning("files: no home folder; persistent data goes to ./trenchwork-data");
    return "trenchwork-data";
}

// Call it right after the failure, since the next system call may change errno.
std::string ErrnoText() { return std::strerror(errno); }

// The data folder holds the player's save: it and every folder made for it
// belong to the user alone (0700). A folder of the user's that is open to
// others is closed; folders of other owners are left as they are.
void CreatePrivateFolder(const std::string& path) {
    std::vector<fs::path> missing;
    std::error_code ec;
    for (fs::path p = fs::path(path); !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) ::mkdir(it->c_str(), 0700);
    CreateDirectories(path);  // tells why when the folder is still not there
    MakePrivate(path, true);
}

// A missing file gives nullopt without a log line, while a failed open or read also logs a
// warning. An empty file is a success with an empty container.
template <typename Container>
std::optional<Container> ReadAll(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;  // missing: the caller decides
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning("files: cannot open '" + path + "' for reading");
        return std::nullopt;
    }
    Container data;
    // The size only saves reallocations. The read goes on to the end of the file, so a wrong size
    // does no harm.
    auto size = fs::file_size(path, ec);
    if (!ec) data.reserve(static_cast<std::size_t>(size));
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Log::Warning("files: reading '" + path + "' failed");
        return std::nullopt;
    }
    return data;
}

bool WriteFully(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        // write may take less than it was given: if 4096 of 10000 bytes go out, the loop carries
        // on with the other 5904. An interrupted call is simply repeated.
        ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Writes to a temporary file beside the target, flushes it to the disk, then
// renames it over the target: a reader sees the old file or the new one, and a
// crash leaves no half-written file under the real name.
bool AtomicWrite(const std::string& path, const void* data, std::size_t size) {
    static std::atomic<unsigned> counter{0};
    // The process id and the counter keep writers apart, between processes and between threads.
    // The file lies in the target's folder because rename cannot cross file systems.
    std::string temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("files: cannot write '" + path + "': " + ErrnoText());
        return false;
    }
    // The flush must come before the rename, or a crash could leave the new name on data that
    // never reached the disk.
    bool ok = WriteFully(fd, data, size) && ::fsync(fd) == 0;
    // Saved now because close may overwrite errno. A close error counts only if nothing failed
    // before it.
    std::string error = ok ? std::string() : ErrnoText();
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = ErrnoText();
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = ErrnoText();
    }
    if (!ok) {
        ::unlink(temp.c_str());
        Log::Error("files: cannot write '" + path + "': " + error);
        return false;
    }
    // Make the rename itself durable.
    fs::path dir = fs::path(path).parent_path();
    int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace

std::string AssetsPath() {
    Paths& s = State();
    {
        // The lock covers only the shared string; the environment is read after it is released.
        std::lock_guard lock(s.mutex);
        if (!s.assets.empty()) return s.assets;
    }
    std::string env = Env("TRENCHWORK_ASSETS");
    if (!env.empty()) return env;
    return TW_DEFAULT_ASSETS_DIR;
}

void SetAssetsPath(const std::string& path) {
    Paths& s = State();
    std::lock_guard lock(s.mutex);
    s.assets = path;
}

std::string StreamingAssetsPath() { return Join(AssetsPath(), "streaming"); }

std::string PersistentDataPath() {
    std::string path;
    {
        Paths& s = State();
        std::lock_guard lock(s.mutex);
        path = s.persistent;
    }
    if (path.empty()) path = DefaultPersistentPath();
    CreatePrivateFolder(path);
    return path;
}

// An empty path brings back the default.
void SetPersistentDataPath(const std::string& path) {
    Paths& s = State();
    std::lock_guard lock(s.mutex);
    s.persistent = path;
}

std::optional<std::string> ReadText(const std::string& path) { return ReadAll<std::string>(path); }

std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path) {
    return ReadAll<std::vector<std::uint8_t>>(path);
}

bool WriteText(const std::string& path, const std::string& text) { return AtomicWrite(path, text.data(), text.size()); }

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    return AtomicWrite(path, bytes.data(), bytes.size());
}

// True for folders as well as files. An error while checking reads as false.
bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool CreateDirectories(const std::string& path) {
    // The reason told is the creation's own: the check after it would only say
    // that the folder is not there.
    std::error_code createError, checkError;
    fs::create_directories(path, createError);
    // The folder being there is what counts, so one that already existed is a success.
    if (fs::is_directory(path, checkError)) return true;
    std::string reason = createError ? createError.message() : std::string();
    if (reason.empty() && fs::exists(path, checkError)) reason = "a file of that name is in the way";
    if (reason.empty() && checkError) reason = checkError.message();
    Log::Error("files: cannot create folder '" + path + "'" + (reason.empty() ? "" : ": " + reason));
    return false;
}

std::string Join(const std::string& a, const std::string& b) {
    // Without these checks an empty second part would leave a trailing slash: "a" and "" would
    // give "a/".
    if (a.empty()) return b;
    if (b.empty()) return a;
    return (fs::path(a) / b).string();
}

void MakePrivate(const std::string& path, bool folder) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || st.st_uid != ::geteuid()) return;
    if (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)) return;
    if ((st.st_mode & 077) != 0) ::chmod(path.c_str(), st.st_mode & 0700);
}

}  // namespace engine::io
