/*
 * The window holds one item and hands it a record id; the item keeps the record, the state of its
 * picture turn and the textures made so far. SetData starts the turn over and Update moves it on.
 */
#pragma once
// The promotion of another game: its description, its pictures in turn every
// 1.5 s, and a reward for the first "Play now", which opens its store page.
#include <memory>
#include <string>
#include <vector>

#include "game/ui/windows/ClosableWindowCtrl.h"
#include "game/ui/windows/WindowOptions.h"

namespace engine {
class RawImage;
class Text;
class Texture;
class UiImage;
}  // namespace engine
namespace Data {
class OtherGamesItemData;
}

class OtherGamesWindowItemCtrl : public UIBehaviour {
public:
    static constexpr double kPictureSeconds = 1.5;
    static constexpr double kDescriptionDelay = 0.05;

    engine::Ref<engine::Text> DescriptionText, RewardText;
    engine::Ref<engine::UiImage> Thumb;
    engine::Ref<engine::RawImage> RawThumb;
    // Null when the id has no record or Items is missing; Update then keeps the pictures hidden
    // and the play button does nothing.
    const Data::OtherGamesItemData* otherGameItemData = nullptr;
    std::vector<std::string> thumbs;
    int _rewardCount = 0;
    double _lastUpdatedTime = -999;
    int _thumbIndex = -1;

    void SetData(const UIBehaviourOptions& data) override;
    void Update() override;
    void OnClickPlayNowButton();

private:
    std::shared_ptr<engine::Texture> _TextureOf(std::size_t index);
    // Pairs the address of a picture's data with its texture; the address is only compared, and
    // the shared pointer keeps the texture alive between turns.
    std::vector<std::pair<const void*, std::shared_ptr<engine::Texture>>> _textures;
};

class OtherGamesWindowCtrl : public ClosableWindowCtrl {
public:
    static OtherGamesWindowCtrl* instance;

    engine::Ref<engine::GameObject> MiddleContainer;
    engine::Ref<OtherGamesWindowItemCtrl> OtherGamesWindowItem;

    // True once the play button was pressed for this record, whichever link it opened.
    static bool WasPlayed(int recordId);

    void Awake() override;
    void OnDestroy() override;
    void SetOptions(ClosableWindowOptionsPtr options) override;
};
