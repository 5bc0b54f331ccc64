#pragma once
// The sandbox: balls falling on a tilted box between two walls. It gives the runner and the
// engine's benchmarks a scene before the game's own scenes exist, and stays as a playground.
namespace game {
void RegisterSandbox();
}
