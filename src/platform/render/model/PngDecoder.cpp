#include "platform/render/model/PngDecoder.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace crumple::platform {

namespace {

constexpr unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr int Rgba = 6, Depth = 8, Channels = 4;

std::uint32_t BigEndian(const unsigned char* at) {
    return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) |
           (std::uint32_t{at[2]} << 8) | at[3];
}

int Paeth(int left, int up, int upLeft) {
    int p = left + up - upLeft;
    int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upLeft);
    return pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
}

/// Undoes one row's filter in place, against the row above (zeros above the first).
bool Unfilter(int filter, unsigned char* row, const unsigned char* up, std::size_t size) {
    switch (filter) {
        case 0:
            return true;
        case 1:
            for (std::size_t i = Channels; i < size; ++i)
                row[i] = static_cast<unsigned char>(row[i] + row[i - Channels]);
            return true;
        case 2:
            for (std::size_t i = 0; i < size; ++i)
                row[i] = static_cast<unsigned char>(row[i] + up[i]);
            return true;
        case 3:
            for (std::size_t i = 0; i < size; ++i) {
                int left = i >= Channels ? row[i - Channels] : 0;
                row[i] = static_cast<unsigned char>(row[i] + ((left + up[i]) >> 1));
            }
            return true;
        case 4:
            for (std::size_t i = 0; i < size; ++i) {
                int left = i >= Channels ? row[i - Channels] : 0;
                int upLeft = i >= Channels ? up[i - Channels] : 0;
                row[i] = static_cast<unsigned char>(row[i] + Paeth(left, up[i], upLeft));
            }
            return true;
        default:
            return false;
    }
}

}  // namespace

bool DecodeRgbaPng(std::string_view file, int& width, int& height,
                   std::vector<std::uint8_t>& rgba) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
    if (file.size() < 8 + 25 || std::memcmp(bytes, Signature, 8) != 0)
        return false;
    std::vector<std::string_view> idat;
    std::uint32_t w = 0, h = 0;
    for (std::size_t at = 8; at + 12 <= file.size();) {
        std::uint32_t length = BigEndian(bytes + at);
        if (length > file.size() - at - 12)
            return false;
        std::string_view type = file.substr(at + 4, 4);
        const unsigned char* data = bytes + at + 8;
        if (at == 8) {
            // The header first: 8-bit RGBA, deflated, filtered by row, not interlaced.
            if (type != "IHDR" || length != 13 || data[8] != Depth || data[9] != Rgba ||
                data[10] != 0 || data[11] != 0 || data[12] != 0)
                return false;
            w = BigEndian(data);
            h = BigEndian(data + 4);
        } else if (type == "IDAT") {
            idat.push_back(file.substr(at + 8, length));
        } else if (type == "IEND") {
            break;
        } else if (type == "PLTE" || !(type[0] & 0x20)) {
            return false;  // a chunk that matters and that this reader does not know
        }
        at += 12 + length;
    }
    if (w == 0 || h == 0 || w > 16384 || h > 16384 || idat.empty())
        return false;
    // Usually one chunk, inflated where it lies; several are joined first.
    std::string joined;
    if (idat.size() > 1) {
        for (std::string_view part : idat)
            joined.append(part);
        idat = {joined};
    }
    std::size_t rowSize = std::size_t{w} * Channels;
    std::vector<unsigned char> rows((rowSize + 1) * h);
    uLongf inflated = static_cast<uLongf>(rows.size());
    if (uncompress(rows.data(), &inflated, reinterpret_cast<const Bytef*>(idat[0].data()),
                   static_cast<uLong>(idat[0].size())) != Z_OK ||
        inflated != rows.size())
        return false;
    rgba.resize(rowSize * h);
    std::vector<unsigned char> zeros(rowSize, 0);
    const unsigned char* up = zeros.data();
    for (std::uint32_t y = 0; y < h; ++y) {
        unsigned char* row = &rows[y * (rowSize + 1)];
        unsigned char* out = &rgba[y * rowSize];
        std::memcpy(out, row + 1, rowSize);
        if (!Unfilter(row[0], out, up, rowSize))
            return false;
        up = out;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace crumple::platform
