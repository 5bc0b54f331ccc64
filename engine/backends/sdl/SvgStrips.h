#pragma once
// SvgStrips: an SVG document cut into strips of rows, each strip a document of its own that
// keeps only the top-level pieces that can paint inside it.
//
// The rasteriser walks every row of the picture for every shape, painted there or not: a
// title card of 280 small shapes at 800 x 1422 pixels spends most of its time on rows its shapes
// never touch. A strip of 80 rows that keeps only the shapes crossing it walks 80 rows for each
// of them. A piece's rows are found from its own numbers (the shapes, the transforms of their
// groups, the width of their strokes), with a margin for the rasteriser's smoothing; a piece
// whose rows cannot be told for sure (text, a reference, a style sheet, a unit, anything
// unread) is kept in every strip, so a strip paints exactly what the whole document paints in
// its rows.
#include <optional>
#include <string>
#include <vector>

namespace eng::sdl {

class SvgStrips {
public:
    // The document's pieces; nothing when its outer tag cannot be read, or it has no view box
    // (or plain width and height) to tell rows by.
    static std::optional<SvgStrips> Split(const std::string& svg);

    // The document of the view box's rows [top, top + height) (view-box units), stretched to
    // w x rows pixels, with the pieces that cannot paint there (slack view-box units around
    // them taken as theirs) left out.
    std::string Strip(double top, double height, int w, int rows, double slack) const;

    // The view box: x, y, width, height.
    const float* box() const { return box_; }
    // How many top-level pieces have known rows, and how many there are.
    int boundedCount() const;
    int pieceCount() const { return static_cast<int>(pieces_.size()); }

    // The rows [top, bottom] of view-box units that the element starting at svg[at] can paint,
    // in the coordinates of its parent (top above bottom for one that paints nowhere); false
    // when they cannot be told for sure.
    static bool ElementRows(const std::string& svg, size_t at, double& top, double& bottom);

    // One element of the document: its text, and where it can paint. A group whose own
    // attributes are read has its children as pieces of their own, each left out where it
    // does not paint (the group's open and close tags stay).
    struct Piece {
        size_t begin = 0, end = 0;  // its text in body_, with the text before it
        bool bounded = false;       // top and bottom (view-box units) hold all it paints
        double top = 0, bottom = 0;
        bool split = false;  // a group written with only the children that paint
        size_t openEnd = 0, closeBegin = 0;  // a split group: the end of its open tag, its close
        std::vector<Piece> children;
    };

private:
    void Append(const Piece& p, double top, double bottom, std::string& doc) const;
    std::string head_;   // up to the outer tag's attributes, and those without the sizing ones
    std::string body_;   // between the outer tag and its close
    std::vector<Piece> pieces_;
    float box_[4] = {0, 0, 0, 0};
};

}  // namespace eng::sdl
