#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace crumple::platform {

/// A TrueType file read whole, with what makes it unusable; `fault` is empty when the font can be
/// handed to the atlas.
struct FontFileBytes {
    std::vector<unsigned char> bytes;
    std::string fault;
};

/// Reads a font file and checks it as TrueTypeFault does; a missing, special or huge file is a
/// fault too, and its bytes are left empty.
FontFileBytes ReadFontFile(const std::filesystem::path& file);

/// Why stb_truetype could not read these bytes safely, or empty when it can. stb trusts every
/// offset in a font, so a truncated or damaged file would be read out of bounds: the tables it
/// reads must be present and lie inside the file, and the offsets inside them inside their table.
/// The outlines of single glyphs are not checked point by point.
std::string TrueTypeFault(std::span<const unsigned char> bytes);

}  // namespace crumple::platform
