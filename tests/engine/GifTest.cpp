// The GIF writer, read back by a decoder written here from the file format alone: every frame
// comes back as it went in (exactly with few colours, closely with many), across LZW's table
// resets, with unchanged frames folded into the delay of the one before, and the same frames
// always give the same bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "tools/Gif.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Frames and delays run in step, one entry each for an image in the file. Loops stays -1 when no
// loop extension is found, which keeps that apart from 0, the value for endless play.
struct Decoded {
    int width = 0, height = 0, loops = -1;
    std::vector<std::vector<std::uint32_t>> frames;  // the whole screen after each frame, 0xRRGGBB
    // In hundredths of a second, the unit the format stores.
    std::vector<int> delays;
};

// LZW as a GIF reader does it: codes grow a bit once the table reaches the current width's limit.
Bytes Unlzw(const Bytes& data, int minCodeSize) {
    // The two codes after the plain pixel values are reserved: for a minimum size of 8 they are
    // 256 and 257, and the first codes are read 9 bits wide.
    const int clear = 1 << minCodeSize, eoi = clear + 1;
    std::vector<Bytes> table;
    const auto resetTable = [&] {
        // The two empty slots stand for the clear and end codes, so that a string's index is its
        // code and the first learned one lands at 258 (minimum size 8).
        table.assign(static_cast<std::size_t>(clear + 2), {});
        for (int i = 0; i < clear; ++i) table[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i)};
    };
    resetTable();
    int codeSize = minCodeSize + 1, prev = -1;
    std::size_t bitPos = 0;
    Bytes out;
    for (;;) {
        // Checked before the bits are read, so data that lacks its end code throws instead of
        // reading past the buffer.
        if (bitPos + static_cast<std::size_t>(codeSize) > data.size() * 8) throw std::runtime_error("data ends early");
        int code = 0;
        // Codes are packed from the low bit up, so the first bit read is bit 0 of the code, and a
        // code may straddle bytes.
        for (int b = 0; b < codeSize; ++b, ++bitPos)
            code |= (data[bitPos / 8] >> (bitPos % 8) & 1) << b;
        if (code == clear) {
            resetTable();
            codeSize = minCodeSize + 1;
            prev = -1;
            continue;
        }
        if (code == eoi) break;
        Bytes entry;
        if (code < static_cast<int>(table.size())) {
            entry = table[static_cast<std::size_t>(code)];
        } else if (code == static_cast<int>(table.size()) && prev >= 0) {
            // The reader's table is one entry behind the writer's, so a code may name the entry
            // about to be made. It must be the previous string plus its own first byte: pixels 5 5
            // 5 can arrive as 5, 258, and 258 unfolds to 5 5.
            entry = table[static_cast<std::size_t>(prev)];
            entry.push_back(entry[0]);
        } else {
            throw std::runtime_error("bad code");
        }
        // The first code after a reset has no predecessor and teaches nothing. A table of 4096
        // entries is full: it stays as it is, at 12 bits, until a clear code.
        if (prev >= 0 && table.size() < 4096) {
            Bytes grown = table[static_cast<std::size_t>(prev)];
            grown.push_back(entry[0]);
            table.push_back(grown);
        }
        // Must follow the growth above: when the 512th entry goes in, the very next code is
        // already 10 bits wide.
        if (static_cast<int>(table.size()) == (1 << codeSize) && codeSize < 12) ++codeSize;
        out.insert(out.end(), entry.begin(), entry.end());
        prev = code;
    }
    return out;
}

// Walks the file with one cursor, `at`, which the small readers below advance. It throws on
// features it does not handle, so a stray byte from the writer fails a test instead of being
// skipped.
Decoded Decode(const Bytes& f) {
    Decoded d;
    std::size_t at = 0;
    const auto need = [&](std::size_t n) {
        if (at + n > f.size()) throw std::runtime_error("file ends early");
    };
    const auto u8 = [&] {
        need(1);
        return static_cast<int>(f[at++]);
    };
    const auto u16 = [&] {
        const int lo = u8();
        // The low byte is taken in a statement of its own, which fixes the order of the two reads:
        // bytes 0x2c 0x01 give 44 + 256 = 300.
        return lo | u8() << 8;
    };
    // Joins a chain of length-prefixed pieces up to the zero length that ends it. Joining comes
    // before decoding because an LZW code may cross from one piece to the next.
    const auto blocks = [&] {
        Bytes data;
        for (int len = u8(); len != 0; len = u8()) {
            need(static_cast<std::size_t>(len));
            data.insert(data.end(), f.begin() + static_cast<std::ptrdiff_t>(at),
                        f.begin() + static_cast<std::ptrdiff_t>(at) + len);
            at += static_cast<std::size_t>(len);
        }
        return data;
    };
    need(6);
    if (std::string(f.begin(), f.begin() + 6) != "GIF89a") throw std::runtime_error("not GIF89a");
    at = 6;
    d.width = u16();
    d.height = u16();
    const int flags = u8();
    // Background index and pixel aspect are read only to move the cursor past them.
    u8();
    u8();
    if (!(flags & 0x80)) throw std::runtime_error("no global colour table");
    // The low three flag bits give the size as a power of two: 7 means 2 << 7 = 256 entries.
    std::vector<std::uint32_t> table(static_cast<std::size_t>(2 << (flags & 7)));
    for (auto& c : table) {
        const int r = u8(), g = u8();
        c = static_cast<std::uint32_t>(r << 16 | g << 8 | u8());
    }
    // Lives across the images, since each one may cover only the rectangle that changed; pixels
    // not yet drawn read as black.
    std::vector<std::uint32_t> screen(static_cast<std::size_t>(d.width * d.height), 0);
    // Set by the control extension, which comes ahead of the image it describes, and used when
    // that image is reached.
    int delay = 0, transparent = -1;
    for (;;) {
        const int kind = u8();
        if (kind == 0x3b) break;
        if (kind == 0x21) {
            const int label = u8();
            // The body is consumed whatever the label, so an extension not handled below is passed
            // over with the cursor in the right place.
            Bytes data = blocks();
            if (label == 0xf9) {
                delay = data.at(1) | data.at(2) << 8;
                transparent = (data.at(0) & 1) ? data.at(3) : -1;
                // Disposal 0 and 1 both leave the picture standing, which is all the shared screen
                // can model.
                if ((data.at(0) >> 2 & 7) > 1) throw std::runtime_error("disposal other than 'keep'");
            } else if (label == 0xff && data.size() >= 14 && std::string(data.begin(), data.begin() + 11) == "NETSCAPE2.0") {
                // The joined data is 11 bytes of name, a 1, then the loop count in two bytes,
                // hence the minimum of 14.
                d.loops = data.at(12) | data.at(13) << 8;
            }
            continue;
        }
        if (kind != 0x2c) throw std::runtime_error("unknown block");
        const int x = u16(), y = u16(), w = u16(), h = u16();
        if (u8() != 0) throw std::runtime_error("local table or interlace");
        // Keeps the screen index computed below inside the buffer.
        if (x + w > d.width || y + h > d.height) throw std::runtime_error("frame outside the screen");
        const int minCodeSize = u8();
        const Bytes pixels = Unlzw(blocks(), minCodeSize);
        // An exact count makes the pixel lookup below valid and catches strings lost or doubled at
        // a table reset.
        if (pixels.size() != static_cast<std::size_t>(w * h)) throw std::runtime_error("wrong pixel count");
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                const int p = pixels[static_cast<std::size_t>(j * w + i)];
                // A transparent pixel keeps what earlier images left on the screen; this is how an
                // unchanged pixel inside the rectangle comes back.
                if (p == transparent) continue;
                screen[static_cast<std::size_t>((y + j) * d.width + x + i)] = table.at(static_cast<std::size_t>(p));
            }
        d.frames.push_back(screen);
        d.delays.push_back(delay);
    }
    return d;
}

// Rows are packed without padding, so the stride is w * 4 bytes. Set and At do no range check: x
// and y must lie inside the frame.
struct Frame {
    int w, h;
    Bytes rgba;
    void Set(int x, int y, std::uint32_t c) {
        std::uint8_t* p = &rgba[static_cast<std::size_t>((y * w + x) * 4)];
        p[0] = static_cast<std::uint8_t>(c >> 16);
        p[1] = static_cast<std::uint8_t>(c >> 8);
        p[2] = static_cast<std::uint8_t>(c);
        p[3] = 255;
    }
    // Drops alpha and gives the same 0xRRGGBB form as the decoder's screen, so the two compare
    // directly.
    std::uint32_t At(int x, int y) const {
        const std::uint8_t* p = &rgba[static_cast<std::size_t>((y * w + x) * 4)];
        return static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
    }
};

Frame Blank(int w, int h, std::uint32_t c) {
    Frame f{w, h, Bytes(static_cast<std::size_t>(w * h * 4))};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) f.Set(x, y, c);
    return f;
}

// Goes over the frames twice: the one palette they share has to be made from all their colours
// before the first can be written. Needs at least one frame, a delay for each, and one size
// throughout, as the writer is told only the first frame's.
Bytes Encode(const std::vector<Frame>& frames, const std::vector<int>& delays) {
    eng::gif::Histogram h;
    for (const Frame& f : frames) h.Add(f.rgba.data(), f.w, f.h, static_cast<std::size_t>(f.w * 4));
    eng::gif::Writer w(frames[0].w, frames[0].h, eng::gif::Palette(h));
    for (std::size_t i = 0; i < frames.size(); ++i)
        w.Add(frames[i].rgba.data(), static_cast<std::size_t>(frames[i].w * 4), delays[i]);
    return w.Finish();
}

std::vector<std::uint32_t> Pixels(const Frame& f) {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) out.push_back(f.At(x, y));
    return out;
}

}  // namespace

TEST(Gif, FewColoursComeBackExactlyAndUnchangedFramesLengthenTheOneBefore) {
    // A moving square on a two-colour field, with a frame that repeats the one before.
    std::vector<Frame> frames;
    for (int i = 0; i < 4; ++i) {
        Frame f = Blank(23, 11, 0x204060);
        const int at = i == 2 ? 1 : i;  // the third frame shows what the second did
        for (int y = 2; y < 6; ++y)
            for (int x = 3 * at; x < 3 * at + 4; ++x) f.Set(x, y, 0xf0a020);
        // A third colour in the very last pixel, the same in each frame, checks the far edge of
        // the picture.
        f.Set(22, 10, 0x00ff00);
        frames.push_back(f);
    }
    const Decoded d = Decode(Encode(frames, {10, 7, 5, 10}));
    EXPECT_EQ(d.width, 23);
    EXPECT_EQ(d.height, 11);
    EXPECT_EQ(d.loops, 0) << "plays forever";
    ASSERT_EQ(d.frames.size(), 3u);
    // The repeated frame adds its 5 to the 7 before it, giving 12, and leaves no image of its own;
    // so the last decoded image is compared with input frame 3.
    EXPECT_EQ(d.delays, (std::vector<int>{10, 12, 10}));
    EXPECT_EQ(d.frames[0], Pixels(frames[0]));
    EXPECT_EQ(d.frames[1], Pixels(frames[1]));
    EXPECT_EQ(d.frames[2], Pixels(frames[3]));
}

TEST(Gif, NoisyFramesCrossTheCodeTableLimitAndComeBackExactly) {
    // 200 colours in noise fill LZW's 4096 codes many times over; a second frame changes a
    // corner only, so that its rectangle is small and partly transparent.
    std::vector<std::uint32_t> colours;
    // The 200 values are distinct and fit the palette, so an exact match may be demanded.
    for (std::uint32_t i = 0; i < 200; ++i) colours.push_back(i * 0x010305 + 0x102030);
    Frame a = Blank(160, 120, 0);
    std::uint32_t s = 12345;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            // Unsigned arithmetic wraps, so the fixed seed gives the same noise on each run. The
            // index comes from the upper bits because the low bits of such a generator repeat
            // after short cycles.
            s = s * 1103515245u + 12345u;
            a.Set(x, y, colours[(s >> 16) % colours.size()]);
        }
    Frame b = a;
    for (int y = 100; y < 120; y += 2)
        for (int x = 130; x < 160; x += 3) b.Set(x, y, colours[static_cast<std::size_t>(x + y) % 200]);
    const Decoded d = Decode(Encode({a, b}, {4, 4}));
    ASSERT_EQ(d.frames.size(), 2u);
    EXPECT_EQ(d.frames[0], Pixels(a));
    EXPECT_EQ(d.frames[1], Pixels(b));
}

TEST(Gif, ManyColoursComeBackCloseAndTheBytesNeverChange) {
    // A smooth field of 16 384 colours must share 255 entries: each pixel stays near its colour.
    std::vector<Frame> frames;
    for (int k = 0; k < 3; ++k) {
        Frame f = Blank(128, 128, 0);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
                f.Set(x, y, static_cast<std::uint32_t>((x * 2) << 16 | (y * 2) << 8 | ((x + y + 40 * k) & 0xff)));
        frames.push_back(f);
    }
    const Bytes once = Encode(frames, {10, 10, 10});
    // Two separate encodings of equal input, so state left over or an unstable order in building
    // the palette would show.
    EXPECT_EQ(once, Encode(frames, {10, 10, 10}));
    const Decoded d = Decode(once);
    ASSERT_EQ(d.frames.size(), 3u);
    int worst = 0;
    for (std::size_t k = 0; k < frames.size(); ++k) {
        const auto want = Pixels(frames[k]);
        for (std::size_t i = 0; i < want.size(); ++i)
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(static_cast<int>(want[i] >> (8 * c) & 0xff) -
                                                 static_cast<int>(d.frames[k][i] >> (8 * c) & 0xff)));
    }
    EXPECT_LE(worst, 48) << "the largest error of one channel";
}

TEST(Gif, BadSizesAreRefused) {
    eng::gif::Histogram h;
    EXPECT_THROW(eng::gif::Writer(0, 10, eng::gif::Palette(h)), std::invalid_argument);
    // The format holds a side in two bytes, at most 65535; 70000 cut to that width would read as
    // 4464.
    EXPECT_THROW(eng::gif::Writer(10, 70000, eng::gif::Palette(h)), std::invalid_argument);
}
