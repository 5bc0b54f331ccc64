#pragma once
// Application: target frame rate, the persistent data folder, quitting.
#include <functional>
#include <string>

namespace eng {

class Application {
public:
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Folder for the player's data. Set by --data-dir; otherwise $XDG_DATA_HOME/<game> or
    // ~/.local/share/<game>.
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(const std::string& path);
    static void SetGameName(const std::string& name);
    static const std::string& GameName();  // the data folder's name and the hosts' message prefix
    static std::string DefaultDataPath(const std::string& game);
    // The game calls NotifyDataWritten once a write of the player's data is complete (a save
    // put in place). A host whose files live in memory (a browser page) sets the hook to copy
    // them to lasting storage at that moment.
    static void SetDataWrittenHook(std::function<void()> hook);
    static void NotifyDataWritten();

    // A short buzz of the device, where the host has one (a phone's browser); else nothing.
    static void SetVibrateHook(std::function<void(int ms)> hook);
    static void Vibrate(int ms);
    // Whether the screen should stay on (while the player plays without touching, say). The
    // host keeps it on where it can, and only while the game runs (time scale above 0).
    static void SetKeepScreenOn(bool on) { keepScreenOn_ = on; }
    static bool keepScreenOn() { return keepScreenOn_; }

    static void Quit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }
    static bool isQuitting() { return quitting_; }
    static void Reset();

    // Launch switches of the command line that the game reads (e.g. "fast-boot").
    static void SetLaunchFlag(const std::string& flag, bool on = true);
    static bool HasLaunchFlag(const std::string& flag);

private:
    friend class Engine;
    static inline int targetFrameRate_ = 60;
    static inline bool quitRequested_ = false;
    static inline bool quitting_ = false;
    static inline bool keepScreenOn_ = false;
};

}  // namespace eng
