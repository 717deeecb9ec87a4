/*
 * Runs a scene with one camera and one driver, whose routine takes the job's figures strictly one
 * after another. For each figure it creates an instance, measures its poses to size a square
 * render target, then hands figure and camera to a fresh composer and polls that once a frame
 * until it has finished. The job is filled in through NextJob before the scene loads, because
 * Build copies it into the driver. The tallies sit outside the scene objects, so they can still be
 * read after the run.
 */
#include "game/render/SpriteSheetAuthoringScene.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/anim/Armature.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/io/Files.h"
#include "engine/render/Camera.h"
#include "game/render/RenderCameraCtrl.h"
#include "game/render/SceneItemPrefabCtrl.h"
#include "game/render/SceneItemRenderTemplates.h"
#include "game/render/SpriteSheetComposer.h"

using engine::GameObject;

namespace SpriteSheetAuthoringScene {

namespace {

Job g_job;
int g_written = 0, g_failed = 0;

// Square frames just large enough for every pose of every animation, the
// figure's origin (its feet) at the centre.
int FrameSize(engine::anim::Skeleton& s, const std::vector<std::string>& animations, int framesCount) {
    // The frame is centred on the origin, so the farthest edge on either side decides the half
    // size; 0.1 is the floor when no listed animation exists.
    float half = 0.1f;
    for (const auto& a : animations) {
        if (!s.HasAnimation(a)) continue;
        for (int f = 0; f < framesCount; ++f) {
            // These are the same steps the composer renders: with 8 frames 0, 0.125 up to 0.875.
            // Changing one without the other would let a rendered pose exceed the measured frame.
            s.GotoAndStopByProgress(a, float(f) / float(framesCount));
            const engine::Rect r = s.Bounds();
            half = std::max({half, std::abs(r.x), std::abs(r.xMax()), std::abs(r.y), std::abs(r.yMax())});
        }
    }
    // At 100 pixels per unit both halves together take 200, with a margin of 4 pixels a side. A
    // half size of 0.5 gives about 108 pixels, rounded up to 112, the next multiple of 8.
    const int px = int(std::ceil((half + 0.04f) * 200.f));
    return std::min(1024, (px + 7) / 8 * 8);
}

class AuthoringCtrl : public engine::Component {
public:
    Job job;
    RenderCameraCtrl* cam = nullptr;
    void Start() override { StartRoutine(Run()); }

private:
    // Each figure adds to exactly one of the two tallies; an empty folder counts as one failure,
    // so that the run does not pass as a success.
    engine::Routine Run() {
        std::vector<std::string> figures = job.figures;
        if (figures.empty()) {
            std::error_code ec;
            const auto dir = std::filesystem::path(engine::io::AssetsPath()) / "anim" / "units";
            // With the error code given, an unreadable folder yields no entries instead of
            // throwing, and the reason goes into the message below.
            for (const auto& e : std::filesystem::directory_iterator(dir, ec))
                if (e.path().extension() == ".json") figures.push_back(e.path().stem().string());
            // Directory order is unspecified; sorting keeps the runs in the same order.
            std::sort(figures.begin(), figures.end());
            if (figures.empty()) {
                engine::Log::Error("Sprite sheets: no skeletal figures in \"" + dir.string() + "\"" +
                                   (ec ? " (" + ec.message() + ")" : std::string()));
                ++g_failed;
            }
        }
        for (const auto& name : figures) {
            // A baked figure, else a skeletal template registered under the name.
            GameObject* figure = SceneItemRenderTemplates::InstantiateFigure(name);
            if (!figure && engine::Templates::Has(name)) figure = engine::Templates::Instantiate(name, nullptr, true);
            if (!figure) {
                engine::Log::Error("Sprite sheet \"" + name + "\": no skeletal figure of that name");
                ++g_failed;
                continue;
            }
            auto* prefab = figure ? figure->GetComponent<SceneItemPrefabCtrl>() : nullptr;
            if (!prefab || !prefab->Armature || !prefab->Armature->hasSkeleton()) {
                engine::Log::Error("Sprite sheet \"" + name + "\": the figure has no skeleton");
                ++g_failed;
                if (figure) engine::Destroy(figure);
                continue;
            }
            // The composer names its sprite group after this object, so the name has to be set
            // before it starts.
            figure->SetName(name);
            const int size = FrameSize(prefab->Armature->animation(), job.animations, job.framesCount);
            const int ss = std::max(1, job.supersample);
            cam->supersample = ss;
            cam->camera()->targetTexture = engine::Texture::CreateRenderTarget(size * ss, size * ss, "authoring");
            // The orthographic size is half the view height in units: 112 pixels give 0.56, which
            // keeps 100 pixels per unit whatever the supersampling.
            cam->camera()->orthographicSize = float(size) / 200.f;
            // The composer begins from its own Start, so the fields must all be filled before this
            // routine yields.
            GameObject* host = GameObject::Create("Composer");
            auto* composer = host->AddComponent<SpriteSheetComposer>();
            composer->Rendercamera = cam;
            composer->Prefab = prefab;
            composer->animations = job.animations;
            composer->framesCount = job.framesCount;
            composer->outputFolder = job.outputFolder;
            while (!composer->finished()) co_await engine::NextFrame{};
            (composer->succeeded() ? g_written : g_failed)++;
            if (!composer->succeeded()) engine::Log::Error("Sprite sheet \"" + name + "\": not written");
            engine::Destroy(host);
            engine::Destroy(figure);
            co_await engine::NextFrame{};
        }
        const std::string tally =
            "Sprite sheets: " + std::to_string(g_written) + " written, " + std::to_string(g_failed) + " failed";
        if (g_failed > 0) engine::Log::Error(tally);
        else engine::Log::Info(tally);
        // Without quitWhenDone the engine keeps running and the caller reads the tallies itself.
        if (!job.quitWhenDone) co_return;
        // Run by the game (--scene): its exit code tells a failure from a success.
        if (auto* app = engine::Application::Current()) app->Quit(g_failed > 0 ? 1 : 0);
        engine::Engine::Current().RequestQuit();
    }
};

void Build(engine::Scene&) {
    g_written = g_failed = 0;
    GameObject* camObj = GameObject::Create("RenderCamera");
    camObj->transform().SetPosition({0, 0, -10});
    auto* camera = camObj->AddComponent<engine::Camera>();
    camera->backgroundColor = engine::Color::Clear();
    auto* cam = camObj->AddComponent<RenderCameraCtrl>();
    GameObject* driver = GameObject::Create("SpriteSheetAuthoring");
    auto* ctrl = driver->AddComponent<AuthoringCtrl>();
    // A copy: later changes to NextJob leave a running list alone.
    ctrl->job = g_job;
    ctrl->cam = cam;
}

}  // namespace

// The reference is to lasting storage, so values set for one load stay in force for the next.
Job& NextJob() { return g_job; }
int Written() { return g_written; }
int Failed() { return g_failed; }
void Register() { engine::SceneManager::Register(kName, Build); }

}  // namespace SpriteSheetAuthoringScene
