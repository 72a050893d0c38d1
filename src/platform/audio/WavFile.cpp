/*
 * Reads and writes PCM WAV files, assembling each number byte by byte so that the host's byte
 * order does not matter. On the way in, ReadWavLayout walks the file's chunks and records where
 * the samples start and how many frames are there; a WavDecoder then opens the file again and
 * trusts that layout for its reads. On the way out, a WavWriter puts down a header with
 * placeholder sizes, appends samples while counting their bytes, and goes back to fill in the
 * sizes in Finish, which must come last.
 */
#include "platform/audio/WavFile.h"

#include <array>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace crumple::platform {

namespace {

// The lowest byte comes first: 44 AC 00 00 in hex gives 0xAC44, or 44100. The top byte is cast
// before its shift because it would otherwise be a signed int, and 0x80 or more would reach the
// sign bit.
std::uint32_t U32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

constexpr std::uint16_t PcmFormat = 1;
constexpr std::uint16_t ExtensibleFormat = 0xFFFE;

// Takes the first 16 bytes of the chunk and skips the rest, so on success the stream stands at the
// next chunk header, where the loop in ReadWavLayout goes on. The checks also protect later
// divisions and buffer sizes, which rely on 1 or 2 channels and 8 or 16 bits.
bool ReadFormatChunk(std::ifstream& in, std::uint32_t size, WavLayout& layout, std::string& error) {
    std::array<unsigned char, 16> fmt{};
    if (size < fmt.size() || !in.read(reinterpret_cast<char*>(fmt.data()), fmt.size())) {
        error = "its format chunk is cut short";
        return false;
    }
    std::uint16_t tag = U16(fmt.data());
    layout.channels = U16(fmt.data() + 2);
    layout.sampleRate = static_cast<int>(U32(fmt.data() + 4));
    layout.bitsPerSample = U16(fmt.data() + 14);
    if (tag != PcmFormat && tag != ExtensibleFormat) {
        error = "it is not PCM audio (format " + std::to_string(tag) + ")";
        return false;
    }
    if (layout.bitsPerSample != 8 && layout.bitsPerSample != 16) {
        error = std::to_string(layout.bitsPerSample) + "-bit samples are not supported";
        return false;
    }
    // A rate too large for an int turns negative in the cast above and is caught by the lower
    // bound.
    if (layout.channels < 1 || layout.channels > 2 || layout.sampleRate < 1000 ||
        layout.sampleRate > 192000) {
        error = "it has " + std::to_string(layout.channels) + " channels at " +
                std::to_string(layout.sampleRate) + " Hz";
        return false;
    }
    // Chunks are padded to an even length, and the pad byte is not counted in the size. A size of
    // 18 skips 2 more bytes; 19 skips 3 and the pad byte.
    in.seekg(size - fmt.size() + (size & 1), std::ios::cur);
    return true;
}

class WavDecoder final : public AudioDecoder {
public:
    WavDecoder(const std::filesystem::path& file, WavLayout layout)
        : in_(file, std::ios::binary), layout_(layout) {
        if (!in_)
            throw AudioDecodeError("cannot open " + file.string());
        Rewind();
    }

    long long Read(std::int16_t* out, long long frames) override {
        // Never reads past the sample data into a chunk that may follow it. With 1000 frames in
        // the file and 900 already read, a request for 512 gives 100, and the next one gives 0.
        long long count = std::min(frames, layout_.frames - position_);
        if (count <= 0)
            return 0;
        int bytes = layout_.bitsPerSample / 8;
        std::size_t samples = static_cast<std::size_t>(count) * layout_.channels;
        raw_.resize(samples * bytes);
        if (!in_.read(reinterpret_cast<char*>(raw_.data()),
                      static_cast<std::streamsize>(raw_.size())))
            throw AudioDecodeError("the samples are cut short");
        for (std::size_t i = 0; i < samples; ++i) {
            // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -32768, 128 becomes
            // 0 and 255 becomes 32512. 16-bit samples are already signed and only need their bytes
            // joined.
            out[i] = bytes == 2 ? static_cast<std::int16_t>(U16(raw_.data() + 2 * i))
                                : static_cast<std::int16_t>((raw_[i] - 128) * 256);
        }
        position_ += count;
        return count;
    }

    void Rewind() override {
        // A failed read leaves the stream in an error state in which seeking does nothing, so the
        // state is cleared first.
        in_.clear();
        in_.seekg(static_cast<std::streamoff>(layout_.dataOffset));
        position_ = 0;
    }

private:
    std::ifstream in_;
    WavLayout layout_;
    // Frames delivered since the last Rewind; it must move together with the file position.
    long long position_ = 0;
    std::vector<unsigned char> raw_;
};

void PutU32(std::ostream& out, std::uint32_t v) {
    const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
    out.write(b, 4);
}
void PutU16(std::ostream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
    out.write(b, 2);
}

/// The largest sample data a RIFF size field can describe.
constexpr std::uint64_t MaxDataBytes = 0xFFFFFFFFull - 36;

}  // namespace

// Chunks may come in any number and order, except that the format must precede the samples. The
// walk stops at the sample data, or with an error at the first chunk header that cannot be read
// whole.
std::optional<WavLayout> ReadWavLayout(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return std::nullopt;
    }
    std::array<unsigned char, 12> riff{};
    if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size()) ||
        std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(riff.data() + 8, "WAVE", 4) != 0) {
        error = "is not a RIFF/WAVE file";
        return std::nullopt;
    }
    WavLayout layout;
    bool haveFormat = false;
    while (true) {
        std::array<unsigned char, 8> header{};
        if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) {
            error = "has no sample data";
            return std::nullopt;
        }
        std::uint32_t size = U32(header.data() + 4);
        if (std::memcmp(header.data(), "fmt ", 4) == 0) {
            std::string why;
            if (!ReadFormatChunk(in, size, layout, why)) {
                error = "is not playable: " + why;
                return std::nullopt;
            }
            haveFormat = true;
        } else if (std::memcmp(header.data(), "data", 4) == 0) {
            // Without the format the size of a frame is unknown, so the data bytes could not be
            // turned into a frame count.
            if (!haveFormat) {
                error = "has samples before its format";
                return std::nullopt;
            }
            layout.dataOffset = static_cast<std::uint64_t>(in.tellg());
            in.seekg(0, std::ios::end);
            // A recorder that stopped early leaves a size larger than what is there.
            std::uint64_t present = static_cast<std::uint64_t>(in.tellg()) - layout.dataOffset;
            std::uint64_t bytes = std::min<std::uint64_t>(size, present);
            // A frame is 1 to 4 bytes here, so the divisor is not zero. For 16-bit stereo it is 2
            // * 16 / 8 = 4, and 1003 bytes give 250 frames with the incomplete last one dropped.
            // An empty data chunk still succeeds, with 0 frames.
            layout.frames =
                static_cast<long long>(bytes / (layout.channels * layout.bitsPerSample / 8));
            return layout;
        } else {
            // Other chunks, such as tags, are stepped over together with their pad byte.
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
}

std::unique_ptr<AudioDecoder> OpenWavDecoder(const std::filesystem::path& file) {
    std::string error;
    auto layout = ReadWavLayout(file, error);
    if (!layout)
        throw AudioDecodeError(file.string() + " " + error);
    return std::make_unique<WavDecoder>(file, *layout);
}

// Writes a fixed header of 44 bytes, so the samples begin at offset 44. An existing file of that
// name is emptied.
WavWriter::WavWriter(std::filesystem::path file, int sampleRate, int channels)
    : file_(std::move(file)),
      out_(file_, std::ios::binary | std::ios::trunc),
      channels_(channels) {
    Check("create");
    // The sizes are filled in by Finish; until then a reader sees an empty file.
    out_.write("RIFF", 4);
    // The RIFF size leaves out its own field and the four bytes before it: 44 - 8 = 36 while there
    // are no samples.
    PutU32(out_, 36);
    out_.write("WAVEfmt ", 8);
    PutU32(out_, 16);
    PutU16(out_, PcmFormat);
    PutU16(out_, static_cast<std::uint16_t>(channels));
    PutU32(out_, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    PutU32(out_, static_cast<std::uint32_t>(sampleRate * channels * 2));
    PutU16(out_, static_cast<std::uint16_t>(channels * 2));
    PutU16(out_, 16);
    out_.write("data", 4);
    PutU32(out_, 0);
    Check("write");
}

// `count` is in single samples, not frames. The limit is tested before anything is written, so a
// refused call leaves the file as it was and 36 + dataBytes_ still fits the 32-bit field that
// Finish writes.
void WavWriter::Append(const std::int16_t* samples, std::size_t count) {
    if (dataBytes_ + 2 * count > MaxDataBytes)
        throw std::runtime_error("the sound file " + file_.string() + " would pass 4 GB");
    std::vector<char> bytes(2 * count);
    for (std::size_t i = 0; i < count; ++i) {
        auto v = static_cast<std::uint16_t>(samples[i]);
        bytes[2 * i] = static_cast<char>(v);
        bytes[2 * i + 1] = static_cast<char>(v >> 8);
    }
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    dataBytes_ += bytes.size();
    Check("write");
}

// Offsets 4 and 40 are the two size fields in the constructor's header, so they must change if
// that header does. The stream is closed before the check because closing flushes the last
// buffered bytes, and that can fail too.
void WavWriter::Finish() {
    out_.seekp(4);
    PutU32(out_, static_cast<std::uint32_t>(36 + dataBytes_));
    out_.seekp(40);
    PutU32(out_, static_cast<std::uint32_t>(dataBytes_));
    out_.close();
    Check("finish");
}

// Stream errors persist, so one check after a run of writes covers them all.
void WavWriter::Check(const char* doing) {
    if (!out_)
        throw std::runtime_error(std::string("cannot ") + doing + " the sound file " +
                                 file_.string());
}

void WriteWav(const std::filesystem::path& file, int sampleRate, int channels,
              const std::vector<std::int16_t>& samples) {
    WavWriter writer(file, sampleRate, channels);
    writer.Append(samples.data(), samples.size());
    writer.Finish();
}

}  // namespace crumple::platform
