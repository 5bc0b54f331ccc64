#pragma once
// PlatesFollowLetters: the title's labels follow the wallpaper's letter colour (white on most,
// cocoa on the light winter, summer and space wallpapers); each plate follows its label so the
// words stay readable: dark under white letters, light under dark ones.
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class UIImage;
class UIText;
}  // namespace eng

class PlatesFollowLetters : public eng::Behaviour {
    ENGINE_COMPONENT(PlatesFollowLetters)
public:
    std::vector<std::pair<eng::Ref<eng::UIImage>, eng::Ref<eng::UIText>>> plates;  // plate, its label
    void ForEachRef(eng::RefVisitor& v) override { v(plates); }

    void LateUpdate() override;
};
