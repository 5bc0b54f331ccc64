#include "Scripts/MusicAndSound/SoundBank.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

using eng::Synth;
using Buffer = Synth::Buffer;
using Contour = Synth::Contour;
using Instrument = Synth::Instrument;
using Note = Synth::Note;
using Wave = Synth::Wave;

namespace {

// Effects peak a little below full scale, tunes lower still so that an effect played over
// the music does not make the device's mixer clip.
constexpr float kEffectPeak = 0.89f;
constexpr float kTunePeak = 0.70f;

// ---------------------------------------------------------------------------------------------
// Instruments shared by the recipes

Instrument Bell(float gain, float decay) {
    Instrument i;
    i.wave = Wave::Sine;
    // Attack, decay, sustain level, release. Sustain 0 lets a struck note die away by itself
    // however long it is held; the release follows the decay, so Bell(g, 0.7) releases in 0.35 s.
    i.env = {0.002f, decay, 0.0f, decay * 0.5f};
    i.gain = gain;
    // inharmonic partials of a small struck bar give the bell its shimmer
    i.partials = {{2.76f, 0.35f}, {5.40f, 0.15f}, {8.93f, 0.05f}};
    i.partialDecay = 3.0f;
    return i;
}

// Takes Bell's wave and envelope (decay 0.9 s, release 0.45 s) and replaces only the partials,
// which here sit on or near whole multiples, so chords sound cleaner than with Bell.
Instrument MusicBox(float gain) {
    Instrument i = Bell(gain, 0.9f);
    i.partials = {{2.0f, 0.30f}, {3.0f, 0.12f}, {5.43f, 0.08f}};
    i.partialDecay = 4.0f;
    return i;
}

Instrument Marimba(float gain) {
    Instrument i;
    i.wave = Wave::Sine;
    i.env = {0.003f, 0.38f, 0.0f, 0.18f};
    i.gain = gain;
    i.partials = {{3.98f, 0.28f}, {9.9f, 0.06f}};
    i.partialDecay = 6.0f;
    return i;
}

Instrument SteelDrum(float gain) {
    Instrument i;
    i.wave = Wave::Sine;
    i.env = {0.004f, 0.45f, 0.1f, 0.2f};
    i.gain = gain;
    i.partials = {{2.0f, 0.45f}, {3.0f, 0.2f}, {4.1f, 0.12f}};
    i.partialDecay = 2.0f;
    i.pitchDropCents = -40;  // steel pans bend up into the note
    i.pitchDropTime = 0.02f;
    return i;
}

Instrument Pluck(float gain, float cutoff) {
    Instrument i;
    i.wave = Wave::Saw;
    i.env = {0.002f, 0.28f, 0.0f, 0.12f};
    i.gain = gain;
    i.lowpassHz = cutoff;
    return i;
}

Instrument SoftBass(float gain) {
    Instrument i;
    i.wave = Wave::Triangle;
    i.env = {0.005f, 0.3f, 0.55f, 0.12f};
    i.gain = gain;
    i.partials = {{2.0f, 0.25f}};
    return i;
}

Instrument SynthBass(float gain) {
    Instrument i;
    i.wave = Wave::Saw;
    i.env = {0.004f, 0.18f, 0.45f, 0.08f};
    i.gain = gain;
    i.lowpassHz = 650;
    return i;
}

Instrument Pad(float gain, float cutoff, float attack) {
    Instrument i;
    i.wave = Wave::Saw;
    i.env = {attack, 0.4f, 0.8f, 0.6f};
    i.gain = gain;
    i.detuneCents = 9;
    i.lowpassHz = cutoff;
    return i;
}

Instrument Lead(Wave w, float gain, float cutoff) {
    Instrument i;
    i.wave = w;
    i.env = {0.015f, 0.2f, 0.6f, 0.12f};
    i.gain = gain;
    i.lowpassHz = cutoff;
    i.vibratoHz = 5.2f;
    i.vibratoCents = 12;
    i.pulseWidth = 0.28f;
    return i;
}

// Built on Lead, so it keeps the 5.2 Hz vibrato of 12 cents; only the envelope and the detune
// differ. A change to Lead's vibrato changes the brass in MakeWin and in the finale too.
Instrument Brass(float gain) {
    Instrument i = Lead(Wave::Saw, gain, 2100);
    i.env = {0.04f, 0.25f, 0.7f, 0.15f};
    i.detuneCents = 6;
    return i;
}

Instrument Kick(float gain) {
    Instrument i;
    i.wave = Wave::Sine;
    i.env = {0.001f, 0.22f, 0.0f, 0.04f};
    i.gain = gain;
    // 2400 cents are two octaves: a kick at MIDI 36 (about 65 Hz) starts near 262 Hz. A positive
    // drop falls to the note, while SteelDrum's negative one rises to it.
    i.pitchDropCents = 2400;  // the fast fall from a click to a thump
    i.pitchDropTime = 0.025f;
    return i;
}

Instrument Snare(float gain) {
    Instrument i;
    i.wave = Wave::Triangle;
    i.env = {0.001f, 0.13f, 0.0f, 0.05f};
    i.gain = gain;
    i.noiseMix = 0.75f;
    i.noiseLowpassHz = 7000;
    return i;
}

Instrument Hat(float gain, float decay) {
    Instrument i;
    i.wave = Wave::Square;
    i.env = {0.001f, decay, 0.0f, 0.02f};
    i.gain = gain;
    i.noiseMix = 1.0f;
    return i;
}

// Notes on a buffer that is not a loop (effects, the jingle).
void Play(Buffer& out, const Instrument& ins, const std::vector<Note>& notes, float bpm) {
    // Note fields are start beat, length in beats, MIDI number and velocity. At 400 bpm a beat
    // lasts 0.15 s, so a note at beat 0.25 starts after 0.0375 s.
    const float beat = 60.f / bpm;
    for (const Note& n : notes) {
        // Callers pass an empty buffer or one shorter than the notes and rely on MixInto to
        // lengthen it.
        Synth::MixInto(out, Synth::RenderNote(ins, n.midi, n.beats * beat, n.velocity), 1.f,
                       Synth::SamplesFor(n.beat * beat));
    }
}

// The fade comes before the normalising, so the peak is measured on what remains after the edges
// are softened and the result really reaches the asked level.
Buffer Finish(Buffer b, float peak) {
    Synth::FadeEdges(b, 0.002f, 0.02f);
    Synth::NormalizePeak(b, peak);
    return b;
}

// ---------------------------------------------------------------------------------------------
// Effects

// A meow: a buzzy glottal source whose pitch rises and falls, shaped by mouth formants that
// move from a closed "m" through an open "iaa" to a rounded "ow".
Buffer Meow(float start, float peak, float end, float seconds, uint32_t seed, float brightness) {
    // Contour points are (time, value), with times given as fractions of the length so that the
    // shape stretches with it. For MakeMiao, 0.62 s long, the pitch climbs from 560 to 830 Hz at
    // 0.136 s, eases to 780 Hz at 0.341 s and ends at 470 Hz.
    const float d = seconds;
    const Contour pitch{{0, start}, {0.22f * d, peak}, {0.55f * d, peak * 0.94f}, {d, end}};
    const Contour level{{0, 0}, {0.06f * d, 0.55f}, {0.25f * d, 1.0f}, {0.7f * d, 0.75f}, {d, 0}};
    Buffer src = Synth::Tone(Wave::Saw, pitch, level, d, 6.0f, 22.0f);
    // a little breath makes it a voice rather than an instrument
    const Buffer breath = Synth::NoiseBurst(seed, Contour{{0, 0}, {0.2f * d, 0.12f}, {d, 0}}, d);
    // Mixed in before the formant filter, so that the breath is shaped by the same mouth as the
    // voice.
    Synth::MixInto(src, breath);
    std::vector<Synth::Formant> f(3);
    // Brightness scales only the open-vowel point of each formant, not the closed start and end.
    // With 1.12 the first formant opens to 1400 Hz instead of 1250, with 0.9 to 1125.
    f[0].hz = Contour{{0, 520}, {0.15f * d, 900}, {0.38f * d, 1250 * brightness}, {0.75f * d, 850}, {d, 600}};
    f[0].gain = Contour{{0, 1.0f}};
    f[0].q = 5;
    f[1].hz =
        Contour{{0, 1600}, {0.14f * d, 2400 * brightness}, {0.4f * d, 1850}, {0.8f * d, 1150}, {d, 950}};
    f[1].gain = Contour{{0, 0.75f}, {d, 0.5f}};
    f[1].q = 7;
    f[2].hz = Contour{{0, 3300}, {0.4f * d, 3700 * brightness}, {d, 3000}};
    f[2].gain = Contour{{0, 0.3f}, {d, 0.15f}};
    f[2].q = 9;
    return Synth::FormantFilter(src, f);
}

Buffer MakeMiao() {
    return Finish(Meow(560, 830, 470, 0.62f, 11, 1.0f), kEffectPeak);
}

Buffer MakeMiao2() {
    // a short rolling "mrr" that runs into a bright, higher meow: the happier sound of four
    Buffer out = Meow(620, 760, 700, 0.16f, 21, 0.9f);
    // the rolled "rr": the voice flutters about 28 times a second
    for (size_t i = 0; i < out.size(); ++i) {
        // The gain swings between 0.6 * 0.30 = 0.18 and 0.6 * 1.00 = 0.6. This runs before the
        // second meow is mixed in, so only the "mrr" flutters and is turned down.
        const float t = static_cast<float>(i) / Synth::kRate;
        out[i] *= 0.6f * (0.65f + 0.35f * std::sin(2 * 3.14159265f * 28.f * t));
    }
    Buffer second = Meow(650, 1000, 560, 0.56f, 22, 1.12f);
    // Starts 0.03 s before the 0.16 s "mrr" ends, so the two run together without a gap.
    Synth::MixInto(out, second, 1.f, Synth::SamplesFor(0.13f));
    return Finish(out, kEffectPeak);
}

Buffer MakeWave() {
    Buffer out = Synth::NoiseBurst(31, Contour{{0, 0}, {0.12f, 0.9f}, {0.32f, 0}}, 0.34f,
                                   Contour{{0, 700}, {0.3f, 5200}}, 2.0f);
    // The bells get a buffer of their own so that they can be shifted as a group: at 400 bpm they
    // start at 0, 0.0375 and 0.075 s, and the 0.1 s offset below brings them in around the crest
    // of the noise at 0.12 s.
    Buffer bells = Synth::Silence(0.1f);
    Play(bells, Bell(0.35f, 0.35f), {{0.0f, 0.1f, 88, 1}, {0.25f, 0.1f, 93, 0.9f}, {0.5f, 0.1f, 96, 0.8f}},
         400);
    Synth::MixInto(out, bells, 1.f, Synth::SamplesFor(0.1f));
    return Finish(out, kEffectPeak);
}

Buffer MakeSun() {
    Buffer out;
    // bells ring on over each other while the run climbs
    Play(out, Bell(0.4f, 0.7f),
         {{0, 1.5f, 84, 0.8f}, {0.5f, 1.5f, 88, 0.85f}, {1, 1.5f, 91, 0.9f}, {1.5f, 3.5f, 96, 1}}, 420);
    // MIDI 60 lies two octaves below the first bell (84) and gives the climbing C major run a
    // root.
    Play(out, SoftBass(0.2f), {{0, 1.5f, 60, 1}}, 420);
    return Finish(out, kEffectPeak);
}

Buffer MakeIce() {
    Buffer out;
    // Only the envelope, wave and partial decay of Bell are kept; the closer, louder partials make
    // it glassier.
    Instrument glass = Bell(0.35f, 0.5f);
    glass.partials = {{2.32f, 0.4f}, {4.25f, 0.25f}, {6.8f, 0.1f}};
    Play(out, glass,
         {{0, 1.2f, 96, 1}, {0.3f, 1.2f, 101, 0.8f}, {0.55f, 1.2f, 99, 0.7f}, {0.9f, 1.5f, 103, 0.6f}}, 300);
    // the crackle of ice giving way: short high ticks at seeded times
    Synth::Noise rnd(41);
    for (int k = 0; k < 14; ++k) {
        // Times fall from 0.02 s to just under 0.47 s; a draw of 500 gives 0.245 s. The seed below
        // differs for each tick, otherwise the same tiny noise would repeat fourteen times.
        const float at = 0.02f + 0.45f * static_cast<float>(rnd.NextInt() % 1000) / 1000.f;
        Buffer tick =
            Synth::NoiseBurst(100 + k, Contour{{0, 0.5f}, {0.012f, 0}}, 0.014f, Contour{{0, 6500}}, 3.0f);
        Synth::MixInto(out, tick, 0.8f, Synth::SamplesFor(at));
    }
    return Finish(out, kEffectPeak);
}

Buffer MakeFire() {
    Buffer out = Synth::NoiseBurst(51, Contour{{0, 0}, {0.15f, 1}, {0.45f, 0.7f}, {0.8f, 0}}, 0.8f,
                                   Contour{{0, 300}, {0.2f, 1500}, {0.8f, 500}}, 0.8f);
    Buffer rumble = Synth::Tone(Wave::Sine, Contour{{0, 90}, {0.8f, 60}},
                                Contour{{0, 0}, {0.1f, 0.35f}, {0.8f, 0}}, 0.8f);
    Synth::MixInto(out, rumble);
    Synth::Noise rnd(52);
    for (int k = 0; k < 22; ++k) {
        // Each pop takes two draws, first its time and then its pitch (1500 to 4499 Hz). An extra
        // draw in this loop, or a swapped order, would change the pops after it as well.
        const float at = 0.05f + 0.65f * static_cast<float>(rnd.NextInt() % 1000) / 1000.f;
        const float hz = 1500.f + static_cast<float>(rnd.NextInt() % 3000);
        Buffer pop =
            Synth::NoiseBurst(200 + k, Contour{{0, 0.9f}, {0.006f, 0}}, 0.008f, Contour{{0, hz}}, 2.0f);
        Synth::MixInto(out, pop, 0.7f, Synth::SamplesFor(at));
    }
    return Finish(out, kEffectPeak);
}

Buffer MakeMagn() {
    Buffer out = Synth::Tone(Wave::Square, Contour{{0, 220}, {0.12f, 660}, {0.5f, 300}},
                             Contour{{0, 0}, {0.02f, 0.5f}, {0.3f, 0.35f}, {0.5f, 0}}, 0.5f, 16.0f, 90.0f);
    // tame the square's fizz so the wobble reads as a soft "zwoing"
    Synth::Biquad lp;
    lp.SetLowpass(1800, 0.9f);
    // The filter carries state from sample to sample, so the buffer must go through one Biquad in
    // order. The clank is mixed in afterwards and keeps its bright partials.
    for (float& s : out) s = lp.Process(s);
    Instrument clank = Bell(0.5f, 0.35f);
    clank.partials = {{2.9f, 0.5f}, {5.2f, 0.3f}, {7.7f, 0.15f}};
    Buffer c;
    Play(c, clank, {{0, 0.05f, 62, 1}}, 120);
    Synth::MixInto(out, c);
    return Finish(out, kEffectPeak);
}

Buffer MakeWin() {
    // A short fanfare: a rising run, a held high note over a full chord, bells on top.
    const float bpm = 150;
    // The layers below share this buffer and the same bpm, which is what keeps them aligned. At
    // 150 bpm a beat is 0.4 s, so the closing chord on beat 3 starts at 1.2 s.
    Buffer out;
    Play(out, Brass(0.3f),
         {{0, 0.5f, 72, 0.9f},
          {0.5f, 0.5f, 76, 0.9f},
          {1, 0.5f, 79, 0.95f},
          {1.5f, 1.0f, 84, 1},
          {2.5f, 0.5f, 79, 0.85f},
          {3, 2.5f, 84, 1}},
         bpm);
    // E and G under the lead's held C (84) complete the C major chord.
    Play(out, Brass(0.16f), {{3, 2.5f, 76, 0.8f}, {3, 2.5f, 79, 0.8f}}, bpm);
    Play(out, Bell(0.25f, 0.9f),
         {{1.5f, 0.2f, 96, 0.8f}, {3, 0.2f, 100, 0.8f}, {3.5f, 0.2f, 103, 0.7f}, {4, 0.3f, 108, 0.7f}}, bpm);
    // Home, fifth, home (C, G, C), changing on beats 0, 1.5 and 3, where the kick below also
    // falls.
    Play(out, SoftBass(0.3f), {{0, 1.5f, 48, 1}, {1.5f, 1.5f, 43, 1}, {3, 2.5f, 48, 1}}, bpm);
    Play(out, Kick(0.35f), {{0, 0.05f, 36, 1}, {1.5f, 0.05f, 36, 1}, {3, 0.05f, 36, 1}}, bpm);
    return Finish(out, kEffectPeak);
}

// Every effect clip by the name the scenes and the drop kinds' sounds call it. The sound
// manager's eight fields come first, in their order; a piece's own new sound is a row here.
struct EffectRecipe {
    const char* name;
    Buffer (*make)();
};
const EffectRecipe kEffects[] = {
    {"miao", MakeMiao},    // a cat's meow: a group of three cats matched, a cat fed in its home
    {"miao2", MakeMiao2},  // a brighter two-part meow ("mrr-miaow!"): a group of four matched
    {"wave", MakeWave},    // a swish with a twinkle: a tool touched, sound switched on
    {"sun", MakeSun},      // rising bells: sun pieces matched, a tool handed out
    {"ice", MakeIce},      // crystal chimes and crackle: frozen cats thawed
    {"fire", MakeFire},    // a whoosh with crackles: a burning piece burns out, fire meets ice
    {"magn", MakeMagn},    // a wobbling magnetic "zwoing" with a clank: magnets meet or run out
    {"win", MakeWin},      // the level-won jingle
};

// ---------------------------------------------------------------------------------------------
// Theme tunes

constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
// Semitones above the tonic for each scale degree; this is the natural minor. ScaleNote indexes
// both tables with 0 to 6.
constexpr std::array<int, 7> kMinor{0, 2, 3, 5, 7, 8, 10};

// Chiefly selects the pattern in AddDrums, but Electro also switches Bass to running eighths, so a
// new value may need a case in both.
enum class Drums { Pop, Waltz, Island, Electro, Space, Finale };

// Recipe fills this by position, without field names, so a field added or moved here means
// changing the six initialisers there too.
struct ThemeRecipe {
    Synth::Loop loop;
    int tonic;  // MIDI note of the key's tonic in the bass octave's middle
    bool minor;
    // Degree 0 is the tonic's chord. In C major 0, 4, 5, 3 reads C, G, A minor, F. The line
    // builders pick an entry with bar % 8.
    std::array<int, 8> chords;  // scale degree (0-based) of each bar's chord
    Instrument lead;
    Instrument counter;  // arpeggio or bell line
    Instrument bass;
    Instrument pad;
    Drums drums;
    uint32_t seed;
    // The delays are set by hand close to a note value at the theme's tempo: 0.27 s is an eighth
    // at 112 bpm, 0.38 s a dotted eighth at 118. A new tempo needs a new delay if the echo is to
    // stay in time.
    float echoSeconds, echoFeedback, echoMix;
    bool arpEighths;  // counter line in running eighths (else on the beats)
    bool sparse;      // slow melody (long notes)
};

// Turns a scale step, counted from the tonic and free to pass the octave either way, into a MIDI
// note. With tonic 60 in major, step 9 is octave 1, degree 2: 60 + 12 + 4 = 76.
int ScaleNote(const ThemeRecipe& s, int step) {
    const auto& sc = s.minor ? kMinor : kMajor;
    // Rounds down, where plain division would round towards zero. Step -1 must give octave -1 and
    // degree 6 (59 for tonic 60); octave 0 would leave a degree of -1 and index before the table.
    const int oct = step >= 0 ? step / 7 : -((-step + 6) / 7);
    const int deg = step - oct * 7;
    return s.tonic + 12 * oct + sc[static_cast<size_t>(deg)];
}

// Melody and counter line sit where a small phone speaker sounds best: the melody's home
// note (scale step 9) lands between B4 and A5 whatever the key.
int MelodyShift(const ThemeRecipe& s) {
    // Tonic 65 in major gives 81 and stays; tonic 67 gives 83 and drops to 71. The shift is a
    // whole octave, so notes keep their place in the chord.
    return ScaleNote(s, 9) > 82 ? -12 : 0;
}

bool IsChordTone(int step, int chordDegree) {
    // The remainder can be negative when the step lies below the chord's degree, hence the added
    // 7. Root, third and fifth count in any octave: step 9 over chord 5 gives 4 and belongs, over
    // chord 4 it gives 5 and does not.
    const int d = ((step - chordDegree) % 7 + 7) % 7;
    return d == 0 || d == 2 || d == 4;
}

struct Rhythm {
    std::vector<std::pair<float, float>> hits;  // (beat, length)
};

const std::vector<Rhythm>& RhythmsFor(int beatsPerBar, bool sparse) {
    // The lengths in each pattern add up to the bar, here four beats. Melody picks with a draw
    // modulo the table's size, so adding or removing a pattern can change the tune of the themes
    // that use the table.
    static const std::vector<Rhythm> four{
        {{{0, 1}, {1, 1}, {2, 1.5f}, {3.5f, 0.5f}}},
        {{{0, 0.5f}, {0.5f, 0.5f}, {1, 1}, {2, 0.5f}, {2.5f, 0.5f}, {3, 1}}},
        {{{0, 1.5f}, {1.5f, 0.5f}, {2, 2}}},
        {{{0, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}, {1.5f, 0.5f}, {2, 1}, {3, 1}}},
        {{{0, 2}, {2, 1}, {3, 1}}},
    };
    static const std::vector<Rhythm> slow{
        {{{0, 3}, {3, 1}}},
        {{{0, 2}, {2, 2}}},
        {{{0, 1.5f}, {1.5f, 2.5f}}},
    };
    static const std::vector<Rhythm> three{
        {{{0, 1}, {1, 1}, {2, 1}}},
        {{{0, 1.5f}, {1.5f, 0.5f}, {2, 1}}},
        {{{0, 2}, {2, 1}}},
        {{{0, 0.5f}, {0.5f, 0.5f}, {1, 1}, {2, 1}}},
    };
    // The beat count is tested first, so a three-beat theme gets the waltz patterns whatever its
    // sparse flag says.
    if (beatsPerBar == 3) return three;
    return sparse ? slow : four;
}

// The tune's melody: each bar takes a rhythm and walks the scale, landing on chord tones on
// strong beats. Bars 5 and 6 answer bars 1 and 2 with the same rhythm and walk, which gives
// the eight bars the question-and-answer shape of a song.
std::vector<Note> Melody(const ThemeRecipe& s) {
    std::vector<Note> notes;
    const int bpb = s.loop.beatsPerBar;
    const auto& rhythms = RhythmsFor(bpb, s.sparse);
    // Which bar's random stream each bar uses: bars 4 and 5 (counted from 0) reuse those of bars 0
    // and 1.
    const std::array<int, 8> source{0, 1, 2, 3, 0, 1, 6, 7};
    int pos = 9;  // scale step of the current melody note (about an octave and a third up)
    for (int bar = 0; bar < s.loop.bars; ++bar) {
        const int phraseBar = bar % 8;
        // A fresh generator for each bar, seeded from the source bar and not from the bar itself,
        // makes an answering bar draw the same rhythm and the same moves as its question.
        Synth::Noise rnd(s.seed * 31u + static_cast<uint32_t>(source[static_cast<size_t>(phraseBar)]) * 977u +
                         5u);
        const int chord = s.chords[static_cast<size_t>(phraseBar)];
        const Rhythm& r = rhythms[rnd.NextInt() % rhythms.size()];
        // The same moves give the same walk only from the same starting note, so the answer starts
        // again at step 9. Where its chord differs from the question's, the landing notes can
        // still differ.
        if (phraseBar == 4) pos = 9;
        for (const auto& [beat, len] : r.hits) {
            // Strong beats are 0 and 2 in a four-beat bar and only 0 in a waltz.
            const bool strong = std::fmod(beat, bpb == 3 ? 3.f : 2.f) == 0.f;
            // A draw of 0 to 4 becomes a move of -2 to +2 steps, held within steps 5 to 14.
            int step = std::clamp(pos + static_cast<int>(rnd.NextInt() % 5) - 2, 5, 14);
            if (strong || len >= 1.5f) {
                // nearest chord tone to where the walk wants to go, inside the melody's range
                for (int k = 0; k < 4; ++k) {
                    // Up is tried before down at each distance, so a tie goes to the higher note.
                    // Two steps are enough even at the edge of the range: step 14 over chord 1
                    // cannot go up, 13 is no chord tone, and it settles on 12.
                    if (step + k <= 14 && IsChordTone(step + k, chord)) {
                        step += k;
                        break;
                    }
                    if (step - k >= 5 && IsChordTone(step - k, chord)) {
                        step -= k;
                        break;
                    }
                }
            }
            // The walk goes on from the note actually played, not from the one wanted before the
            // move to a chord tone.
            pos = step;
            // Sounding for 90% of the length leaves a small gap, so repeated notes are heard
            // apart.
            notes.push_back({static_cast<float>(bar * bpb) + beat, len * 0.9f,
                             static_cast<float>(ScaleNote(s, step) + MelodyShift(s)), strong ? 1.0f : 0.8f});
        }
    }
    return notes;
}

std::vector<Note> Bass(const ThemeRecipe& s) {
    std::vector<Note> notes;
    const int bpb = s.loop.beatsPerBar;
    for (int bar = 0; bar < s.loop.bars; ++bar) {
        const int chord = s.chords[static_cast<size_t>(bar % 8)];
        // An octave below the pad's root. With tonic 60 in major, chord 4 gives root 67 - 12 = 55
        // and fifth 74 - 12 = 62.
        const float root = static_cast<float>(ScaleNote(s, chord) - 12);
        const float fifth = static_cast<float>(ScaleNote(s, chord + 4) - 12);
        const float b0 = static_cast<float>(bar * bpb);
        // The first match decides: the waltz bar is tested before the drum style and the sparse
        // flag. The branches after it place their notes for a bar of four beats.
        if (bpb == 3) {
            notes.push_back({b0, 0.9f, root, 1});
        } else if (s.drums == Drums::Electro) {
            // Eight eighths, with the fourth and eighth an octave up and the off-beats softer.
            for (int e = 0; e < 8; ++e)
                notes.push_back({b0 + e * 0.5f, 0.35f, e % 4 == 3 ? root + 12 : root, e % 2 ? 0.7f : 1.f});
        } else if (s.sparse) {
            notes.push_back({b0, 3.8f, root, 1});
        } else {
            notes.push_back({b0, 1.4f, root, 1});
            notes.push_back({b0 + 2, 0.9f, fifth, 0.85f});
            notes.push_back({b0 + 3, 0.9f, root, 0.8f});
        }
    }
    return notes;
}

std::vector<Note> Chords(const ThemeRecipe& s) {
    std::vector<Note> notes;
    const int bpb = s.loop.beatsPerBar;
    for (int bar = 0; bar < s.loop.bars; ++bar) {
        const int chord = s.chords[static_cast<size_t>(bar % 8)];
        // Stacks every other scale step, so the key decides whether the chord is major or minor:
        // chord 5 with tonic 57 in minor gives 65, 69, 72, an F major chord.
        for (int k : {0, 2, 4}) {
            notes.push_back({static_cast<float>(bar * bpb), static_cast<float>(bpb) - 0.2f,
                             static_cast<float>(ScaleNote(s, chord + k)), 0.8f});
        }
    }
    return notes;
}

std::vector<Note> Counter(const ThemeRecipe& s) {
    std::vector<Note> notes;
    const int bpb = s.loop.beatsPerBar;
    for (int bar = 0; bar < s.loop.bars; ++bar) {
        const int chord = s.chords[static_cast<size_t>(bar % 8)];
        const std::array<int, 4> order{0, 2, 4, 2};
        const int per = s.arpEighths ? bpb * 2 : bpb;
        const float step = s.arpEighths ? 0.5f : 1.f;
        for (int k = 0; k < per; ++k) {
            // Goes up and back through the chord, then repeats it seven steps, one octave, higher.
            // Eighths over chord 0 in four beats run 0, 2, 4, 2, 7, 9, 11, 9; a waltz on the beats
            // stops after 0, 2, 4.
            const int tone = chord + order[static_cast<size_t>(k % 4)] + (k % 8 >= 4 ? 7 : 0);
            notes.push_back({static_cast<float>(bar * bpb) + k * step, step * 0.8f,
                             static_cast<float>(ScaleNote(s, tone) + 12 + MelodyShift(s)),
                             k % 2 ? 0.7f : 0.9f});
        }
    }
    return notes;
}

void AddDrums(Buffer& loop, const ThemeRecipe& s) {
    const int bpb = s.loop.beatsPerBar;
    const int beats = s.loop.bars * bpb;
    // The hits are collected per drum over the whole loop and rendered at the end, so each drum
    // has one instrument for the theme and the patterns vary only its timing, length, pitch and
    // velocity.
    std::vector<Note> kick, snare, hat;
    for (int b = 0; b < beats; ++b) {
        const int inBar = b % bpb;
        const float fb = static_cast<float>(b);
        switch (s.drums) {
            case Drums::Pop:
            case Drums::Finale:
                if (inBar == 0 || inBar == 2) kick.push_back({fb, 0.05f, 36, 1});
                if (inBar == 1 || inBar == 3) snare.push_back({fb, 0.05f, 50, 0.8f});
                hat.push_back({fb, 0.02f, 90, 0.8f});
                hat.push_back({fb + 0.5f, 0.02f, 90, 0.5f});
                // The finale is the pop beat plus a soft kick half a beat before the next bar,
                // which pushes into it.
                if (s.drums == Drums::Finale && inBar == 3) kick.push_back({fb + 0.5f, 0.05f, 36, 0.6f});
                break;
            case Drums::Waltz:
                if (inBar == 0)
                    kick.push_back({fb, 0.05f, 36, 0.7f});
                else
                    hat.push_back({fb, 0.06f, 90, 0.9f});
                break;
            case Drums::Island:
                if (inBar == 0 || inBar == 2) kick.push_back({fb, 0.05f, 38, 0.9f});
                if (inBar == 1) kick.push_back({fb + 0.5f, 0.05f, 38, 0.6f});
                if (inBar == 1 || inBar == 3) snare.push_back({fb, 0.05f, 55, 0.45f});
                // Four sixteenths to a beat, the first accented, for a shaker feel.
                for (int q = 0; q < 4; ++q) hat.push_back({fb + q * 0.25f, 0.02f, 90, q == 0 ? 0.7f : 0.35f});
                break;
            case Drums::Electro:
                kick.push_back({fb, 0.05f, 36, 1});
                if (inBar == 1 || inBar == 3) snare.push_back({fb, 0.05f, 52, 0.9f});
                hat.push_back({fb + 0.5f, 0.02f, 90, 0.8f});
                break;
            case Drums::Space:
                hat.push_back({fb + 0.5f, 0.08f, 90, 0.4f});
                break;
        }
    }
    // The Space pattern adds no kicks, so its zero gain only matches an empty list.
    Synth::AddNotes(loop, s.loop, Kick(s.drums == Drums::Space ? 0 : 0.42f), kick);
    Synth::AddNotes(loop, s.loop, Snare(0.2f), snare);
    Synth::AddNotes(loop, s.loop, Hat(0.06f, s.drums == Drums::Waltz ? 0.07f : 0.035f), hat);
}

ThemeRecipe Recipe(int i) {
    // Each theme has its own seed, which fixes its melody: a new seed writes another tune over the
    // same chords. Any index outside 0 to 4 ends in the finale.
    ThemeRecipe s{};
    switch (i) {
        case 0:  // everyday: bright marimba over a bouncing bass
            s = {{112, 4, 8},    60,
                 false,          {0, 4, 5, 3, 0, 3, 1, 4},
                 Marimba(0.34f), Marimba(0.12f),
                 SoftBass(0.3f), Pad(0.06f, 900, 0.2f),
                 Drums::Pop,     101,
                 0.27f,          0.2f,
                 0.25f,          true,
                 false};
            break;
        case 1:  // winter: music box waltz with sleigh bells and soft strings
            s = {{96, 3, 8},
                 65,
                 false,
                 {0, 3, 4, 0, 5, 1, 4, 4},
                 MusicBox(0.32f),
                 Bell(0.1f, 0.6f),
                 SoftBass(0.25f),
                 Pad(0.07f, 1100, 0.35f),
                 Drums::Waltz,
                 202,
                 0.31f,
                 0.3f,
                 0.35f,
                 false,
                 false};
            break;
        case 2:  // summer: steel drum melody, ukulele strums
            s = {{120, 4, 8},
                 67,
                 false,
                 {0, 0, 3, 4, 0, 3, 4, 4},
                 SteelDrum(0.3f),
                 Pluck(0.12f, 2600),
                 SoftBass(0.3f),
                 Pad(0.04f, 1200, 0.1f),
                 Drums::Island,
                 303,
                 0.25f,
                 0.15f,
                 0.2f,
                 true,
                 false};
            break;
        case 3:  // electromagnetism: pulse lead over humming square arpeggios
            s = {{118, 4, 8},
                 57,
                 true,
                 {0, 5, 2, 6, 0, 5, 3, 4},
                 Lead(Wave::Pulse, 0.16f, 3200),
                 Lead(Wave::Square, 0.06f, 2000),
                 SynthBass(0.26f),
                 Pad(0.05f, 800, 0.2f),
                 Drums::Electro,
                 404,
                 0.38f,
                 0.3f,
                 0.3f,
                 true,
                 false};
            // Lead is a sustained voice with vibrato; sustain 0 and no vibrato turn it into short,
            // steady blips fit for running eighths.
            s.counter.env = {0.002f, 0.12f, 0.0f, 0.05f};
            s.counter.vibratoHz = 0;
            break;
        case 4:  // space and time: slow pads, a drifting sine melody, echoing bells
            s = {{80, 4, 8},
                 64,
                 true,
                 {0, 5, 3, 6, 0, 5, 3, 4},
                 Lead(Wave::Sine, 0.3f, 0),
                 Bell(0.1f, 1.2f),
                 SoftBass(0.22f),
                 Pad(0.09f, 700, 0.8f),
                 Drums::Space,
                 505,
                 0.56f,
                 0.45f,
                 0.45f,
                 true,
                 true};
            // A slow attack and long release blur the notes into each other, which suits the long
            // notes of the sparse patterns.
            s.lead.env = {0.12f, 0.5f, 0.7f, 0.6f};
            s.lead.vibratoCents = 18;
            break;
        default:  // finale: warm brass and bells
            s = {{104, 4, 8},    60,
                 false,          {0, 3, 4, 5, 3, 4, 0, 4},
                 Brass(0.34f),   Bell(0.12f, 0.8f),
                 SoftBass(0.3f), Pad(0.07f, 1300, 0.25f),
                 Drums::Finale,  606,
                 0.29f,          0.25f,
                 0.25f,          false,
                 false};
            break;
    }
    return s;
}

Buffer MakeTheme(int i) {
    const ThemeRecipe s = Recipe(i);
    const int n = s.loop.Samples();
    Buffer music(static_cast<size_t>(n), 0.f);
    Synth::AddNotes(music, s.loop, s.lead, Melody(s));
    Synth::AddNotes(music, s.loop, s.counter, Counter(s));
    // The echo is applied while only melody and counter line are in the buffer. Bass, pad and
    // drums are built in a second one and join dry, which keeps the low end and the beat clear.
    Synth::LoopEcho(music, s.echoSeconds, s.echoFeedback, s.echoMix);
    Buffer bed(static_cast<size_t>(n), 0.f);
    Synth::AddNotes(bed, s.loop, s.bass, Bass(s));
    Synth::AddNotes(bed, s.loop, s.pad, Chords(s));
    AddDrums(bed, s);
    Synth::MixInto(music, bed);
    // Finish is not used here, since fading the edges would leave a dip at the seam on each repeat
    // of the loop.
    Synth::NormalizePeak(music, kTunePeak);
    return music;
}

}  // namespace

const std::vector<std::string>& SoundBank::EffectNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const EffectRecipe& e : kEffects) out.emplace_back(e.name);
        return out;
    }();
    return names;
}

const std::vector<std::string>& SoundBank::ThemeNames() {
    // The position is the index given to Recipe, so reordering the names changes which tune each
    // one plays.
    static const std::vector<std::string> names{"theme0", "theme1", "theme2", "theme3", "theme4", "theme5"};
    return names;
}

std::vector<std::string> SoundBank::AllNames() {
    std::vector<std::string> all = EffectNames();
    all.insert(all.end(), ThemeNames().begin(), ThemeNames().end());
    return all;
}

bool SoundBank::IsTheme(const std::string& name) {
    const auto& t = ThemeNames();
    return std::find(t.begin(), t.end(), name) != t.end();
}

Synth::Loop SoundBank::ThemeLoop(int i) {
    // Reads only the recipe and renders no sound, so MakeClip can learn a tune's length cheaply.
    // Indexes out of range are pulled to the nearest theme.
    return Recipe(std::clamp(i, 0, 5)).loop;
}

Buffer SoundBank::Render(const std::string& name) {
    for (const EffectRecipe& e : kEffects)
        if (name == e.name) return e.make();
    const auto& t = ThemeNames();
    if (auto it = std::find(t.begin(), t.end(), name); it != t.end()) {
        return MakeTheme(static_cast<int>(it - t.begin()));
    }
    return {};
}

eng::AudioClipPtr SoundBank::MakeClip(const std::string& name) {
    const auto& all = AllNames();
    if (std::find(all.begin(), all.end(), name) == all.end()) return nullptr;
    // A tune is exactly its loop long; an effect's length comes from its recipe, so asking for
    // it makes the samples (an effect is short and quick to make).
    size_t frames = eng::AudioClip::kUnknownLength;
    const auto& themes = ThemeNames();
    if (auto it = std::find(themes.begin(), themes.end(), name); it != themes.end())
        frames = static_cast<size_t>(ThemeLoop(static_cast<int>(it - themes.begin())).Samples());
    return eng::AudioClip::Lazy(name, Synth::kRate, 1, frames,
                                [name] { return Synth::ToInt16(Render(name)); });
}

void SoundBank::RegisterAll() {
    // The names come from the same list MakeClip checks against, so no null clip is registered.
    for (const std::string& n : AllNames()) eng::AudioClips::Register(MakeClip(n));
}
