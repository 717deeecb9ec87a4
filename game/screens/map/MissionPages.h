#pragma once
// The pages of the missions map: eight missions a page, the three campaign
// locations one after the other, a locked location's pages replaced by its
// unlock offer, then the end page and the coming-soon page. Where each
// location begins comes from its location record.
#include <string>

class Items;

struct MissionPages {
    static constexpr int countsPerPage = 8;

    enum class Kind { Missions, DDayOffer, SommeOffer, End, ComingSoon, None };

    int missionsCount = 0;
    int dDayFirst = 0, sommeFirst = 0;  // first mission of each location
    bool dDayLocked = false, sommeLocked = false;

    // From the configuration's location records and mission count.
    static MissionPages From(const Items& items, bool dDayLocked, bool sommeLocked);

    int dDayPages() const { return (sommeFirst - dDayFirst) / countsPerPage; }
    int sommePages() const { return (missionsCount - sommeFirst) / countsPerPage + 1; }
    int location1Pages() const { return (dDayFirst - 1) / countsPerPage; }
    bool sommeAfterOffer() const { return dDayLocked && !sommeLocked; }
    // The last page index with missions (the shown pages of the unlocked locations).
    int Count() const;
    Kind KindOf(int page) const;
    // The absolute page whose missions page `page` shows (-1 for other pages).
    int AbsolutePage(int page) const;
    int FirstMission(int page) const { return AbsolutePage(page) < 0 ? -1 : AbsolutePage(page) * countsPerPage + 1; }
    // The map name of a missions page, empty for other pages.
    std::string Name(int page) const;
    int MissionToPage(int mission) const;
    // The highest page the next button reaches.
    int LastPage() const;
    // Map pictures are mirrored on these pages.
    static bool Mirrored(int page);
    static const char* NameOfAbsolutePage(int absolutePage);
};
