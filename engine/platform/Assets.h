#pragma once
// Assets: the one place that says where the art and data files are read from. The game names
// its folders once at start (app/ passes them in: the player's override first, then where its
// build keeps them); the desktop drawing, the gallery and the plank outlines all ask here, so
// they read the same folder, and a file that is not there is said in the log, not guessed at.
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Assets {
public:
    struct Folders {
        std::string override;               // used as it stands when not empty
        std::vector<std::string> builtIn;   // else the first of these that is a folder
    };
    static void SetFolders(Folders f);
    // Counts the SetFolders calls, so a reader that keeps what it read can tell when to read again.
    static int Generation();
    // The folder named by the override, else the first built-in folder that exists, else none.
    static std::optional<std::string> FindFolder();
    // FindFolder(), else "assets" (relative to the working folder).
    static std::string Folder();
    // Folder() + "/" + relative when that file exists; otherwise one error line
    // "assets: missing <path>" in the log, and nothing.
    static std::optional<std::string> Find(const std::string& relative);
};

}  // namespace eng
