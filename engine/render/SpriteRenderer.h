#pragma once
// SpriteRenderer: draws a picture (an SVG under assets/) in the world, centred on its object,
// size world units across before the object's scale, tinted by color.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class SpriteRenderer : public Component {
    ENGINE_COMPONENT(SpriteRenderer)
public:
    std::string sprite;      // path under assets/, e.g. "cats/cat00.svg"; empty draws nothing
    Vector2 size{1, 1};      // world units
    Color color = Color::white();
    int sortingOrder = 0;
    bool flipX = false;
    // A plain rectangle of color, size across, instead of a picture (a veil, a flat fill):
    // nothing is rasterised for it, however big it is drawn.
    bool fill = false;
    int DrawnList() const override { return kDrawnInWorld; }
};

// TextLabel: text drawn in the world (a floating label), or by a UIText on the canvas.
enum class TextAlign { Left, Center, Right };

class TextLabel : public Component {
    ENGINE_COMPONENT(TextLabel)
public:
    std::string text;       // "\n" or "\r\n" break lines; "<size=N>..</size>" draws smaller
    float fontSize = 0.6f;  // world units, line height
    Color color = Color::black();
    TextAlign alignment = TextAlign::Center;
    int sortingOrder = 100;
    int DrawnList() const override { return kDrawnInWorld; }
};

}  // namespace eng
