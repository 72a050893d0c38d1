/*
 * Loads a font file and looks for faults in the tables that stb_truetype follows, before that
 * library is given the bytes. The file's kind and size come first, then the table directory, the
 * presence of the needed tables, the character map and the glyph tables. Later steps rely on the
 * earlier ones, which establish that a table lies within the file. A fault is a text to show, and
 * an empty text means none was found.
 */
#include "platform/ui/imgui/FontFileCheck.h"

#include <stb_truetype.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <system_error>

namespace crumple::platform {

namespace {

/// Far above any interface face; a bigger file is not a font worth reading whole.
constexpr std::uintmax_t MaxFontBytes = 64u << 20;

// A table's place, counted from the start of the file even for a font inside a collection. The
// fields are 32 bits in the file and held in 64, so that offset + length cannot wrap.
struct Table {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

/// Big-endian reads at offsets the caller has checked.
class FontBytes {
public:
    // Only views the bytes, which must outlive it.
    explicit FontBytes(std::span<const unsigned char> bytes) : b_(bytes) {}
    std::uint64_t Size() const { return b_.size(); }
    std::uint8_t U8(std::uint64_t at) const { return b_[at]; }
    std::uint16_t U16(std::uint64_t at) const {
        return static_cast<std::uint16_t>(b_[at] << 8 | b_[at + 1]);
    }
    std::uint32_t U32(std::uint64_t at) const {
        // Widened before the shift: a 16-bit value would be promoted to int, where a high half of
        // 0x8000 or more does not fit.
        return static_cast<std::uint32_t>(U16(at)) << 16 | U16(at + 2);
    }

private:
    std::span<const unsigned char> b_;
};

std::string Quoted(const std::string& tag) {
    return "table '" + tag + "'";
}

/// The table directory of the font at `start`; a fault when it or a table runs past the end.
std::string ReadDirectory(const FontBytes& font, std::uint64_t start,
                          std::map<std::string, Table>& tables) {
    // The header takes 12 bytes and must be inside the file before the count in it is read. Each
    // table then adds a 16-byte record, so 10 tables end at start + 172.
    if (start + 12 > font.Size())
        return "the table directory runs past the end of the file";
    std::uint64_t count = font.U16(start + 4);
    if (start + 12 + 16 * count > font.Size())
        return "the table directory runs past the end of the file";
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint64_t record = start + 12 + 16 * i;
        std::string tag;
        for (int c = 0; c < 4; ++c)
            tag += static_cast<char>(font.U8(record + c));
        // A record holds the tag at 0, the offset at 8 and the length at 12; the checksum at 4 is
        // not looked at.
        Table table{font.U32(record + 8), font.U32(record + 12)};
        if (table.offset + table.length > font.Size())
            return Quoted(tag) + " runs past the end of the file (is it cut short?)";
        tables[tag] = table;
    }
    return {};
}

/// A segment map (format 4) at `at`, `length` bytes long and big enough for its segments: stb
/// walks it by its own search fields and follows each segment's glyph offset without a bound.
std::string CheckSegmentMap(const FontBytes& font, std::uint64_t at, std::uint64_t length) {
    // The map stores twice the number of segments, which is also the byte length of each of its
    // per-segment arrays.
    std::uint64_t doubled = font.U16(at + 6);
    std::uint64_t segments = doubled / 2;
    std::uint64_t searchRange = font.U16(at + 8), entrySelector = font.U16(at + 10),
                  rangeShift = font.U16(at + 12);
    // The search fields have one right value each for a given number of segments.
    std::uint64_t power = 1, log = 0;
    // Finds the largest power of two within the segment count. For 5 segments `doubled` is 10,
    // power 4 and log 2, so the fields must be 8, 2 and 10 - 8 = 2.
    while (power * 2 <= segments) {
        power *= 2;
        ++log;
    }
    if (segments == 0 || doubled % 2 != 0 || searchRange != 2 * power || entrySelector != log ||
        rangeShift != doubled - searchRange)
        return "the Unicode character map's search fields do not match its segments";
    // The end codes start at 14 and are followed by 2 bytes of padding, the start codes, the
    // deltas and the glyph offsets. With 5 segments the start codes begin at 16 + 10 = 26 and the
    // offsets at 26 + 20 = 46.
    std::uint64_t starts = at + 16 + doubled, offsets = starts + 2 * doubled;
    for (std::uint64_t i = 0; i < segments; ++i) {
        std::uint16_t end = font.U16(at + 14 + 2 * i), start = font.U16(starts + 2 * i);
        std::uint64_t place = offsets + 2 * i;
        std::uint16_t offset = font.U16(place);
        // Offset 0 means the glyph comes from the delta alone, with no array to read, and a
        // segment that ends before it starts covers no character.
        if (offset == 0 || end < start)
            continue;
        // The offset counts from its own place in the file. For characters 65 to 90 and offset 20
        // the last entry sits at 20 + 2 * 25 = 70 and takes 2 bytes, so 72 bytes from `place` must
        // lie within the map.
        if (place + offset + 2 * static_cast<std::uint64_t>(end - start) + 2 > at + length)
            return "a segment of the Unicode character map points outside it";
    }
    return {};
}

/// The character map stb picks (the last Unicode one), checked to lie inside its table.
std::string CheckCharacterMap(const FontBytes& font, const Table& cmap) {
    if (cmap.length < 4)
        return "table 'cmap' is too short";
    std::uint64_t count = font.U16(cmap.offset + 2);
    // A 4-byte header and 8 bytes for each map: three maps need 28.
    if (4 + 8 * count > cmap.length)
        return "table 'cmap' lists more maps than it holds";
    std::uint64_t chosen = 0;
    bool found = false;
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint64_t record = cmap.offset + 4 + 8 * i;
        std::uint16_t platform = font.U16(record), encoding = font.U16(record + 2);
        // Platform 0 is Unicode whatever its encoding; platform 3 is Unicode only with encodings 1
        // and 10.
        if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
            chosen = font.U32(record + 4);
            found = true;
        }
    }
    if (!found)
        return "table 'cmap' has no Unicode character map";
    const char* outside = "the Unicode character map lies outside table 'cmap'";
    // Eight bytes cover the format and the length in either of its two widths.
    if (chosen + 8 > cmap.length)
        return outside;
    std::uint64_t at = cmap.offset + chosen;
    std::uint16_t format = font.U16(at);
    // Formats before 8 give a 16-bit length after the format, the later ones a 32-bit one.
    std::uint64_t length = format < 8 ? font.U16(at + 2) : font.U32(at + 4);
    // The least size the map's own counts call for. A format 4 map of 3 segments stores 6 and
    // needs 16 + 4 * 6 = 40 bytes.
    std::uint64_t needed = 0;
    if (format == 0)
        needed = 6 + 256;
    else if (format == 4 && length >= 14)
        needed = 16 + 4 * static_cast<std::uint64_t>(font.U16(at + 6));
    else if (format == 6 && length >= 10)
        needed = 10 + 2 * static_cast<std::uint64_t>(font.U16(at + 8));
    else if ((format == 12 || format == 13) && length >= 16)
        needed = 16 + 12 * static_cast<std::uint64_t>(font.U32(at + 12));
    if (chosen + length > cmap.length || needed > length)
        return outside;
    if (format == 4)
        return CheckSegmentMap(font, at, length);
    return {};
}

/// Every glyph's place in 'glyf', and each glyph's metrics in 'hmtx'.
std::string CheckGlyphs(const FontBytes& font, const std::map<std::string, Table>& tables) {
    // These lookups throw on a missing table, so TrueTypeFault tests for the tables first.
    const Table& head = tables.at("head");
    const Table& maxp = tables.at("maxp");
    const Table& hhea = tables.at("hhea");
    // The three minimum lengths reach past the fields read below: 50 in 'head', 4 in 'maxp' and 34
    // in 'hhea', each 2 bytes wide.
    if (head.length < 54)
        return "table 'head' is too short";
    if (maxp.length < 6)
        return "table 'maxp' is too short";
    if (hhea.length < 36)
        return "table 'hhea' is too short";
    std::uint64_t glyphs = font.U16(maxp.offset + 4);
    if (glyphs == 0)
        return "the font has no glyphs";
    std::uint16_t locaFormat = font.U16(head.offset + 50);
    if (locaFormat > 1)
        return "table 'head' names an unknown glyph index format";
    const Table& loca = tables.at("loca");
    const Table& glyf = tables.at("glyf");
    std::uint64_t entry = locaFormat ? 4 : 2;
    // There is one entry more than there are glyphs, since a glyph ends where the next begins: 100
    // glyphs in 2-byte entries need 202 bytes.
    if ((glyphs + 1) * entry > loca.length)
        return "table 'loca' is too short for " + std::to_string(glyphs) + " glyphs";
    std::uint64_t previous = 0;
    for (std::uint64_t i = 0; i <= glyphs; ++i) {
        std::uint64_t at = loca.offset + i * entry;
        // The short form stores half the offset, so 50 means byte 100.
        std::uint64_t place =
            locaFormat ? font.U32(at) : 2 * static_cast<std::uint64_t>(font.U16(at));
        // Equal neighbours are fine and mean an empty glyph, and the last entry may equal the
        // table's length. A place that steps back would give a glyph a negative size.
        if (place > glyf.length || place < previous)
            return "glyph " + std::to_string(i) + " lies outside table 'glyf'";
        previous = place;
    }
    std::uint64_t metrics = font.U16(hhea.offset + 34);
    if (metrics == 0)
        return "table 'hhea' gives no glyph metrics";
    // The first `metrics` glyphs take 4 bytes each and the rest 2: 100 glyphs with 80 metrics need
    // 320 + 40 = 360.
    std::uint64_t shortOnes = glyphs > metrics ? glyphs - metrics : 0;
    if (4 * metrics + 2 * shortOnes > tables.at("hmtx").length)
        return "table 'hmtx' is too short for " + std::to_string(glyphs) + " glyphs";
    return {};
}

}  // namespace

std::string TrueTypeFault(std::span<const unsigned char> bytes) {
    if (bytes.empty())
        return "the file is empty";
    // stb reads a collection's header before it checks how long the data is.
    if (bytes.size() < 16)
        return "the file is too short for a font (" + std::to_string(bytes.size()) + " bytes)";
    // Index 0 is the first font of a collection, or the font itself in a plain file. A negative
    // result means stb does not recognise the data.
    int start = stbtt_GetFontOffsetForIndex(bytes.data(), 0);
    if (start < 0)
        return "it is not a TrueType font";
    FontBytes font(bytes);
    std::map<std::string, Table> tables;
    if (std::string fault = ReadDirectory(font, static_cast<std::uint64_t>(start), tables);
        !fault.empty())
        return fault;
    // A font with CFF outlines has no 'glyf' table and stops here.
    for (const char* tag : {"cmap", "head", "hhea", "hmtx", "maxp", "loca", "glyf"}) {
        if (!tables.contains(tag))
            return std::string("the font has no ") + Quoted(tag);
    }
    if (std::string fault = CheckCharacterMap(font, tables.at("cmap")); !fault.empty())
        return fault;
    return CheckGlyphs(font, tables);
}

FontFileBytes ReadFontFile(const std::filesystem::path& file) {
    FontFileBytes read;
    std::error_code error;
    // Checked before opening: a FIFO in the font's place would block the open forever.
    auto status = std::filesystem::status(file, error);
    if (error || !std::filesystem::exists(status)) {
        read.fault = "the file is missing";
        return read;
    }
    if (!std::filesystem::is_regular_file(status)) {
        read.fault = "it is not a regular file";
        return read;
    }
    std::uintmax_t size = std::filesystem::file_size(file, error);
    // Tested before the buffer is sized, so the limit also bounds the memory taken.
    if (error || size > MaxFontBytes) {
        read.fault = error ? "its size cannot be read" : "the file is too large for a font";
        return read;
    }
    std::ifstream in(file, std::ios::binary);
    read.bytes.resize(static_cast<std::size_t>(size));
    // Catches a file that could not be opened as well as one that became shorter after its size
    // was taken.
    if (!in.read(reinterpret_cast<char*>(read.bytes.data()), static_cast<std::streamsize>(size))) {
        read.bytes.clear();
        read.fault = "the file cannot be read";
        return read;
    }
    read.fault = TrueTypeFault(read.bytes);
    // Bytes and a fault are never returned together, so callers can go by either.
    if (!read.fault.empty())
        read.bytes.clear();
    return read;
}

}  // namespace crumple::platform
