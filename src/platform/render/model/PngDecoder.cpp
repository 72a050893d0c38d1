#include "platform/render/model/PngDecoder.h"

#include <zlib.h>

#include <cstring>
#include <string>
#include <utility>

namespace crumple::platform {

namespace {

constexpr unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr int Rgba = 6, Depth = 8, Channels = 4;

std::uint32_t BigEndian(const unsigned char* at) {
    return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) |
           (std::uint32_t{at[2]} << 8) | at[3];
}

/// The Paeth predictor without its three-way branch, which a row of noise mispredicts all
/// along. It makes the textbook choice for each of the 2^24 inputs (all were compared).
int Paeth(int left, int up, int upLeft) {
    int threshold = upLeft * 3 - (left + up);
    int low = left < up ? left : up, high = left < up ? up : left;
    int middle = high <= threshold ? low : upLeft;
    return threshold <= low ? high : middle;
}

/// Undoes one row's filter in place, against the row above (zeros above the first).
bool Unfilter(int filter, unsigned char* row, const unsigned char* up, std::size_t size) {
    auto add = [row](std::size_t i, int value) {
        row[i] = static_cast<unsigned char>(row[i] + value);
    };
    switch (filter) {
        case 0:
            return true;
        case 1:
            for (std::size_t i = Channels; i < size; ++i)
                add(i, row[i - Channels]);
            return true;
        case 2:
            for (std::size_t i = 0; i < size; ++i)
                add(i, up[i]);
            return true;
        case 3:
            for (std::size_t i = 0; i < Channels; ++i)
                add(i, up[i] >> 1);
            for (std::size_t i = Channels; i < size; ++i)
                add(i, (row[i - Channels] + up[i]) >> 1);
            return true;
        case 4:
            for (std::size_t i = 0; i < Channels; ++i)
                add(i, up[i]);
            for (std::size_t i = Channels; i < size; ++i)
                add(i, Paeth(row[i - Channels], up[i], up[i - Channels]));
            return true;
        default:
            return false;
    }
}

/// Inflates the picture's deflated rows from its IDAT chunks, a piece at a time, straight
/// where they go. The zlib stream's checksum is not checked: stb_image does not either.
class Inflater {
public:
    explicit Inflater(std::vector<std::string_view> chunks) : chunks_(std::move(chunks)) {}
    ~Inflater() {
        if (open_)
            inflateEnd(&stream_);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    /// Skips the zlib header; false when it is not deflate without a preset dictionary.
    bool Start() {
        unsigned char header[2];
        if (!Raw(header, 2) || (header[0] & 0x0F) != 8 || (header[0] * 256 + header[1]) % 31 != 0 ||
            (header[1] & 0x20))
            return false;
        open_ = inflateInit2(&stream_, -15) == Z_OK;
        return open_;
    }

    /// The next `size` bytes of the rows; false when the stream ends first or is damaged.
    bool Pull(unsigned char* out, std::size_t size) {
        stream_.next_out = out;
        stream_.avail_out = static_cast<uInt>(size);
        while (stream_.avail_out > 0) {
            if (stream_.avail_in == 0 && !NextChunk())
                return false;
            int status = inflate(&stream_, Z_NO_FLUSH);
            if (status == Z_STREAM_END)
                return stream_.avail_out == 0;
            if (status != Z_OK)
                return false;
        }
        return true;
    }

private:
    bool NextChunk() {
        while (next_ < chunks_.size()) {
            std::string_view chunk = chunks_[next_++];
            if (chunk.empty())
                continue;
            stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk.data()));
            stream_.avail_in = static_cast<uInt>(chunk.size());
            return true;
        }
        return false;
    }

    /// Bytes taken as they are, before inflating starts.
    bool Raw(unsigned char* out, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            if (stream_.avail_in == 0 && !NextChunk())
                return false;
            out[i] = *stream_.next_in++;
            --stream_.avail_in;
        }
        return true;
    }

    std::vector<std::string_view> chunks_;
    std::size_t next_ = 0;
    z_stream stream_{};
    bool open_ = false;
};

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
    Inflater rows(std::move(idat));
    if (!rows.Start())
        return false;
    std::size_t rowSize = std::size_t{w} * Channels;
    rgba.resize(rowSize * h);
    std::vector<unsigned char> zeros(rowSize, 0);
    const unsigned char* up = zeros.data();
    for (std::uint32_t y = 0; y < h; ++y) {
        unsigned char filter = 0;
        unsigned char* row = &rgba[y * rowSize];
        if (!rows.Pull(&filter, 1) || !rows.Pull(row, rowSize) ||
            !Unfilter(filter, row, up, rowSize))
            return false;
        up = row;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace crumple::platform
