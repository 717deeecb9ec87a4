/*
 * Checks clip loading and the playback state of audio sources against SDL's dummy driver, so no
 * sound hardware is needed. The device is opened once for the suite and shared by its tests, while
 * each test gets an engine of its own to hold its speaker objects. A test that closes the device
 * must open it again before it ends, or the tests after it would run without one.
 */
#include <cmath>
#include <cstdlib>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

class AudioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The final 0 keeps a driver already chosen in the environment; the dummy is only the
        // default.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_TRUE(Audio::Open()) << "the dummy audio driver should open";
    }
    static void TearDownTestSuite() { Audio::Close(); }

    // The component belongs to its game object, so callers must not delete it. The clip is null
    // when the name cannot be loaded, and the source is returned all the same.
    AudioSource* Source(const std::string& clipName, bool loop) {
        GameObject* g = GameObject::Create("speaker");
        auto* s = g->AddComponent<AudioSource>();
        s->clip = Audio::LoadClip(clipName);
        s->loop = loop;
        return s;
    }
    Engine engine;
};

// The names the game's configuration refers to; the baker makes all of them.
const char* const kClips[] = {
    "bgm",        "distant_war",  "victory_ours",    "victory",        "upgrade",      "whistle",   "aircraft",
    "button_tap", "crate_reward", "coin_collection", "cashbox_pickup", "rifle_shot",   "mg_burst",  "sniper_shot",
    "explosion",  "mortar",       "grenade",         "tank_shot",      "flamethrower", "tank_move", "walk",
    "gas_hiss",   "deploy_1",     "deploy_2",        "death_1",        "death_2",      "death_3",
};

}  // namespace

TEST_F(AudioTest, EveryBakedClipLoadsAndIsAudibleWithoutClipping) {
    for (const char* name : kClips) {
        SCOPED_TRACE(name);
        auto clip = Audio::LoadClip(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length(), 0.05f);
        EXPECT_EQ(Audio::LoadClip(name), clip);  // cached

        SDL_AudioSpec spec;
        Uint8* buf = nullptr;
        Uint32 bytes = 0;
        // Reads the baked file directly, because the peak has to be measured on the raw samples.
        const std::string path = std::string(TW_TEST_BINARY_DIR) + "/assets/sound/" + name + ".wav";
        ASSERT_NE(SDL_LoadWAV(path.c_str(), &spec, &buf, &bytes), nullptr);
        // The loop below joins bytes as signed 16-bit little-endian samples and would misread any
        // other format.
        ASSERT_EQ(spec.format, AUDIO_S16LSB);
        int peak = 0;
        // The bound i + 1 < bytes skips an odd last byte. Samples are widened to int before abs:
        // bytes 00 80 make -32768, whose absolute value does not fit in 16 bits.
        for (Uint32 i = 0; i + 1 < bytes; i += 2)
            peak = std::max(peak, std::abs(int(Sint16(buf[i] | (buf[i + 1] << 8)))));
        SDL_FreeWAV(buf);
        // Full scale is 32767, so the loudest sample has to lie between roughly 37% and 98% of it.
        EXPECT_LT(peak, 32000);  // headroom, no clipping
        EXPECT_GT(peak, 12000);  // not near-silent
    }
    EXPECT_GT(Audio::LoadClip("bgm")->length(), 8.f);  // the menu music is a real loop
    EXPECT_GE(Audio::LoadAllClips().size(), std::size(kClips));
}

TEST_F(AudioTest, SourcePlaysStopsAndStopsWhenDisabled) {
    AudioSource* s = Source("walk", true);
    ASSERT_NE(s->clip, nullptr);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_GE(s->time(), 0.f);
    EXPECT_LE(s->time(), s->clip->length());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.f);

    s->Play();
    // The source is playing again at this point, so the check shows that deactivating its object
    // is what stops it.
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());

    // Volume is limited to 1, so 3 reads back as 1.
    s->SetVolume(3);
    EXPECT_EQ(s->volume(), 1.f);
}

TEST_F(AudioTest, ThirteenSourcesPlayTogetherOnTheirOwnChannels) {
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 13; ++i) {
        // Ten short shots and three music clips, all looping, so none can run out before it is
        // checked.
        sources.push_back(Source(i < 10 ? "rifle_shot" : "bgm", true));
        sources.back()->Play();
    }
    for (auto* s : sources) EXPECT_TRUE(s->isPlaying());
    sources[0]->Play();  // restarting one leaves the others alone
    for (auto* s : sources) EXPECT_TRUE(s->isPlaying());
    Destroy(sources[3]->gameObject());
    engine.Step(1.0 / 60);
    // The fourth source went with its object during the step, so its pointer must not be followed.
    for (size_t i = 0; i < sources.size(); ++i)
        if (i != 3) {
            EXPECT_TRUE(sources[i]->isPlaying());
        }
}

TEST_F(AudioTest, MissingOrUnsafeClipNamesLogAndPlayNothing) {
    Log::SetEcho(false);
    // The count runs on across tests, so only the difference is compared.
    const auto warnings = Log::Count(LogKind::Warning);
    EXPECT_EQ(Audio::LoadClip("no_such_clip"), nullptr);
    EXPECT_EQ(Audio::LoadClip("../config/config"), nullptr);
    EXPECT_EQ(Audio::LoadClip(""), nullptr);
    EXPECT_EQ(Audio::LoadClip("no_such_clip"), nullptr);  // reported once
    // Four calls but three different names, and the repeated one adds no warning.
    EXPECT_EQ(Log::Count(LogKind::Warning), warnings + 3);
    Log::SetEcho(true);

    AudioSource* s = Source("no_such_clip", false);
    s->Play();  // no clip: nothing happens
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, WithoutADeviceSourcesRunSilentButKeepTheirState) {
    Audio::Close();
    Log::SetEcho(false);
    const auto warnings = Log::Count(LogKind::Warning);
    // The 1 overwrites the dummy set for the suite, so that opening must fail.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    EXPECT_FALSE(Audio::Open());
    EXPECT_FALSE(Audio::Open());
    EXPECT_EQ(Log::Count(LogKind::Warning), warnings + 1);  // said once
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log::SetEcho(true);
    EXPECT_FALSE(Audio::IsOpen());

    AudioSource* s = Source("tank_move", true);
    ASSERT_NE(s->clip, nullptr);
    // The length is known with the device closed, so loading a clip does not depend on it.
    EXPECT_NEAR(s->clip->length(), 2.4f, 0.01f);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    // Leaves the device open again for the other tests of the suite.
    ASSERT_TRUE(Audio::Open());
}
