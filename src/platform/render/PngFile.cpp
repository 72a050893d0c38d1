#include "platform/render/PngFile.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/render/RenderError.h"

namespace crumple::platform {

namespace {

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
    static constexpr std::uint8_t Signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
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

}  // namespace crumple::platform
