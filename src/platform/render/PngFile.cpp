#include "platform/render/PngFile.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/render/RenderError.h"

namespace crumple::platform {

namespace {

/// What every PNG file starts with.
constexpr std::uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

/// PNG's chunks: length, type, data and a checksum of the type and data.
class ChunkWriter {
public:
    explicit ChunkWriter(std::ofstream& out) : out_(out) {}

    void Write(std::string_view type, const std::uint8_t* data, std::size_t size) {
        std::vector<std::uint8_t> head;
        PutBigEndian(head, static_cast<std::uint32_t>(size));
        head.insert(head.end(), type.begin(), type.end());
        uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type.data()), 4);
        if (size > 0)
            crc = crc32(crc, data, static_cast<uInt>(size));
        std::vector<std::uint8_t> tail;
        PutBigEndian(tail, static_cast<std::uint32_t>(crc));
        out_.write(reinterpret_cast<const char*>(head.data()), 8);
        out_.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        out_.write(reinterpret_cast<const char*>(tail.data()), 4);
    }

private:
    std::ofstream& out_;
};

/// Deflates the picture's rows, each behind its filter byte, into IDAT chunks as the output
/// fills: neither the filtered picture nor its compressed form is ever held whole.
class RowDeflater {
public:
    explicit RowDeflater(ChunkWriter& chunks) : chunks_(chunks) {
        // The fastest level: a shot or a screenshot is written once and looked at by eye, and
        // the left-neighbour filter already does most of what the slower levels would.
        if (deflateInit(&stream_, 1) != Z_OK)
            throw std::bad_alloc();
    }
    ~RowDeflater() { deflateEnd(&stream_); }
    RowDeflater(const RowDeflater&) = delete;
    RowDeflater& operator=(const RowDeflater&) = delete;

    void Add(const std::uint8_t* bytes, std::size_t size) { Run(bytes, size, Z_NO_FLUSH); }
    void Finish() { Run(nullptr, 0, Z_FINISH); }

private:
    void Run(const std::uint8_t* bytes, std::size_t size, int flush) {
        stream_.next_in = const_cast<Bytef*>(bytes);
        stream_.avail_in = static_cast<uInt>(size);
        int result = Z_OK;
        do {
            stream_.next_out = buffer_.data();
            stream_.avail_out = static_cast<uInt>(buffer_.size());
            result = deflate(&stream_, flush);
            std::size_t produced = buffer_.size() - stream_.avail_out;
            if (produced > 0)
                chunks_.Write("IDAT", buffer_.data(), produced);
        } while (stream_.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    }

    ChunkWriter& chunks_;
    z_stream stream_{};
    std::array<std::uint8_t, 1 << 16> buffer_{};
};

// Reading: the generators' own pictures only, in less time than stb_image takes.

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

void WritePng(const Texture& picture, const std::filesystem::path& file) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != static_cast<std::size_t>(picture.width) * picture.height * 4)
        throw RenderError("cannot write " + file.string() + ": the picture is empty");
    std::error_code error;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out)
        throw RenderError("cannot write the picture to " + file.string());
    out.write(reinterpret_cast<const char*>(Signature), sizeof Signature);
    ChunkWriter chunks(out);
    std::vector<std::uint8_t> header;
    PutBigEndian(header, static_cast<std::uint32_t>(picture.width));
    PutBigEndian(header, static_cast<std::uint32_t>(picture.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits of RGBA, deflate, no interlace
    chunks.Write("IHDR", header.data(), header.size());
    {
        RowDeflater deflater(chunks);
        const std::size_t row = static_cast<std::size_t>(picture.width) * 4;
        std::vector<std::uint8_t> filtered(row + 1);
        filtered[0] = 1;  // each byte less the same channel of the pixel to its left
        for (int y = 0; y < picture.height; ++y) {
            const std::uint8_t* pixels = picture.rgba.data() + row * static_cast<std::size_t>(y);
            for (std::size_t x = 0; x < row; ++x)
                filtered[1 + x] =
                    static_cast<std::uint8_t>(pixels[x] - (x >= 4 ? pixels[x - 4] : 0));
            deflater.Add(filtered.data(), filtered.size());
        }
        deflater.Finish();
    }
    chunks.Write("IEND", nullptr, 0);
    out.close();
    if (!out)
        throw RenderError("cannot write the picture to " + file.string());
}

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
