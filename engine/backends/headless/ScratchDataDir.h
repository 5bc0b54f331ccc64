#pragma once
// ScratchDataDir: a fresh folder for the player's data of one tool run (the headless runner,
// the offscreen mode), made under $TMPDIR (or /tmp) and removed with everything in it when the
// object goes. A run that was not given a data folder must never read or write the player's
// real save.
#include <string>

namespace eng {

class ScratchDataDir {
public:
    ScratchDataDir() = default;
    ScratchDataDir(const ScratchDataDir&) = delete;
    ScratchDataDir& operator=(const ScratchDataDir&) = delete;
    ~ScratchDataDir();

    // Makes the folder; false with the reason in error.
    bool Create(std::string& error);
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace eng
