/*
 * Holds process-wide settings that the game and its host share: the data folder, launch flags and
 * hooks the host may install. The data folder is worked out at the first request and then kept, so
 * the game's name has to be set before that.
 */
#include "engine/platform/Application.h"

#include <cstdlib>
#include <set>

namespace eng {
namespace {
std::string gGame = "game";  // until the game names itself
std::string gDataPath;
bool gDataPathSet = false;
}  // namespace

// An empty variable counts as unset. With only HOME=/h set, game "puzzle" gives
// /h/.local/share/puzzle; with neither variable, ./puzzle-data.
std::string Application::DefaultDataPath(const std::string& game) {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/" + game;
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/" + game;
    return "./" + game + "-data";
}

const std::string& Application::PersistentDataPath() {
    // A separate flag, not a test for an empty path, lets any path set explicitly stand.
    if (!gDataPathSet) {
        gDataPath = DefaultDataPath(gGame);
        gDataPathSet = true;
    }
    return gDataPath;
}

void Application::SetPersistentDataPath(const std::string& path) {
    gDataPath = path;
    gDataPathSet = true;
}

void Application::SetGameName(const std::string& name) { gGame = name; }
const std::string& Application::GameName() { return gGame; }

namespace {
std::set<std::string>& Flags() {
    // Built on first use, so flags can be set even while other static objects are still being
    // constructed.
    static std::set<std::string> f;
    return f;
}
}  // namespace

void Application::SetLaunchFlag(const std::string& flag, bool on) {
    if (on)
        Flags().insert(flag);
    else
        Flags().erase(flag);
}
bool Application::HasLaunchFlag(const std::string& flag) { return Flags().count(flag) > 0; }

namespace {
std::function<void()>& DataWrittenHook() {
    static std::function<void()> hook;
    return hook;
}
}  // namespace

void Application::SetDataWrittenHook(std::function<void()> hook) { DataWrittenHook() = std::move(hook); }

void Application::NotifyDataWritten() {
    // Calling an empty std::function throws, so without a hook this does nothing.
    if (DataWrittenHook()) DataWrittenHook()();
}

namespace {
std::function<void(int)>& VibrateHook() {
    static std::function<void(int)> hook;
    return hook;
}
}  // namespace

void Application::SetVibrateHook(std::function<void(int ms)> hook) {
    VibrateHook() = std::move(hook);
}

void Application::Vibrate(int ms) {
    if (ms > 0 && VibrateHook()) VibrateHook()(ms);
}

// Leaves the game name, data path, launch flags and hooks as they are.
void Application::Reset() {
    targetFrameRate_ = 60;
    keepScreenOn_ = false;
    quitRequested_ = false;
    quitting_ = false;
}

}  // namespace eng
