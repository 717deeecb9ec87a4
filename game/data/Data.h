/*
 * Gives names to the fixed numbers that the configuration and the game code share. The scoped
 * enumerations describe modes and states and need a cast to become numbers, while the id structs
 * hold values that compare directly with an itemId or a map key. No value is shared between the
 * location, booster, scene item and resource ids, so a plain int id matches a name in at most one
 * of those structs. Two of the structs also carry kAll, a list for loops that must be kept in step
 * with the enumerators by hand.
 */
#pragma once
// The enumerations that battle and interface code branch on. Every record kind
// of the configuration lives in namespace Data too, one header each.
//
// Id lists (unit ids, location ids, booster ids) are compared with plain item
// ids, so they are unscoped enumerators inside a struct: Data::SceneItemIDs::MG
// converts to int. The other enumerations are scoped.
#include <array>

namespace Data {

// PRODUCTION is the value BuildConfig::env starts with. Code that only asks "production or not",
// as the shortened reward day does, treats the other two alike.
enum class ENVIRONMENT : int { PRODUCTION = 0, DEVELOPMENT = 1, STAGING = 2 };

enum class MissionType : int { CAMPAIGN = 0, BOSSES = 1, CHALLENGES = 2, CUSTOM = 3, LIVE_MAIN_MENU = 4 };

// A numbering separate from LocationIDs: DDAY is 1 here but 448 there, so a cast from one to the
// other gives a wrong place.
enum class LocationType : int { LOCATION_1 = 0, DDAY = 1, SOMME = 2 };

struct LocationIDs {
    enum Value : int { LOCATION_1 = 445, DDAY = 448, SOMME = 449 };
};

struct BoosterPackItemIDs {
    // The enumerators are not in numeric order: 108 stands before 106 and 107. kAll is the sorted
    // form (106, 107, 108, 649, 650, 651), so a new booster goes into it by value, not at the end
    // by habit. In a crate's guaranteed contents the key 108 means a number of distinct boosters,
    // not ATTACK_2X itself.
    enum Value : int {
        ATTACK_2X = 108,
        PRODUCTION_2X = 106,
        SHIELD = 107,
        REINFORCEMENT = 649,
        ARTILLERY_SUPPORT = 650,
        MEDIC_KIT = 651,
    };
    // Every member in ascending value.
    static constexpr std::array<int, 6> kAll{PRODUCTION_2X,     SHIELD,   ATTACK_2X, REINFORCEMENT,
                                             ARTILLERY_SUPPORT, MEDIC_KIT};
};

enum class State : int { ENTRY = 0, IDLE = 1, WALK = 2, ATTACK = 3, RELOAD = 4, SHAKE = 5, DESTROYED = 6 };

// Centred on zero: a zero value means MEDIUM, and EASY is negative, so the value cannot index an
// array without adding 1. MapLength follows the same pattern.
enum class Difficulty : int { EASY = -1, MEDIUM = 0, HARD = 1, NIGHTMARE = 2 };

enum class MapLength : int { SHORT = -1, MEDIUM = 0, LONG = 1 };

// Starts at -1 too, but zero is GROUPED_AGGRESSIVE here, not a middle setting; BALANCED is the
// highest value.
enum class AISetting : int { AGGRESSIVE = -1, GROUPED_AGGRESSIVE = 0, DEFENSIVE = 1, BALANCED = 2 };

enum class SkinColor : int { DEFAULT = 0, YELLOW = 1, RED = 2, BLUE = 3 };

enum class MultiplayerMode : int { NONE = 0, LOCAL_WIFI = 1, LOCAL_BLUETOOTH = 2, ONLINE = 3, NPC = 4 };

// Unit and battlefield item ids. A configured unit may carry an id that no
// member names.
struct SceneItemIDs {
    // The values have gaps and follow no order (56, then 705, then 252), so they serve as keys and
    // not as array indexes. Since an item id may match no enumerator, a switch over one needs a
    // default branch. Similar names are separate items: a test for ARTILLERY (73) does not catch
    // USER_ARTILLERY (76) or ARTILLERY_AIR (648). When adding a member, extend kAll and its size
    // of 49 together: too small a size fails to compile, but too large a one silently fills the
    // rest with 0.
    enum Value : int {
        RIFLEMAN = 56,
        ASSAULT_GUY = 705,
        BAZOOKA_GUY = 252,
        OFFICER = 57,
        FLAMETHROWER = 60,
        SNIPER = 58,
        MG = 59,
        ARTILLERY_CONTROLLER = 74,
        BUNKER = 75,
        SNIPER_TOWER = 90,
        PARATROOPER = 250,
        MINE = 251,
        STROMTROOPER = 255,
        GRANADE = 195,
        GAS = 66,
        MASK = 68,
        USER_ARTILLERY = 76,
        ARTILLERY = 73,
        MG_TOWER = 115,
        FIGHTER_JET = 141,
        GENERATOR = 211,
        GRANADE_INFANTRY = 264,
        OFFICER_GRANADER = 709,
        MORTAR = 644,
        GAS_AIR = 647,
        ANTI_TANK = 646,
        ARTILLERY_AIR = 648,
        MONEY_BONUS_ITEM = 153,
        JEEP = 259,
        M4_SHERMAN = 263,
        MARK_V = 295,
        PILLBOX = 297,
        SPY_GIRL = 348,
        TIME_BOMB = 349,
        COMMANDO = 408,
        MORTAR_INFANTRY = 410,
        BOMBER = 411,
        DOUBLE_FLAMETHROWER = 549,
        BOSS_GRUNT = 226,
        MAD_MARKO = 248,
        MEGA_MAN = 553,
        KATYUSHA = 552,
        WHISKEY_JACK = 551,
        THUNDER_HUNTER = 628,
        WIRE = 643,
        SMG_TROOPER = 696,
        ARMORED_CAR = 695,
        TRENCH_SHOTGUN = 697,
        GHILLIE_MAN = 707,
    };
    // Every member in declaration order.
    static constexpr std::array<int, 49> kAll{RIFLEMAN,
                                              ASSAULT_GUY,
                                              BAZOOKA_GUY,
                                              OFFICER,
                                              FLAMETHROWER,
                                              SNIPER,
                                              MG,
                                              ARTILLERY_CONTROLLER,
                                              BUNKER,
                                              SNIPER_TOWER,
                                              PARATROOPER,
                                              MINE,
                                              STROMTROOPER,
                                              GRANADE,
                                              GAS,
                                              MASK,
                                              USER_ARTILLERY,
                                              ARTILLERY,
                                              MG_TOWER,
                                              FIGHTER_JET,
                                              GENERATOR,
                                              GRANADE_INFANTRY,
                                              OFFICER_GRANADER,
                                              MORTAR,
                                              GAS_AIR,
                                              ANTI_TANK,
                                              ARTILLERY_AIR,
                                              MONEY_BONUS_ITEM,
                                              JEEP,
                                              M4_SHERMAN,
                                              MARK_V,
                                              PILLBOX,
                                              SPY_GIRL,
                                              TIME_BOMB,
                                              COMMANDO,
                                              MORTAR_INFANTRY,
                                              BOMBER,
                                              DOUBLE_FLAMETHROWER,
                                              BOSS_GRUNT,
                                              MAD_MARKO,
                                              MEGA_MAN,
                                              KATYUSHA,
                                              WHISKEY_JACK,
                                              THUNDER_HUNTER,
                                              WIRE,
                                              SMG_TROOPER,
                                              ARMORED_CAR,
                                              TRENCH_SHOTGUN,
                                              GHILLIE_MAN};
};

// Resource ids used as currencies across the game.
struct ResourceIDs {
    // CostData::costType holds a resource id, so it can be compared with these directly; its "no
    // cost" value of -1 equals none of them. The numbers are not consecutive: 153, between RAGE
    // and EXPERIENCE, is the scene item MONEY_BONUS_ITEM.
    enum Value : int { COINS = 148, COURAGE = 151, RAGE = 152, EXPERIENCE = 155, FUEL = 257, CASH = 272 };
};

}  // namespace Data
