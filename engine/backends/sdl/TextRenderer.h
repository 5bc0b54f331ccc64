#pragma once
// TextRenderer: the texts of TextLabel and UIText as textures, through SDL_ttf.
//
// A label is laid out once (lines, size tags, alignment of the lines within the block) into one
// white texture, kept under its text, pixel size and alignment; drawing tints it with the
// label's colour. So an unchanged text costs one lookup a frame, and a score that changes
// builds one small texture when it changes. Textures unused for a few seconds are released.
// Without a font (file missing) texts are not drawn, logged once.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <map>
#include <string>
#include <unordered_map>

#include "engine/render/SpriteRenderer.h"

namespace eng::sdl {

class TextRenderer {
public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    static constexpr int kMaxPx = 512;  // a bigger label is drawn at this size, then scaled

    // fontPath empty: FindFont().
    TextRenderer(SDL_Renderer* renderer, std::string fontPath);
    static std::string FindFont();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    struct Block {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;  // pixels, at the asked size
    };
    // The laid-out text at basePx pixels a line (the label's font size), or tex == nullptr.
    Block Get(const std::string& text, int basePx, TextAlign align);
    void EndFrame();
    bool hasFont() const { return fontOk_; }
    int textureCount() const { return static_cast<int>(blocks_.size()); }

    // Lays the text out on a software surface (white on transparent); nullptr if empty.
    SDL_Surface* Layout(const std::string& text, int basePx, TextAlign align);

private:
    TTF_Font* Font(int px);
    struct Entry {
        Block block;
        long long lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    std::string path_;
    SDL_RWops* FontFile();  // a fresh reader of the font file
    void* mapped_ = nullptr;  // the font file in memory, where the system maps files
    size_t mappedSize_ = 0;
    bool mapFailed_ = false;
    bool fontOk_ = true;
    std::map<int, TTF_Font*> fonts_;
    std::unordered_map<std::string, Entry> blocks_;
    long long frame_ = 0;
};

}  // namespace eng::sdl
