/*
 * Wraps the stb_vorbis library so that an Ogg Vorbis file can be measured first and then decoded
 * in pieces. Both public functions open the file through OpenHandle, whose handle closes the
 * library's decoder on every way out. Reading the layout drops its handle on return, while opening
 * a decoder moves the handle into a VorbisDecoder, which then keeps the read position inside the
 * library's own state.
 */
#include "platform/audio/VorbisFile.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace crumple::platform {

namespace {

struct VorbisCloser {
    void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};
using VorbisHandle = std::unique_ptr<stb_vorbis, VorbisCloser>;

// The library reports its error code only on failure, so it is zeroed first. The returned handle
// is empty when opening failed.
VorbisHandle OpenHandle(const std::filesystem::path& file, int& error) {
    error = 0;
    return VorbisHandle(stb_vorbis_open_filename(file.c_str(), &error, nullptr));
}

class VorbisDecoder final : public AudioDecoder {
public:
    VorbisDecoder(VorbisHandle handle, int channels)
        : handle_(std::move(handle)), channels_(channels) {}

    // `out` must hold frames * channels_ samples. The library takes its limit in single samples
    // but returns frames, hence the factor on one side only. Asking for 100000 stereo frames makes
    // one request for 65536 and one for 34464, the second written from out + 131072. A result
    // below `frames` means the stream ended.
    long long Read(std::int16_t* out, long long frames) override {
        long long done = 0;
        while (done < frames) {
            int want = static_cast<int>(std::min<long long>(frames - done, 1 << 16));
            int got = stb_vorbis_get_samples_short_interleaved(
                handle_.get(), channels_, out + done * channels_, want * channels_);
            if (got <= 0)
                break;
            done += got;
        }
        return done;
    }

    void Rewind() override {
        if (!stb_vorbis_seek_start(handle_.get()))
            throw AudioDecodeError("cannot seek to the start of the Ogg Vorbis stream");
    }

private:
    VorbisHandle handle_;
    int channels_;
};

}  // namespace

std::optional<VorbisLayout> ReadVorbisLayout(const std::filesystem::path& file,
                                             std::string& error) {
    int code = 0;
    auto handle = OpenHandle(file, code);
    if (!handle) {
        error = "is not an Ogg Vorbis file (decoder error " + std::to_string(code) + ")";
        return std::nullopt;
    }
    stb_vorbis_info info = stb_vorbis_get_info(handle.get());
    VorbisLayout layout;
    layout.sampleRate = static_cast<int>(info.sample_rate);
    layout.channels = info.channels;
    layout.frames = stb_vorbis_stream_length_in_samples(handle.get());
    if (layout.channels < 1 || layout.channels > 2 || layout.frames <= 0) {
        error = "has " + std::to_string(layout.channels) + " channels and " +
                std::to_string(layout.frames) + " frames";
        return std::nullopt;
    }
    return layout;
}

std::unique_ptr<AudioDecoder> OpenVorbisDecoder(const std::filesystem::path& file) {
    int code = 0;
    auto handle = OpenHandle(file, code);
    if (!handle)
        throw AudioDecodeError(file.string() + " cannot be decoded as Ogg Vorbis (error " +
                               std::to_string(code) + ")");
    int channels = stb_vorbis_get_info(handle.get()).channels;
    return std::make_unique<VorbisDecoder>(std::move(handle), channels);
}

}  // namespace crumple::platform
