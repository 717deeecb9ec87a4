#pragma once
// How a unit or a boss is drawn (section "R").
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Data {

class RenderData {
public:
    std::string prefabPixelSpriteName;
    std::string armaturePrefabName;
    std::string prefabSpriteName;
    bool showShadow = false;
    std::string thumbName;
    bool randomizePosition = false;
    bool invisibleOnOutOfScreen = false;

    // renderData is the "R" section or null; without it every field keeps its
    // initial value.
    void SetData(const nlohmann::ordered_json* renderData);

    template <class V>
    void Visit(V& v) {
        v("prefabPixelSpriteName", prefabPixelSpriteName);
        v("armaturePrefabName", armaturePrefabName);
        v("prefabSpriteName", prefabSpriteName);
        v("showShadow", showShadow);
        v("thumbName", thumbName);
        v("randomizePosition", randomizePosition);
        v("invisibleOnOutOfScreen", invisibleOnOutOfScreen);
    }
    bool operator==(const RenderData& other) const = default;
};

}  // namespace Data
