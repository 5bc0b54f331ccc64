#pragma once
// The gallery: every picture under assets/ on a grid with its file name, a page at a time
// (a new page every second of real time). It is how the art is reviewed:
//   catseesaw --offscreen --scene Gallery --width 1260 --height 2844
//             --screenshot 0.5:docs/gallery-1.png --screenshot 1.5:docs/gallery-2.png ...
namespace game {
void RegisterGallery();
}
