// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Graphics.h"

#include <QFile>

#include <cstdint>
#include <optional>

namespace {

// Little-endian fields, read only where they lie inside the bytes.
class Bytes {
public:
    explicit Bytes(const QByteArray& data) : Data_(data) {}
    // Subtracting from the size, rather than adding at and count, keeps a huge count from
    // overflowing the test. An empty range right at the end passes.
    bool Has(qsizetype at, qsizetype count) const {
        return at >= 0 && count >= 0 && at <= Data_.size() && count <= Data_.size() - at;
    }
    // Goes from the highest byte down, so the bytes 28 01 (hex) give 0x128. It checks nothing
    // itself: the caller asks Has first, and size is at most 4.
    std::uint32_t U(qsizetype at, int size) const {
        std::uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = value << 8 | static_cast<std::uint8_t>(Data_[at + i]);
        return value;
    }
    std::uint8_t At(qsizetype at) const { return static_cast<std::uint8_t>(Data_[at]); }

private:
    // Only a reference, so the byte array must outlive this reader.
    const QByteArray& Data_;
};

// The header of a device-independent bitmap (BITMAPINFOHEADER or a later,
// longer one) and where its palette and pixels lie.
struct Dib {
    int Width = 0, Height = 0; // rows bottom-up where the stored height is positive
    bool TopDown = false;
    int Bits = 0;
    // Palette and Pixels are offsets from the start of the whole file; Colours counts palette
    // entries and stays 0 at 24 and 32 bits.
    qsizetype Palette = 0, Colours = 0, Pixels = 0;
};

// A negative pixels means that the pixels follow the palette directly. heightDivisor is 2 where
// the stored height covers a mask as well.
std::optional<Dib> ReadDib(const Bytes& bytes, qsizetype header, qsizetype pixels, int heightDivisor) {
    if (!bytes.Has(header, 40))
        return std::nullopt;
    const std::uint32_t size = bytes.U(header, 4);
    const auto height = static_cast<std::int32_t>(bytes.U(header + 8, 4));
    Dib dib;
    dib.Width = static_cast<std::int32_t>(bytes.U(header + 4, 4));
    dib.TopDown = height < 0;
    dib.Height = (height < 0 ? -height : height) / heightDivisor;
    dib.Bits = int(bytes.U(header + 14, 2));
    const std::uint32_t compression = bytes.U(header + 16, 4);
    const std::uint32_t used = bytes.U(header + 32, 4);
    // Only uncompressed images pass. The limit of 4096 a side also keeps the area, at most
    // 16777216, within an int.
    if (size < 40 || compression != 0 || dib.Width <= 0 || dib.Height <= 0 || dib.Width > 4096 ||
        dib.Height > 4096)
        return std::nullopt;
    switch (dib.Bits) {
    case 1:
    case 4:
    case 8:
        // A count of 0 stands for the full palette, 256 entries at 8 bits.
        dib.Colours = used ? used : 1u << dib.Bits;
        if (dib.Colours > (1 << dib.Bits))
            return std::nullopt;
        break;
    case 24:
    case 32:
        break;
    default:
        return std::nullopt;
    }
    dib.Palette = header + size;
    // With a 40-byte header at 22 and 16 colours, the palette starts at 62 and the pixels at 62 +
    // 64 = 126.
    dib.Pixels = pixels >= 0 ? pixels : dib.Palette + 4 * dib.Colours;
    if (!bytes.Has(dib.Palette, 4 * dib.Colours))
        return std::nullopt;
    return dib;
}

qsizetype Stride(int width, int bits) {
    // Rows are padded to whole groups of four bytes: 3 pixels of 24 bits are 72 bits, which take
    // 12 bytes.
    return (qsizetype(width) * bits + 31) / 32 * 4;
}

// The colours of a bitmap's pixels, opaque.
QImage Colours(const Bytes& bytes, const Dib& dib) {
    const qsizetype stride = Stride(dib.Width, dib.Bits);
    if (!bytes.Has(dib.Pixels, stride * dib.Height))
        return {};
    QImage image(dib.Width, dib.Height, QImage::Format_ARGB32);
    for (int y = 0; y < dib.Height; ++y) {
        const qsizetype row = dib.Pixels + stride * (dib.TopDown ? y : dib.Height - 1 - y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < dib.Width; ++x) {
            if (dib.Bits >= 24) {
                const qsizetype at = row + qsizetype(x) * (dib.Bits / 8);
                // Stored as blue, green, red. A fourth byte at 32 bits is passed over here;
                // ReadIcon fetches it later as the alpha.
                out[x] = qRgb(bytes.At(at + 2), bytes.At(at + 1), bytes.At(at));
                continue;
            }
            const qsizetype bit = qsizetype(x) * dib.Bits;
            // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1
            // by 0.
            const int shift = 8 - dib.Bits - int(bit % 8);
            const int index = (bytes.At(row + bit / 8) >> shift) & ((1 << dib.Bits) - 1);
            // A palette may be shorter than the bit depth allows; an index past its end would read
            // bytes that are not colours, so the whole image is given up.
            if (index >= dib.Colours)
                return {};
            const qsizetype colour = dib.Palette + 4 * index;
            out[x] = qRgb(bytes.At(colour + 2), bytes.At(colour + 1), bytes.At(colour));
        }
    }
    return image;
}

} // namespace

QImage ReadBitmap(const QByteArray& file) {
    const Bytes bytes(file);
    if (!bytes.Has(0, 14) || file[0] != 'B' || file[1] != 'M')
        return {};
    const std::optional<Dib> dib = ReadDib(bytes, 14, bytes.U(10, 4), 1);
    return dib ? Colours(bytes, *dib).convertToFormat(QImage::Format_RGB32) : QImage();
}

// Keeps the largest image that can be read. An entry with a bad image is skipped, but a directory
// cut short yields a null image even if earlier entries were good.
QImage ReadIcon(const QByteArray& file) {
    const Bytes bytes(file);
    if (!bytes.Has(0, 6) || bytes.U(0, 2) != 0 || bytes.U(2, 2) != 1)
        return {};
    const int count = int(bytes.U(4, 2));
    QImage best;
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = 6 + 16 * qsizetype(i);
        if (!bytes.Has(entry, 16))
            return {};
        const qsizetype offset = bytes.U(entry + 12, 4);
        // The image's header says twice its height: colours, then the mask.
        const std::optional<Dib> dib = ReadDib(bytes, offset, -1, 2);
        if (!dib)
            continue;
        QImage image = Colours(bytes, *dib);
        if (image.isNull())
            continue;
        if (dib->Bits < 32) {
            // The mask: one bit a pixel, set where the icon is transparent.
            const qsizetype stride = Stride(dib->Width, 1);
            // The mask starts right after the last colour row, with its own row padding.
            const qsizetype mask = dib->Pixels + Stride(dib->Width, dib->Bits) * dib->Height;
            if (!bytes.Has(mask, stride * dib->Height))
                continue;
            for (int y = 0; y < dib->Height; ++y) {
                const qsizetype row = mask + stride * (dib->TopDown ? y : dib->Height - 1 - y);
                auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < dib->Width; ++x)
                    if (bytes.At(row + x / 8) >> (7 - x % 8) & 1)
                        out[x] = qRgba(0, 0, 0, 0);
            }
        } else {
            // 32 bits carry their own transparency.
            const qsizetype stride = Stride(dib->Width, 32);
            // Colours has already checked this same range of bytes, so the alpha can be read
            // without asking again.
            for (int y = 0; y < dib->Height; ++y) {
                const qsizetype row = dib->Pixels + stride * (dib->TopDown ? y : dib->Height - 1 - y);
                auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < dib->Width; ++x)
                    out[x] = (out[x] & 0xffffffu) | QRgb(bytes.At(row + 4 * qsizetype(x) + 3)) << 24;
            }
        }
        // Of two images equal in area the earlier stays; a null best counts as 0, so the first
        // good one is taken.
        if (image.width() * image.height() > best.width() * best.height())
            best = image;
    }
    return best;
}

// A file that cannot be opened gives the same empty array as an empty file, and both readers above
// turn that into a null image.
QByteArray ReadWhole(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
