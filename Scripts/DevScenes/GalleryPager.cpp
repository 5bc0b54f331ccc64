/*
 * Derives the visible page from the clock each frame, keeping no counter.
 */
#include "Scripts/DevScenes/GalleryPager.h"

#include <algorithm>

#include "engine/core/Time.h"

void GalleryPager::Update() {
    const int page = static_cast<int>(eng::Time::unscaledTime());
    auto& t = transform();
    const int pages = t.childCount();
    // With three pages, 7.4 seconds gives 7 % 3, child 1.
    for (int i = 0; i < pages; ++i) t.GetChild(i)->gameObject().SetActive(i == page % std::max(1, pages));
}
