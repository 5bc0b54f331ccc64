#pragma once
// ReplayStore: the attempts kept in the data folder's "Replays" (never inside the save): the
// last kKept attempts as attempt-NNNNNNNN.replay (the oldest dropped) and the best endless run
// as best-endless.replay. A write that fails is logged and costs nothing else.
#include <string>

#include "Scripts/DataAndSave/ReplayFile.h"

namespace replaystore {

inline constexpr int kKept = 20;

std::string Folder();  // <data folder>/Replays
// Keeps the attempt; returns the file it went to ("" when it could not be written).
std::string Keep(const ReplayRecord& r);

}  // namespace replaystore
