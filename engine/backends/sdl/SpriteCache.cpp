#include "engine/backends/sdl/SpriteCache.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/platform/Log.h"

namespace eng::sdl {

namespace {
constexpr double kRung = 1.189207115;            // 2^(1/4)
constexpr int kMaxSide = 4096;                   // beyond this a sprite is cropped by the screen anyway
constexpr long long kUnusedFrames = 600;         // about ten seconds at 60 frames a second
constexpr long long kBudgetBytes = 256ll << 20;  // texture memory we allow ourselves

bool EndsWith(const std::string& s, const std::string& suffix) {
    if (s.size() < suffix.size()) return false;
    for (size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i])) != suffix[i])
            return false;
    return true;
}
}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::string assetsDir)
    : renderer_(renderer), dir_(std::move(assetsDir)) {}

SpriteCache::~SpriteCache() {
    for (auto& [k, e] : textures_) SDL_DestroyTexture(e.tex);
}

std::string SpriteCache::FindAssetsDir() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (const char* env = std::getenv("CATS_ASSETS"); env && *env) return env;
#ifdef CATS_ASSETS_DIR
    if (fs::is_directory(CATS_ASSETS_DIR, ec)) return CATS_ASSETS_DIR;
#endif
    if (char* base = SDL_GetBasePath()) {
        std::string b = base;
        SDL_free(base);
        for (const char* rel : {"assets", "../assets", "../../assets"})
            if (fs::is_directory(b + rel, ec)) return b + rel;
    }
    return "assets";
}

int SpriteCache::Bucket(int px) {
    if (px <= 1) return 0;
    return static_cast<int>(std::ceil(std::log(static_cast<double>(px)) / std::log(kRung) - 1e-9));
}

int SpriteCache::BucketSize(int bucket) {
    return std::min(kMaxSide, static_cast<int>(std::ceil(std::pow(kRung, bucket) - 1e-6)));
}

void SpriteCache::Fail(const std::string& path, const std::string& why) {
    Log::Error("sprite '" + path + "': " + why);
    sources_[path].ok = false;
}

const SpriteCache::Source& SpriteCache::Load(const std::string& path) {
    if (auto it = sources_.find(path); it != sources_.end()) return it->second;
    Source& s = sources_[path];
    const std::string full = dir_ + "/" + path;
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        Log::Error("sprite '" + path + "': not found in " + dir_);
        return s;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    s.bytes = ss.str();
    s.svg = EndsWith(path, ".svg");
    s.ok = !s.bytes.empty();
    if (!s.ok) {
        Log::Error("sprite '" + path + "': empty file");
        return s;
    }
    if (s.svg) {
        // SDL_image keeps an SVG's aspect and fits it in the asked box, so a sprite drawn
        // stretched must be rasterised by its longer demand; for that we need the file's
        // aspect, from a small rasterisation once.
        SDL_Surface* probe = Rasterise(path, s, 1024, 1024);
        if (!probe) return s;
        s.aspect = static_cast<float>(probe->w) / static_cast<float>(probe->h);
        SDL_FreeSurface(probe);
    }
    return s;
}

SDL_Surface* SpriteCache::Rasterise(const std::string& path, const Source& src, int w, int h) {
    SDL_RWops* rw = SDL_RWFromConstMem(src.bytes.data(), static_cast<int>(src.bytes.size()));
    SDL_Surface* s = src.svg ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    if (!s || s->w <= 0 || s->h <= 0) {
        if (s) SDL_FreeSurface(s);
        Fail(path, std::string("cannot be read (") + IMG_GetError() + ")");
        return nullptr;
    }
    return s;
}

SDL_Texture* SpriteCache::Get(const std::string& path, int w, int h) {
    if (path.empty() || w < 1 || h < 1) return nullptr;
    const Source& src = Load(path);
    if (!src.ok) return nullptr;
    // Rasterised at the natural aspect, wide enough for both the asked width and height.
    int bucket = 0;
    if (src.svg) {
        const float need = std::max(static_cast<float>(w), static_cast<float>(h) * src.aspect);
        const int cap =
            std::max(1, static_cast<int>(static_cast<float>(kMaxSide) * std::min(1.0f, src.aspect)));
        bucket = Bucket(std::min(static_cast<int>(std::ceil(need)), cap));
    }
    std::string key = path;
    key += '#';
    key += std::to_string(bucket);
    if (auto it = textures_.find(key); it != textures_.end()) {
        it->second.lastUsed = frame_;
        return it->second.tex;
    }
    SDL_Surface* surf = Rasterise(path, src, BucketSize(bucket), 0);
    if (!surf) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surf);
    const long long bytes = static_cast<long long>(surf->w) * surf->h * 4;
    SDL_FreeSurface(surf);
    if (!tex) {
        Fail(path, std::string("no texture (") + SDL_GetError() + ")");
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    textures_[key] = Entry{tex, bytes, frame_};
    totalBytes_ += bytes;
    return tex;
}

void SpriteCache::EndFrame() {
    ++frame_;
    if (frame_ % 60 != 0 && totalBytes_ <= kBudgetBytes) return;
    std::vector<std::pair<long long, std::string>> byAge;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > kUnusedFrames) {
            totalBytes_ -= it->second.bytes;
            SDL_DestroyTexture(it->second.tex);
            it = textures_.erase(it);
        } else {
            byAge.emplace_back(it->second.lastUsed, it->first);
            ++it;
        }
    }
    if (totalBytes_ <= kBudgetBytes) return;
    std::sort(byAge.begin(), byAge.end());
    for (auto& [used, key] : byAge) {
        if (totalBytes_ <= kBudgetBytes * 3 / 4 || used >= frame_ - 1) break;
        auto it = textures_.find(key);
        totalBytes_ -= it->second.bytes;
        SDL_DestroyTexture(it->second.tex);
        textures_.erase(it);
    }
}

}  // namespace eng::sdl
