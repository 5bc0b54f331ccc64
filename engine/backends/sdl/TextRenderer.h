#pragma once
// TextRenderer: the texts of TextLabel and UIText as textures, through SDL_ttf.
//
// A label is laid out once (lines, size tags, alignment of the lines within the block) into one
// white texture, kept under its text, pixel size and alignment; drawing tints it with the
// label's colour. So an unchanged text costs one lookup a frame, and a score that changes
// builds one small texture when it changes. On the software renderer, where a tinted copy
// takes SDL's slow general blitter (about three times a plain blended copy), a text is laid
// out in its colour instead, unless its colour keeps changing. Textures unused for a few
// seconds are released.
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
        int w = 0, h = 0;       // pixels, at the asked size
        bool inColour = false;  // laid out in the asked colour: drawn untinted
    };
    // The laid-out text at basePx pixels a line (the label's font size), or tex == nullptr:
    // white, to be tinted with colour, or in colour itself (inColour).
    Block Get(const std::string& text, int basePx, TextAlign align, SDL_Color colour = {255, 255, 255, 255});
    void EndFrame();
    bool hasFont() const { return fontOk_; }
    int textureCount() const { return static_cast<int>(blocks_.size()); }

    // Lays the text out on a software surface (white on transparent); nullptr if empty.
    SDL_Surface* Layout(const std::string& text, int basePx, TextAlign align);

private:
    TTF_Font* Font(int px);
    // Lays out and makes the texture: white, or in colour when one is given.
    Block Make(const std::string& text, int basePx, TextAlign align, const SDL_Color* colour);
    struct Entry {
        Block block;
        long long lastUsed = 0;
    };
    // A text laid out in more colours than this within the window is animated: tinted instead.
    static constexpr int kMaxColours = 4;
    static constexpr long long kColourWindowFrames = 600;
    bool software_ = false;
    std::unordered_map<std::string, int> colours_;  // colours each text was laid out in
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
