/*
 * Keeps a set of OpenAL sources in step with the voices of each mix, matched by voice id. Apply
 * starts or updates a source for each playable voice, releases those the mix no longer names, then
 * frees buffers that have long been idle. Whole clips share cached buffers by file name, while
 * streamed ones own a decoder and a queue that Feed refills between Apply calls. Start,
 * StartStream and Feed share one scratch buffer for decoded samples, so its content lasts only
 * until the next read.
 */
#include "platform/audio/openal/OpenALPlayer.h"

#include <stdexcept>
#include <unordered_set>
#include <vector>

#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif

namespace crumple::platform {

ALenum OpenALFormat(int channels) {
    return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

namespace {

/// The attributes with OpenAL Soft's output limiter asked for, where the library has one (the
/// browser's OpenAL has none).
std::vector<ALCint> WithOutputLimiter([[maybe_unused]] ALCdevice* device,
                                      const ALCint* attributes) {
    std::vector<ALCint> out;
    // Attributes are key and value pairs ended by a 0. Copying stops before that 0, so the
    // limiter's pair can still be added ahead of a new one; a null list copies nothing.
    for (const ALCint* a = attributes; a && *a; a += 2)
        out.insert(out.end(), {a[0], a[1]});
#ifdef ALC_OUTPUT_LIMITER_SOFT
    // OpenAL Soft's own limiter on its output: the last guard, after the master bus, against a
    // sum the bus did not foresee (a resampler's overshoot).
    if (alcIsExtensionPresent(device, "ALC_SOFT_output_limiter"))
        out.insert(out.end(), {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE});
#endif
    out.push_back(0);
    return out;
}

}  // namespace

OpenALPlayer::OpenALPlayer(ALCdevice* device, const ALCint* attributes) {
    std::vector<ALCint> withLimiter = WithOutputLimiter(device, attributes);
    context_ = alcCreateContext(device, withLimiter.data());
    if (!context_ || !alcMakeContextCurrent(context_)) {
        // The destructor does not run when a constructor throws, so the context has to be
        // destroyed here.
        if (context_)
            alcDestroyContext(context_);
        throw std::runtime_error("OpenAL Soft could not make an audio context");
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
}

// Sources go first, because OpenAL refuses to delete a buffer that a source still holds. The
// context goes last, since the calls before it need it current.
OpenALPlayer::~OpenALPlayer() {
    for (auto& [id, voice] : voices_)
        Release(voice);
    for (auto& [file, cached] : buffers_)
        alDeleteBuffers(1, &cached.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
}

void OpenALPlayer::Apply(const AudioMix& mix) {
    ++applies_;
    std::unordered_set<std::uint64_t> wantedIds;
    for (const AudioVoice& wanted : mix.voices) {
        if (!wanted.clip || wanted.clip->frames <= 0)
            continue;
        // Voices skipped above are not recorded as wanted, so a source that already exists under
        // such an id is released below.
        wantedIds.insert(wanted.id);
        auto [it, isNew] = voices_.try_emplace(wanted.id);
        Voice& voice = it->second;
        // A changed start or clip restarts the voice on the source it already has.
        if (isNew || voice.start != wanted.start || voice.clip != wanted.clip)
            Start(voice, wanted);
        Update(voice, wanted);
    }
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (wantedIds.count(it->first)) {
            ++it;
            continue;
        }
        Release(it->second);
        it = voices_.erase(it);
    }
    FreeUnusedBuffers();
}

// Reuses the source if there is one. It is stopped and its buffers detached before the old queue
// is deleted, as OpenAL does not delete buffers in use.
void OpenALPlayer::Start(Voice& voice, const AudioVoice& wanted) {
    if (voice.source == 0)
        alGenSources(1, &voice.source);
    alSourceStop(voice.source);
    alSourcei(voice.source, AL_BUFFER, 0);
    if (voice.stream)
        alDeleteBuffers(StreamBuffers, voice.queue.data());
    voice.stream.reset();
    voice.start = wanted.start;
    voice.clip = wanted.clip;
    // Set before StartStream, whose first fills already read it to decide whether to wrap around.
    voice.loop = wanted.loop;
    alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_TRUE);
    try {
        if (wanted.clip->Streamed()) {
            StartStream(voice, wanted.offset);
        } else {
            alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(BufferOf(*wanted.clip)));
            alSourcei(voice.source, AL_LOOPING, wanted.loop ? AL_TRUE : AL_FALSE);
            alSourcef(voice.source, AL_SEC_OFFSET, static_cast<ALfloat>(wanted.offset));
        }
    } catch (const AudioDecodeError&) {
        return;  // a file damaged since it loaded stays silent; the game's clock plays on
    }
    if (!wanted.paused)
        alSourcePlay(voice.source);
}

void OpenALPlayer::StartStream(Voice& voice, double offset) {
    voice.stream = AudioDecoder::Open(*voice.clip);
    voice.streamEnded = false;
    // Streams start where the game's clock is; skipping is rare (a scene joining late).
    auto skip = static_cast<long long>(offset * voice.clip->sampleRate);
    scratch_.resize(static_cast<std::size_t>(StreamFrames * voice.clip->channels));
    while (skip > 0) {
        long long got =
            voice.stream->Read(scratch_.data(), std::min<long long>(skip, StreamFrames));
        if (got <= 0)
            break;
        skip -= got;
    }
    alGenBuffers(StreamBuffers, voice.queue.data());
    alSourcei(voice.source, AL_LOOPING, AL_FALSE);
    for (ALuint buffer : voice.queue) {
        // A short clip may fill fewer than four buffers; the unused names stay in the queue array
        // and are deleted with the rest.
        if (!FillStreamBuffer(voice, buffer))
            break;
        alSourceQueueBuffers(voice.source, 1, &buffer);
    }
}

bool OpenALPlayer::FillStreamBuffer(Voice& voice, ALuint buffer) {
    if (voice.streamEnded)
        return false;
    const AudioClip& clip = *voice.clip;
    scratch_.resize(static_cast<std::size_t>(StreamFrames * clip.channels));
    long long got = voice.stream->Read(scratch_.data(), StreamFrames);
    // Wraps within one buffer so that the loop has no gap: with 3000 frames left, the other 5192
    // come from the beginning of the clip.
    if (got < StreamFrames && voice.loop) {
        voice.stream->Rewind();
        got += voice.stream->Read(scratch_.data() + got * clip.channels, StreamFrames - got);
    }
    if (got <= 0) {
        voice.streamEnded = true;
        return false;
    }
    alBufferData(buffer, OpenALFormat(clip.channels), scratch_.data(),
                 static_cast<ALsizei>(got * clip.channels * 2), clip.sampleRate);
    return true;
}

void OpenALPlayer::Update(Voice& voice, const AudioVoice& wanted) {
    // Marks the cached buffer as used in this Apply, which keeps FreeUnusedBuffers from deleting
    // it under a source.
    if (!voice.stream)
        if (auto it = buffers_.find(wanted.clip->file.string()); it != buffers_.end())
            it->second.lastUsed = applies_;
    ALuint s = voice.source;
    alSourcef(s, AL_GAIN, wanted.gain);
    alSourcef(s, AL_PITCH, wanted.pitch);
    alSourcef(s, AL_REFERENCE_DISTANCE, wanted.minDistance);
    alSourcef(s, AL_MAX_DISTANCE, wanted.maxDistance);
    alSourcef(s, AL_ROLLOFF_FACTOR, wanted.spatial ? 1.0f : 0.0f);
    // Our listener frame looks along +z; OpenAL's looks along -z.
    alSource3f(s, AL_POSITION, wanted.position.x, wanted.position.y, -wanted.position.z);
    if (!voice.stream)
        alSourcei(s, AL_LOOPING, wanted.loop ? AL_TRUE : AL_FALSE);
    voice.loop = wanted.loop;
    ALint state = 0;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    // A stopped source is left alone: a clip that has ended stays silent until its voice restarts
    // or leaves the mix.
    if (wanted.paused && state == AL_PLAYING)
        alSourcePause(s);
    else if (!wanted.paused && (state == AL_PAUSED || state == AL_INITIAL))
        alSourcePlay(s);
}

void OpenALPlayer::Feed() {
    for (auto& [id, voice] : voices_) {
        if (!voice.stream)
            continue;
        ALint processed = 0;
        alGetSourcei(voice.source, AL_BUFFERS_PROCESSED, &processed);
        for (ALint i = 0; i < processed; ++i) {
            ALuint buffer = 0;
            // A buffer can be refilled only once it is off the queue. When the stream has ended it
            // is not queued again, so the queue drains to empty.
            alSourceUnqueueBuffers(voice.source, 1, &buffer);
            try {
                if (FillStreamBuffer(voice, buffer))
                    alSourceQueueBuffers(voice.source, 1, &buffer);
            } catch (const AudioDecodeError&) {
                voice.streamEnded = true;
            }
        }
        ALint state = 0, queued = 0;
        alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
        alGetSourcei(voice.source, AL_BUFFERS_QUEUED, &queued);
        // Buffers still queued tell an underrun from a real end, where the queue is empty and the
        // source stays stopped.
        if (state == AL_STOPPED && queued > 0)
            alSourcePlay(voice.source);  // it ran dry before the refill: carry on
    }
}

void OpenALPlayer::Release(Voice& voice) {
    if (voice.source == 0)
        return;
    alSourceStop(voice.source);
    alSourcei(voice.source, AL_BUFFER, 0);
    alDeleteSources(1, &voice.source);
    if (voice.stream)
        alDeleteBuffers(StreamBuffers, voice.queue.data());
    voice.source = 0;
}

ALuint OpenALPlayer::BufferOf(const AudioClip& clip) {
    std::string key = clip.file.string();
    if (auto it = buffers_.find(key); it != buffers_.end())
        return it->second.buffer;
    // Decoding comes before the buffer is made, so a decode error leaves neither an OpenAL buffer
    // nor a cache entry behind.
    auto samples = AudioDecoder::DecodeAll(clip);
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, OpenALFormat(clip.channels), samples.data(),
                 static_cast<ALsizei>(samples.size() * 2), clip.sampleRate);
    buffers_[key] = {buffer, applies_};
    return buffer;
}

// A buffer last marked in Apply call 100 is kept through call 700 and deleted in call 701; a clip
// played again after that is decoded anew.
void OpenALPlayer::FreeUnusedBuffers() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        // Every voice playing a buffer marks it in each Apply, so an old mark means no source
        // holds it any more.
        if (applies_ - it->second.lastUsed > BufferKeepApplies) {
            alDeleteBuffers(1, &it->second.buffer);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace crumple::platform
