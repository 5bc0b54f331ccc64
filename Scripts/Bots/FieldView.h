#pragma once
// FieldView: what a player of the Play scene can see on the screen at one frame, and nothing
// more: the pieces with their kinds and places (and how they move, which an eye sees from one
// frame to the next), the tools drifting across the field, the three preview boxes, the
// plank's tilt, the warning sign, the fog and whether the result panel is up. The scripted
// players decide from this alone, so that what they manage a person could manage too.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"

class LevelControl;

struct SeenPiece {
    std::string kind;  // template name: "cat00_black", "22sun", "21diamond", "01iceball1", ...
    eng::Vector2 at;
    eng::Vector2 velocity;
    bool cat = false;     // a cat kind (or the sun piece): something that matches
    bool magnet = false;  // a magnet ball
};

struct SeenTool {
    std::string kind;  // template name, e.g. "t1_biscuit"
    eng::Vector2 at;
    bool touchable = true;  // still drifting, not yet used
};

struct FieldView {
    bool playing = false;                     // an attempt is under way (no result panel)
    float plankAngle = 0;                     // degrees, counter-clockwise positive, -180 to 180
    float plankHalf = 5.4f;                   // half the plank's reach, as drawn
    bool warning = false;                     // the fail warning sign shows
    float zoneBottom = 4.4f, zoneTop = 6.0f;  // the fail zone's band, as marked on the field
    bool fog = false;                         // the fog covers the field
    // How opaque the fog is drawn now where it is thinnest, 0 (none) to 1: it rolls in and
    // lifts over a moment, and what lies under a thin fog still shows through.
    float fogOpacity = 0;
    std::array<std::string, 3> previews;  // kind shown in preview box 0, 1, 2 ("" when none)
    std::vector<SeenPiece> pieces;
    std::vector<SeenTool> tools;
    double time = 0;  // seconds of game time since the view's scene started
    // The part of the world the screen shows; what lies outside it no eye sees.
    eng::Vector2 screenMin{-6.2f, -13.8f}, screenMax{6.2f, 13.8f};

    // The piece in the air, closest to landing: above the heap's usual height and falling.
    const SeenPiece* Falling() const;
    // Reads the Play scene through its level controller.
    static FieldView Read(LevelControl& lc);
};

// The template name of a piece or tool instance ("cat00_black(Clone)" -> "cat00_black"), and of
// the piece a preview picture stands for ("faces/face00_black.svg" -> "cat00_black").
std::string KindOfInstance(const std::string& name);
std::string KindOfFace(const std::string& sprite);
