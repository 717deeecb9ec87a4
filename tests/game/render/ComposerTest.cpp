// The sheet-authoring tool on a baked figure: compose, write, read back.
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/anim/Armature.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/io/Files.h"
#include "game/render/Atlas.h"
#include "game/render/SceneItemPrefabCtrl.h"
#include "game/render/SpriteSheetAuthoringScene.h"

namespace fs = std::filesystem;

namespace {

// Runs the sheet-authoring scene in an engine of its own, then checks the counters and files it
// leaves. The job has to be in NextJob before the scene is loaded. The engine is stepped until the
// scene asks to quit, at most 2000 steps or about 33 simulated seconds, so a job that never ends
// gives false instead of hanging. The engine is gone when this returns, so the tests read the
// static Written and Failed counts and the output folder.
bool RunJob(const SpriteSheetAuthoringScene::Job& job) {
    engine::Engine engine;
    SpriteSheetAuthoringScene::NextJob() = job;
    SpriteSheetAuthoringScene::Register();
    engine.scenes().LoadScene(SpriteSheetAuthoringScene::kName);
    for (int i = 0; i < 2000 && !engine.quitRequested(); ++i) engine.Step(1.0 / 60.0);
    return engine.quitRequested();
}

}  // namespace

TEST(SheetComposer, ComposesABakedFigureIntoAnAtlasThatReadsBack) {
    const fs::path out = fs::temp_directory_path() / "tw_composer_test";
    fs::remove_all(out);
    SpriteSheetAuthoringScene::Job job;
    job.figures = {"rifleman"};
    job.outputFolder = out.string();
    job.animations = {"Idle", "Missing", "Attack"};
    job.framesCount = 4;
    // True only means that the scene asked to quit. Whether a figure was saved shows in Written
    // and in the files.
    ASSERT_TRUE(RunJob(job));
    EXPECT_EQ(SpriteSheetAuthoringScene::Written(), 1);
    auto text = engine::io::ReadText((out / "rifleman" / "TextureData.json").string());
    ASSERT_TRUE(text);
    Atlas atlas;
    std::string error;
    ASSERT_TRUE(Atlas::FromJson(nlohmann::ordered_json::parse(*text), atlas, &error)) << error;
    // A name the skeleton lacks makes no set.
    ASSERT_EQ(atlas.spriteGroup.spriteSets.size(), 2u);
    const SpriteSet& idle = atlas.spriteGroup.spriteSets[0];
    const SpriteSet& attack = atlas.spriteGroup.spriteSets[1];
    EXPECT_EQ(idle.name, "Idle");
    EXPECT_EQ(idle.frames, 4);
    // 4 / 1.6 is 2.5, and the speed read back is its integer part, 2. For the attack 4 / 0.5 is
    // exactly 8.
    EXPECT_FLOAT_EQ(idle.fps, 2.f);    // 4 frames over 1.6 s
    EXPECT_FLOAT_EQ(attack.fps, 8.f);  // over 0.5 s
    EXPECT_EQ(idle.rows, 5);
    EXPECT_EQ(idle.columns, 1);
    // The rifle's muzzle is ahead of the soldier at chest height, his head above it.
    for (int f = 0; f < attack.frames; ++f) {
        EXPECT_GT(attack.gunPointPositions[size_t(f)].x, 0.25f) << f;
        EXPECT_GT(attack.gunPointPositions[size_t(f)].y, 0.35f) << f;
        EXPECT_LT(attack.gunPointPositions[size_t(f)].y, 0.8f) << f;
        EXPECT_GT(attack.headPositions[size_t(f)].y, attack.gunPointPositions[size_t(f)].y) << f;
    }
    auto png = engine::Image::LoadPng((out / "rifleman" / "Texture.png").string());
    ASSERT_TRUE(png);
    EXPECT_LE(png->width(), Atlas::kMaxSize);
    fs::remove_all(out);
}

TEST(SheetComposer, RefusesAnAnimationWithoutDuration) {
    // Data the file reader would refuse, made in code: the tool must not divide by zero.
    auto data = std::make_shared<engine::anim::SkeletonData>();
    data->name = "zero";
    data->bones.push_back({"root"});
    engine::anim::AttachmentData box;
    box.name = "box";
    box.size = {0.2f, 0.2f};
    data->attachments.push_back(box);
    engine::anim::AnimationData still;
    still.name = "Idle";
    // A speed worked out as frames divided by duration has no value here.
    still.duration = 0;
    data->animations.push_back(still);
    // The template registry outlives this function, so the factory holds its own shared pointer to
    // the skeleton.
    engine::Templates::Register("zero", [data](engine::GameObject& root) {
        auto* p = root.AddComponent<SceneItemPrefabCtrl>();
        p->Armature = engine::GameObject::Create("Armature", &root)->AddComponent<engine::anim::Armature>();
        p->Armature->SetData(data);
    });
    const fs::path out = fs::temp_directory_path() / "tw_composer_zero";
    fs::remove_all(out);
    SpriteSheetAuthoringScene::Job job;
    job.figures = {"zero"};
    job.outputFolder = out.string();
    job.animations = {"Idle"};
    engine::Log::SetEcho(false);
    engine::Log::ResetCounts();
    // The refused figure must not stall the tool: the job still has to reach its end, with the
    // failure counted and logged.
    ASSERT_TRUE(RunJob(job));
    engine::Log::SetEcho(true);
    EXPECT_EQ(SpriteSheetAuthoringScene::Failed(), 1);
    EXPECT_GE(engine::Log::Count(engine::LogKind::Error), 1u);
    // No description may be left behind, or a later reader would take the figure for finished.
    EXPECT_FALSE(fs::exists(out / "zero" / "TextureData.json"));
}
