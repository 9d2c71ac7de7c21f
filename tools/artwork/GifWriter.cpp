/*
 * Turns a QImage into the bytes of a single-frame GIF. encodeGif drives the pipeline.
 * medianCutPalette builds up to 256 colours from a 32-level-per-channel histogram, and
 * mapToPalette dithers every pixel to a palette index chosen by nearest. lzwCompress packs those
 * indexes through BitPacker as variable-width codes, and putWord writes the little-endian header
 * fields around them. Each step takes the whole output of the one before, so the full image, index
 * array and compressed data are all held in memory at once.
 */
#include "GifWriter.h"

#include <QSaveFile>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace {

struct Rgb {
    int r, g, b;
};

// Median cut over a 5-bit-per-channel histogram.
struct Bin {
    int r, g, b; // 0..31
    int count;
    long long sumR, sumG, sumB; // exact sums of the 8-bit colours that fell in the bin
};

// A set of occupied histogram bins that becomes one palette colour; splitting a box in two adds
// one colour.
struct Box {
    std::vector<Bin> bins;
    // Spread of the box along one channel (0 red, 1 green, 2 blue) in bin units; a box of a single
    // bin gives 0.
    int channelRange(int channel) const {
        int low = 31, high = 0;
        for (const Bin& bin : bins) {
            const int value = channel == 0 ? bin.r : channel == 1 ? bin.g : bin.b;
            low = std::min(low, value);
            high = std::max(high, value);
        }
        return high - low;
    }
    long long population() const {
        long long total = 0;
        for (const Bin& bin : bins)
            total += bin.count;
        return total;
    }
};

std::vector<Rgb> medianCutPalette(const QImage& image, int maxColours) {
    // The index packs the 5-bit channels as r<<10 | g<<5 | b, and the initialiser writes each
    // bin's own coordinates back out of its index.
    std::vector<Bin> histogram(32 * 32 * 32);
    for (int i = 0; i < 32 * 32 * 32; ++i)
        histogram[i] = {i >> 10, (i >> 5) & 31, i & 31, 0, 0, 0, 0};
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            // Dropping the low three bits maps (200, 100, 50) to bin (25, 12, 6), index 25<<10 |
            // 12<<5 | 6 = 25990.
            Bin& bin = histogram[(r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)];
            ++bin.count;
            bin.sumR += r;
            bin.sumG += g;
            bin.sumB += b;
        }
    }
    // Only bins with pixels enter the first box, so an image with fewer occupied bins than
    // maxColours ends with one colour per bin.
    Box all;
    for (const Bin& bin : histogram) {
        if (bin.count > 0)
            all.bins.push_back(bin);
    }
    std::vector<Box> boxes{all};
    while (static_cast<int>(boxes.size()) < maxColours) {
        // Split the box whose widest channel, weighted by its population, is largest.
        int best = -1;
        double bestScore = 0;
        for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
            // A box of one bin cannot be split; when every box is like that, best stays -1 and the
            // loop ends with fewer colours.
            if (boxes[i].bins.size() < 2)
                continue;
            const int range = std::max(
                {boxes[i].channelRange(0), boxes[i].channelRange(1), boxes[i].channelRange(2)});
            // The square root damps population so a wide, sparse box can still win: range 20 with
            // 400 pixels scores 400, range 5 with 10000 pixels scores 500.
            const double score = range * std::sqrt(double(boxes[i].population()));
            if (score > bestScore) {
                bestScore = score;
                best = i;
            }
        }
        if (best < 0)
            break;
        Box& box = boxes[best];
        // The box is cut across its widest channel; on equal ranges the lower channel number is
        // kept.
        int channel = 0;
        for (int c = 1; c < 3; ++c) {
            if (box.channelRange(c) > box.channelRange(channel))
                channel = c;
        }
        auto key = [channel](const Bin& bin) {
            return channel == 0 ? bin.r : channel == 1 ? bin.g : bin.b;
        };
        // Ties on the key fall back to the full bin index, so the order, and with it the palette,
        // is the same on every run.
        std::sort(box.bins.begin(), box.bins.end(), [&](const Bin& a, const Bin& b) {
            return key(a) != key(b) ? key(a) < key(b)
                                    : (a.r << 10 | a.g << 5 | a.b) < (b.r << 10 | b.g << 5 | b.b);
        });
        // The loop stops at the first bin where the running count reaches half and never passes
        // the second-to-last bin, so both halves keep a bin: counts 5,1,1,3 give half 5, cut 1,
        // lower {5}, upper {1,1,3}.
        const long long half = box.population() / 2;
        long long running = 0;
        size_t cut = 1;
        for (size_t i = 0; i + 1 < box.bins.size(); ++i) {
            running += box.bins[i].count;
            cut = i + 1;
            if (running >= half)
                break;
        }
        // box refers into boxes, so the upper bins are copied out and box is shrunk before
        // push_back, which may reallocate the vector.
        Box upper;
        upper.bins.assign(box.bins.begin() + cut, box.bins.end());
        box.bins.resize(cut);
        boxes.push_back(std::move(upper));
    }
    // Each colour is the mean of the exact 8-bit sums rather than the bin's centre, so a box
    // holding one flat colour reproduces it exactly.
    std::vector<Rgb> palette;
    for (const Box& box : boxes) {
        long long r = 0, g = 0, b = 0, n = 0;
        for (const Bin& bin : box.bins) {
            r += bin.sumR;
            g += bin.sumG;
            b += bin.sumB;
            n += bin.count;
        }
        if (n > 0)
            palette.push_back({int(r / n), int(g / n), int(b / n)});
    }
    // An image with no pixels still gets one black entry, so index 0 exists for the lookups that
    // follow.
    if (palette.empty())
        palette.push_back({0, 0, 0});
    return palette;
}

// Returns the index with the smallest weighted squared distance, weights 2 red, 4 green, 3 blue;
// only a strictly smaller distance replaces the best, so ties keep the lower index.
int nearest(const std::vector<Rgb>& palette, int r, int g, int b) {
    int best = 0;
    int bestDistance = INT32_MAX;
    for (int i = 0; i < static_cast<int>(palette.size()); ++i) {
        const int dr = palette[i].r - r, dg = palette[i].g - g, db = palette[i].b - b;
        const int distance = 2 * dr * dr + 4 * dg * dg + 3 * db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// Floyd-Steinberg error diffusion onto the palette.
std::vector<quint8> mapToPalette(const QImage& image, const std::vector<Rgb>& palette) {
    // Error rows are w+2 long and shifted by one: pixel x lives at x+1, so its neighbours at x and
    // x+2 stay in range at both edges.
    const int w = image.width(), h = image.height();
    std::vector<std::array<float, 3>> current(w + 2), next(w + 2);
    std::vector<quint8> indexes(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        std::fill(next.begin(), next.end(), std::array<float, 3>{0, 0, 0});
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // Carried error can push a channel outside 0..255, so the sum is rounded and clamped
            // before matching, and the error passed on is measured from this clamped value.
            auto clamp = [](float v) { return std::clamp(int(std::lround(v)), 0, 255); };
            const int r = clamp(qRed(line[x]) + current[x + 1][0]);
            const int g = clamp(qGreen(line[x]) + current[x + 1][1]);
            const int b = clamp(qBlue(line[x]) + current[x + 1][2]);
            const int index = nearest(palette, r, g, b);
            indexes[size_t(y) * w + x] = quint8(index);
            const float error[3] = {float(r - palette[index].r), float(g - palette[index].g),
                                    float(b - palette[index].b)};
            for (int c = 0; c < 3; ++c) {
                // Floyd-Steinberg weights: 7/16 to the right on this row, and 3/16, 5/16 and 1/16
                // below-left, below and below-right.
                current[x + 2][c] += error[c] * 7 / 16;
                next[x][c] += error[c] * 3 / 16;
                next[x + 1][c] += error[c] * 5 / 16;
                next[x + 2][c] += error[c] * 1 / 16;
            }
        }
        // The filled next row becomes current; the old current is zeroed at the top of the
        // following pass.
        std::swap(current, next);
    }
    return indexes;
}

// Packs codes least significant bit first into bytes, the bit order GIF data uses.
class BitPacker {
public:
    void put(int code, int width) {
        buffer_ |= quint32(code) << bits_;
        bits_ += width;
        // After each put fewer than 8 bits stay buffered; with codes of at most 12 bits the buffer
        // never holds more than 19.
        while (bits_ >= 8) {
            bytes_.append(char(buffer_ & 0xff));
            buffer_ >>= 8;
            bits_ -= 8;
        }
    }
    // Flushes the last partial byte with its unused high bits zero.
    QByteArray finish() {
        if (bits_ > 0)
            bytes_.append(char(buffer_ & 0xff));
        return bytes_;
    }

private:
    QByteArray bytes_;
    quint32 buffer_ = 0;
    int bits_ = 0;
};

// With minCodeSize 8 the clear code is 256 and the end code 257, new strings get codes from 258,
// and codes start 9 bits wide.
QByteArray lzwCompress(const std::vector<quint8>& indexes, int minCodeSize) {
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    BitPacker out;
    // A string is stored as its prefix's code plus the next index; codes stay below 4096, so
    // prefix<<8 | byte always fits an int.
    std::unordered_map<int, int> table; // (prefix << 8 | byte) -> code
    int nextCode = endCode + 1;
    int width = minCodeSize + 1;
    out.put(clearCode, width);
    if (indexes.empty()) {
        out.put(endCode, width);
        return out.finish();
    }
    int prefix = indexes[0];
    for (size_t i = 1; i < indexes.size(); ++i) {
        const int byte = indexes[i];
        const int key = prefix << 8 | byte;
        const auto found = table.find(key);
        // A known extended string just becomes the new prefix; otherwise the longest known string
        // is written and the extension gets the next code.
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        out.put(prefix, width);
        if (nextCode < 4096) {
            table.emplace(key, nextCode);
            // Width grows by one bit once the code just assigned equals 1 << width, and never past
            // 12.
            if (nextCode == (1 << width) && width < 12)
                ++width;
            ++nextCode;
        } else {
            // With all 4096 codes used, a clear code is written and the table, next code and width
            // all restart, so reader and writer start over together.
            out.put(clearCode, width);
            table.clear();
            nextCode = endCode + 1;
            width = minCodeSize + 1;
        }
        prefix = byte;
    }
    // The pending string and the end code close the stream.
    out.put(prefix, width);
    out.put(endCode, width);
    return out.finish();
}

// Writes a 16-bit value low byte first, the order of every GIF size and position field.
void putWord(QByteArray& out, int value) {
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

} // namespace

QByteArray encodeGif(const QImage& source) {
    // RGB32 lets every scan line be read as 32-bit QRgb values in the helpers above.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const std::vector<Rgb> palette = medianCutPalette(image, 256);
    const std::vector<quint8> indexes = mapToPalette(image, palette);

    QByteArray out("GIF89a");
    putWord(out, image.width());
    putWord(out, image.height());
    out.append(char(0xf7)); // global colour table of 256 entries, 8 bits per primary
    out.append(char(0));    // background colour index
    out.append(char(0));    // square pixels
    for (int i = 0; i < 256; ++i) {
        // The table always has 256 entries, as the flag byte announces; slots past the palette are
        // black.
        const Rgb colour = i < static_cast<int>(palette.size()) ? palette[i] : Rgb{0, 0, 0};
        out.append(char(colour.r));
        out.append(char(colour.g));
        out.append(char(colour.b));
    }
    out.append(char(0x2c)); // image descriptor
    // The image sits at 0,0 and covers the whole canvas; the zero flags byte after it means no
    // local colour table and no interlacing.
    putWord(out, 0);
    putWord(out, 0);
    putWord(out, image.width());
    putWord(out, image.height());
    out.append(char(0));
    const int minCodeSize = 8;
    out.append(char(minCodeSize));
    const QByteArray data = lzwCompress(indexes, minCodeSize);
    // Data goes in sub-blocks of at most 255 bytes, each led by its length: 600 bytes become
    // blocks of 255, 255 and 90.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        out.append(char(block.size()));
        out.append(block);
    }
    out.append(char(0));
    out.append(char(0x3b)); // trailer
    return out;
}

bool writeGif(const QImage& image, const QString& path) {
    // QSaveFile writes to a temporary file and replaces path only on a successful commit, so a
    // failed run leaves any earlier file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(encodeGif(image));
    return file.commit();
}
