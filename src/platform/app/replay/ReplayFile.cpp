/*
 * Turns a Replay into the text of a file and back: a JSON header up to the first newline, then the
 * encoded tape. Writing encodes the tape first, because the header states its size and MD5.
 * Reading passes the bytes to ParseReplay, which checks the header, then the stream's size and
 * checksum, and only then decodes the tape. CheckReplayFits is a separate step for the caller, so
 * a replay from another version of the game can still be parsed.
 */
#include "platform/app/replay/ReplayFile.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "platform/core/Printable.h"
#include "platform/core/ReplaceFile.h"
#include "platform/crypto/Md5.h"

namespace crumple::platform {

namespace {

constexpr const char* Format = "crumple-replay";
constexpr int FormatVersion = 1;

std::string StreamMd5(std::string_view stream) {
    return ToLowerHex(Md5Digest(stream));
}

/// "replay FILE: " and the reason, as every refusal starts.
ReplayError Refused(const std::string& name, const std::string& why) {
    return ReplayError("replay " + Printable(name) + ": " + why);
}

}  // namespace

std::string ReplayFileText(const Replay& replay) {
    const ReplayHeader& h = replay.header;
    // Encoded once and used for the size, the checksum and the file itself, so the three agree.
    std::string stream = EncodeTape(replay.tape);
    nlohmann::json header = {
        {"format", Format},
        {"formatVersion", FormatVersion},
        {"version", h.version},
        {"assets", h.assets},
        {"scene", h.scene},
        {"seed", h.seed},
        {"sceneStream", h.sceneStream},
        {"clock", {{"time", h.clockTime}, {"fixedTime", h.clockFixedTime}}},
        {"saved", h.saved},
        {"ads", h.ads},
        {"car", h.car},
        {"recorded", h.recorded},
        {"frames", replay.tape.frames.size()},
        {"streamBytes", stream.size()},
        {"streamMd5", StreamMd5(stream)},
    };
    // dump() without an indent puts no line breaks in the JSON and escapes those inside strings.
    // The first newline in the file therefore ends the header, even when the stream has newline
    // bytes of its own.
    return header.dump() + "\n" + stream;
}

void WriteReplayFile(const Replay& replay, const std::filesystem::path& file) {
    std::string text = ReplayFileText(replay);
    std::error_code error;
    // A bare file name has no parent, and so no folder to make. The error code keeps a failure
    // here from throwing; whether the file can be written is settled by ReplaceFile below.
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), error);
    try {
        ReplaceFile(file, text);
    } catch (const std::runtime_error& e) {
        // The message names the file and the cause.
        throw ReplayError("cannot write replay " + Printable(e.what()));
    }
}

Replay ReadReplayFile(const std::filesystem::path& file) {
    // Binary, because the stream is compared byte for byte with the size and MD5 in the header.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw Refused(file.string(), "cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    return ParseReplay(text.str(), file.string());
}

Replay ParseReplay(const std::string& text, const std::string& name) {
    std::size_t line = text.find('\n');
    if (line == std::string::npos)
        throw Refused(name, "not a replay: it has no header line");
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next line
    // tests.
    nlohmann::json header = nlohmann::json::parse(text.substr(0, line), nullptr, false);
    if (header.is_discarded() || !header.is_object())
        throw Refused(name, "not a replay: its first line is not a JSON object");
    if (header.value("format", "") != Format)
        throw Refused(name, std::string("not a replay: its \"format\" is not \"") + Format + "\"");
    Replay replay;
    // A view into `text`, not a copy, so `text` must live until DecodeTape is done. When the
    // newline is the last byte the view is empty.
    std::string_view stream = std::string_view(text).substr(line + 1);
    try {
        // Tested before the other fields, so that a file in another format is told so rather than
        // blamed for a field it lacks. A Refused thrown in this block is not a JSON exception and
        // passes the catch below; a missing or mistyped field does not, and becomes "damaged
        // header".
        if (header.at("formatVersion").get<int>() != FormatVersion)
            throw Refused(name, "written in replay format " + header.at("formatVersion").dump() +
                                    "; this game reads format " + std::to_string(FormatVersion));
        // Size comes before checksum because it says more: if the header says 5000 bytes and 4096
        // are left, the message gives both numbers and suggests the file was cut short.
        if (header.at("streamBytes").get<std::size_t>() != stream.size())
            throw Refused(name, "damaged: its input stream is " + std::to_string(stream.size()) +
                                    " bytes, its header says " + header.at("streamBytes").dump() +
                                    " (cut short?)");
        if (header.at("streamMd5").get<std::string>() != StreamMd5(stream))
            throw Refused(name, "damaged: its input stream does not match its checksum");
        ReplayHeader& h = replay.header;
        h.version = header.at("version").get<std::string>();
        h.assets = header.at("assets").get<std::string>();
        h.scene = header.at("scene").get<std::string>();
        h.seed = header.at("seed").get<std::uint64_t>();
        h.sceneStream = header.at("sceneStream").get<std::uint64_t>();
        h.clockTime = header.at("clock").at("time").get<double>();
        h.clockFixedTime = header.at("clock").at("fixedTime").get<double>();
        h.saved = header.at("saved").get<std::map<std::string, int>>();
        h.ads = header.at("ads").get<std::vector<std::string>>();
        // Unlike the fields above, these two may be absent and are then empty.
        h.car = header.value("car", "");
        h.recorded = header.value("recorded", "");
    } catch (const nlohmann::json::exception& e) {
        throw Refused(name, std::string("damaged header: ") + e.what());
    }
    // A matching checksum only shows that the bytes are those the header was written for; they may
    // still fail to decode.
    try {
        replay.tape = DecodeTape(stream);
    } catch (const ReplayStreamError& e) {
        throw Refused(name, std::string("damaged: ") + e.what());
    }
    // A header without "frames" counts as 0, which fits only a tape with no frames.
    if (replay.tape.frames.size() != header.value("frames", std::size_t{0}))
        throw Refused(name, "damaged: its input stream does not hold the frames its header says");
    return replay;
}

void CheckReplayFits(const Replay& replay, const std::string& version, const std::string& assets,
                     const std::string& name) {
    const ReplayHeader& h = replay.header;
    // Both comparisons are of exact strings, so "1.2" and "1.2.0" count as different versions.
    // When version and data both differ, only the version is reported.
    if (h.version != version)
        throw Refused(name, "recorded by crumple " + Printable(h.version) + ", this is crumple " +
                                version + ": another version plays another match");
    if (h.assets != assets)
        throw Refused(name, "recorded with other game data (fingerprint " + Printable(h.assets) +
                                ", these are " + assets +
                                "): a changed arena or car plays another match");
}

}  // namespace crumple::platform
