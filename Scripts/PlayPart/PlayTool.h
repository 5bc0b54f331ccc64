#pragma once
// PlayTool: the effect of a touched tool, on the tool's effect object (its second child). The
// level controller switches the effect object on for a moment; every piece that overlaps its
// trigger area meanwhile gets the effect chosen by `index`:
//   0  the piece vanishes (lasers, fish biscuit, feather)
//   1  every cat of the piece's kind vanishes (fish bone)
//   2  every cat of the piece's kind turns into another kind present in the field (cat mask)
//   3  the piece vanishes and a rainbow cat takes its place 0.2 s later (yarn ball)
// Magnets are immune to every effect. Effects pay nothing: they raise Disappear, never Cancel.
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {
class Collider2D;
}

class PlayTool : public eng::Behaviour {
    ENGINE_COMPONENT(PlayTool)
public:
    static constexpr float kDelaySeconds = 0.2f;  // scaled time before copies appear

    std::int32_t index = 0;                 // effect kind 0 to 3; other values do nothing
    eng::Ref<eng::GameObject> kittyParent;  // taken afresh from the overlapped piece's parent
    eng::Ref<eng::GameObject> rcat;         // the rainbow cat template root
    void ForEachRef(eng::RefVisitor& v) override { v(kittyParent, rcat); }

    void OnTriggerEnter2D(eng::Collider2D& other) override;

    // Timed routines of effects 2 and 3.
    eng::Routine ChangeCats(std::string name);
    eng::Routine ReplaceRcat(eng::Vector3 v, float q);

    // Pieces that are not cats, by instance name; the first six are spared by effects 1 and 2.
    static bool IsSpecial(const std::string& name);  // the six below, rainbow cat excluded
    static bool IsCat(const std::string& name);      // none of the seven non-cat names
    static bool IsMagnet(const std::string& name);
};
