/*
 * Shows one promoted game in a window and pays a coin reward the first time its play button is
 * pressed. The window hands the id from its options to the item controller, which looks the record
 * up in Items, fills in the texts and rotates the pictures from Update. Promo data held by Items
 * takes precedence over the record's own pictures, text and link, but only while preloaded
 * pictures exist. A stored flag per game, written on the press, keeps later presses from paying
 * again.
 */
#include "game/screens/social/OtherGamesWindowCtrl.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/ImageData.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/common/UtilsCommon.h"
#include "game/data/Items.h"
#include "game/data/OtherGamesItemData.h"
#include "game/screens/social/SocialServices.h"
#include "game/ui/windows/UIController.h"

using namespace engine;

OtherGamesWindowCtrl* OtherGamesWindowCtrl::instance = nullptr;

namespace {

// Builds the stored key of one game, for example other_games_clicked_7 for id 7. WasPlayed and the
// play button share it, so a changed format would make games already paid for count as unplayed.
std::string FlagOf(int id) { return "other_games_clicked_" + std::to_string(id); }

// An empty list counts as no list, so a non-null result has at least one entry. It points into the
// list held by Items and is fetched anew at each use instead of being stored.
const std::vector<Items::Picture>* Preloaded() {
    if (!Items::instance || !Items::instance->preloadedImages || Items::instance->preloadedImages->empty())
        return nullptr;
    return &*Items::instance->preloadedImages;
}

// Empty parts are dropped: "a,,b" gives a and b, and an empty string gives no entries. The loop
// admits a start equal to the size, which a trailing comma produces; the part is then empty and
// the search ends the loop.
std::vector<std::string> SplitComma(const std::string& s) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= s.size()) {
        const std::size_t end = s.find(',', start);
        const std::string part = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!part.empty()) out.push_back(part);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

}  // namespace

bool OtherGamesWindowCtrl::WasPlayed(int recordId) { return SocialServices::Flag(FlagOf(recordId)); }

void OtherGamesWindowCtrl::Awake() { instance = this; }

void OtherGamesWindowCtrl::OnDestroy() {
    // A newer window may have put itself into instance in its Awake; the comparison keeps this one
    // from clearing it.
    if (instance == this) instance = nullptr;
}

void OtherGamesWindowCtrl::SetOptions(ClosableWindowOptionsPtr o) {
    ClosableWindowCtrl::SetOptions(std::move(o));
    auto own = OptionsAs<OtherGamesWindowOptions>();
    if (!own || !OtherGamesWindowItem) return;
    UIBehaviourOptions data;
    data.id = own->id;
    OtherGamesWindowItem->SetData(data);
}

void OtherGamesWindowItemCtrl::SetData(const UIBehaviourOptions& data) {
    UIBehaviour::SetData(data);
    otherGameItemData = Items::instance ? Items::instance->GetOtherGameItem(data.id) : nullptr;
    // Without a record, Update keeps both pictures hidden and the play button does nothing.
    if (!otherGameItemData) return;
    if (DescriptionText) {
        Ref<OtherGamesWindowItemCtrl> self(this);
        // The text is chosen when the timer fires, so promo data that arrives during the delay is
        // still used. The item, its record or the label may be gone by then, hence the checks in
        // the callback.
        Engine::Current().scheduler().AddTimer(
            kDescriptionDelay,
            [self] {
                if (!self || !self->otherGameItemData || !self->DescriptionText) return;
                std::string text;
                if (Preloaded() && !Items::instance->promoDescription.empty()) {
                    text = Items::instance->promoDescription;
                } else {
                    // The record marks line breaks with '^'; a promo text is shown as it is.
                    text = self->otherGameItemData->description;
                    for (char& c : text)
                        if (c == '^') c = '\n';
                }
                UtilsCommon::ChangeText(self->DescriptionText.Get(), text);
            },
            false, gameObject());
    }
    thumbs = SplitComma(otherGameItemData->thumb);
    // Starting at -1 makes the first switch land on index 0, and the time far in the past makes
    // that switch due at the next Update, as long as kPictureSeconds stays below 999.
    _thumbIndex = -1;
    _lastUpdatedTime = -999;
    _rewardCount = SocialServices::RewardOf("OTHER_GAMES_OPEN_REWARD", _rewardCount);
    UtilsCommon::ChangeText(RewardText.Get(), std::to_string(_rewardCount));
}

// Textures are cached under the address of their picture data, so later rounds of the rotation
// find them instead of converting the pixels again. An index out of range or an empty slot gives
// null.
std::shared_ptr<Texture> OtherGamesWindowItemCtrl::_TextureOf(std::size_t index) {
    const auto* pictures = Preloaded();
    if (!pictures || index >= pictures->size() || !(*pictures)[index]) return nullptr;
    const io::ImageData& data = *(*pictures)[index];
    for (const auto& [key, texture] : _textures)
        if (key == &data) return texture;
    Image image(data.width, data.height);
    for (int y = 0; y < data.height; ++y)
        for (int x = 0; x < data.width; ++x) {
            // Four bytes per pixel, row after row: at width 10, pixel (3, 2) starts at byte (2 *
            // 10 + 3) * 4 = 92.
            const std::size_t at = (std::size_t(y) * std::size_t(data.width) + std::size_t(x)) * 4;
            image.SetPixel(x, y, {data.rgba[at], data.rgba[at + 1], data.rgba[at + 2], data.rgba[at + 3]});
        }
    auto texture = Texture::FromImage(std::move(image), "promo");
    _textures.emplace_back(&data, texture);
    return texture;
}

void OtherGamesWindowItemCtrl::Update() {
    if (Thumb) Thumb->gameObject()->SetActive(false);
    if (RawThumb) RawThumb->gameObject()->SetActive(false);
    if (!otherGameItemData) return;
    const double now = Time::time();
    const bool due = now - _lastUpdatedTime >= kPictureSeconds;
    if (const auto* pictures = Preloaded()) {
        if (!RawThumb) return;
        RawThumb->gameObject()->SetActive(true);
        if (due) {
            // Three pictures run 0, 1, 2, 0. Comparing with the current size also returns the
            // index to 0 when the list has become shorter.
            _thumbIndex = _thumbIndex + 1 >= int(pictures->size()) ? 0 : _thumbIndex + 1;
            _lastUpdatedTime = now;
            RawThumb->texture = _TextureOf(std::size_t(_thumbIndex));
        }
    } else if (!thumbs.empty() && Thumb) {
        Thumb->gameObject()->SetActive(true);
        if (due) {
            _thumbIndex = _thumbIndex + 1 >= int(thumbs.size()) ? 0 : _thumbIndex + 1;
            _lastUpdatedTime = now;
            if (UIController::instance)
                Thumb->sprite = UIController::instance->GetSpriteByName(thumbs[size_t(_thumbIndex)]);
        }
    }
}

void OtherGamesWindowItemCtrl::OnClickPlayNowButton() {
    if (!otherGameItemData) return;
    if (OtherGamesWindowCtrl::instance && OtherGamesWindowCtrl::instance->isClosing) return;
    const int id = otherGameItemData->itemId;
    const std::string link = Preloaded() && !Items::instance->promoAppLink.empty() ? Items::instance->promoAppLink
                                                                                   : otherGameItemData->googlePlayLink;
    SocialServices::OpenUrl(link);
    SocialServices::Track("play_now_" + otherGameItemData->name);
    // Must run before the flag is set below; in the other order WasPlayed would be true and no
    // reward would be paid.
    if (!OtherGamesWindowCtrl::WasPlayed(id)) SocialServices::EarnCoins(_rewardCount);  // once per game
    SocialServices::SetFlag(FlagOf(id), false);
    SocialServices::RefreshMainMenu();
    if (OtherGamesWindowCtrl::instance) OtherGamesWindowCtrl::instance->Close();
    if (UIController::instance) UIController::instance->ShowMainMenuWindow();
}
