#include <set>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "engine/storage/Settings.h"
#include "game/data/Items.h"
#include "game/sound/SoundController.h"
#include "game/storage/ItemsStoreCatalog.h"
#include "game/storage/LocalStore.h"

using namespace engine;

namespace {

class SoundControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the first LoadClip below, since the clips are looked up by bare name.
        io::SetAssetsPath(std::string(TW_TEST_BINARY_DIR) + "/assets");
        GameObject* go = GameObject::Create("SoundController");
        sound = go->AddComponent<SoundController>();
        for (const char* name : {"rifle_shot", "mg_burst", "bgm", "distant_war", "whistle"})
            sound->sounds.push_back(Audio::LoadClip(name));
        // A fatal failure in SetUp makes the test framework skip the test body, so missing assets
        // show up here and not as a null clip later.
        ASSERT_NE(sound->sounds.front(), nullptr);
    }
    // Builds the store before the controller is initialised. It is not part of SetUp, so a test
    // can fill the settings first.
    void Init() {
        store = std::make_unique<LocalStore>(settings, catalog);
        sound->Init();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60);
    }
    // Members are destroyed in reverse order, so the engine goes first, while the store, the
    // catalog and the settings still exist. The catalog is built from items and so has to follow
    // it.
    Settings settings{":memory:"};
    Items items;
    ItemsStoreCatalog catalog{items};
    std::unique_ptr<LocalStore> store;
    Engine engine;
    SoundController* sound = nullptr;
};

TEST_F(SoundControllerTest, StoredSwitchesAreOnExactlyWhenOne) {
    struct Case {
        int stored;  // -1: missing
        bool on;
    };
    // A missing value counts as on and is written back as 1. A stored 2 counts as off and is
    // written back as 0, so any test for "not zero" would get this case wrong.
    for (const Case& c : {Case{-1, true}, Case{1, true}, Case{0, false}, Case{2, false}}) {
        settings.DeleteAll();
        if (c.stored >= 0) {
            settings.SetInt("is_sound_effects_on", c.stored);
            settings.SetInt("is_music_on", c.stored);
        }
        store = std::make_unique<LocalStore>(settings, catalog);
        sound->Init();
        EXPECT_EQ(sound->isSoundEffectsOn, c.on) << c.stored;
        EXPECT_EQ(sound->isMusicOn, c.on) << c.stored;
        EXPECT_EQ(settings.GetInt("is_sound_effects_on", -1), c.on ? 1 : 0) << c.stored;  // stored again as 1/0
    }
    sound->Mute(true);
    EXPECT_EQ(settings.GetInt("is_sound_effects_on", -1), 0);
    EXPECT_EQ(settings.GetInt("is_music_on", -1), 0);
}

TEST_F(SoundControllerTest, EleventhEffectInAFrameReusesTheFirstSource) {
    Init();
    AudioSource* first = sound->PlaySoundEffect("rifle_shot");
    ASSERT_NE(first, nullptr);
    // The set counts distinct sources: the first one and nine more make ten. No frame is stepped
    // in between, so the eleventh call has to take a source that is already in use.
    std::set<AudioSource*> used{first};
    for (int i = 0; i < 9; ++i) used.insert(sound->PlaySoundEffect("mg_burst"));
    EXPECT_EQ(used.size(), 10u);
    AudioSource* eleventh = sound->PlaySoundEffect("whistle");
    EXPECT_EQ(eleventh, first);
    EXPECT_EQ(first->clip->name(), "whistle");
}

TEST_F(SoundControllerTest, PlayByNameRules) {
    Init();
    EXPECT_EQ(sound->PlayRandomSoundEffect(""), nullptr);
    EXPECT_EQ(sound->PlaySoundEffect("no_such_clip"), nullptr);
    EXPECT_EQ(sound->PlaySoundEffect(""), nullptr);
    std::set<std::string> seen;
    // With an even choice between two names, 40 draws miss one of them about twice in 2^40 runs,
    // so the test does not depend on luck.
    for (int i = 0; i < 40; ++i) seen.insert(sound->PlayRandomSoundEffect("rifle_shot,mg_burst")->clip->name());
    EXPECT_EQ(seen, (std::set<std::string>{"rifle_shot", "mg_burst"}));
    sound->SoundEffectsOn(false);
    EXPECT_EQ(sound->PlaySoundEffect("rifle_shot"), nullptr);
    EXPECT_EQ(sound->PlayRandomSoundEffect("rifle_shot,mg_burst"), nullptr);
    sound->StopSound(nullptr);  // effects off hand out null; stopping it is harmless
}

TEST_F(SoundControllerTest, MusicSwitchSetsVolumeAndBgmStartsOnce) {
    Init();
    sound->PlayBGMIfNotExists();
    sound->PlayBGMIfNotExists();
    int bgm = 0;
    AudioSource* bgmSource = nullptr;
    // A slot can be without a clip, so that is checked before the name. The count shows that the
    // second call started no second copy.
    for (auto& s : sound->musicSourceSlots())
        if (s->clip && s->clip->name() == "bgm") ++bgm, bgmSource = s.Get();
    ASSERT_EQ(bgm, 1);
    EXPECT_FLOAT_EQ(bgmSource->volume(), 0.8f);
    sound->MusicOn(false);
    EXPECT_FLOAT_EQ(bgmSource->volume(), 0.f);
    sound->MusicOn(true);
    // Switching the music back on gives 0.5, not the 0.8 that the track started with.
    EXPECT_FLOAT_EQ(bgmSource->volume(), 0.5f);
}

TEST_F(SoundControllerTest, FadesRunInGameTimeAndAReusedSourceStopsFading) {
    Init();
    // The comma operator starts the music before the first slot is read.
    AudioSource* music = (sound->PlayGamePlayBGM(), sound->musicSourceSlots()[0].Get());
    ASSERT_TRUE(music->isPlaying());
    sound->StopAllSounds();
    EXPECT_FALSE(sound->isBGMPlaying);
    EXPECT_TRUE(sound->IsFadingOut(music));
    // At time scale 0 the 180 frames would be 3 s of real time, longer than the whole fade, yet
    // the volume must not move.
    Time::SetTimeScale(0);
    Frames(180);
    EXPECT_FLOAT_EQ(music->volume(), 1.f);  // held while paused
    Time::SetTimeScale(1);
    // After 1 s the volume is half, so a full fade takes 2 s. The 70 frames that follow bring the
    // total to 130, about 2.17 s, which is past its end.
    Frames(60);
    EXPECT_NEAR(music->volume(), 0.5f, 0.02f);
    Frames(70);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->volume(), 1.f);  // back to its starting volume
    EXPECT_FALSE(sound->IsFadingOut(music));

    // With every effect source fading, a new effect lands on a fading source; it keeps playing.
    for (int i = 0; i < 10; ++i) sound->PlaySoundEffect("mg_burst", true);
    sound->StopAllSounds();
    AudioSource* effect = sound->PlaySoundEffect("rifle_shot", true, 0.9f);
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(sound->IsFadingOut(effect));
    // 200 frames are about 3.3 s. A fade left over from the source's earlier use would have ended
    // by then and stopped the new effect.
    Frames(200);
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_FLOAT_EQ(effect->volume(), 0.9f);
}

}  // namespace
