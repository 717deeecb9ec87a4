/*
 * Turns the game's configuration into one JSON object and back, and stores it as a file. Serialize
 * and Deserialize walk the same ForEachList, and each record's Visit names its fields to a Writer
 * or a Reader, so both directions share their keys. Overloads of Write and Read, chosen by type,
 * recurse through records, lists, dictionaries and optionals. A wrong or missing field throws
 * ConfigError, which gathers the field path on its way up; Deserialize turns it into an error text
 * and a null result. Init is a separate pass that loading does not run.
 */
#include "game/data/AppConfig.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "game/data/ConfigError.h"

namespace {

using Json = nlohmann::ordered_json;

// These traits, with the enum test, keep vectors, optionals and enums out of the record overloads,
// which are for types with a Visit method.
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

Json Write(const int& v) { return v; }
// A float widens to double exactly, so reading gives back the same value: 0.1f is written as
// 0.10000000149011612.
Json Write(const float& v) { return static_cast<double>(v); }
Json Write(const bool& v) { return v; }
Json Write(const std::string& v) { return v; }
template <class T>
requires std::is_enum_v<T> Json Write(const T& v) { return static_cast<int>(v); }
// Declared ahead of their bodies because they call each other for nested types, such as a list of
// optionals; for std types a later declaration would not be found.
template <class K, class V>
Json Write(const Data::CustomDictionary<K, V>& d);
template <class T>
Json Write(const std::vector<T>& list);
template <class T>
Json Write(const std::optional<T>& value);
template <class T>
requires(!std::is_enum_v<T> && !IsVector<T>::value && !IsOptional<T>::value) Json Write(const T& record);

template <class K, class V>
Json Write(const Data::CustomDictionary<K, V>& d) {
    Json out = Json::array();
    // Pairs in an array keep the order and allow keys that are not text: 3 mapped to 0.5 becomes
    // [3,0.5].
    for (const auto& pair : d.dictionary) out.push_back(Json::array({Write(pair.key), Write(pair.value)}));
    return out;
}

template <class T>
Json Write(const std::vector<T>& list) {
    Json out = Json::array();
    for (const auto& v : list) out.push_back(Write(v));
    return out;
}

template <class T>
Json Write(const std::optional<T>& value) {
    return value ? Write(*value) : Json();
}

struct Writer {
    Json& out;
    template <class T>
    void operator()(const char* key, const T& value) {
        // ordered_json keeps insertion order, so fields appear in the file as Visit lists them.
        out[key] = Write(value);
    }
};

template <class T>
requires(!std::is_enum_v<T> && !IsVector<T>::value && !IsOptional<T>::value) Json Write(const T& record) {
    Json out = Json::object();
    Writer writer{out};
    // Visit also serves Reader, which must change the record. Writer takes each value as const, so
    // nothing is changed through this cast.
    const_cast<T&>(record).Visit(writer);
    return out;
}

// Reading: a missing field or a value of the wrong kind refuses the asset.
[[noreturn]] void Fail(const std::string& what) { throw Data::ConfigError(what); }

void Read(const Json& j, int& v) {
    // 3.0 and true are refused here, while the float reader below also accepts a whole 3.
    if (!j.is_number_integer()) Fail("an integer was expected");
    v = j.get<int>();
}
void Read(const Json& j, float& v) {
    if (!j.is_number()) Fail("a number was expected");
    v = static_cast<float>(j.get<double>());
}
void Read(const Json& j, bool& v) {
    if (!j.is_boolean()) Fail("true or false was expected");
    v = j.get<bool>();
}
void Read(const Json& j, std::string& v) {
    if (!j.is_string()) Fail("a text was expected");
    v = j.get<std::string>();
}
template <class T>
requires std::is_enum_v<T>
void Read(const Json& j, T& v) {
    int raw = 0;
    Read(j, raw);
    v = static_cast<T>(raw);
}
template <class K, class V>
void Read(const Json& j, Data::CustomDictionary<K, V>& d);
template <class T>
void Read(const Json& j, std::vector<T>& list);
template <class T>
void Read(const Json& j, std::optional<T>& value);
template <class T>
requires(!std::is_enum_v<T> && !IsVector<T>::value && !IsOptional<T>::value) void Read(const Json& j, T& record);

template <class K, class V>
void Read(const Json& j, Data::CustomDictionary<K, V>& d) {
    if (!j.is_array()) Fail("a list of pairs was expected");
    // Drops contents set by default, so only the stored pairs remain.
    d = {};
    for (const Json& pair : j) {
        if (!pair.is_array() || pair.size() != 2) Fail("a pair was expected");
        K key{};
        V value{};
        Read(pair[0], key);
        Read(pair[1], value);
        d.Add(key, value);
    }
}

template <class T>
void Read(const Json& j, std::vector<T>& list) {
    if (!j.is_array()) Fail("a list was expected");
    list.clear();
    list.reserve(j.size());
    for (const Json& element : j) {
        T value{};
        Read(element, value);
        list.push_back(std::move(value));
    }
}

template <class T>
void Read(const Json& j, std::optional<T>& value) {
    // Null means empty, but the key itself must still be present, since Reader refuses a missing
    // one.
    if (j.is_null()) {
        value.reset();
        return;
    }
    T inner{};
    Read(j, inner);
    value = std::move(inner);
}

struct Reader {
    const Json& in;
    template <class T>
    void operator()(const char* key, T& value) {
        // Keys that Visit does not ask for are ignored.
        auto it = in.find(key);
        if (it == in.end()) Fail(std::string("the field \"") + key + "\" is missing");
        try {
            Read(*it, value);
        } catch (const Data::ConfigError& e) {
            // Each level puts its own field in front, so a nested error reads as a path from outer
            // to inner: field "a": field "b": an integer was expected.
            Fail(std::string("field \"") + key + "\": " + e.what());
        }
    }
};

const std::shared_ptr<const Json>& EmptyData() {
    // Restored item records share this one object; it is const, so none can change it for the
    // others.
    static const auto empty = std::make_shared<const Json>(Json::object());
    return empty;
}

template <class T>
requires(!std::is_enum_v<T> && !IsVector<T>::value && !IsOptional<T>::value) void Read(const Json& j, T& record) {
    if (!j.is_object()) Fail("an object was expected");
    Reader reader{j};
    record.Visit(reader);
    // The item's "data" object is not stored: a restored record has an empty one.
    if constexpr (std::is_base_of_v<Data::ItemRecord, T>) record.data = EmptyData();
    // Runs last, once the fields are filled; a type without OnRestored compiles without the call.
    if constexpr (requires { record.OnRestored(); }) record.OnRestored();
}

// The asset's lists by their stored names, in the order of the import.
template <class F>
void ForEachList(AppConfig& c, F&& f) {
    // These names are the keys in the file for both directions. Renaming or adding one makes files
    // written earlier fail with "the list is missing".
    f("resourceItems", c.resourceItems);
    f("boosterPackItems", c.boosterPackItems);
    f("booster2xAttackLevelItems", c.booster2xAttackLevelItems);
    f("booster2xProductionLevelItems", c.booster2xProductionLevelItems);
    f("boosterShieldLevelItems", c.boosterShieldLevelItems);
    f("sceneItems", c.sceneItems);
    f("playerLevelItems", c.playerLevelItems);
    f("unitLevelItems", c.unitLevelItems);
    f("bossLevelItems", c.bossLevelItems);
    f("missionsItems", c.missionsItems);
    f("tutorialItems", c.tutorialItems);
    f("marketItems", c.marketItems);
    f("dailyRewardItems", c.dailyRewardItems);
    f("localNotificationItems", c.localNotificationItems);
    f("dialogueItems", c.dialogueItems);
    f("bossItems", c.bossItems);
    f("locationItems", c.locationItems);
    f("projectileItems", c.projectileItems);
    f("shopItems", c.shopItems);
    f("crateItems", c.crateItems);
    f("otherGamesItems", c.otherGamesItems);
    f("achievementItems", c.achievementItems);
}

}  // namespace

void AppConfig::Init() {
    ForEachList(*this, [](const char*, auto& list) {
        for (auto& record : list) record.Init();
    });
}

std::string AppConfig::Serialize() const {
    Json out = Json::object();
    out["format"] = kFormatVersion;
    out["gameConfigValues"] = Write(gameConfigValues);
    out["maxUnitCounts"] = Write(maxUnitCounts);
    ForEachList(const_cast<AppConfig&>(*this), [&](const char* name, const auto& list) { out[name] = Write(list); });
    return out.dump();
}

std::shared_ptr<AppConfig> AppConfig::Deserialize(const std::string& text, std::string& error) {
    // With exceptions turned off, malformed text gives a discarded value, which the next line
    // tests.
    Json in = Json::parse(text, nullptr, false);
    if (in.is_discarded() || !in.is_object()) {
        error = "the configuration asset is not a JSON object";
        return nullptr;
    }
    auto format = in.find("format");
    if (format == in.end() || !format->is_number_integer() || format->get<int>() != kFormatVersion) {
        error = "the configuration asset has another format version";
        return nullptr;
    }
    auto config = std::make_shared<AppConfig>();
    // current and index serve only to place an error. Records count from 0, so a bad third entry
    // of sceneItems is reported as "sceneItems record 2".
    const char* current = "gameConfigValues";
    std::optional<std::size_t> index;
    try {
        Reader top{in};
        top("gameConfigValues", config->gameConfigValues);
        current = "maxUnitCounts";
        top("maxUnitCounts", config->maxUnitCounts);
        ForEachList(*config, [&](const char* name, auto& list) {
            current = name;
            auto it = in.find(name);
            if (it == in.end() || !it->is_array()) Fail("the list is missing");
            list.clear();
            for (std::size_t i = 0; i < it->size(); ++i) {
                index = i;
                typename std::decay_t<decltype(list)>::value_type record;
                Read((*it)[i], record);
                list.push_back(std::move(record));
            }
            // Without this, a missing next list would be blamed on the last record read here.
            index.reset();
        });
    } catch (const Data::ConfigError& e) {
        error = std::string("configuration asset, ") + current +
                (index ? " record " + std::to_string(*index) : std::string()) + ": " + e.what();
        // The half-filled config is dropped, so a caller never receives a partial one.
        return nullptr;
    }
    return config;
}

bool AppConfig::WriteToFile(const std::string& path, std::string& error) const {
    // The text goes to a side file first, so a failed write leaves the existing file at path
    // untouched. The inner block closes the stream before the rename.
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot write " + tmp;
            return false;
        }
        out << Serialize();
        if (!out.good()) {
            error = "cannot write " + tmp;
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path;
        return false;
    }
    return true;
}

std::shared_ptr<AppConfig> AppConfig::ReadFromFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the configuration asset " + path;
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto config = Deserialize(text.str(), error);
    // Deserialize has set error before returning null; the path is put in front of it.
    if (!config) error = path + ": " + error;
    return config;
}
