/*
 * Sounds are computed sample by sample at kRate into plain float buffers. Tone, Bell and Voice
 * each return a fresh buffer, which Mix and MixWrap layer into a larger one; LoopCrossfade then
 * shortens a buffer so it repeats smoothly. Levels are free to exceed 1 along the way, because
 * Finish rescales to a target peak, and WriteWav clamps to 16 bits. Noise and the filters carry
 * state from call to call, so the order of calls affects the result.
 */
#include "app/baker/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace baker::synth {
namespace {
constexpr double kTwoPi = 6.283185307179586;
}

float Noise::White() {
    // The state must stay nonzero, since shifts and xors would leave zero at zero for good; the
    // constructor swaps a zero seed for a constant.
    s_ ^= s_ >> 12;
    s_ ^= s_ << 25;
    s_ ^= s_ >> 27;
    std::uint64_t v = s_ * 0x2545F4914F6CDD1Dull;
    // Keeps the top 53 bits, as many as a double holds exactly, and scales them from [0, 2^53) to
    // [-1, 1).
    return float(double(v >> 11) * (2.0 / 9007199254740992.0) - 1.0);
}

float Noise::Range(float lo, float hi) { return lo + (White() * 0.5f + 0.5f) * (hi - lo); }

void OnePole::SetLowpass(float hz) {
    hz = std::clamp(hz, 1.f, kRate * 0.45f);
    // Only the coefficient changes, so the cut-off can move mid-sound without a jump in y_. At 6
    // Hz it is about 0.00085, a very slow follower.
    a_ = float(1.0 - std::exp(-kTwoPi * hz / kRate));
}

float OnePole::Low(float x) {
    y_ += a_ * (x - y_);
    return y_;
}

// Coefficients are already divided by a0, and the x1_ coefficient of this filter is zero, so
// Process has no such term. q must not be zero. The history is left alone, which lets Voice retune
// while running.
void BandPass::Set(float hz, float q) {
    hz = std::clamp(hz, 10.f, kRate * 0.45f);
    double w = kTwoPi * hz / kRate;
    double alpha = std::sin(w) / (2 * q);
    double a0 = 1 + alpha;
    b0_ = float(alpha / a0);
    b2_ = float(-alpha / a0);
    a1_ = float(-2 * std::cos(w) / a0);
    a2_ = float((1 - alpha) / a0);
}

float BandPass::Process(float x) {
    float y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

float AttackDecay(double t, double attack, double decay) {
    if (t < 0) return 0;
    // The rise ends at 1, where the decay starts. With attack 0 this branch is not reached, so
    // nothing divides by zero.
    if (t < attack) return float(t / attack);
    return float(std::exp(-(t - attack) / decay));
}

void Mix(Buffer& dst, const Buffer& src, int at, float gain) {
    for (size_t i = 0; i < src.size(); ++i) {
        long j = long(at) + long(i);
        if (j < 0) continue;
        if (size_t(j) >= dst.size()) break;
        dst[size_t(j)] += src[i] * gain;
    }
}

void MixWrap(Buffer& dst, const Buffer& src, int at, float gain) {
    if (dst.empty()) return;
    long n = long(dst.size());
    for (size_t i = 0; i < src.size(); ++i) {
        // The second modulo handles a negative start: with n = 100, position -3 gives -3, then 97.
        long j = ((long(at) + long(i)) % n + n) % n;
        dst[size_t(j)] += src[i] * gain;
    }
}

void LoopCrossfade(Buffer& buf, int overlap) {
    // Requiring twice the overlap keeps the head and tail regions apart; otherwise the buffer is
    // left as it was.
    if (overlap <= 0 || size_t(overlap) * 2 > buf.size()) return;
    size_t length = buf.size() - size_t(overlap);
    for (int i = 0; i < overlap; ++i) {
        // Sample 0 is nearly all tail, so it carries on from the new last sample. With overlap 4
        // the first gains are about 0.195 for the head and 0.981 for the tail, and their squares
        // sum to 1.
        double x = (i + 0.5) / overlap * (kTwoPi / 4);
        buf[size_t(i)] = float(buf[size_t(i)] * std::sin(x) + buf[length + size_t(i)] * std::cos(x));
    }
    buf.resize(length);
}

Buffer Tone(const ToneSpec& s) {
    Buffer out(size_t(Samples(s.seconds)));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        double env = AttackDecay(t, s.attack, s.decay);
        double tail = s.seconds - t;
        if (tail < s.release) env *= std::max(0.0, tail / s.release);
        double f = s.freq;
        if (s.vibratoDepth > 0 && t > s.vibratoDelay) {
            double depth = s.vibratoDepth * std::min(1.0, (t - s.vibratoDelay) / 0.2);
            // Depth is in semitones, so a full swing of 1 at 440 Hz reaches about 466 Hz.
            f *= std::pow(2.0, depth * std::sin(kTwoPi * s.vibratoHz * t) / 12.0);
        }
        // Phase is accumulated rather than computed from f * t, because vibrato changes f and
        // would make the product jump.
        phase += kTwoPi * f / kRate;
        double bright = s.brassy ? std::clamp(env * 1.2, 0.15, 1.0) : 1.0;
        double v = 0, amp = 1;
        // The limit follows the current pitch: at 3000 Hz only three harmonics sound.
        for (int k = 1; k <= s.harmonics && k * f < 12000; ++k) {
            double a = amp / k;
            if (k > 1) a *= bright;
            v += a * std::sin(phase * k);
            amp *= s.rolloff;
        }
        out[i] = float(v * env);
    }
    return out;
}

Buffer Bell(double freq, double seconds, double decay, const std::vector<std::pair<float, float>>& partials) {
    Buffer out(size_t(Samples(seconds)));
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        double v = 0;
        // List position, not ratio, sets the decay: the third entry fades 2.2 times as fast as the
        // first, so partials belong in ascending order.
        for (size_t p = 0; p < partials.size(); ++p) {
            double f = freq * partials[p].first;
            if (f > 16000) continue;
            // higher partials die sooner
            v += partials[p].second * std::sin(kTwoPi * f * t) * std::exp(-t / (decay / (1 + 0.6 * double(p))));
        }
        out[i] = float(v * std::min(1.0, t / 0.002));
    }
    return out;
}

Buffer Voice(Noise& rng, double seconds, float f0Start, float f0End, Vowel a, Vowel b, float breath) {
    Buffer out(size_t(Samples(seconds)));
    BandPass f1, f2, f3;
    OnePole wobble;
    wobble.SetLowpass(6);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        double u = t / seconds;
        double glide = u * u * (3 - 2 * u);
        double f0 = f0Start + (f0End - f0Start) * glide;
        // Two noise values are drawn per sample, here and for the breath, even when breath is 0.
        // Changing that shifts the random stream for whatever uses rng next.
        f0 *= 1 + 0.25 * wobble.Low(rng.White());  // rough, uneven pitch
        phase += kTwoPi * f0 / kRate;
        // glottal pulse: harmonics falling off at about 12 dB per octave
        double src = 0;
        for (int k = 1; k * f0 < 5000 && k <= 40; ++k) src += std::sin(phase * k) / (k * 1.4);
        src += breath * rng.White();
        float mix = float(glide);
        // Retuning every 64 samples saves trigonometry, and i = 0 is included so the filters are
        // set before their first use.
        if (i % 64 == 0) {
            f1.Set(a.f1 + (b.f1 - a.f1) * mix, 5);
            f2.Set(a.f2 + (b.f2 - a.f2) * mix, 8);
            f3.Set(a.f3 + (b.f3 - a.f3) * mix, 10);
        }
        double v = f1.Process(float(src)) + 0.5 * f2.Process(float(src)) + 0.25 * f3.Process(float(src));
        double env = std::min(1.0, t / 0.03) * std::min(1.0, (seconds - t) / (seconds * 0.45));
        out[i] = float(v * env);
    }
    return out;
}

void Finish(Buffer& buf, float peak, bool fadeEnds) {
    if (buf.empty()) return;
    if (fadeEnds) {
        // DC blocker
        float x1 = 0, y1 = 0;
        for (auto& v : buf) {
            float y = v - x1 + 0.995f * y1;
            x1 = v;
            y1 = y;
            v = y;
        }
        // About 4 ms, or 176 samples, but at most a quarter of the buffer so the two ramps never
        // meet. It follows the DC blocker so that both ends finish at exactly zero.
        size_t fade = std::min(buf.size() / 4, size_t(Samples(0.004)));
        for (size_t i = 0; i < fade; ++i) {
            float g = float(i) / float(fade);
            buf[i] *= g;
            buf[buf.size() - 1 - i] *= g;
        }
    } else {
        // a loop: a filter would leave a seam at the start, so just centre it
        double mean = 0;
        for (float v : buf) mean += v;
        mean /= double(buf.size());
        for (auto& v : buf) v -= float(mean);
    }
    float max = 0;
    for (float v : buf) max = std::max(max, std::fabs(v));
    // Silence has no peak to scale by.
    if (max <= 0) return;
    // Scale so the peak sits just above the target, then a gentle tanh keeps it under.
    float k = std::atanh(std::min(peak, 0.99f)) / max;
    // For peak 0.9, k * max is 1.472 and the loudest sample lands on 0.9, while one at half that
    // level comes out near 0.63, so quiet parts gain relative loudness. The 0.99 cap keeps atanh
    // finite.
    for (auto& v : buf) v = std::tanh(v * k);
}

bool WriteWav(const std::string& path, const Buffer& buf) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    // Bytes are written lowest first by hand, as WAV requires, whatever the host's byte order.
    auto u32 = [&](std::uint32_t v) {
        char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        f.write(b, 4);
    };
    auto u16 = [&](std::uint16_t v) {
        char b[2] = {char(v), char(v >> 8)};
        f.write(b, 2);
    };
    std::uint32_t bytes = std::uint32_t(buf.size() * 2);
    f.write("RIFF", 4);
    // The 36 covers the header after this field: 4 for WAVE, 24 for the fmt chunk and 8 for the
    // data chunk's header.
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    for (float v : buf) {
        // Clamping first prevents the 16-bit cast from wrapping loud samples to the opposite sign.
        long s = std::lround(std::clamp(v, -1.f, 1.f) * 32767.f);
        u16(std::uint16_t(std::int16_t(s)));
    }
    return bool(f);
}

}  // namespace baker::synth
