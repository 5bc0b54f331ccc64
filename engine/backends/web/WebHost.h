#pragma once
// The browser host: the game in a web page (WebAssembly), drawn with WebGL through SDL's GLES2
// renderer, fingers from the page's touch events, sound through WebAudio.
//
// The browser owns the loop: the host runs one engine frame per animation-frame callback (a
// replay on a real clock: the recorded frames due by then, see WebOptions::replay) and
// returns to it, so nothing ever blocks the page. The canvas fills its CSS box
// (the page keeps that box inside the screen's safe area) at the device's pixel ratio, capped
// where the fill rate would suffer; a resize or a turn of the phone refits the camera on the
// next frame. The player's data lives in a folder that the page keeps in IndexedDB; every
// completed save write is flushed there at once.
//
// The page learns about the game through optional hooks on its Module object:
//   Module.catsFrameStart(hostTime, frame)  before a frame reads its input (scripted touches)
//   Module.catsFirstFrame()                 once the first frame is on the canvas
//   Module.catsFrameEnd(workMs)             after every frame: the main thread's work in it
//   Module.catsFlushData()                  copy the data folder to IndexedDB
//   Module.catsQuit()                       the game asked to quit (its save already written)
//   Module.catsBackDone()                   after the frame that took a back key from PressBack
//   Module.catsKeepAwake(on)                hold the screen on (a level played) or let it go
//   Module.catsVibrate(ms)                  a short buzz (a match, a pass, a fail)
//   Module.catsFailed(what)                 the game cannot start ("webgl": it cannot draw here)
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Script.h"

namespace eng::web {

struct WebOptions {
    std::string scene;             // the scene to start with (required)
    std::optional<uint64_t> seed;  // none: a new seed each run
    // Every frame exactly one frame long, however long it took: a run repeats itself for the
    // same seed and the same input frames (tests, benchmarks). Otherwise real time.
    bool simulatedClock = false;
    bool fastBoot = false;
    // The wall clock the game sees, pinned at this UTC second and advancing with host time, as
    // the headless runner's --clock (none: the browser's clock). Local time = UTC + offset.
    std::optional<int64_t> clockUtc;
    int clockOffset = 0;  // seconds
    // Scripted input, as the headless runner's --script, each action before the first frame
    // whose host time reaches it (on the simulated clock: the same frames as the runner's).
    std::vector<ScriptAction> script;
    int tracePieces = 0;  // every this many frames a "pieces" trace line (the runner's --trace-pieces)
    // The lengths of the first frames (a replay's), in seconds; later frames as the clock says.
    std::vector<double> frameLengths;
    // Those frames are a shared attempt's: until they are played, the page's own touches and
    // back key do not reach the game and a hidden page leaves the time scale alone; on a real
    // clock they play at their recorded pace (FrameGrid), several or none in an animation frame.
    bool replay = false;
    std::string dataDir = "/data";      // the page mounts IndexedDB here before main
    std::string assetsDir = "/assets";  // the preloaded art
    std::string font = "/font.ttf";     // the preloaded font
    float maxPixelRatio = 3;            // device pixels per CSS pixel, at most
    std::string canvas = "#canvas";
    // Work put off until the page shows the game: called once after every frame from the
    // first on, until it returns false. Each call should take a frame's worth of time or so.
    std::function<bool()> afterFirstFrame;
};

// Sets the game up and hands the frames to the browser. Returns 0 once the loop is in place
// (main may return; the page keeps running), 2 when the platform does not start.
int RunWeb(const WebOptions& o);

// The back key (the browser's back gesture or Escape), seen by the next frame.
void PressBack();

// The page was hidden (true) or shown again (false). Hidden, the game holds still as the
// pause button holds it (time scale 0) and lets go of every finger; shown again, it goes on
// at the time scale it had, so a game the player had paused stays paused. Sound is the page's
// to silence (it owns the audio context).
void SetPageHidden(bool hidden);
// The time scale the game runs at now (0 while paused or hidden).
double TimeScale();

// What a page script (a test, a benchmark) asks of the game. NaN when there is no answer.
// The z rotation in degrees of the first active object with this name.
double ObjectAngle(const std::string& name);
// Canvas pixels (x right from the canvas's left edge, y up from its bottom) of the point a tap on the named
// object would hit (its UI rectangle's centre, else its collider's, else its position), or of a world point
// through the main camera. axis 0: x, 1: y.
double ObjectScreenPoint(const std::string& name, int axis);
double WorldToScreen(double x, double y, int axis);
// The active children of the first active object with this name, as a JSON array of
// [name, x, y, vy] (world position, vertical speed of their body, null without one); "[]" when
// there is no such object. Lets a page script play by what it sees, as a player does.
std::string ChildrenJson(const std::string& name);

}  // namespace eng::web
