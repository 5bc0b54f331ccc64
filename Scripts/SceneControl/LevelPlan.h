#pragma once
// LevelPlan: everything one attempt of a level needs, worked out before anything of it is
// shown. A plain function of the level number, the mode, the level table, the failure counter
// and a random source, so that a level's setup can be checked without a scene; the level
// controller then applies it (LevelControl::BeginNewLevel).
//
// The plan draws its random numbers in the order the attempt always has: the plank of a
// generated level, the cut of the cat kinds to six, the special pieces of a generated level,
// the room made for the added pieces, the three first previews, then the black hole and the
// fog of a generated level. The same seed therefore gives the same attempt as before the
// plan was a part of its own.
//
// Entries are numbers into the controller's template lists: `kinds` into `allKitty` (and its
// parallel `allFaces`), `tools` into `allTools`, `downNum` into `allDowns`.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "Scripts/PieceKinds.h"

class LevelData;

// A uniform integer from lo to hi, both included (eng::Random::Range in the game).
using RandomDraw = std::function<int(int lo, int hi)>;

struct LevelPlan {
    // What the plan is made from.
    struct Input {
        std::int32_t level = 1;  // the level number; 1 in the endless mode
        bool endless = false;
        const LevelData* table = nullptr;           // designed levels read it; none: the fields' first values
        std::int32_t fail = 0;                      // the failure counter, which the preview draws read
        int maxCatNum = 6;                          // the drop list's size when it would be longer
        int pieceTemplates = piece::entry::kCount;  // entries `allKitty` and `allFaces` both have
        int toolTemplates = piece::kToolCount;      // entries of `allTools`
    };

    bool generated = false;  // a level above 60 or the endless mode: drawn, not read from the table
    std::int32_t add = 1;    // food for a match of three
    // The endless mode has no target: these keep whatever the controller held.
    std::optional<std::int32_t> times, target;
    std::int32_t kittyNum = 3;     // cat kinds the attempt starts from
    std::int32_t toolNum = 0;      // tools the attempt starts from
    std::int32_t downNum = 0;      // the plank
    std::vector<int> kinds;        // the drop list, in order: cat kinds first, then the added pieces
    std::int32_t specialDrop = 0;  // how many entries were added after the cat kinds
    std::vector<int> missing;      // added pieces the template lists are too short for (left out)
    std::vector<int> tools;        // the tools the attempt can hand out, in order
    // The entries of `kinds` shown first in preview boxes 0, 1 and 2; none for an empty list.
    std::optional<std::array<int, 3>> preview;
    bool tutorial = false;   // level 1 shows the hint
    bool banner = false;     // "目标: " and the target, for a few seconds (not in the endless mode)
    bool toolClock = false;  // levels 4 to 10 hand out a tool every 40 s
    bool blackHole = false;
    bool fog = false;

    static LevelPlan For(const Input& in, const RandomDraw& draw);

    // Food for a match of three and the matches of three the target asks for, for levels from
    // 1 on (any other number is taken as the nearest level a save can hold).
    static std::int32_t AddForLevel(std::int32_t level);
    static std::int32_t TimesForLevel(std::int32_t level);
    // How often, out of 100, the next preview repeats the last piece, for a failure counter.
    static int RepeatThreshold(std::int32_t fail);
    // The entry a random removal takes from a list of that length whose last keepCount
    // entries stay (a draw from an empty range gives 0).
    static int DrawRemoval(int length, int keepCount, const RandomDraw& draw);
    // The entry shown after entry i of a drop list of that length: a special piece is never
    // followed by itself; any other repeats itself more often the higher the failure counter.
    static int DrawNextPiece(int i, int length, bool special, std::int32_t fail, const RandomDraw& draw);
};
