/*
 * Turns a mission count and two lock flags into page arithmetic. From fills the fields, KindOf
 * classifies a shown page, and AbsolutePage maps that page to the numbering with nothing locked,
 * which the names and mission numbers use. MissionToPage goes the other way, so the two must
 * change together.
 */
#include "game/screens/map/MissionPages.h"

#include "game/data/Items.h"
#include "game/data/LocationItemData.h"

namespace {
const char* const kNames[] = {
    "Forward Front",  "Tower Square",   "Edge Of Alps", "In to the Woods", "No Mans Land",   "Defense Convoy",
    "City Centre",    "Frozen Lands",   "Headgerows",   "The Last Line",   "Dark Jungle",    "Lost Island",
    "Dardanelles",    "Land of Helles", "Lemnos Land",  "Canakkale",       "City of Albert", "River Somme",
    "Bazentin Ridge", "Delville Wood",  "Mametz West",
};
}  // namespace

MissionPages MissionPages::From(const Items& items, bool dDayLocked, bool sommeLocked) {
    MissionPages p;
    p.missionsCount = items.missionsCount;
    const Data::LocationItemData* dDay = items.GetLocationItem(Data::LocationType::DDAY);
    const Data::LocationItemData* somme = items.GetLocationItem(Data::LocationType::SOMME);
    p.dDayFirst = dDay ? dDay->startMisison : p.missionsCount + 1;
    p.sommeFirst = somme ? somme->startMisison : p.missionsCount + 1;
    p.dDayLocked = dDayLocked;
    p.sommeLocked = sommeLocked;
    return p;
}

const char* MissionPages::NameOfAbsolutePage(int absolutePage) {
    if (absolutePage < 0 || absolutePage >= int(std::size(kNames))) return "";
    return kNames[absolutePage];
}

bool MissionPages::Mirrored(int page) { return page <= 2 || (page >= 6 && page <= 8); }

// The result is an index, not a number of pages. With 168 missions, dDayFirst 97 and sommeFirst
// 129 it is 167 / 8 = 20, and 20 - 4 - 5 = 11 with both locked.
int MissionPages::Count() const {
    if (missionsCount <= 0) return 0;
    return (missionsCount - 1) / countsPerPage - (dDayLocked ? dDayPages() : 0) - (sommeLocked ? sommePages() : 0);
}

MissionPages::Kind MissionPages::KindOf(int page) const {
    if (page < 0) return Kind::None;
    // Here the offer sits between two runs of missions. With the same figures, pages 0 to 11 are
    // missions, 12 is the offer, 13 to 17 are missions and 18 is the end.
    if (sommeAfterOffer()) {
        const int l = location1Pages();
        if (page < l) return Kind::Missions;
        if (page == l) return Kind::DDayOffer;
        if (page <= l + sommePages()) return Kind::Missions;
        if (page == l + sommePages() + 1) return Kind::End;
        return Kind::None;
    }
    const int count = Count();
    if (page <= count) return Kind::Missions;
    int next = count + 1;
    // The && skips the increment for an unlocked location, so next moves on only past offers that
    // exist.
    if (dDayLocked && page == next++) return Kind::DDayOffer;
    if (sommeLocked && page == next++) return Kind::SommeOffer;
    if (page == next++) return Kind::End;
    if (page == next) return Kind::ComingSoon;
    return Kind::None;
}

int MissionPages::AbsolutePage(int page) const {
    if (KindOf(page) != Kind::Missions) return -1;
    // One offer page stands in for dDayPages() pages: page 13 becomes 13 + 4 - 1 = 16, whose first
    // mission is 129.
    if (sommeAfterOffer() && page > location1Pages()) return page + dDayPages() - 1;
    return page;
}

std::string MissionPages::Name(int page) const { return NameOfAbsolutePage(AbsolutePage(page)); }

int MissionPages::MissionToPage(int mission) const {
    const int page = (mission - 1) / countsPerPage;
    if (sommeAfterOffer() && mission >= sommeFirst) return page - (dDayPages() - 1);
    return page;
}

int MissionPages::LastPage() const {
    if (sommeAfterOffer()) return location1Pages() + sommePages() + 1;
    return Count() + 2 + (dDayLocked ? 1 : 0) + (sommeLocked ? 1 : 0);
}
