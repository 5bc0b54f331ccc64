// catseesaw-sounds: renders every effect clip and theme tune of the game to WAV files, so
// that they can be listened to and measured, and prints for each its length, its peak, whether
// it clips, and for tunes whether the loop seam is as smooth as the music around it.
//
// Without --out it only measures; with --out DIR it also writes NAME.wav into DIR (made if
// missing) and says how many files it wrote there.
//
// Exit code 0 when nothing clips and every loop is seamless, 1 otherwise, 2 on a bad flag or a
// file that cannot be written.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "Scripts/MusicAndSound/SoundBank.h"
#include "app/ToolMain.h"
#include "engine/audio/Synth.h"

namespace {

int Run(int argc, char** argv) {
    CLI::App cli{"Measure every game sound; with --out DIR, also write each as a WAV file"};
    std::string out;
    std::string only;
    cli.add_option("--out", out, "write the WAV files into this folder");
    cli.add_option("--only", only, "only this clip or tune");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "sounds: %s\n", e.what());
        return 2;
    }
    if (!only.empty()) {
        bool known = false;
        for (const std::string& name : SoundBank::AllNames()) known = known || name == only;
        if (!known) {
            std::string names;
            for (const std::string& name : SoundBank::AllNames()) names += (names.empty() ? "" : " ") + name;
            std::fprintf(stderr, "sounds: no clip or tune '%s'; known: %s\n", only.c_str(), names.c_str());
            return 2;
        }
    }
    if (!out.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(out, ec);
        if (ec || !std::filesystem::is_directory(out, ec)) {
            std::fprintf(stderr, "sounds: cannot make the folder %s: %s\n", out.c_str(),
                         ec ? ec.message().c_str() : "a file of that name is in the way");
            return 2;
        }
    }

    bool allGood = true;
    bool writeFailed = false;
    int written = 0;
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
        if (!out.empty()) {
            const std::string path = (std::filesystem::path(out) / (name + ".wav")).string();
            if (eng::Synth::WriteWav(path, b)) {
                ++written;
            } else {
                std::fprintf(stderr, "sounds: cannot write %s\n", path.c_str());
                writeFailed = true;
            }
        }
        std::printf("%-8s %8.3f %7.3f %6s  %s\n", name.c_str(),
                    static_cast<double>(b.size()) / eng::Synth::kRate, static_cast<double>(peak),
                    clips ? "YES" : "no", seam.c_str());
    }
    if (!out.empty())
        std::printf("wrote %d WAV files to %s\n", written, out.c_str());
    else
        std::printf("measured only; --out DIR writes the WAV files\n");
    if (writeFailed) return 2;
    return allGood ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) { return RunTool("sounds", Run, argc, argv); }
