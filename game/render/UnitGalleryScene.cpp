/*
 * Lays out a grid with one row per sprite kind and one column per state, and puts a live instance
 * of the kind into each cell. Kinds supplies the rows; Build derives the world size from their
 * number, then fits camera, screen and canvas to it so that world units and label pixels line up.
 * GallerySize applies the same size again when the components start.
 */
#include "game/render/UnitGalleryScene.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/io/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilders.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/data/Items.h"
#include "game/data/SceneItemData.h"
#include "game/render/SceneItemRenderTemplates.h"
#include "game/render/SceneItemSpriteCtrl.h"

using engine::GameObject;
using engine::Vector2;

namespace UnitGalleryScene {

namespace {

// Lengths are in world units; kPixelsPerUnit turns them into screen and canvas pixels.
constexpr float kCellW = 2.8f, kCellH = 3.0f, kLabelW = 1.8f, kPixelsPerUnit = 50, kHeaderH = 1.0f;
constexpr int kRowsPerBlock = 25;
// The names serve as column headings and are also compared in Build to choose the state, so a
// renamed entry needs its branch changed too. kStateCount must equal the number of entries.
const char* kStates[] = {"Idle", "Run", "Attack", "FallBack", "FallFront", "Mask", "Blink", "Fade"};
constexpr int kStateCount = 8;

std::vector<std::string> Kinds() {
    // Every sprite-sheet name the unit records give, in record order.
    std::vector<std::string> kinds;
    // Several records may share a sheet; the first one fixes its place and the rest are dropped.
    std::set<std::string> seen;
    if (Items::instance)
        for (const auto& r : Items::instance->GetAllSceneItems())
            if (const auto& n = r.renderData.prefabSpriteName; !n.empty() && seen.insert(n).second) kinds.push_back(n);
    if (kinds.empty()) {  // no configuration loaded: every atlas there is
        // An unreadable folder sets the code and gives an empty list rather than an exception.
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(engine::io::StreamingAssetsPath(), ec))
            if (std::filesystem::exists(e.path() / "TextureData.json")) kinds.push_back(e.path().filename().string());
        std::sort(kinds.begin(), kinds.end());
    }
    return kinds;
}

// The sheet is larger than a window: the off-screen surface and the
// interface take its size once the renderer runs.
class GallerySize : public engine::Component {
public:
    int width = 0, height = 0;
    void Start() override {
        if (auto* rs = engine::RenderSystem::Current()) rs->SetScreenSize(width, height);
        if (engine::Engine* e = engine::Engine::TryCurrent())
            engine::UiRenderer::InstallInto(*e).SetScreenSize({float(width), float(height)});
    }
};

void Build(engine::Scene&) {
    const std::vector<std::string> kinds = Kinds();
    // Rounds up: 30 kinds make 54 / 25 = 2 blocks side by side, and no kinds make 0.
    const int blocks = (int(kinds.size()) + kRowsPerBlock - 1) / kRowsPerBlock;
    const float blockW = kLabelW + kCellW * kStateCount;
    // At least one block's width is kept, so an empty gallery still has a valid surface. Two
    // blocks measure 48.4 by 76 units, about 2420 by 3800 pixels.
    const float worldW = blockW * float(std::max(1, blocks)), worldH = kHeaderH + kCellH * kRowsPerBlock;
    const int pw = int(worldW * kPixelsPerUnit), ph = int(worldH * kPixelsPerUnit);
    if (auto* rs = engine::RenderSystem::Current()) rs->SetScreenSize(pw, ph);
    engine::Camera::SetFallbackScreenSize(pw, ph);
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->SetTag("MainCamera");
    // The grid runs right from x = 0 and down from y = 0, so its centre is at half the width and
    // minus half the height. Half the height as orthographic size then shows exactly the full
    // grid.
    camObj->transform().SetPosition({worldW / 2, -worldH / 2, -10});
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->orthographicSize = worldH / 2;
    cam->backgroundColor = engine::Color::Rgba8(196, 188, 168);

    auto* size = camObj->AddComponent<GallerySize>();
    size->width = pw, size->height = ph;
    GameObject* canvasObj = GameObject::Create("GalleryCanvas");
    auto* canvas = canvasObj->AddComponent<engine::Canvas>();
    // One canvas unit has to stay one pixel, since the labels are placed by kPixelsPerUnit alone.
    canvas->scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
    // Takes the left edge, vertical middle and width in world units, but the font size in pixels.
    // With a height of 76, y = -0.5 lands 3775 pixels above the bottom.
    auto label = [&](const std::string& text, float x, float y, float w, int size, bool bold) {
        auto* rt = engine::RectTransform::Create("Label", canvasObj);
        // Canvas pixels from the bottom-left; world y runs down from 0 at the top edge.
        rt->Set({0, 0}, {0, 0}, {0, 0.5f}, {x * kPixelsPerUnit, (worldH + y) * kPixelsPerUnit},
                {w * kPixelsPerUnit, 30});
        engine::MakeLabel(rt, text, size, engine::Color::Rgba8(40, 36, 30), engine::TextAnchor::MiddleLeft, bold);
    };
    // The headings are repeated over each block, as every block has its own set of columns.
    for (int b = 0; b < blocks; ++b)
        for (int s = 0; s < kStateCount; ++s)
            label(kStates[s], float(b) * blockW + kLabelW + kCellW * float(s) + 0.2f, -kHeaderH * 0.5f, kCellW, 18,
                  true);

    for (size_t k = 0; k < kinds.size(); ++k) {
        // Fills a block downwards before starting the next: index 30 goes to block 1, row 5.
        const int block = int(k) / kRowsPerBlock, row = int(k) % kRowsPerBlock;
        const float x0 = float(block) * blockW, yTop = -kHeaderH - kCellH * float(row);
        label(kinds[k], x0 + 0.1f, yTop - kCellH * 0.5f, kLabelW, 15, false);
        // A kind without a usable template keeps its label and an empty row, which shows that it
        // is missing.
        if (!SceneItemRenderTemplates::EnsureSpriteTemplate(kinds[k])) continue;
        for (int s = 0; s < kStateCount; ++s) {
            GameObject* g = engine::Templates::Instantiate(kinds[k], nullptr, true);
            auto* r = g ? g->GetComponent<SceneItemSpriteCtrl>() : nullptr;
            if (!r) continue;
            // Feet a third of the way up the cell.
            g->transform().SetPosition({x0 + kLabelW + kCellW * (float(s) + 0.5f), yTop - kCellH * 0.7f, 0});
            // Done here because the state calls below follow at once, within the same build.
            r->Init();
            // "Idle" matches no branch and stays as Init leaves it. The mask, blink and fade cells
            // are likewise given no other state, so each shows its effect on that same starting
            // pose.
            const std::string state = kStates[s];
            if (state == "Run") r->SetState(Data::State::WALK);
            else if (state == "Attack") r->SetState(Data::State::ATTACK);
            else if (state == "FallBack" || state == "FallFront") r->Play(state, 1, false);
            else if (state == "Mask") r->WearMask(true);
            else if (state == "Blink") r->StartBlink();
            else if (state == "Fade") r->FadeOut(3);
        }
    }
}

}  // namespace

void Register() { engine::SceneManager::Register("UnitGalleryScene", Build); }

}  // namespace UnitGalleryScene
