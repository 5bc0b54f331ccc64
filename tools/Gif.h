#pragma once
// Gif: writes an animated GIF from RGB frames, with no library beyond the standard one.
//
// One palette serves the whole animation, built from every frame first (Histogram, then
// Palette): up to 255 colours by median cut, exact when the frames hold no more than allowed;
// the 256th entry is transparent. Each frame after the first stores only the rectangle that
// changed, its unchanged pixels transparent, so that a still background costs nothing; a frame
// equal to the one before lengthens that one's delay instead. No dithering: the same frames
// always give the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng::gif {

// Colour counts of the frames, 5 bits a channel, plus the exact colours while there are few.
class Histogram {
public:
    Histogram();
    // rgba: width * height pixels, 4 bytes each (alpha is ignored), rows pitch bytes apart.
    void Add(const std::uint8_t* rgba, int width, int height, std::size_t pitch);

private:
    friend class Palette;
    struct Bin {
        std::uint64_t count = 0, r = 0, g = 0, b = 0;
    };
    std::vector<Bin> bins_;
    std::vector<std::uint32_t> exact_;  // sorted 0xRRGGBB, cleared once there are more than 255
    bool exactOverflow_ = false;
};

class Palette {
public:
    static constexpr int kMaxColours = 255;  // index 255 is kept for "unchanged"
    // At most maxColours entries (2 to kMaxColours): fewer colours make a smaller file.
    explicit Palette(const Histogram& h, int maxColours = kMaxColours);
    int size() const { return static_cast<int>(colours_.size()); }
    std::uint32_t colour(int i) const { return colours_[static_cast<std::size_t>(i)]; }
    // The nearest entry (squared distance, lowest index on a tie).
    std::uint8_t Nearest(std::uint8_t r, std::uint8_t g, std::uint8_t b);

private:
    std::vector<std::uint32_t> colours_;  // 0xRRGGBB
    std::unordered_map<std::uint32_t, std::uint8_t> cache_;
};

class Writer {
public:
    // loops: 0 plays forever.
    Writer(int width, int height, Palette palette, int loops = 0);
    // Adds a frame shown for centiseconds hundredths of a second (at least 1).
    void Add(const std::uint8_t* rgba, std::size_t pitch, int centiseconds);
    // The whole file; no frame may be added after.
    std::vector<std::uint8_t> Finish();
    int framesStored() const { return stored_; }

private:
    void Flush();

    int width_, height_;
    Palette palette_;
    std::vector<std::uint8_t> out_;
    std::vector<std::uint8_t> shown_;  // the indices on screen after the last stored frame
    struct Pending {
        bool any = false;
        int x = 0, y = 0, w = 0, h = 0;
        bool transparent = false;
        std::vector<std::uint8_t> pixels;
        int delay = 0;
    } pending_;
    int stored_ = 0;
    bool finished_ = false;
};

// GIF's variable-width LZW, as the image data blocks carry it (sub-blocks of at most 255 bytes
// and the closing empty block), for indices below 1 << minCodeSize.
void AppendLzw(const std::uint8_t* indices, std::size_t n, int minCodeSize, std::vector<std::uint8_t>& out);

}  // namespace eng::gif
