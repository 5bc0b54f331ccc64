// catseesaw-sounds: renders every effect clip and theme tune of the game to WAV files, so
// that they can be listened to and measured, and prints for each its length, its peak, whether
// it clips, and for tunes whether the loop seam is as smooth as the music around it.
//
// Exit code 0 when nothing clips and every loop is seamless, 1 otherwise.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <string>

#include "Scripts/MusicAndSound/SoundBank.h"
#include "engine/audio/Synth.h"

int main(int argc, char** argv) {
    CLI::App cli{"Write every game sound as a WAV file and measure it"};
    std::string out = "out/sounds";
    std::string only;
    cli.add_option("--out", out, "folder for the WAV files");
    cli.add_option("--only", only, "only this clip or tune");
    CLI11_PARSE(cli, argc, argv);

    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "sounds: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }

    bool allGood = true;
    std::printf("%-8s %8s %7s %6s  %s\n", "name", "seconds", "peak", "clips", "loop seam");
    for (const std::string& name : SoundBank::AllNames()) {
        if (!only.empty() && name != only) continue;
        const eng::Synth::Buffer b = SoundBank::Render(name);
        const float peak = eng::Synth::Peak(b);
        const bool clips = peak >= 1.0f;
        std::string seam = "-";
        if (SoundBank::IsTheme(name)) {
            const eng::Synth::Seam s = eng::Synth::MeasureSeam(b);
            // A seam no rougher than what the music does one sample in a thousand is inaudible.
            const bool smooth = s.jumpRatio <= 1.0f && s.slopeRatio <= 1.0f;
            char text[128];
            std::snprintf(text, sizeof text, "%s (jump %.4f = %.2fx, bend %.4f = %.2fx)",
                          smooth ? "seamless" : "CLICK", s.jump, s.jumpRatio, s.slopeChange, s.slopeRatio);
            seam = text;
            allGood = allGood && smooth;
        }
        allGood = allGood && !clips && peak > 0;
        const std::string path = (std::filesystem::path(out) / (name + ".wav")).string();
        if (!eng::Synth::WriteWav(path, b)) {
            std::fprintf(stderr, "sounds: cannot write %s\n", path.c_str());
            allGood = false;
        }
        std::printf("%-8s %8.3f %7.3f %6s  %s\n", name.c_str(),
                    static_cast<double>(b.size()) / eng::Synth::kRate, static_cast<double>(peak),
                    clips ? "YES" : "no", seam.c_str());
    }
    return allGood ? 0 : 1;
}
