#pragma once
// The gallery: every picture under assets/ on a grid with its file name, a page at a time
// (a new page every second of real time). It is how the art is reviewed:
//   catseesaw --offscreen --scene Gallery --width 1260 --height 2844
//             --screenshot 0.5:docs/gallery-1.png --screenshot 1.5:docs/gallery-2.png ...
#include <cstddef>
#include <string>

namespace game {
void RegisterGallery();

// The name under a picture: its file name without the folder and ".svg", broken after
// underscores into lines of at most kLabelChars characters (a part longer than that keeps a
// line of its own), so that it stays inside its cell.
inline constexpr std::size_t kLabelChars = 18;
std::string GalleryLabel(const std::string& path);
}  // namespace game
