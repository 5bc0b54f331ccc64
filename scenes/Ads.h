#pragma once
// The rewarded-video side of the game's content: the runner's "ad" script action
// ({"t":..,"ad":"complete"}, "skip", "fail-load") and the platform each host runs.
namespace game {
void RegisterAds();
// The local platform, on a worker thread (the desktop) or on the game's clock (headless).
void UseLocalAdPlatform(bool threaded);
}  // namespace game
