#pragma once
// Synth: a small deterministic synthesiser for sound effects and looping music made in code.
//
// Everything works on mono float buffers at 44100 Hz in the range -1..1. There is no clock and
// no global random state: the same calls give the same samples on every machine, so sounds
// can be tested like any other output. The building blocks are deliberately few:
//
//   oscillators (sine, triangle, saw, square, pulse) with a pitch contour and vibrato,
//   noise (seeded), ADSR envelopes and breakpoint contours,
//   filters (one-pole low/high pass, biquad low/band pass, a formant bank for vowels),
//   note sequences rendered onto a loop whose tails wrap around to the start,
//   mixing, gain and the measurements a test needs (peak, seam jump).
//
// Loops: a loop is a whole number of bars. A note or echo that rings past the end of the loop
// is folded back onto its beginning, so the last sample flows into the first exactly as any
// sample flows into the next, and the loop repeats without a click.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class Synth {
public:
    static constexpr int kRate = 44100;
    using Buffer = std::vector<float>;

    enum class Wave { Sine, Triangle, Saw, Square, Pulse };

    // Attack, decay and release in seconds, sustain as a level 0..1.
    struct Adsr {
        float attack = 0.01f;
        float decay = 0.1f;
        float sustain = 0.7f;
        float release = 0.1f;
        // Level at time t after the note starts, for a note held for `held` seconds.
        float Level(float t, float held) const;
        float Length(float held) const { return held + release; }
    };

    // A piecewise-linear curve through (time, value) points; flat before and after.
    struct Contour {
        std::vector<std::pair<float, float>> points;
        Contour() = default;
        Contour(std::initializer_list<std::pair<float, float>> p) : points(p) {}
        float At(float t) const;
    };

    // Deterministic white noise (xorshift32).
    class Noise {
    public:
        explicit Noise(uint32_t seed = 0x9e3779b9u) : state_(seed ? seed : 1u) {}
        float Next();  // uniform in -1..1
        uint32_t NextInt();

    private:
        uint32_t state_;
    };

    // One-pole filters: cheap smoothing, and for taking the rumble or the fizz off a sound.
    class OnePole {
    public:
        void SetLowpass(float hz);
        float Lowpass(float x);
        float Highpass(float x);  // x minus its low-passed self

    private:
        float a_ = 1, z_ = 0;
    };

    // RBJ biquad. Coefficients may be changed every sample for sweeps (the state carries over).
    class Biquad {
    public:
        void SetLowpass(float hz, float q);
        void SetBandpass(float hz, float q);  // peak gain 1 at hz
        float Process(float x);

    private:
        float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
        float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
    };

    // One formant: centre frequency and gain over time, and its sharpness.
    struct Formant {
        Contour hz;
        Contour gain;
        float q = 8;
    };

    // How a sequenced note sounds.
    struct Instrument {
        Wave wave = Wave::Sine;
        Adsr env;
        float gain = 0.3f;
        float detuneCents = 0;  // a second oscillator this far off, for width; 0 for none
        float vibratoHz = 0;
        float vibratoCents = 0;
        float lowpassHz = 0;      // 0 for no filter
        float pulseWidth = 0.5f;  // for Wave::Pulse
        // Extra sine partials (ratio to the fundamental, level), for bells and mallets;
        // each partial decays `partialDecay` times faster than the envelope's decay.
        std::vector<std::pair<float, float>> partials;
        float partialDecay = 1.0f;
        float pitchDropCents = 0;  // a quick downward blip at the start (plucks, drums)
        float pitchDropTime = 0.03f;
        float noiseMix = 0;  // share of noise instead of tone (drums, breath)
        float noiseLowpassHz = 0;
    };

    struct Note {
        float beat = 0;      // start, in beats from the loop start
        float beats = 1;     // held length in beats
        float midi = 60;     // pitch as a MIDI note number (60 = middle C); fractions allowed
        float velocity = 1;  // 0..1
    };

    // A song loop: bars of beats at a tempo.
    struct Loop {
        float bpm = 120;
        int beatsPerBar = 4;
        int bars = 8;
        int Samples() const;
        float BeatSeconds() const { return 60.0f / bpm; }
    };

    // ---- basic signals
    static Buffer Silence(float seconds);
    static int SamplesFor(float seconds);
    static float MidiToHz(float midi);
    static float Oscillator(Wave w, float phase, float pulseWidth = 0.5f);  // phase in 0..1

    // A tone whose pitch (Hz) and level follow contours over `seconds`.
    static Buffer Tone(Wave w, const Contour& hz, const Contour& level, float seconds, float vibratoHz = 0,
                       float vibratoCents = 0);
    // Noise shaped by a level contour, optionally band-passed along a centre-frequency contour.
    static Buffer NoiseBurst(uint32_t seed, const Contour& level, float seconds, const Contour& bandHz = {},
                             float q = 1.0f);
    // A parallel bank of band-pass filters with moving centres: turns a buzzy source into a
    // vowel. The result is normalised against the source level, not boosted.
    static Buffer FormantFilter(const Buffer& source, const std::vector<Formant>& formants);

    // ---- one note and sequences
    // One note of an instrument, including its release tail.
    static Buffer RenderNote(const Instrument& ins, float midi, float heldSeconds, float velocity);
    // Mixes the notes onto a loop; anything that rings past the end wraps to the start.
    static void AddNotes(Buffer& loop, const Loop& shape, const Instrument& ins,
                         const std::vector<Note>& notes);
    // A feedback echo that treats the buffer as a loop (run until the tail has wrapped in).
    static void LoopEcho(Buffer& loop, float delaySeconds, float feedback, float mix);

    // ---- mixing and measuring
    static void MixInto(Buffer& dst, const Buffer& src, float gain = 1, int offset = 0);
    static void MixWrapped(Buffer& dst, const Buffer& src, float gain, int offset);
    static void Scale(Buffer& b, float gain);
    static void NormalizePeak(Buffer& b, float peak);
    static void FadeEdges(Buffer& b, float inSeconds, float outSeconds);
    static float Peak(const Buffer& b);
    static float Rms(const Buffer& b);
    // The step from the last sample back to the first, and the bend (second difference)
    // across that seam, each also as a ratio to what the loop itself does one sample in a
    // thousand (ratio <= 1: the seam is as smooth as ordinary music; a click is far above 1).
    struct Seam {
        float jump = 0;         // |x[0] - x[n-1]|
        float slopeChange = 0;  // largest |second difference| at the two seam samples
        float jumpRatio = 0;
        float slopeRatio = 0;
    };
    static Seam MeasureSeam(const Buffer& b);

    // ---- output
    static std::vector<int16_t> ToInt16(const Buffer& b);
    // Writes a mono 16-bit PCM WAV file. Returns false if the file cannot be written.
    static bool WriteWav(const std::string& path, const Buffer& b, int rate = kRate);
};

}  // namespace eng
