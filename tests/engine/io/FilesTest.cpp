/*
 * Checks file reading and writing, folder creation and the lookup of the data and assets folders
 * against a real file system. The fixture gives each of its tests a fresh temporary folder and
 * removes it afterwards. ScopedEnv changes environment variables for a scope, while the path
 * overrides and the log are process-wide, so tests put them back before they end. Failures are
 * judged by both the return value and the errors logged.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace fs = std::filesystem;
namespace io = engine::io;

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "tw-files-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and tmpl
        // holds the real name only after the call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::vector<std::string> Listing(const fs::path& d) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(d)) names.push_back(e.path().filename().string());
        // Directory iteration has no defined order, so names are sorted before comparing.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
};

// Sets an environment variable for the scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied at once, because setenv may invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        // A null value means the variable is unset for the scope.
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive this object; string literals do.
    const char* name_;
    // No value means the variable did not exist, which the destructor restores by unsetting it,
    // unlike one that was set but empty.
    std::optional<std::string> old_;
};

}  // namespace

TEST_F(FilesTest, TextAndBytesRoundTripAndOverwriteCompletely) {
    // The explicit length of 29 keeps the text after the embedded NUL, where a plain literal would
    // end. The two bytes added are one UTF-8 character.
    std::string text = std::string("line one\nline two\0after nul\r\n", 29) + "\xc3\xa9";
    std::vector<std::uint8_t> bytes;
    // Covers every byte value once, from 255 down to 0.
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<std::uint8_t>(255 - i));
    const std::string t = io::Join(dir.string(), "a.txt"), b = io::Join(dir.string(), "b.bin");

    ASSERT_TRUE(io::WriteText(t, text));
    ASSERT_TRUE(io::WriteBytes(b, bytes));
    EXPECT_EQ(io::ReadText(t), text);
    EXPECT_EQ(io::ReadBytes(b), bytes);

    // Shorter than the old content, so a tail left over from the first write would show.
    ASSERT_TRUE(io::WriteText(t, "short"));
    EXPECT_EQ(io::ReadText(t), "short");
    ASSERT_TRUE(io::WriteBytes(b, {}));
    // An empty file reads as an empty vector; nullopt is kept for files that cannot be read.
    EXPECT_EQ(io::ReadBytes(b), std::vector<std::uint8_t>{});

    EXPECT_TRUE(io::Exists(t));
    EXPECT_FALSE(io::Exists(io::Join(dir.string(), "none")));
    EXPECT_EQ(io::ReadText(io::Join(dir.string(), "none")), std::nullopt);
    EXPECT_EQ(io::ReadBytes(dir.string()), std::nullopt) << "a folder is not a file";
    EXPECT_EQ(Listing(dir), (std::vector<std::string>{"a.txt", "b.bin"})) << "no temporary files left";
}

TEST_F(FilesTest, FailedWriteIsReportedAndLeavesNothingBehind) {
    engine::Log::SetEcho(false);
    // The count covers the whole process, so the test compares the increase and not the total.
    const auto errors = engine::Log::Count(engine::LogKind::Error);
    fs::create_directory(dir / "target");  // a folder where the file should go
    EXPECT_FALSE(io::WriteText((dir / "missing" / "f.txt").string(), "x"));
    EXPECT_FALSE(io::WriteText((dir / "target").string(), "x"));
    engine::Log::SetEcho(true);
    EXPECT_EQ(engine::Log::Count(engine::LogKind::Error), errors + 2);
    EXPECT_EQ(Listing(dir), (std::vector<std::string>{"target"}));
    EXPECT_TRUE(fs::is_directory(dir / "target"));
}

TEST_F(FilesTest, AFolderThatCannotBeMadeIsReportedWithTheReasonOfTheAttempt) {
    fs::create_directory(dir / "locked");
    // Readable and searchable but not writable, so creating an entry inside it fails.
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    { std::ofstream(dir / "file") << "x"; }
    struct Case {
        fs::path path;
        const char* reason;
    };
    std::vector<Case> cases = {
        {dir / "file", "Not a directory"},  // a file where the folder should be
        {dir / "file" / "data", "Not a directory"},
    };
    if (geteuid() != 0) cases.push_back({dir / "locked" / "data", "Permission denied"});  // root may write anywhere
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        engine::Log::SetEcho(false);
        int token = engine::Log::AddListener([&](const engine::LogMessage& m) {
            if (m.kind == engine::LogKind::Error) errors.push_back(m.text);
        });
        EXPECT_FALSE(io::CreateDirectories(c.path.string()));
        engine::Log::RemoveListener(token);
        engine::Log::SetEcho(true);
        ASSERT_EQ(errors.size(), 1u) << c.path;
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
        // A path that could not be created does not exist, so a later look at it would say "No
        // such file". The message must carry the error of the creation itself.
        EXPECT_EQ(errors[0].find("No such file"), std::string::npos) << errors[0];
    }
    fs::permissions(dir / "locked", fs::perms::owner_all);
}

TEST_F(FilesTest, PersistentDataPathFollowsXdgAndIsCreated) {
    io::SetPersistentDataPath("");
    const std::string home = (dir / "home").string(), xdg = (dir / "xdg").string();
    // Points the fallback into the temporary folder, so the test does not create folders in the
    // real home.
    ScopedEnv homeEnv("HOME", home.c_str());
    struct Case {
        const char* xdg;
        std::string want;
    } cases[] = {
        {xdg.c_str(), xdg + "/trenchwork"},
        {nullptr, home + "/.local/share/trenchwork"},
        {"", home + "/.local/share/trenchwork"},
        {"relative/data", home + "/.local/share/trenchwork"},  // XDG ignores relative paths
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        // Lives for one iteration, so the variable is restored before the next case changes it.
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(io::PersistentDataPath(), c.want);
        EXPECT_TRUE(fs::is_directory(c.want));
    }
    io::SetPersistentDataPath((dir / "chosen").string());
    // HOME is still set here, so an explicit path wins over it, and it is used as given with
    // nothing appended.
    EXPECT_EQ(io::PersistentDataPath(), (dir / "chosen").string());
    EXPECT_TRUE(fs::is_directory(dir / "chosen"));
    io::SetPersistentDataPath("");
}

TEST(Files, AssetsPathDefaultEnvironmentAndOverride) {
    io::SetAssetsPath("");
    {
        // Closed off in its own scope, so the original value is back before the second ScopedEnv
        // saves it.
        ScopedEnv env("TRENCHWORK_ASSETS", nullptr);
        EXPECT_EQ(io::AssetsPath(), TW_DEFAULT_ASSETS_DIR);
        EXPECT_EQ(io::StreamingAssetsPath(), std::string(TW_DEFAULT_ASSETS_DIR) + "/streaming");
    }
    ScopedEnv env("TRENCHWORK_ASSETS", "/opt/tw/assets");
    // The path was already asked for above, so the variable must be read again on each call and
    // not cached.
    EXPECT_EQ(io::AssetsPath(), "/opt/tw/assets");
    io::SetAssetsPath("/elsewhere");
    // The variable is still set, which shows that the override takes precedence.
    EXPECT_EQ(io::AssetsPath(), "/elsewhere");
    io::SetAssetsPath("");
}
