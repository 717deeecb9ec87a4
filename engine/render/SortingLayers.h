#pragma once
// Named sorting layers, drawn in the order defined. "Default" always exists;
// an unknown name sorts as "Default" (with one warning per name).
#include <string>
#include <vector>

namespace engine {

class SortingLayers {
public:
    // Replaces the list; "Default" is put first when the list lacks it.
    static void Define(std::vector<std::string> names);
    static const std::vector<std::string>& Names();
    static int IndexOf(const std::string& name);
};

}  // namespace engine
