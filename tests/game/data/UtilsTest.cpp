/*
 * Checks the JSON getters, the text-to-number parsers, the escape decoder and the reward scaling
 * against fixed inputs. The locale test swaps the process-wide C++ and C locales for ones with a
 * decimal comma, runs the parsers, then puts both back, so later tests in the process depend on
 * its last steps. QuietErrors keeps the log silent there and counts the errors the parsers log.
 */
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <locale>

#include <gtest/gtest.h>

#include "DataTestHelpers.h"
#include "engine/core/Log.h"
#include "game/data/BuildConfig.h"
#include "game/data/Utils.h"

using datatest::Json;
using datatest::Parse;

namespace {

// A C++ locale whose decimal separator is a comma, for the process.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    // With this separator and groups of three, a stream in this locale writes 1234567 as 1.234.567
    // and does not take a point for the decimal sign.
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

struct QuietErrors {
    QuietErrors() {
        engine::Log::SetEcho(false);
        engine::Log::ResetCounts();
    }
    ~QuietErrors() { engine::Log::SetEcho(true); }
    std::uint64_t Errors() const { return engine::Log::Count(engine::LogKind::Error); }
};

}  // namespace

TEST(Utils, GettersWalkPathsAndFallBack) {
    const Json d = Parse(R"({"C": {"a": 7.9, "b": -7.9, "one": 1, "zero": 0, "two": 2, "half": 0.5, "t": true,
                            "s": "Heavy", "n": 12, "big": 3e12, "list": [1, 2], "o": {"x": 1.5}}})");
    // The fraction is cut towards zero: -7.9 gives -7, where rounding down would give -8.
    EXPECT_EQ(Utils::GetInt(d, {"C", "a"}, 0), 7);
    EXPECT_EQ(Utils::GetInt(d, {"C", "b"}, 0), -7);
    EXPECT_EQ(Utils::GetInt(d, {"X", "ur"}, 99999), 99999);   // no section
    EXPECT_EQ(Utils::GetInt(d, {"C", "ur"}, 99999), 99999);   // no key
    EXPECT_EQ(Utils::GetInt(d, {"C", "s"}, 5), 5);            // a text is no number
    EXPECT_EQ(Utils::GetInt(d, {"C", "a", "deeper"}, 4), 4);  // walks into a number
    EXPECT_EQ(Utils::GetInt(d, {"C", "big"}, 0), std::numeric_limits<int>::max());
    EXPECT_FLOAT_EQ(Utils::GetFloat(d, {"C", "o", "x"}, 0.f), 1.5f);
    EXPECT_EQ(Utils::GetString(d, {"C", "s"}, "def"), "Heavy");
    EXPECT_EQ(Utils::GetString(d, {"C", "missing"}, "def"), "def");
    ASSERT_NE(Utils::GetObject(d, {"C", "list"}), nullptr);
    EXPECT_TRUE(Utils::GetObject(d, {"C", "list"})->is_array());
    EXPECT_EQ(Utils::GetObject(nullptr, {"C"}), nullptr);
    EXPECT_EQ(Utils::GetInt(Json(), {"C", "a"}, 3), 3);  // null data
    EXPECT_EQ(Utils::GetInt(Json(5), {}, 3), 3);         // neither object nor array

    struct FlagCase {
        const char* key;
        bool def;
        bool expected;
    };
    // For a present key only the number 1 reads as true; 2, 0.5 and a JSON true read as false.
    // Present keys carry a default opposite to the expected value, so a wrong fallback shows.
    for (const FlagCase& c : {FlagCase{"one", false, true}, FlagCase{"zero", true, false}, FlagCase{"two", true, false},
                              FlagCase{"half", true, false}, FlagCase{"t", true, false},
                              FlagCase{"missing", true, true}, FlagCase{"missing", false, false}})
        EXPECT_EQ(Utils::GetBool(d, {"C", c.key}, c.def), c.expected) << c.key;
}

// A C locale with a decimal comma: an installed one, or one compiled once into
// the build folder (glibc reads LOCPATH at every setlocale).
bool SetCommaCLocale() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
        if (std::setlocale(LC_ALL, name)) return true;
    const std::filesystem::path dir = std::filesystem::path(TW_TEST_BINARY_DIR) / "test_tmp" / "locale";
    if (!std::filesystem::exists(dir / "de_DE.UTF-8")) {
        std::filesystem::create_directories(dir);
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' > /dev/null 2>&1";
        // A non-zero exit alone is not taken as failure: if the locale folder was written all the
        // same, it is used.
        if (std::system(command.c_str()) != 0 && !std::filesystem::exists(dir / "de_DE.UTF-8")) return false;
    }
    // LOCPATH is set only around this one setlocale call, so later locale lookups search the usual
    // folders again.
    setenv("LOCPATH", dir.c_str(), 1);
    const bool set = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    unsetenv("LOCPATH");
    return set;
}

TEST(Utils, ParsersUseTheDecimalPointWhateverTheLocale) {
    // The process's C++ locale and, where one can be had, its C locale use a
    // decimal comma.
    const std::locale savedGlobal = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    // The returned text may be overwritten by the next setlocale, hence the copy into a string
    // before SetCommaCLocale runs.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    const bool commaLocale = SetCommaCLocale();
    if (commaLocale) {
        EXPECT_STREQ(std::localeconv()->decimal_point, ",");
    }
    QuietErrors quiet;
    EXPECT_FLOAT_EQ(Utils::ParseStringToFloat("2.5"), 2.5f);
    EXPECT_FLOAT_EQ(Utils::ParseStringToFloat("-3.25"), -3.25f);
    EXPECT_EQ(Utils::ParseStringToInt(" +12 "), 12);
    EXPECT_EQ(Utils::ParseStringToInt("-7"), -7);
    EXPECT_EQ(quiet.Errors(), 0u);
    EXPECT_EQ(Utils::ParseStringToInt("12a"), 0);
    EXPECT_EQ(Utils::ParseStringToInt(""), 0);
    EXPECT_EQ(Utils::ParseStringToInt("99999999999"), 0);  // out of range
    EXPECT_FLOAT_EQ(Utils::ParseStringToFloat("2,5"), 0.f);
    // One error for each of the four refused texts; a refused text also yields zero.
    EXPECT_EQ(quiet.Errors(), 4u);
    // The JSON reader keeps its decimal point too.
    EXPECT_FLOAT_EQ(Utils::GetFloat(Parse(R"({"v": 2.5})"), {"v"}, 0.f), 2.5f);
    // The checks above are EXPECTs, which do not leave the test on failure, so both locales are
    // restored even then.
    std::setlocale(LC_ALL, saved.c_str());
    std::locale::global(savedGlobal);
    if (!commaLocale) std::cout << "note: no decimal-comma C locale could be set; the C++ one was used\n";
}

TEST(Utils, DecodesUnicodeEscapes) {
    EXPECT_EQ(Utils::DecodeEncodedNonAsciiCharacters("Caf\\u00e9!"), "Caf\xC3\xA9!");
    EXPECT_EQ(Utils::DecodeEncodedNonAsciiCharacters("dash \\u2013 here"), "dash \xE2\x80\x93 here");
    EXPECT_EQ(Utils::DecodeEncodedNonAsciiCharacters("keep \\uzz12 and \\u12"), "keep \\uzz12 and \\u12");
}

TEST(BuildConfig, RewardScalingIsWorkedInSinglePrecision) {
    struct Case {
        int in, out;
    };
    // The pairs fit a factor of 1.8 brought up to a whole number: 7 gives 12.6 and so 13, 1 gives
    // 1.8 and so 2. Cutting the fraction would give 12 and 1.
    for (const Case& c : {Case{10, 18}, Case{7, 13}, Case{1, 2}, Case{0, 0}, Case{100, 180}, Case{50, 90}, Case{5, 9}})
        EXPECT_EQ(BuildConfig::ScaleReward(c.in), c.out) << c.in;
}
