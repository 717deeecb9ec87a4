#pragma once
// Small synthesis kit for the baker's sound effects: mono float buffers at
// 44.1 kHz, seeded noise, filters, envelopes, additive tones, a formant voice,
// loop helpers and a 16-bit WAV writer.
#include <cstdint>
#include <string>
#include <vector>

namespace baker::synth {

constexpr int kRate = 44100;
using Buffer = std::vector<float>;

inline int Samples(double seconds) { return int(seconds * kRate + 0.5); }

// xorshift64*: the same stream on every platform for a given seed.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : s_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    float White();                    // [-1, 1)
    float Range(float lo, float hi);  // [lo, hi)
private:
    std::uint64_t s_;
};

// One-pole low-pass / high-pass with a settable cut-off.
class OnePole {
public:
    void SetLowpass(float hz);
    float Low(float x);
    float High(float x) { return x - Low(x); }

private:
    float a_ = 1, y_ = 0;
};

// RBJ band-pass (0 dB peak).
class BandPass {
public:
    void Set(float hz, float q);
    float Process(float x);

private:
    float b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Attack-then-exponential-decay envelope at time t (seconds).
float AttackDecay(double t, double attack, double decay);

// Adds src into dst starting at sample `at` (clipped at the end).
void Mix(Buffer& dst, const Buffer& src, int at, float gain = 1);
// Adds src into dst starting at `at`, wrapping round the end (for loops).
void MixWrap(Buffer& dst, const Buffer& src, int at, float gain = 1);
// Folds the last `overlap` samples onto the start with an equal-power cross-fade
// and drops them, so the buffer loops without a seam.
void LoopCrossfade(Buffer& buf, int overlap);

// Additive tone with harmonics k = 1..n at amplitude rolloff^(k-1)/k, limited below 12 kHz.
// brightness(t) in [0, 1] scales the upper harmonics (brass-like when tied to the envelope).
struct ToneSpec {
    double freq = 440;
    double seconds = 0.5;
    double attack = 0.01, decay = 0.3, release = 0.05;  // attack, decay constant, final fade
    int harmonics = 8;
    float rolloff = 0.8f;
    float vibratoHz = 0, vibratoDepth = 0;  // depth in semitones
    double vibratoDelay = 0.15;
    bool brassy = false;
};
Buffer Tone(const ToneSpec& spec);

// Inharmonic bell partials: (ratio, amplitude) pairs over a base frequency.
Buffer Bell(double freq, double seconds, double decay, const std::vector<std::pair<float, float>>& partials);

// Vowel formants F1..F3 in Hz.
struct Vowel {
    float f1, f2, f3;
};
// A voiced cry with a pitch contour from f0Start to f0End, moving from vowel a to b.
Buffer Voice(Noise& rng, double seconds, float f0Start, float f0End, Vowel a, Vowel b, float breath);

// Removes DC, optionally fades the ends, scales to the peak and soft-limits.
void Finish(Buffer& buf, float peak, bool fadeEnds = true);

bool WriteWav(const std::string& path, const Buffer& buf);

}  // namespace baker::synth
