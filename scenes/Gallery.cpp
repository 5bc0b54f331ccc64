/*
 * Builds a scene that shows the .svg pictures under the assets folder in numbered pages of up to
 * 80 cells, each cell holding a picture and its name. RegisterGallery gives the engine a builder,
 * which takes the sorted list from AllPictures, makes one object per page under Pages and fills
 * the cells row by row through Rect, with GalleryLabel wrapping the names. Only the first page
 * starts active.
 */
#include "scenes/Gallery.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Scripts/DevScenes/GalleryPager.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/UI.h"

namespace game {

namespace {

constexpr int kColumns = 8;
constexpr int kRows = 10;
constexpr float kCellW = 1260.0f / kColumns;
constexpr float kCellH = 2700.0f / kRows;
constexpr float kLabelSize = 15;

// Returns paths relative to the assets folder with forward slashes, the separator GalleryLabel
// looks for. A failure to open or advance sets ec and ends the walk, so the list keeps what was
// found until then.
std::vector<std::string> AllPictures() {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    std::error_code ec;
    const fs::path root = eng::Assets::Folder();
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".svg")
            out.push_back(fs::relative(it->path(), root).generic_string());
    // Directory order is unspecified; sorting keeps a picture in the same cell from run to run.
    std::sort(out.begin(), out.end());
    if (out.empty()) eng::Log::Error("gallery: no pictures under " + root.string());
    return out;
}

eng::GameObject& Rect(eng::World& w, const std::string& name, eng::Transform* parent, eng::Vector2 at,
                      eng::Vector2 size) {
    auto& g = w.CreateGameObject(name, parent);
    auto& r = g.AddComponent<eng::UIRect>();
    r.anchoredPosition = at;
    r.sizeDelta = size;
    return g;
}

}  // namespace

std::string GalleryLabel(const std::string& path) {
    // With no slash, npos + 1 wraps to 0 and the whole path stays. Only the first folder is cut:
    // a/b/c.svg leaves b/c.svg.
    std::string name = path.substr(path.find('/') + 1);
    if (name.size() > 4 && name.ends_with(".svg")) name.resize(name.size() - 4);
    // Broken after an underscore, each line as full as it may be: a long name on one line ran
    // into its neighbours' at the design's width.
    std::string out, line;
    size_t start = 0;
    while (start < name.size()) {
        const size_t cut = name.find('_', start);
        const size_t end = cut == std::string::npos ? name.size() : cut + 1;
        const std::string part = name.substr(start, end - start);
        // In reward19_homecat_black, 9 + 8 = 17 characters fit and 5 more would make 22, so black
        // starts a second line. The empty check keeps an overlong first part from leaving a blank
        // line above it.
        if (!line.empty() && line.size() + part.size() > kLabelChars) {
            out += line + "\n";
            line.clear();
        }
        line += part;
        start = end;
    }
    return out + line;
}

void RegisterGallery() {
    eng::SceneManager::Register("Gallery", [](eng::World& w) {
        auto& cam = w.CreateGameObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<eng::Camera>().backgroundColor = {0.93f, 0.91f, 0.87f, 1};
        auto& canvas = w.CreateGameObject("GalleryCanvas");
        canvas.AddComponent<eng::Canvas>();
        auto& pages = Rect(w, "Pages", &canvas.transform(), {0, 0}, {1260, 2844});
        pages.AddComponent<GalleryPager>();
        const auto pictures = AllPictures();
        const int perPage = kColumns * kRows;
        // Rounds up: 80 pictures give 159 / 80 = 1 page, 81 give 2, and none gives 0 pages.
        const int pageCount = static_cast<int>((pictures.size() + perPage - 1) / perPage);
        for (int p = 0; p < pageCount; ++p) {
            auto& page = Rect(w, "Page" + std::to_string(p + 1), &pages.transform(), {0, 0}, {1260, 2844});
            auto& head = Rect(w, "Heading", &page.transform(), {0, 1380}, {1260, 80});
            auto& ht = head.AddComponent<eng::UIText>();
            ht.text = "美术一览 " + std::to_string(p + 1) + " / " + std::to_string(pageCount);
            ht.fontSize = 52;
            ht.color = {0.29f, 0.18f, 0.16f, 1};
            for (int k = 0; k < perPage; ++k) {
                const size_t i = static_cast<size_t>(p * perPage + k);
                if (i >= pictures.size()) break;
                const int col = k % kColumns, row = k / kColumns;
                // Measured from the page's centre: cell 0 lies at (-551.25, 1195), cell 79 at
                // (551.25, -1235). The grid's top, 1330, stays below the heading's lower edge,
                // 1340.
                const eng::Vector2 centre{-630 + kCellW * (col + 0.5f), 1330 - kCellH * (row + 0.5f)};
                auto& cell = Rect(w, pictures[i], &page.transform(), centre, {kCellW - 6, kCellH - 6});
                cell.AddComponent<eng::UIImage>().color = {1, 1, 1, 0.55f};
                auto& pic = Rect(w, "Picture", &cell.transform(), {0, 22}, {kCellW - 24, kCellW - 24});
                pic.AddComponent<eng::UIImage>().sprite = pictures[i];
                auto& label = Rect(w, "Name", &cell.transform(), {0, -kCellH / 2 + 40}, {kCellW - 8, 60});
                auto& lt = label.AddComponent<eng::UIText>();
                lt.text = GalleryLabel(pictures[i]);
                lt.fontSize = kLabelSize;
                lt.color = {0.2f, 0.15f, 0.13f, 1};
                // A counted page has at least one picture, so this is reached for each page;
                // repeating it per cell changes nothing.
                page.SetActive(p == 0);
            }
        }
    });
}

}  // namespace game
