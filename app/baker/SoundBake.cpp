// Bakes the game's sound effects and music into <assets>/sound/NAME.wav.
// Every clip is synthesized from a fixed seed, so a build always gives the same files.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/baker/BakeStep.h"
#include "app/baker/SoundSynth.h"

namespace baker {
namespace {

using namespace synth;
constexpr double kTwoPi = 6.283185307179586;

// Equal temperament anchored at note 69 = 440 Hz, with twelve steps doubling the frequency: note
// 81 gives 880 Hz and note 72 about 523 Hz. Fractional notes work too, as the argument is a
// double.
double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// ---- building blocks -------------------------------------------------------

// A shot: a sharp crack, a noisy body and a low thump, then reflections off the field.
Buffer Shot(Noise& rng, double seconds, float crack, float bodyHz, double bodyDecay, float echo) {
    // The level is left raw here. The clips that call this pass their final mix through Finish, so
    // the gains below set only the balance between crack, body and thump.
    Buffer out(size_t(Samples(seconds)));
    OnePole hp, body;
    // SetLowpass also sets the corner for High, which returns the input minus its low part. This
    // filter therefore keeps what lies above 2500 Hz for the crack.
    hp.SetLowpass(2500);
    body.SetLowpass(bodyHz);
    double thumpPhase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        float n = rng.White();
        float c = hp.High(n) * AttackDecay(t, 0.0004, 0.012) * crack;
        float b = body.Low(n) * AttackDecay(t, 0.001, bodyDecay) * 2.2f;
        // The frequency slides from 145 Hz down towards 55 Hz, so the phase is summed sample by
        // sample. Computing sin(2*pi*f*t) with a changing f would bend the pitch wrongly.
        thumpPhase += kTwoPi * (55 + 90 * std::exp(-t / 0.03)) / kRate;
        float th = float(std::sin(thumpPhase)) * AttackDecay(t, 0.001, 0.05) * 0.7f;
        out[i] = c + b + th;
    }
    // reflections: later, softer and duller
    Buffer dry = out;
    // Each delay also sets its own cut-off below: 0.071 s gives about 1260 Hz and 0.41 s about 520
    // Hz. With echo 0.35 the four gains are 0.35, 0.21, 0.126 and about 0.076.
    const double delays[] = {0.071, 0.153, 0.262, 0.41};
    float g = echo;
    for (double d : delays) {
        OnePole lp;
        lp.SetLowpass(1800 / float(1 + d * 6));
        Buffer refl(dry.size());
        // Reflections are filtered from the dry copy, not from out, because out already holds the
        // earlier reflections and would echo them again.
        for (size_t i = 0; i < dry.size(); ++i) refl[i] = lp.Low(dry[i]);
        // Mix clips at the end of out, so a delay longer than the shot adds nothing. The 0.35 s
        // shots of MgBurst never get the 0.41 s reflection.
        Mix(out, refl, Samples(d), g);
        g *= 0.6f;
    }
    return out;
}

// A blast: noise whose cut-off falls, a sub drop and late debris.
Buffer Blast(Noise& rng, double seconds, double size, bool debris) {
    Buffer out(size_t(Samples(seconds)));
    OnePole lp, lp2;
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        // The cut-offs are reset for each sample while the filters keep their state, giving a
        // smooth sweep: the first falls from 3400 Hz towards 200, the second from 1650 towards
        // 150.
        lp.SetLowpass(float(200 + 3200 * std::exp(-t / (0.12 * size))));
        lp2.SetLowpass(float(150 + 1500 * std::exp(-t / (0.2 * size))));
        float n = lp2.Low(lp.Low(rng.White()));
        float roar = n * AttackDecay(t, 0.004, 0.35 * size) * 3.5f;
        phase += kTwoPi * (28 + 60 * std::exp(-t / 0.15)) / kRate;
        float sub = float(std::sin(phase)) * AttackDecay(t, 0.003, 0.4 * size) * 0.9f;
        float crack = rng.White() * AttackDecay(t, 0.0005, 0.008) * 0.6f;
        out[i] = roar + sub + crack;
    }
    if (debris) {
        for (int k = 0; k < 26; ++k) {
            // Grains start between 0.15 s and 70% of the length, so seconds * 0.7 has to stay
            // above 0.15. For a 2 s blast the latest start is 1.4 s.
            double at = rng.Range(0.15f, float(seconds * 0.7));
            Buffer grit(size_t(Samples(0.03)));
            BandPass bp;
            bp.Set(rng.Range(1200, 4000), 3);
            for (size_t i = 0; i < grit.size(); ++i)
                grit[i] = bp.Process(rng.White()) * AttackDecay(double(i) / kRate, 0.001, 0.006);
            // Later grains are quieter: one at 0.15 s is mixed at about 0.37, one at 1.4 s at
            // about 0.03.
            Mix(out, grit, Samples(at), float(0.5 * std::exp(-at / 0.5)));
        }
    }
    return out;
}

// The weight scales the thud alone. Since the crunch keeps its level, a larger weight makes the
// step sound heavier and not just louder. The crunch frequency is drawn per call, so successive
// steps from one generator differ.
Buffer Footstep(Noise& rng, float weight) {
    Buffer out(size_t(Samples(0.16)));
    BandPass crunch;
    crunch.Set(rng.Range(1400, 2400), 1.2f);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        phase += kTwoPi * (70 + 40 * std::exp(-t / 0.02)) / kRate;
        float thud = float(std::sin(phase)) * AttackDecay(t, 0.002, 0.025) * weight;
        // White() runs from -1 to 1, so with evenly spread noise about one sample in five passes
        // 0.6 and keeps full strength; the rest drop to a fifth.
        float grain = rng.White() > 0.6f ? 1.f : 0.2f;  // gravel: uneven grains
        float c = crunch.Process(rng.White() * grain) * AttackDecay(t, 0.005, 0.04) * 1.4f;
        out[i] = thud + c;
    }
    return out;
}

// Noise rung through a narrow band-pass around hz and cut short by decay. It is the shared raw
// material for track clanks, kit rattle, the rifle bolt and latches, and callers set its level
// through the mix gain.
Buffer Click(Noise& rng, double seconds, float hz, double decay) {
    Buffer out(size_t(Samples(seconds)));
    BandPass bp;
    bp.Set(hz, 4);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = bp.Process(rng.White()) * AttackDecay(double(i) / kRate, 0.0003, decay) * 3;
    return out;
}

// Pairs of frequency ratio and amplitude for Bell, shared by CoinCollection and CashboxPickup so
// that both ring alike. A change here alters both clips.
const std::vector<std::pair<float, float>> kCoinPartials = {{1, 1}, {1.5f, 0.6f}, {2.02f, 0.5f}, {2.76f, 0.3f}};

// ---- the clips ---------------------------------------------------------------

Buffer RifleShot() {
    // A clip that needs noise starts its own generator with its own seed, so editing one clip
    // leaves the others unchanged. Within a clip, adding or removing a draw shifts the random
    // values that follow it.
    Noise rng(101);
    Buffer b = Shot(rng, 0.8, 1.0f, 1400, 0.07, 0.35f);
    // Finish comes last because it scales the whole mix to the peak. 0.89 is about 1 dB below full
    // scale.
    Finish(b, 0.89f);
    return b;
}

// Built like RifleShot, but with a stronger crack, a brighter body and longer, louder reflections,
// for which the buffer grows from 0.8 to 1.4 s.
Buffer SniperShot() {
    Noise rng(102);
    Buffer b = Shot(rng, 1.4, 1.6f, 1900, 0.09, 0.5f);
    Finish(b, 0.89f);
    return b;
}

// Seven shots 85 ms apart, close to twelve a second. One generator runs through them, so no two
// shots have the same noise. The last starts by 0.516 s and lasts 0.35 s, which fits the 1 s
// buffer.
Buffer MgBurst() {
    Noise rng(103);
    Buffer out(size_t(Samples(1.0)));
    for (int k = 0; k < 7; ++k) {
        Buffer s = Shot(rng, 0.35, 0.7f, rng.Range(1000, 1300), 0.035, 0.25f);
        Mix(out, s, Samples(k * 0.085 + rng.Range(0, 0.006f)), rng.Range(0.8f, 1.f));
    }
    Finish(out, 0.89f);
    return out;
}

Buffer Explosion() {
    Noise rng(104);
    Buffer b = Blast(rng, 2.0, 1.0, true);
    Finish(b, 0.89f);
    return b;
}

// The lengths have to add up: the whistle takes 0.85 s and the blast 1.75 s, filling the 2.6 s
// buffer exactly. Lengthening either without the buffer would clip the tail.
Buffer Mortar() {
    Noise rng(105);
    Buffer out(size_t(Samples(2.6)));
    // the shell's falling whistle, then the blast
    Buffer whistle(size_t(Samples(0.85)));
    double phase = 0;
    for (size_t i = 0; i < whistle.size(); ++i) {
        double t = double(i) / kRate;
        // The pitch drops in a straight line from 1500 Hz to 850 Hz at the moment the blast
        // begins. The level rises over 0.5 s and has no fade-out, because the blast covers the
        // end.
        phase += kTwoPi * (1500 - 650 * t / 0.85) / kRate;
        whistle[i] = float(std::sin(phase) * std::min(1.0, t / 0.5) * 0.18);
    }
    Mix(out, whistle, 0);
    Mix(out, Blast(rng, 1.75, 0.9, true), Samples(0.85));
    Finish(out, 0.89f);
    return out;
}

Buffer Grenade() {
    Noise rng(106);
    Buffer out(size_t(Samples(1.7)));
    Mix(out, Bell(3100, 0.25, 0.08, {{1, 1}, {1.52f, 0.6f}, {2.3f, 0.3f}}), 0, 0.25f);  // the lever flies off
    // The blast starts at 0.4 s and lasts 1.3 s, ending exactly with the 1.7 s buffer.
    Mix(out, Blast(rng, 1.3, 0.7, true), Samples(0.4));
    Finish(out, 0.89f);
    return out;
}

Buffer TankShot() {
    Noise rng(107);
    // The blast supplies the buffer and its length, and the 1 s shot is laid over its start for
    // the sharp attack. Debris is off, so no grains scatter after the gun fires.
    Buffer out = Blast(rng, 1.6, 0.8, false);
    Mix(out, Shot(rng, 1.0, 1.2f, 900, 0.1, 0.45f), 0, 0.7f);
    Finish(out, 0.89f);
    return out;
}

Buffer Flamethrower() {
    Noise rng(108);
    double seconds = 1.5;
    Buffer out(size_t(Samples(seconds)));
    BandPass roar;
    roar.Set(550, 0.7f);
    OnePole flicker, hiss;
    flicker.SetLowpass(9);
    hiss.SetLowpass(3000);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        // The product of two ramps rises over 60 ms and falls to zero over the last 0.35 s; min()
        // holds each ramp at 1 in between.
        double env = std::min(1.0, t / 0.06) * std::min(1.0, (seconds - t) / 0.35);
        // Noise through a 9 Hz low-pass becomes a slow wander around 0.7, which makes the roar
        // surge unevenly. The large factor makes up for how little of the noise survives that
        // filter.
        float f = 0.7f + 2.5f * flicker.Low(rng.White());
        float n = rng.White();
        out[i] = float(env) * (roar.Process(n) * f * 1.6f + hiss.High(n) * 0.12f);
    }
    Finish(out, 0.85f);
    return out;
}

Buffer TankMove() {
    // Loops: 2.4 s hold exactly 78 engine cycles and 16 track clanks.
    Noise rng(109);
    // These two numbers belong together: 2.4 * 32.5 = 78 whole cycles. A length that left a part
    // cycle would make the wave jump at the loop point.
    const double seconds = 2.4, f0 = 32.5;
    Buffer out(size_t(Samples(seconds)));
    OnePole lp;
    lp.SetLowpass(500);
    double phase = 0;
    // settle the filter on one lap first so the loop point matches
    for (int lap = 0; lap < 2; ++lap) {
        // Restarting the phase causes no jump, as a lap ends on a whole cycle of the fundamental
        // and so of each harmonic. Only the filter's state carries over, and only the second lap
        // is stored.
        phase = 0;
        for (size_t i = 0; i < out.size(); ++i) {
            phase += kTwoPi * f0 / kRate;
            double v = 0;
            // Offsetting each harmonic by k * 0.7 keeps the peaks from lining up into one sharp
            // spike per cycle.
            for (int k = 1; k <= 18; ++k) v += std::sin(phase * k + k * 0.7) / std::sqrt(double(k));
            float y = lp.Low(float(v) * 0.5f);
            if (lap == 1) out[i] = y;
        }
    }
    for (int k = 0; k < 16; ++k) {
        Buffer clank = Click(rng, 0.06, rng.Range(1700, 2600), 0.012);
        MixWrap(out, clank, Samples(k * 0.15 + rng.Range(0, 0.01f)), rng.Range(0.15f, 0.3f));
    }
    // Fading the ends is off for looping clips, since it would leave a dip in level at each
    // repeat.
    Finish(out, 0.8f, false);
    return out;
}

Buffer Walk() {
    // Loops: four steps of a marching pair in 1.6 s.
    Noise rng(110);
    Buffer out(size_t(Samples(1.6)));
    // Steps fall every 0.4 s, so four fill the 1.6 s loop evenly. The second, quieter walker
    // follows 0.19 to 0.21 s after the first, nearly halfway, with a small random lag.
    for (int k = 0; k < 4; ++k) {
        MixWrap(out, Footstep(rng, 0.8f), Samples(k * 0.4), 1.f);
        MixWrap(out, Footstep(rng, 0.6f), Samples(k * 0.4 + 0.19 + rng.Range(0, 0.02f)), 0.55f);
        // kit rattle
        MixWrap(out, Click(rng, 0.05, 4500, 0.008), Samples(k * 0.4 + 0.03), 0.12f);
    }
    Finish(out, 0.8f, false);
    return out;
}

// One recipe for the death cries in Clips(): the seed varies the noise, f0a and f0b are the start
// and end pitch in Hz, and the voice moves from vowel a to vowel b over the clip.
Buffer Death(std::uint64_t seed, double seconds, float f0a, float f0b, Vowel a, Vowel b) {
    Noise rng(seed);
    Buffer v = Voice(rng, seconds, f0a, f0b, a, b, 0.35f);
    Finish(v, 0.85f);
    return v;
}

constexpr Vowel kAh{730, 1090, 2440}, kUh{640, 1190, 2390}, kOh{570, 840, 2410}, kU{300, 870, 2240},
    kEh{530, 1840, 2480};

Buffer Deploy1() {
    // boots land in the trench, kit rattles
    Noise rng(120);
    Buffer out(size_t(Samples(0.6)));
    Mix(out, Footstep(rng, 1.2f), 0);
    Mix(out, Footstep(rng, 1.0f), Samples(0.11));
    for (int k = 0; k < 5; ++k) Mix(out, Click(rng, 0.05, rng.Range(3000, 5000), 0.01), Samples(0.05 + k * 0.05), 0.2f);
    Finish(out, 0.8f);
    return out;
}

Buffer Deploy2() {
    // a rifle bolt worked: open, back, forward, closed
    Noise rng(121);
    Buffer out(size_t(Samples(0.55)));
    const double at[] = {0.0, 0.09, 0.25, 0.33};
    const float hz[] = {2200, 3400, 3000, 1800};
    // The two tables are read in step, one entry per bolt movement. Decay grows from 0.012 to
    // 0.027 s, so the closing knock rings longest as well as lowest.
    for (int k = 0; k < 4; ++k) Mix(out, Click(rng, 0.08, hz[k], 0.012 + 0.005 * k), Samples(at[k]));
    Finish(out, 0.8f);
    return out;
}

Buffer GasHiss() {
    Noise rng(122);
    double seconds = 2.0;
    Buffer out(size_t(Samples(seconds)));
    OnePole lp;
    lp.SetLowpass(6000);
    OnePole hp;
    hp.SetLowpass(1500);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        double env = std::min(1.0, t / 0.15) * std::min(1.0, (seconds - t) / 0.8);
        // Low-pass first, then high-pass: together they leave a band from about 1500 to 6000 Hz.
        out[i] = float(env) * hp.High(lp.Low(rng.White()));
    }
    Finish(out, 0.6f);
    return out;
}

Buffer Whistle() {
    // a trench whistle: one long blast with the pea rattling
    Noise rng(111);
    double seconds = 0.9;
    Buffer out(size_t(Samples(seconds)));
    BandPass breath;
    breath.Set(2900, 6);
    double phase = 0;
    OnePole jitter;
    jitter.SetLowpass(40);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        // One signal drives both pitch and loudness, as a pea does. The 31 Hz sine by itself
        // swings the pitch between 2710 and 2990 Hz and the level between 0.5 and 1; the filtered
        // noise makes it irregular.
        double rattle = std::sin(kTwoPi * 31 * t) + 2.5 * jitter.Low(rng.White());
        phase += kTwoPi * (2850 + 140 * rattle) / kRate;
        double env = std::min(1.0, t / 0.02) * std::min(1.0, (seconds - t) / 0.06);
        double am = 0.75 + 0.25 * rattle;
        out[i] = float(env * (std::sin(phase) * am * 0.5 + breath.Process(rng.White()) * 0.4));
    }
    Finish(out, 0.7f);
    return out;
}

Buffer Aircraft() {
    // a propeller plane passing over, pitch falling as it goes
    Noise rng(112);
    double seconds = 3.6;
    Buffer out(size_t(Samples(seconds)));
    OnePole lp, wind;
    wind.SetLowpass(800);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        // Time measured from the closest point at 1.7 s, in units of 0.6 s. Pitch, brightness and
        // loudness all follow from x, so moving the pass means changing 1.7 alone.
        double x = (t - 1.7) / 0.6;
        // The pitch goes from about 106 Hz on approach through 92 Hz overhead to about 78 Hz, with
        // the quickest change at x = 0.
        double f = 92 - 14 * std::tanh(x);
        double near = std::exp(-0.5 * x * x / 2.2);
        lp.SetLowpass(float(500 + 2500 * near));
        phase += kTwoPi * f / kRate;
        double v = 0;
        for (int k = 1; k <= 30; ++k) v += std::sin(phase * k + k * k * 0.3) / k;
        // The beat runs at half the engine frequency and needs the phase left to grow. Wrapping
        // phase at two pi would flip the sign of this sine at each wrap and click.
        v *= 0.7 + 0.3 * std::sin(phase * 0.5);  // propeller beat
        // The 0.12 keeps the plane faintly audible when far away, and the two ramps bring the clip
        // in from silence and back to it.
        double env = (0.12 + near) * std::min(1.0, t / 0.4) * std::min(1.0, (seconds - t) / 0.5);
        out[i] = float(env * (lp.Low(float(v)) + wind.Low(rng.White()) * 0.8));
    }
    Finish(out, 0.85f);
    return out;
}

Buffer ButtonTap() {
    Noise rng(113);
    Buffer out(size_t(Samples(0.09)));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        // The pitch falls from 1600 Hz towards 900 Hz within a few hundredths of a second, which
        // the ear takes as a tap more than a note.
        phase += kTwoPi * (900 + 700 * std::exp(-t / 0.01)) / kRate;
        out[i] = float(std::sin(phase) * AttackDecay(t, 0.001, 0.018));
    }
    Mix(out, Click(rng, 0.01, 5000, 0.001), 0, 0.15f);
    Finish(out, 0.7f);
    return out;
}

Buffer CrateReward() {
    Noise rng(114);
    Buffer out(size_t(Samples(1.5)));
    // the lid knocks open...
    Buffer knock(size_t(Samples(0.2)));
    OnePole lp;
    lp.SetLowpass(500);
    double phase = 0;
    for (size_t i = 0; i < knock.size(); ++i) {
        double t = double(i) / kRate;
        phase += kTwoPi * 140 / kRate;
        knock[i] = (lp.Low(rng.White()) * 2 + float(std::sin(phase))) * AttackDecay(t, 0.002, 0.05);
    }
    Mix(out, knock, 0);
    // ...and the reward sparkles up
    const double notes[] = {72, 76, 79, 84, 88};
    for (int k = 0; k < 5; ++k)
        Mix(out, Bell(Midi(notes[k]), 1.0, 0.35, {{1, 1}, {2.0f, 0.4f}, {3.01f, 0.2f}}), Samples(0.15 + k * 0.06),
            0.35f);
    for (int k = 0; k < 14; ++k)
        Mix(out, Bell(rng.Range(3000, 6000), 0.3, 0.08, {{1, 1}}), Samples(0.2 + rng.Range(0, 0.7f)), 0.08f);
    Finish(out, 0.85f);
    return out;
}

Buffer CoinCollection() {
    Buffer out(size_t(Samples(0.45)));
    Mix(out, Bell(Midi(88), 0.4, 0.12, kCoinPartials), 0, 0.5f);
    // The second coin is seven semitones, a fifth, above the first. It ends at 0.425 s, just
    // inside the 0.45 s buffer.
    Mix(out, Bell(Midi(95), 0.35, 0.12, kCoinPartials), Samples(0.075), 0.5f);
    Finish(out, 0.8f);
    return out;
}

Buffer CashboxPickup() {
    Noise rng(115);
    Buffer out(size_t(Samples(0.9)));
    Mix(out, Click(rng, 0.05, 1800, 0.01), 0, 0.6f);
    Mix(out, Click(rng, 0.05, 2400, 0.01), Samples(0.05), 0.6f);
    Mix(out, Bell(Midi(96), 0.8, 0.3, {{1, 1}, {2.0f, 0.5f}, {2.99f, 0.25f}, {4.1f, 0.1f}}), Samples(0.08), 0.6f);
    for (int k = 0; k < 4; ++k)
        Mix(out, Bell(Midi(86 + k * 2), 0.3, 0.08, kCoinPartials), Samples(0.1 + k * 0.04), 0.18f);
    Finish(out, 0.85f);
    return out;
}

Buffer Upgrade() {
    Buffer out(size_t(Samples(1.0)));
    const double notes[] = {72, 76, 79, 84};
    for (int k = 0; k < 4; ++k) {
        ToneSpec s;
        s.freq = Midi(notes[k]);
        // Each note starts 0.07 s later and is 0.07 s shorter, so the four end together at 1 s as
        // a full chord. The last, for example, starts at 0.21 s and lasts 0.79 s.
        s.seconds = 1.0 - k * 0.07;
        s.attack = 0.005;
        s.decay = 0.25;
        s.release = 0.1;
        s.harmonics = 4;
        s.rolloff = 0.5f;
        Mix(out, Tone(s), Samples(k * 0.07), 0.5f);
    }
    Mix(out, Bell(Midi(96), 0.7, 0.2, {{1, 1}, {2.4f, 0.3f}}), Samples(0.28), 0.2f);
    Finish(out, 0.8f);
    return out;
}

// The common brass voice of Victory and Bgm. The slow decay holds the note almost level, and the
// release shapes its end; the vibrato argument is a depth in semitones.
Buffer BrassNote(double note, double seconds, float vibrato = 0.12f) {
    ToneSpec s;
    s.freq = Midi(note);
    s.seconds = seconds;
    s.attack = 0.03;
    s.decay = 2.5;
    // Notes shorter than about 0.27 s get a release of 30% of their length, so the fade cannot
    // swallow them: a 0.19 s note fades over 0.057 s.
    s.release = std::min(0.08, seconds * 0.3);
    s.harmonics = 14;
    s.rolloff = 0.92f;
    s.vibratoHz = 5.5f;
    s.vibratoDepth = vibrato;
    s.vibratoDelay = 0.12;
    s.brassy = true;
    return Tone(s);
}

Buffer Victory() {
    // a bugle fanfare over a timpani roll
    Noise rng(116);
    Buffer out(size_t(Samples(3.4)));
    struct N {
        double note, at, len;
    };
    const N fanfare[] = {{67, 0.0, 0.14}, {67, 0.16, 0.14}, {67, 0.32, 0.14}, {72, 0.48, 0.5},
                         {67, 1.0, 0.22}, {72, 1.24, 0.22}, {76, 1.48, 0.3},  {79, 1.82, 1.3}};
    for (auto& n : fanfare) {
        // The extra 0.05 s lets the quick opening notes overlap: the first ends at 0.19 s, the
        // second starts at 0.16 s. A softer copy an octave lower, with less vibrato, thickens the
        // tune.
        Mix(out, BrassNote(n.note, n.len + 0.05), Samples(n.at), 0.35f);
        Mix(out, BrassNote(n.note - 12, n.len + 0.05, 0.05f), Samples(n.at), 0.15f);
    }
    for (int k = 0; k < 30; ++k) {
        ToneSpec drum;
        drum.freq = Midi(43);
        drum.seconds = 0.4;
        drum.attack = 0.002;
        drum.decay = 0.12;
        drum.harmonics = 3;
        drum.rolloff = 0.4f;
        // The roll starts at 1.82 s with the final high note, as does the cymbal below; move the
        // three together. Thirty strokes 35 ms apart swell from a gain of 0.048 to about 0.118.
        double at = 1.82 + k * 0.035;
        Mix(out, Tone(drum), Samples(at), 0.12f * float(0.4 + 0.6 * k / 30.0));
    }
    OnePole hp;
    hp.SetLowpass(5000);
    Buffer cymbal(size_t(Samples(1.5)));
    for (size_t i = 0; i < cymbal.size(); ++i)
        cymbal[i] = hp.High(rng.White()) * AttackDecay(double(i) / kRate, 0.002, 0.5);
    Mix(out, cymbal, Samples(1.82), 0.12f);
    Finish(out, 0.85f);
    return out;
}

Buffer VictoryOurs() {
    // the troops cheer: many voices rising into a shout
    Noise rng(117);
    Buffer out(size_t(Samples(2.2)));
    for (int k = 0; k < 12; ++k) {
        float f0 = rng.Range(120, 230);
        double len = rng.Range(1.1f, 1.6f);
        // The end pitch is 1.2 to 1.5 times the start, so the voices rise. A voice starts by 0.4 s
        // and lasts at most 1.6 s, so it is over before the 2.2 s buffer ends.
        Buffer v = Voice(rng, len, f0, f0 * rng.Range(1.2f, 1.5f), kU, rng.White() > 0 ? kAh : kEh, 0.5f);
        Mix(out, v, Samples(rng.Range(0, 0.4f)), rng.Range(0.5f, 1.f));
    }
    BandPass crowd;
    crowd.Set(900, 0.8f);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        // The crowd noise swells over 0.2 s, holds until 1.2 s, then dies away: at 1.6 s its
        // factor has dropped from 0.25 to about 0.09. max() keeps the exponent at zero during the
        // hold.
        out[i] +=
            crowd.Process(rng.White()) * float(0.25 * std::min(1.0, t / 0.2) * std::exp(-std::max(0.0, t - 1.2) / 0.4));
    }
    Finish(out, 0.85f);
    return out;
}

Buffer DistantWar() {
    // Loops: far-off guns and shells over a low rumble, 12 s.
    Noise rng(118);
    const double seconds = 12, overlap = 1.0;
    // The bed is made 13 s long because LoopCrossfade folds the last second onto the start and
    // drops it, leaving the 12 s loop.
    Buffer bed(size_t(Samples(seconds + overlap)));
    OnePole lp1, lp2;
    lp1.SetLowpass(120);
    lp2.SetLowpass(200);
    for (auto& v : bed) v = lp2.Low(lp1.Low(rng.White())) * 6;
    LoopCrossfade(bed, Samples(overlap));
    // Sized after the fold, so that events wrap at the true loop length. Sizing it earlier would
    // put their wrap a second too late.
    Buffer events(bed.size());
    for (int k = 0; k < 9; ++k) {
        Buffer boom = Blast(rng, 1.8, 1.4, false);
        OnePole far;
        far.SetLowpass(350);
        for (auto& v : boom) v = far.Low(v);
        // Booms come 1.33 s apart plus up to 0.8 s of chance. The last starts at 10.67 s or later
        // and lasts 1.8 s, so its tail runs past 12 s and MixWrap carries it to the start.
        MixWrap(events, boom, Samples(k * seconds / 9 + rng.Range(0, 0.8f)), rng.Range(0.4f, 1.f));
    }
    for (int burst = 0; burst < 6; ++burst) {
        double at = rng.Range(0, float(seconds));
        int shots = 1 + int(rng.Range(0, 6));
        for (int s = 0; s < shots; ++s) {
            Buffer shot = Shot(rng, 0.4, 0.3f, 700, 0.03, 0.4f);
            OnePole far;
            far.SetLowpass(900);
            for (auto& v : shot) v = far.Low(v);
            // The random gap is multiplied by the shot's index, so each shot is placed from the
            // start of the burst, not from the shot before it.
            MixWrap(events, shot, Samples(at + s * rng.Range(0.08f, 0.3f)), 0.15f);
        }
    }
    for (size_t i = 0; i < bed.size(); ++i) bed[i] = bed[i] * 0.35f + events[i];
    Finish(bed, 0.7f, false);
    return bed;
}

Buffer Bgm() {
    // Loops: a 16-bar march in 2/4 (F major, 112 beats a minute): bugle tune,
    // oom-pah bass and horns, bass drum and snare.
    Noise rng(119);
    const double beat = 60.0 / 112;
    const int bars = 16;
    Buffer out(size_t(Samples(bars * 2 * beat)));
    // Turns a position in beats into a sample index. Each position is rounded from the start of
    // the piece, so rounding errors do not add up over the 32 beats.
    auto at = [&](double beats) { return Samples(beats * beat); };

    struct M {
        double note, len;  // note 0 = rest; length in beats
    };
    // The lengths add up to 32 beats, the 16 bars of two. An edit has to keep that sum, or the
    // tune drifts from the bass and drums, which are placed by bar number.
    const M tune[] = {
        {72, .75}, {72, .25}, {77, .5},  {81, .5}, {84, 1},   {81, .5},  {77, .5},  {79, .75}, {81, .25},
        {82, .5},  {79, .5},  {81, 1},   {77, 1},  {74, .75}, {77, .25}, {82, .5},  {86, .5},  {84, .75},
        {81, .25}, {77, 1},   {76, .5},  {79, .5}, {82, .5},  {76, .5},  {77, 1.5}, {0, .5},   {81, .5},
        {81, .5},  {81, .75}, {82, .25}, {84, 1},  {81, 1},   {82, .5},  {86, .5},  {84, .5},  {82, .5},
        {81, 1},   {77, 1},   {79, .5},  {79, .5}, {79, .75}, {81, .25}, {81, .5},  {77, .5},  {72, 1},
        {79, .75}, {76, .25}, {72, .5},  {76, .5}, {77, 1},   {0, 1},
    };
    double pos = 0;
    for (auto& m : tune) {
        if (m.note > 0) {
            // Sounding 92% of the written length leaves a small gap, so repeated notes are heard
            // apart; pos still advances by the full length.
            MixWrap(out, BrassNote(m.note, m.len * beat * 0.92), at(pos), 0.3f);
            MixWrap(out, BrassNote(m.note - 12, m.len * beat * 0.92, 0.05f), at(pos), 0.08f);
        }
        pos += m.len;
    }

    // chords per bar: F, Bb, C7 as root and triad
    enum Chord { F, Bb, C7 };
    const Chord harmony[bars] = {F, F, C7, F, Bb, F, C7, F, F, F, Bb, F, C7, F, C7, F};
    const double roots[] = {41, 46, 36};  // F2, Bb2, C2
    const std::vector<double> triads[] = {{65, 69, 72}, {65, 70, 74}, {64, 67, 70}};
    for (int bar = 0; bar < bars; ++bar) {
        Chord c = harmony[bar];
        double b0 = bar * 2;
        ToneSpec tuba;
        tuba.seconds = beat * 0.7;
        tuba.attack = 0.02;
        tuba.decay = 0.4;
        tuba.release = 0.06;
        tuba.harmonics = 6;
        tuba.rolloff = 0.7f;
        tuba.freq = Midi(roots[c]);
        MixWrap(out, Tone(tuba), at(b0), 0.45f);
        // The bass alternates root on the first beat and the fifth, seven semitones up, on the
        // second; the horns fill the half beats between.
        tuba.freq = Midi(roots[c] + 7);
        MixWrap(out, Tone(tuba), at(b0 + 1), 0.4f);
        for (double off : {0.5, 1.5}) {
            for (double n : triads[c]) {
                ToneSpec horn;
                horn.freq = Midi(n);
                horn.seconds = beat * 0.3;
                horn.attack = 0.015;
                horn.decay = 0.2;
                horn.release = 0.04;
                horn.harmonics = 6;
                horn.rolloff = 0.75f;
                horn.brassy = true;
                MixWrap(out, Tone(horn), at(b0 + off), 0.07f);
            }
        }
    }

    // drums
    auto kick = [&] {
        Buffer k(size_t(Samples(0.4)));
        OnePole lp;
        lp.SetLowpass(300);
        double ph = 0;
        for (size_t i = 0; i < k.size(); ++i) {
            double t = double(i) / kRate;
            ph += kTwoPi * (48 + 40 * std::exp(-t / 0.03)) / kRate;
            k[i] = (float(std::sin(ph)) + lp.Low(rng.White()) * 0.6f) * AttackDecay(t, 0.002, 0.12);
        }
        return k;
    };
    auto snare = [&](float level) {
        Buffer s(size_t(Samples(0.2)));
        OnePole hp, lp;
        hp.SetLowpass(1800);
        lp.SetLowpass(7000);
        double ph = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            double t = double(i) / kRate;
            ph += kTwoPi * 190 / kRate;
            // Noise between about 1800 and 7000 Hz forms the rattle, and a shorter 190 Hz tone the
            // drum head. The level scales the stroke before the mix gain is applied.
            s[i] = (hp.High(lp.Low(rng.White())) * AttackDecay(t, 0.001, 0.06) +
                    float(std::sin(ph)) * 0.5f * AttackDecay(t, 0.001, 0.025)) *
                   level;
        }
        return s;
    };
    for (int bar = 0; bar < bars; ++bar) {
        double b0 = bar * 2;
        MixWrap(out, kick(), at(b0), 0.35f);
        if (bar % 2 == 1) MixWrap(out, kick(), at(b0 + 1), 0.25f);
        bool roll = bar == 7 || bar == 15;
        if (roll) {
            // The last bar of each eight-bar half gets a roll: 14 strokes an eighth of a beat
            // apart, growing from 0.3 to about 0.76, then a full stroke at 1.75 beats that leads
            // into the next bar.
            for (int k = 0; k < 14; ++k) MixWrap(out, snare(0.3f + 0.5f * k / 14), at(b0 + k / 8.0), 0.12f);
            MixWrap(out, snare(1), at(b0 + 1.75), 0.14f);
        } else {
            const double hits[] = {0.5, 1.0, 1.25, 1.5};
            for (double h : hits) MixWrap(out, snare(h == 1.0 ? 1.f : 0.6f), at(b0 + h), 0.1f);
        }
    }
    Finish(out, 0.8f, false);
    return out;
}

// The name doubles as the file name without its extension, so renaming an entry renames the baked
// file.
struct Clip {
    const char* name;
    std::function<Buffer()> make;
};

// Adding a sound takes a function that returns a finished Buffer and an entry here. The order
// decides just the order of writing, because no clip shares a generator with another.
const std::vector<Clip>& Clips() {
    static const std::vector<Clip> clips = {
        {"bgm", Bgm},
        {"distant_war", DistantWar},
        {"victory_ours", VictoryOurs},
        {"victory", Victory},
        {"upgrade", Upgrade},
        {"whistle", Whistle},
        {"aircraft", Aircraft},
        {"button_tap", ButtonTap},
        {"crate_reward", CrateReward},
        {"coin_collection", CoinCollection},
        {"cashbox_pickup", CashboxPickup},
        {"rifle_shot", RifleShot},
        {"mg_burst", MgBurst},
        {"sniper_shot", SniperShot},
        {"explosion", Explosion},
        {"mortar", Mortar},
        {"grenade", Grenade},
        {"tank_shot", TankShot},
        {"flamethrower", Flamethrower},
        {"tank_move", TankMove},
        {"walk", Walk},
        {"gas_hiss", GasHiss},
        {"deploy_1", Deploy1},
        {"deploy_2", Deploy2},
        {"death_1", [] { return Death(130, 0.55, 190, 120, kUh, kOh); }},
        {"death_2", [] { return Death(131, 0.9, 150, 85, kAh, kUh); }},
        {"death_3", [] { return Death(132, 0.35, 230, 160, kEh, kUh); }},
    };
    return clips;
}

// Renders and writes the clips one at a time. A folder that already exists is no error; a failed
// write is reported and the rest still go on, but the step then returns false, which makes main
// exit with 1.
bool BakeSound(const BakeContext& ctx) {
    std::filesystem::path dir = std::filesystem::path(ctx.outputDir) / "sound";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "baker: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return false;
    }
    bool ok = true;
    for (auto& clip : Clips()) {
        std::string path = (dir / (std::string(clip.name) + ".wav")).string();
        if (!WriteWav(path, clip.make())) {
            std::fprintf(stderr, "baker: cannot write %s\n", path.c_str());
            ok = false;
        }
    }
    return ok;
}

// This runs while statics are initialised, before main picks its steps. "sound" is the name to
// give on the command line to bake this step alone.
TW_BAKE_STEP("sound", BakeSound);

}  // namespace
}  // namespace baker
