#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace crumple::soundgen {

/// Runs a program found on the PATH with these arguments, no shell in between; throws
/// std::runtime_error when it cannot start or does not exit with 0.
void RunProgram(const std::vector<std::string>& argv);

/// Speaks `line` with espeak-ng and gives it an announcer's punch with sox, into `out` (WAV).
void SpeakAnnouncerLine(const std::string& line, const std::filesystem::path& scratch,
                        const std::filesystem::path& out);

/// Encodes a WAV file as Ogg Vorbis with sox.
void EncodeVorbis(const std::filesystem::path& wav, const std::filesystem::path& ogg);

}  // namespace crumple::soundgen
