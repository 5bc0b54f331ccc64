/*
 * Turns RGBA frames into the bytes of one animated GIF, in two passes over the same frames. The
 * first pass feeds every frame to a Histogram, from which a Palette is built; the second gives the
 * frames to a Writer, which turns pixels into palette indices with Palette::Nearest. The Writer
 * runs one frame behind: a frame waits in pending_ until a different one arrives or Finish is
 * called, because its delay may still grow. Flush then writes the waiting frame, with its pixels
 * packed by AppendLzw.
 */
#include "tools/Gif.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace eng::gif {

namespace {

constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r << 16 | g << 8 | b; }
// k is 0 for red, 1 for green, 2 for blue: with c = 0x123456 and k = 1 the shift is 8 and the
// result 0x34.
int Channel(std::uint32_t c, int k) { return static_cast<int>(c >> (16 - 8 * k) & 0xff); }

void PutText(std::vector<std::uint8_t>& out, const char* text) {
    for (; *text; ++text) out.push_back(static_cast<std::uint8_t>(*text));
}

// Low byte first, as GIF stores its numbers: 300 goes out as 44, 1. Higher bits are dropped, so
// callers keep v within 0 to 65535.
void Put16(std::vector<std::uint8_t>& out, int v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>(v >> 8 & 0xff));
}

// The colour table holds the palette and the transparent entry, padded to a power of two.
int TableBits(int colours) {
    // The + 1 below is the transparent entry: 3 colours need 4 entries, so 2 bits, while 4 colours
    // need 5 and so 3 bits.
    int bits = 1;
    while ((1 << bits) < colours + 1) ++bits;
    return bits;
}

}  // namespace

Histogram::Histogram() : bins_(1 << 15) {}

void Histogram::Add(const std::uint8_t* rgba, int width, int height, std::size_t pitch) {
    std::uint32_t last = 0xffffffff;  // runs of one colour are common: skip the exact-set search
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* p = rgba + static_cast<std::size_t>(y) * pitch;
        for (int x = 0; x < width; ++x, p += 4) {
            // The top 5 bits of each channel form a 15-bit index: (255, 0, 8) falls in bin 31 <<
            // 10 | 0 | 1 = 31745. The sums keep the full 8-bit values, so a bin's mean is finer
            // than its index.
            Bin& bin = bins_[static_cast<std::size_t>((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | p[2] >> 3)];
            ++bin.count;
            bin.r += p[0];
            bin.g += p[1];
            bin.b += p[2];
            const std::uint32_t c = Rgb(p[0], p[1], p[2]);
            // This comes after the bin is updated: the median cut needs the counts of all pixels,
            // even once the exact set is given up.
            if (exactOverflow_ || c == last) continue;
            last = c;
            auto at = std::lower_bound(exact_.begin(), exact_.end(), c);
            if (at != exact_.end() && *at == c) continue;
            // The 256th distinct colour ends the exact set. The flag is needed because the emptied
            // list would otherwise look like a histogram without pixels.
            if (exact_.size() >= static_cast<std::size_t>(Palette::kMaxColours)) {
                exactOverflow_ = true;
                exact_.clear();
                continue;
            }
            exact_.insert(at, c);
        }
    }
}

Palette::Palette(const Histogram& h, int maxColours) {
    maxColours = std::clamp(maxColours, 2, kMaxColours);
    if (!h.exactOverflow_ && static_cast<int>(h.exact_.size()) <= maxColours) {
        colours_ = h.exact_;
        // A histogram without pixels still gives one entry, black, so that index 0 from Nearest is
        // valid.
        if (colours_.empty()) colours_.push_back(0);
        return;
    }
    // Median cut over the occupied bins, each standing at the mean colour of its pixels.
    struct Item {
        std::array<int, 3> c;
        const Histogram::Bin* bin;
    };
    std::vector<Item> items;
    for (const Histogram::Bin& b : h.bins_) {
        if (b.count == 0) continue;
        // Adding half the count rounds to the nearest whole: a sum of 7 over 2 pixels gives (7 +
        // 1) / 2 = 4.
        const auto mean = [&](std::uint64_t sum) { return static_cast<int>((sum + b.count / 2) / b.count); };
        items.push_back({{mean(b.r), mean(b.g), mean(b.b)}, &b});
    }
    // A box is the stretch [begin, end) of items. The boxes together cover every item once,
    // without overlap.
    struct Box {
        std::size_t begin, end;
        std::uint64_t count;
        int channel, range;
    };
    const auto measure = [&](std::size_t begin, std::size_t end) {
        Box box{begin, end, 0, 0, 0};
        std::array<int, 3> lo{255, 255, 255}, hi{0, 0, 0};
        for (std::size_t i = begin; i < end; ++i) {
            box.count += items[i].bin->count;
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], items[i].c[k]);
                hi[k] = std::max(hi[k], items[i].c[k]);
            }
        }
        for (int k = 0; k < 3; ++k) {
            // The strict comparison keeps the earlier channel on a tie, red before green before
            // blue.
            if (hi[k] - lo[k] > box.range) {
                box.range = hi[k] - lo[k];
                box.channel = k;
            }
        }
        return box;
    };
    std::vector<Box> boxes{measure(0, items.size())};
    while (static_cast<int>(boxes.size()) < maxColours) {
        // Split the box whose pixels lie furthest apart, weighted by how many there are.
        std::size_t pick = boxes.size();
        // Starting at 0 rules out boxes of range 0, which hold a single mean colour; if no box
        // qualifies, pick keeps its end value and the palette stays smaller than asked.
        double best = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const double score = static_cast<double>(boxes[i].range) * static_cast<double>(boxes[i].count);
            if (boxes[i].end - boxes[i].begin > 1 && score > best) {
                best = score;
                pick = i;
            }
        }
        if (pick == boxes.size()) break;
        // A copy, since boxes[pick] is overwritten below and push_back may move the whole vector.
        const Box box = boxes[pick];
        const int k = box.channel;
        // Only this box's stretch is reordered, so the bounds of the other boxes stay valid.
        std::sort(items.begin() + static_cast<std::ptrdiff_t>(box.begin),
                  items.begin() + static_cast<std::ptrdiff_t>(box.end), [k](const Item& a, const Item& b) {
                      if (a.c[k] != b.c[k]) return a.c[k] < b.c[k];
                      return a.bin < b.bin;  // bins are fixed in memory: a total order
                  });
        std::uint64_t seen = 0;
        std::size_t cut = box.begin + 1;
        // Cuts where half the pixels, not half the bins, have been passed: counts 5, 1, 1 cut
        // after the first, as 5 * 2 >= 7. The bound i + 1 < box.end leaves at least one item on
        // the right, so neither half is empty and n below is never 0.
        for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
            seen += items[i].bin->count;
            cut = i + 1;
            if (seen * 2 >= box.count) break;
        }
        boxes[pick] = measure(box.begin, cut);
        boxes.push_back(measure(cut, box.end));
    }
    for (const Box& box : boxes) {
        std::uint64_t n = 0, r = 0, g = 0, b = 0;
        for (std::size_t i = box.begin; i < box.end; ++i) {
            n += items[i].bin->count;
            r += items[i].bin->r;
            g += items[i].bin->g;
            b += items[i].bin->b;
        }
        // Taken from the bins' full sums rather than their rounded means, so rounding happens
        // once.
        colours_.push_back(Rgb(static_cast<std::uint32_t>((r + n / 2) / n), static_cast<std::uint32_t>((g + n / 2) / n),
                               static_cast<std::uint32_t>((b + n / 2) / n)));
    }
}

std::uint8_t Palette::Nearest(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const std::uint32_t key = Rgb(r, g, b);
    // The colours do not change after construction, so a cached answer stays right; the full
    // search runs once for each distinct colour.
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < size(); ++i) {
        const long dr = Channel(colours_[static_cast<std::size_t>(i)], 0) - r;
        const long dg = Channel(colours_[static_cast<std::size_t>(i)], 1) - g;
        const long db = Channel(colours_[static_cast<std::size_t>(i)], 2) - b;
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    const auto index = static_cast<std::uint8_t>(best);
    cache_.emplace(key, index);
    return index;
}

// Greedy matching: prefix is the code of the longest run already in the table. When the next index
// no longer extends it, the code is emitted, the longer run gets a new code, and matching restarts
// at that index.
void AppendLzw(const std::uint8_t* indices, std::size_t n, int minCodeSize, std::vector<std::uint8_t>& out) {
    const int clear = 1 << minCodeSize;
    const int eoi = clear + 1;
    constexpr int kMaxCode = 4095;
    // (prefix code, next index) -> code, open addressing; a slot's key is 0 while it is free.
    constexpr std::size_t kSlots = 1 << 13;
    // At most 4090 codes are added between resets, under half of the 8192 slots, so probing always
    // finds a free slot.
    std::vector<std::uint32_t> keys(kSlots);
    std::vector<std::uint16_t> codes(kSlots);
    int codeSize = minCodeSize + 1;
    int lastCode = eoi;

    std::vector<std::uint8_t> data;
    std::uint32_t bits = 0;
    int nbits = 0;
    // Codes are packed from the low bit up. With minCodeSize 2 and the single index 1, the 3-bit
    // codes 4, 1, 5 make 4 | 1 << 3 | 5 << 6 = 332, which leaves as bytes 0x4c and 0x01. At most 7
    // bits are left over between calls, so a 12-bit code fits easily.
    const auto emit = [&](int code) {
        bits |= static_cast<std::uint32_t>(code) << nbits;
        nbits += codeSize;
        while (nbits >= 8) {
            data.push_back(static_cast<std::uint8_t>(bits & 0xff));
            bits >>= 8;
            nbits -= 8;
        }
    };
    const auto reset = [&] {
        std::fill(keys.begin(), keys.end(), 0);
        codeSize = minCodeSize + 1;
        lastCode = eoi;
    };

    emit(clear);
    if (n > 0) {
        int prefix = indices[0];
        for (std::size_t i = 1; i < n; ++i) {
            // The + 1 keeps prefix 0 with index 0 from producing key 0, the mark of a free slot.
            const std::uint32_t key = (static_cast<std::uint32_t>(prefix) << 8 | indices[i]) + 1;
            std::size_t slot = (key * 2654435761u) >> 19 & (kSlots - 1);
            while (keys[slot] != 0 && keys[slot] != key) slot = (slot + 1) & (kSlots - 1);
            if (keys[slot] == key) {
                prefix = codes[slot];
                continue;
            }
            emit(prefix);
            keys[slot] = key;
            codes[slot] = static_cast<std::uint16_t>(++lastCode);
            // The width grows once the newest code no longer fits: with minCodeSize 2, codes 6 and
            // 7 keep 3 bits and code 8 brings 4. The decoder follows the same count, so a change
            // here breaks the stream.
            if (lastCode >= (1 << codeSize) && codeSize < 12) ++codeSize;
            if (lastCode == kMaxCode) {
                // Emitted before the reset, because the decoder still reads this code at 12 bits.
                emit(clear);
                reset();
            }
            prefix = indices[i];
        }
        emit(prefix);
    }
    emit(eoi);
    if (nbits > 0) data.push_back(static_cast<std::uint8_t>(bits & 0xff));

    out.push_back(static_cast<std::uint8_t>(minCodeSize));
    // 600 bytes become blocks of 255, 255 and 90, each after its length byte.
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::size_t len = std::min<std::size_t>(255, data.size() - at);
        out.push_back(static_cast<std::uint8_t>(len));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                   data.begin() + static_cast<std::ptrdiff_t>(at + len));
    }
    out.push_back(0);
}

Writer::Writer(int width, int height, Palette palette, int loops)
    : width_(width), height_(height), palette_(std::move(palette)) {
    if (width < 1 || height < 1 || width > 65535 || height > 65535)
        throw std::invalid_argument("a GIF is 1 to 65535 pixels a side");
    const int bits = TableBits(palette_.size());
    out_.reserve(1 << 16);
    PutText(out_, "GIF89a");
    Put16(out_, width);
    Put16(out_, height);
    out_.push_back(static_cast<std::uint8_t>(0x80 | 0x70 | (bits - 1)));  // global table, 8-bit source
    out_.push_back(0);                                                    // background: entry 0
    out_.push_back(0);                                                    // square pixels
    // Entries past the palette, the transparent one among them, are written as black to fill the
    // table.
    for (int i = 0; i < (1 << bits); ++i) {
        const std::uint32_t c = i < palette_.size() ? palette_.colour(i) : 0;
        for (int k = 0; k < 3; ++k) out_.push_back(static_cast<std::uint8_t>(Channel(c, k)));
    }
    // How many times to play: the application extension every browser reads.
    out_.insert(out_.end(), {0x21, 0xff, 11});
    PutText(out_, "NETSCAPE2.0");
    out_.insert(out_.end(), {3, 1});
    // A negative count becomes 0, which plays forever.
    Put16(out_, std::clamp(loops, 0, 65535));
    out_.push_back(0);
}

// Frames are compared by palette index, not RGB, so a colour shift that maps to the same entry
// counts as unchanged.
void Writer::Add(const std::uint8_t* rgba, std::size_t pitch, int centiseconds) {
    if (finished_) throw std::logic_error("GIF frame added after Finish");
    centiseconds = std::clamp(centiseconds, 1, 65535);
    const std::size_t n = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    std::vector<std::uint8_t> now(n);
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* p = rgba + static_cast<std::size_t>(y) * pitch;
        std::uint8_t* row = now.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
        for (int x = 0; x < width_; ++x, p += 4) row[x] = palette_.Nearest(p[0], p[1], p[2]);
    }
    if (!pending_.any) {  // the first frame: all of it
        pending_ = {true, 0, 0, width_, height_, false, now, centiseconds};
        shown_ = std::move(now);
        return;
    }
    // An inverted, empty rectangle: x1 stays -1 unless a pixel differs. Changes at (3, 5) and (7,
    // 6) give x 3, y 5, width 5, height 2.
    int x0 = width_, y0 = height_, x1 = -1, y1 = -1;
    for (int y = 0; y < height_; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
        for (int x = 0; x < width_; ++x) {
            if (now[row + static_cast<std::size_t>(x)] == shown_[row + static_cast<std::size_t>(x)]) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) {  // nothing changed: the frame on screen stays longer
        pending_.delay = std::min(65535, pending_.delay + centiseconds);
        return;
    }
    // The waiting frame must be written before pending_ is replaced, or it would be lost.
    Flush();
    // One past the last colour, an index Nearest never returns, so no real pixel turns transparent
    // by accident.
    const auto transparent = static_cast<std::uint8_t>(palette_.size());
    Pending next{true, x0, y0, x1 - x0 + 1, y1 - y0 + 1, true, {}, centiseconds};
    next.pixels.reserve(static_cast<std::size_t>(next.w) * static_cast<std::size_t>(next.h));
    for (int y = y0; y <= y1; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
        for (int x = x0; x <= x1; ++x) {
            const std::size_t i = row + static_cast<std::size_t>(x);
            next.pixels.push_back(now[i] == shown_[i] ? transparent : now[i]);
        }
    }
    pending_ = std::move(next);
    shown_ = std::move(now);
}

void Writer::Flush() {
    if (!pending_.any) return;
    const Pending& p = pending_;
    // Graphic control: keep the frame in place under the next one (disposal 1), its delay and
    // the transparent entry.
    out_.insert(out_.end(), {0x21, 0xf9, 4});
    out_.push_back(static_cast<std::uint8_t>(1 << 2 | (p.transparent ? 1 : 0)));
    Put16(out_, p.delay);
    out_.push_back(static_cast<std::uint8_t>(palette_.size()));
    out_.push_back(0);
    out_.push_back(0x2c);
    Put16(out_, p.x);
    Put16(out_, p.y);
    Put16(out_, p.w);
    Put16(out_, p.h);
    out_.push_back(0);  // no local table, not interlaced
    // GIF allows no code size below 2, so a one-colour palette, whose table needs 1 bit, is raised
    // to 2.
    AppendLzw(p.pixels.data(), p.pixels.size(), std::max(2, TableBits(palette_.size())), out_);
    ++stored_;
    pending_.any = false;
}

// Writes the frame still waiting, so framesStored is complete only after this. A second call adds
// nothing and returns the same bytes.
std::vector<std::uint8_t> Writer::Finish() {
    if (!finished_) {
        Flush();
        out_.push_back(0x3b);
        finished_ = true;
    }
    return out_;
}

}  // namespace eng::gif
