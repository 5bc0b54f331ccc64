/*
 * Makes sounds by calculation, as mono float buffers at kRate. Tone, NoiseBurst and FormantFilter
 * build single effects; for tunes, AddNotes renders each note with RenderNote and mixes it into a
 * ring the length of the loop, so that tails run on into the start, and LoopEcho adds echoes on
 * the same ring. The buffers can then be levelled, faded, checked at the loop point with
 * MeasureSeam, and turned into 16-bit samples or a WAV file. Oscillator phases, filters and noise
 * generators live inside each call, so the same input gives the same samples.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2 * kPi;

// PolyBLEP smooths the jump of a saw or square over one sample, which removes most of the
// aliasing whistle that naive waveforms have at the pitches our tunes use.
float PolyBlep(float t, float dt) {
    // A step of zero means no smoothing, which is how Oscillator gets the plain waveform.
    if (dt <= 0) return 0;
    // Just after the jump the correction climbs from -1 to 0, and just before it, in the branch
    // below, from 0 to 1. A saw taken less this passes through 0 at its jump instead of leaping
    // from 1 to -1.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

float Wrap01(float p) {
    // Floor rather than truncation, so that negative phases wrap too: -0.25 becomes 0.75.
    return p - std::floor(p);
}

// Expects phase within 0..1 and dt as the part of a cycle covered by one sample. Sine and triangle
// have no jumps and ignore dt.
float OscBlep(Synth::Wave w, float phase, float dt, float pw) {
    switch (w) {
        case Synth::Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Synth::Wave::Triangle:
            return 1 - 4 * std::fabs(phase - 0.5f);
        case Synth::Wave::Saw:
            return (2 * phase - 1) - PolyBlep(phase, dt);
        case Synth::Wave::Square:
            pw = 0.5f;
            [[fallthrough]];
        case Synth::Wave::Pulse: {
            float v = phase < pw ? 1.f : -1.f;
            v += PolyBlep(phase, dt);
            // The falling edge sits at pw, so the phase is shifted to bring that edge to 0, where
            // PolyBlep expects a jump. The + 1 keeps the value from going negative before the
            // wrap.
            v -= PolyBlep(Wrap01(phase - pw + 1), dt);
            // a pulse is not centred on zero; take its mean off so that it does not thump
            return v - (2 * pw - 1);
        }
    }
    return 0;
}

// Takes its own copy because nth_element reorders it. For five values and q = 0.5, k is 2, the
// middle one in order of size.
float Percentile(std::vector<float> v, float q) {
    if (v.empty()) return 0;
    const size_t k = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<float>(v.size() - 1)));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k];
}

void PutLE(std::FILE* f, uint32_t v, int bytes) {
    // Lowest byte first whatever the machine's byte order: 44100 (0xAC44) in two bytes is written
    // as 0x44, 0xAC.
    for (int i = 0; i < bytes; ++i) std::fputc(static_cast<int>((v >> (8 * i)) & 0xff), f);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Envelopes and contours

float Synth::Adsr::Level(float t, float held) const {
    // The level at time x while the note is still held: up to 1 over the attack, down to sustain
    // over the decay, then steady.
    auto before = [this](float x) {
        if (x < 0) return 0.f;
        if (x < attack) return attack > 0 ? x / attack : 1.f;
        x -= attack;
        if (x < decay) return 1 - (1 - sustain) * (decay > 0 ? x / decay : 1.f);
        return sustain;
    };
    if (t < held) return before(t);
    // The release starts from the level actually reached, so a note let go during its attack does
    // not jump. With an attack of 0.1 s and held for 0.05 s it starts at 0.5, and halfway through
    // the release it is at 0.125.
    const float start = before(held);
    if (release <= 0) return 0;
    const float r = (t - held) / release;
    return r >= 1 ? 0.f : start * (1 - r) * (1 - r);  // a curved release sounds less abrupt
}

// Points must be in order of time. Before the first and after the last the end values hold; two
// points at the same time make a step, which takes the later value just after that time.
float Synth::Contour::At(float t) const {
    if (points.empty()) return 0;
    if (t <= points.front().first) return points.front().second;
    for (size_t i = 1; i < points.size(); ++i) {
        const auto& [t1, v1] = points[i];
        if (t <= t1) {
            const auto& [t0, v0] = points[i - 1];
            const float span = t1 - t0;
            return span > 0 ? v0 + (v1 - v0) * (t - t0) / span : v1;
        }
    }
    return points.back().second;
}

// ---------------------------------------------------------------------------------------------
// Noise and filters

uint32_t Synth::Noise::NextInt() {
    // A xorshift generator: the state must not be zero, as zero would only give zero again.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

float Synth::Noise::Next() {
    // The top 24 bits fit a float exactly; 0 to 16777215 divided by 8388607.5 gives 0 to 2, so the
    // result spans -1 to 1.
    return static_cast<float>(NextInt() >> 8) / 8388607.5f - 1.f;
}

void Synth::OnePole::SetLowpass(float hz) {
    // The 1 Hz floor keeps the coefficient above zero; at zero the filter would stop following its
    // input.
    a_ = 1 - std::exp(-kTwoPi * std::max(1.f, hz) / static_cast<float>(kRate));
}
float Synth::OnePole::Lowpass(float x) {
    z_ += a_ * (x - z_);
    return z_;
}
float Synth::OnePole::Highpass(float x) {
    // What the low-pass leaves out. This advances the same memory as Lowpass, so one filter object
    // should serve only one of the two.
    return x - Lowpass(x);
}

void Synth::Biquad::SetLowpass(float hz, float q) {
    // The cutoff must stay below half the sample rate, where these formulas break down. q is a
    // divisor and must not be zero.
    hz = std::clamp(hz, 10.f, 0.45f * kRate);
    const float w = kTwoPi * hz / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    const float a0 = 1 + alpha;
    b0_ = (1 - c) / 2 / a0;
    b1_ = (1 - c) / a0;
    b2_ = b0_;
    a1_ = -2 * c / a0;
    a2_ = (1 - alpha) / a0;
}

// Passes the centre frequency at a gain of 1, with a larger q giving a narrower band. Like
// SetLowpass it changes only the coefficients and keeps the past samples, so a running filter can
// be retuned without being reset.
void Synth::Biquad::SetBandpass(float hz, float q) {
    hz = std::clamp(hz, 10.f, 0.45f * kRate);
    const float w = kTwoPi * hz / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    const float a0 = 1 + alpha;
    b0_ = alpha / a0;
    b1_ = 0;
    b2_ = -alpha / a0;
    a1_ = -2 * c / a0;
    a2_ = (1 - alpha) / a0;
}

float Synth::Biquad::Process(float x) {
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older sample must be moved before the newer one is overwritten.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

// ---------------------------------------------------------------------------------------------
// Basic signals

int Synth::SamplesFor(float seconds) {
    // Rounds to the nearest sample; negative times give 0, so that Silence cannot ask for a huge
    // buffer.
    return std::max(0, static_cast<int>(std::lround(seconds * static_cast<float>(kRate))));
}
Synth::Buffer Synth::Silence(float seconds) {
    return Buffer(static_cast<size_t>(SamplesFor(seconds)), 0.f);
}
float Synth::MidiToHz(float midi) {
    // Note 69 is 440 Hz and 12 notes double it, so 81 gives 880 Hz. Fractions of a note are
    // allowed.
    return 440.f * std::pow(2.f, (midi - 69.f) / 12.f);
}
float Synth::Oscillator(Wave w, float phase, float pulseWidth) {
    return OscBlep(w, Wrap01(phase), 0, pulseWidth);
}

int Synth::Loop::Samples() const {
    // Whole bars, rounded once for the whole loop so that bars never drift apart.
    return SamplesFor(static_cast<float>(bars * beatsPerBar) * 60.f / bpm);
}

Synth::Buffer Synth::Tone(Wave w, const Contour& hz, const Contour& level, float seconds, float vibratoHz,
                          float vibratoCents) {
    Buffer out = Silence(seconds);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        float f = hz.At(t);
        if (vibratoHz > 0) f *= std::pow(2.f, vibratoCents / 1200.f * std::sin(kTwoPi * vibratoHz * t));
        const float dt = f / kRate;
        out[i] = OscBlep(w, static_cast<float>(phase), dt, 0.5f) * level.At(t);
        // Adding up the phase, rather than computing it from t, keeps the wave continuous while
        // the pitch glides. The wrap below keeps it in the 0..1 that OscBlep needs.
        phase += dt;
        phase -= std::floor(phase);
    }
    return out;
}

Synth::Buffer Synth::NoiseBurst(uint32_t seed, const Contour& level, float seconds, const Contour& bandHz,
                                float q) {
    Buffer out = Silence(seconds);
    Noise n(seed);
    Biquad bp;
    const bool band = !bandHz.points.empty();
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        float x = n.Next();
        if (band) {
            // The band follows its contour in steps of 32 samples, which saves a sine and cosine
            // per sample. Sample 0 is included, so the filter is set before its first use.
            if (i % 32 == 0) bp.SetBandpass(bandHz.At(t), q);
            x = bp.Process(x) * std::sqrt(q) * 1.5f;  // a narrow band keeps little energy
        }
        out[i] = x * level.At(t);
    }
    return out;
}

Synth::Buffer Synth::FormantFilter(const Buffer& source, const std::vector<Formant>& formants) {
    Buffer out(source.size(), 0.f);
    std::vector<Biquad> bank(formants.size());
    for (size_t i = 0; i < source.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        float y = 0;
        for (size_t k = 0; k < formants.size(); ++k) {
            if (i % 16 == 0) bank[k].SetBandpass(formants[k].hz.At(t), formants[k].q);
            // The filters stand side by side: each hears the unfiltered source and their weighted
            // outputs add up.
            y += formants[k].gain.At(t) * bank[k].Process(source[i]);
        }
        out[i] = y;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Notes and loops

Synth::Buffer Synth::RenderNote(const Instrument& ins, float midi, float heldSeconds, float velocity) {
    Buffer out = Silence(ins.env.Length(heldSeconds));
    const float base = MidiToHz(midi);
    const float detune = std::pow(2.f, ins.detuneCents / 1200.f);
    // The second oscillator starts a quarter cycle on, so the detuned pair does not begin in step.
    double p1 = 0, p2 = 0.25;
    std::vector<double> pp(ins.partials.size(), 0.0);
    // Seeded from the pitch, so a given note gets the same noise each time it is rendered.
    Noise noise(static_cast<uint32_t>(midi * 1000.f) + 17u);
    OnePole noiseLp;
    if (ins.noiseLowpassHz > 0) noiseLp.SetLowpass(ins.noiseLowpassHz);
    Biquad lp2;
    if (ins.lowpassHz > 0) lp2.SetLowpass(ins.lowpassHz, 0.707f);
    // Time for the partials to fall to about 37%: a decay of 0.2 s with partialDecay 2 gives 0.1
    // s. The lower limits keep the division and the fade finite.
    const float partialTau = std::max(ins.env.decay, 0.05f) / std::max(ins.partialDecay, 0.01f);
    float f = base;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Pitch moves slowly next to the sample rate; working it out every 8 samples is
        // inaudible and keeps a whole tune quick to render.
        if (i % 8 == 0) {
            // Starts again from the base pitch each time, so that drop and vibrato do not build up
            // on earlier values.
            f = base;
            // The note starts off pitch and settles exponentially on the base: 1200 cents starts
            // an octave high and is about 441 cents high after pitchDropTime.
            if (ins.pitchDropCents != 0) {
                f *= std::pow(
                    2.f, ins.pitchDropCents / 1200.f * std::exp(-t / std::max(ins.pitchDropTime, 1e-3f)));
            }
            if (ins.vibratoHz > 0) {
                // vibrato fades in, as a player's would
                const float depth = ins.vibratoCents * std::min(1.f, t / 0.25f);
                f *= std::pow(2.f, depth / 1200.f * std::sin(kTwoPi * ins.vibratoHz * t));
            }
        }
        const float dt = f / kRate;
        float v = OscBlep(ins.wave, static_cast<float>(p1), dt, ins.pulseWidth);
        // The average of the two oscillators, so that detuning does not raise the peak level.
        if (ins.detuneCents != 0)
            v = 0.5f * (v + OscBlep(ins.wave, static_cast<float>(p2), dt * detune, ins.pulseWidth));
        p1 += dt;
        p1 -= std::floor(p1);
        p2 += dt * detune;
        p2 -= std::floor(p2);
        if (!ins.partials.empty()) {
            const float fade = std::exp(-t / partialTau);
            for (size_t k = 0; k < ins.partials.size(); ++k) {
                // Each partial is a sine with a frequency ratio (first) and a level (second). It
                // keeps its own phase, because a ratio that is not whole would jump if taken from
                // the wrapped p1.
                v += ins.partials[k].second * fade * std::sin(kTwoPi * static_cast<float>(pp[k]));
                pp[k] += dt * ins.partials[k].first;
                pp[k] -= std::floor(pp[k]);
            }
        }
        if (ins.noiseMix > 0) {
            float nz = noise.Next();
            if (ins.noiseLowpassHz > 0) nz = noiseLp.Lowpass(nz) * 2.f;
            v = v * (1 - ins.noiseMix) + nz * ins.noiseMix;
        }
        if (ins.lowpassHz > 0) v = lp2.Process(v);
        // The envelope comes after the filter, so that any ringing of the filter also dies away
        // with the note.
        out[i] = v * ins.env.Level(t, heldSeconds) * velocity * ins.gain;
    }
    return out;
}

void Synth::AddNotes(Buffer& loop, const Loop& shape, const Instrument& ins, const std::vector<Note>& notes) {
    const float beat = shape.BeatSeconds();
    for (const Note& n : notes) {
        const Buffer b = RenderNote(ins, n.midi, n.beats * beat, n.velocity);
        // The loop must already have its full length: the mix wraps around it and does not grow
        // it, and an empty loop takes no notes. At 0.5 s per beat, a note on beat 3 starts 1.5 s
        // in.
        MixWrapped(loop, b, 1.f, SamplesFor(n.beat * beat));
    }
}

void Synth::LoopEcho(Buffer& loop, float delaySeconds, float feedback, float mix) {
    const int n = static_cast<int>(loop.size());
    const int d = SamplesFor(delaySeconds);
    if (n == 0 || d <= 0 || d >= n || feedback <= 0) return;
    // Solve y[i] = x[i] + feedback * y[i - d] on a ring: every pass carries the echoes once
    // more around the ring, until what is left is far below one bit.
    Buffer y = loop;
    // The number of echoes until one falls below 1e-5 of the original: 17 for a feedback of 0.5.
    // The cap at 0.95 limits only this count; feedback itself must stay below 1 for the echoes to
    // die away.
    const int echoes = static_cast<int>(std::ceil(std::log(1e-5f) / std::log(std::min(feedback, 0.95f))));
    // With 17 echoes a quarter of the loop apart, this makes 6 passes.
    const int passes = 1 + (echoes * d) / n + 1;
    for (int p = 0; p < passes; ++p) {
        // Working in place matters: the first d samples read the end of the ring as the previous
        // pass left it, and later ones read values already updated in this pass.
        for (int i = 0; i < n; ++i) y[i] = loop[i] + feedback * y[(i - d + n) % n];
    }
    // y contains the dry sound as well, so a mix of 0 leaves the loop as it was and 1 gives the
    // sound with full echoes.
    for (int i = 0; i < n; ++i) loop[i] += mix * (y[i] - loop[i]);
}

// ---------------------------------------------------------------------------------------------
// Mixing and measuring

void Synth::MixInto(Buffer& dst, const Buffer& src, float gain, int offset) {
    if (offset < 0) return;
    const size_t need = static_cast<size_t>(offset) + src.size();
    // Unlike MixWrapped, this lengthens dst to hold the whole of src.
    if (dst.size() < need) dst.resize(need, 0.f);
    for (size_t i = 0; i < src.size(); ++i) dst[static_cast<size_t>(offset) + i] += gain * src[i];
}

void Synth::MixWrapped(Buffer& dst, const Buffer& src, float gain, int offset) {
    const size_t n = dst.size();
    if (n == 0) return;
    // The remainder of a negative number is negative in C++, hence the second one: offset -30 in a
    // ring of 100 starts at 70.
    size_t j =
        static_cast<size_t>(((offset % static_cast<int>(n)) + static_cast<int>(n)) % static_cast<int>(n));
    for (float s : src) {
        dst[j] += gain * s;
        if (++j == n) j = 0;
    }
}

void Synth::Scale(Buffer& b, float gain) {
    for (float& s : b) s *= gain;
}

void Synth::NormalizePeak(Buffer& b, float peak) {
    const float p = Peak(b);
    // A silent buffer is left alone, as there is nothing to scale and the division would be by
    // zero.
    if (p > 0) Scale(b, peak / p);
}

void Synth::FadeEdges(Buffer& b, float inSeconds, float outSeconds) {
    const size_t fin = std::min(b.size(), static_cast<size_t>(SamplesFor(inSeconds)));
    const size_t fout = std::min(b.size(), static_cast<size_t>(SamplesFor(outSeconds)));
    for (size_t i = 0; i < fin; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(fin);
    // Mirrors the fade-in from the end, so the very last sample becomes 0. In a buffer shorter
    // than both fades together they overlap and multiply.
    for (size_t i = 0; i < fout; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fout);
}

float Synth::Peak(const Buffer& b) {
    float p = 0;
    for (float s : b) p = std::max(p, std::fabs(s));
    return p;
}

float Synth::Rms(const Buffer& b) {
    if (b.empty()) return 0;
    double sum = 0;
    for (float s : b) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(b.size())));
}

// Measures how well the end of a loop joins its start. Buffers under 4 samples return the Seam as
// constructed.
Synth::Seam Synth::MeasureSeam(const Buffer& b) {
    Seam s;
    const size_t n = b.size();
    if (n < 4) return s;
    std::vector<float> steps(n - 1), bends(n - 2);
    for (size_t i = 0; i + 1 < n; ++i) steps[i] = std::fabs(b[i + 1] - b[i]);
    for (size_t i = 1; i + 1 < n; ++i) bends[i - 1] = std::fabs(b[i + 1] - 2 * b[i] + b[i - 1]);
    s.jump = std::fabs(b[0] - b[n - 1]);
    // The bend is taken at both samples that touch the seam, the first and the last, and the worse
    // one counts.
    s.slopeChange =
        std::max(std::fabs(b[1] - 2 * b[0] + b[n - 1]), std::fabs(b[0] - 2 * b[n - 1] + b[n - 2]));
    // Compare with what the music itself does a thousandth of the time: a click is a step
    // far larger than the loud transients of the loop, not merely a large one.
    const float stepRef = std::max(Percentile(steps, 0.999f), 1e-6f);
    const float bendRef = std::max(Percentile(bends, 0.999f), 1e-6f);
    // A jump of 0.02 in music whose reference step is 0.01 gives 2; around 1 or below, the seam is
    // no rougher than the music. The 1e-6 floors above keep silence from dividing by zero.
    s.jumpRatio = s.jump / stepRef;
    s.slopeRatio = s.slopeChange / bendRef;
    return s;
}

// ---------------------------------------------------------------------------------------------
// Output

std::vector<int16_t> Synth::ToInt16(const Buffer& b) {
    std::vector<int16_t> out(b.size());
    for (size_t i = 0; i < b.size(); ++i) {
        // Clamped first, since a value beyond full scale would not fit 16 bits. Both signs use
        // 32767, so -1 becomes -32767.
        const float v = std::clamp(b[i], -1.f, 1.f) * 32767.f;
        out[i] = static_cast<int16_t>(std::lround(v));
    }
    return out;
}

bool Synth::WriteWav(const std::string& path, const Buffer& b, int rate) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const std::vector<int16_t> pcm = ToInt16(b);
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    std::fputs("RIFF", f);
    // The size counts what follows this field: 4 bytes of "WAVE", 24 of format chunk and 8 of data
    // header make 36, plus the samples.
    PutLE(f, 36 + dataBytes, 4);
    std::fputs("WAVEfmt ", f);
    PutLE(f, 16, 4);  // format chunk size
    PutLE(f, 1, 2);   // PCM
    PutLE(f, 1, 2);   // mono
    PutLE(f, static_cast<uint32_t>(rate), 4);
    PutLE(f, static_cast<uint32_t>(rate) * 2, 4);  // bytes per second
    PutLE(f, 2, 2);                                // block align
    PutLE(f, 16, 2);                               // bits per sample
    std::fputs("data", f);
    PutLE(f, dataBytes, 4);
    for (int16_t s : pcm) PutLE(f, static_cast<uint16_t>(s), 2);
    // Asked before the file is closed, as f cannot be used afterwards. Below, fclose stands first
    // so that it runs even after a write error, and its own failure to flush also counts.
    const bool ok = std::ferror(f) == 0;
    return std::fclose(f) == 0 && ok;
}

}  // namespace eng
