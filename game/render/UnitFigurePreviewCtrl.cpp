/*
 * Renders a unit's skeleton to a few cropped sprites and plays them on an interface image. Build
 * asks Frames for the sprites, which draws them on the first request for a name and serves later
 * ones from a static cache. Build then fits a child image into the box and gives it a component
 * whose Update flips through the sprites.
 */
#include "game/render/UnitFigurePreviewCtrl.h"

#include <algorithm>
#include <map>

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonImage.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/render/Atlas.h"

using namespace engine;

namespace {
constexpr int kFrames = 8;
// Wide enough for the largest vehicle, feet on the lower edge.
constexpr int kWidth = 560, kHeight = 360;
constexpr float kPixelsPerUnit = 80;
}  // namespace

void UnitFigurePreviewCtrl::Update() {
    if (!image || frames.empty()) return;
    // Unscaled time keeps the figure moving while game time stands still. At 8 fps with 8 frames,
    // 1.5 s gives 12 % 8, frame 4.
    const size_t k = size_t(Time::unscaledTime() * fps) % frames.size();
    if (image->sprite != frames[k]) image->sprite = frames[k];
}

const std::vector<std::shared_ptr<const Sprite>>& UnitFigurePreviewCtrl::Frames(const std::string& figure) {
    static std::map<std::string, std::vector<std::shared_ptr<const Sprite>>> cache;
    // The entry exists from the first request on, so a failed load is remembered as an empty list
    // and not tried again.
    auto [it, added] = cache.try_emplace(figure);
    if (!added || !Atlas::IsValidName(figure)) return it->second;
    const std::string path = io::Join(io::AssetsPath(), "anim/units/" + figure + ".json");
    if (!io::Exists(path)) return it->second;
    auto data = anim::SkeletonData::Load(path);
    if (!data) return it->second;
    anim::Skeleton skeleton(data);
    const std::string clip = skeleton.HasAnimation("Idle") ? "Idle" : "";
    anim::FrameLayout layout;
    layout.width = kWidth;
    layout.height = kHeight;
    layout.pixelsPerUnit = kPixelsPerUnit;
    // The view's centre lies 2.25 - 0.3 = 1.95 units up, which puts y 0 at 0.3 units, 24 pixels,
    // above the lower edge.
    layout.center = {0, kHeight / 2.f / kPixelsPerUnit - 0.3f};
    layout.supersample = 2;
    std::vector<Image> images;
    // One box grows over all frames, so the crops share a size and the figure does not jump. It
    // starts inside out; if no pixel is above alpha 8 it stays so, and the list stays empty.
    int x0 = kWidth, y0 = kHeight, x1 = -1, y1 = -1;  // rows from the top
    for (int f = 0; f < (clip.empty() ? 1 : kFrames); ++f) {
        // The last step is 7 / 8, because progress 1 would show a looping clip's first pose twice.
        if (!clip.empty()) skeleton.GotoAndStopByProgress(clip, float(f) / kFrames);
        skeleton.UpdatePose();
        Image img = anim::RenderSkeletonImage(skeleton, layout);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.GetPixel(x, y).a > 8) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
        images.push_back(std::move(img));
    }
    if (x1 < x0 || y1 < y0) return it->second;
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    for (Image& img : images) {
        Image cropped(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) cropped.SetPixel(x, y, img.GetPixel(x0 + x, y0 + y));
        auto texture = Texture::FromImage(std::move(cropped), "preview_" + figure);
        if (texture) it->second.push_back(Sprite::Create(texture));
    }
    return it->second;
}

bool UnitFigurePreviewCtrl::Build(GameObject& box, const std::string& figure, float width, float height) {
    const auto& frames = Frames(figure);
    if (frames.empty() || !frames.front()->texture) return false;
    const Vector2 size{frames.front()->rect.width, frames.front()->rect.height};
    // The smaller ratio keeps the proportions: a 200 x 100 sprite in a 100 x 100 box is scaled by
    // 0.5 to 100 x 50.
    const float scale = std::min(width / std::max(1.f, size.x), height / std::max(1.f, size.y));
    RectTransform* rt = RectTransform::Create("Figure", &box);
    rt->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {size.x * scale, size.y * scale});
    auto* img = rt->gameObject()->AddComponent<UiImage>();
    img->sprite = frames.front();
    img->raycastTarget = false;
    auto* preview = rt->gameObject()->AddComponent<UnitFigurePreviewCtrl>();
    preview->frames = frames;
    preview->image = img;
    return true;
}
