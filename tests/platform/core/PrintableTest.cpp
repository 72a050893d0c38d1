/*
 * Checks that Printable leaves readable text alone, valid UTF-8 included, and turns control
 * characters, invisible or direction-changing characters and malformed UTF-8 into \xNN escapes,
 * byte by byte. One test compares chosen strings with their expected form, the other feeds in all
 * 256 byte values.
 */
#include "platform/core/Printable.h"

#include <gtest/gtest.h>

#include <string>

namespace crumple::platform {
namespace {

TEST(PrintableTest, KeepsPrintableTextAndEscapesWhatATerminalWouldActOn) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string shown;
    };
    // The NUL case passes its length, since a plain C string would end at the NUL. The last case
    // splits its literal because "a" is a hex digit and would be read as part of the escape before
    // it.
    const Case cases[] = {
        {"plain ASCII", "Car0Open = 1", "Car0Open = 1"},
        {"backslashes stay", "C:\\path\\x41", "C:\\path\\x41"},
        {"UTF-8 letters and emoji", "Größe — 車 🚗", "Größe — 車 🚗"},
        {"escape sequence", "\x1b]0;owned\x07red", "\\x1b]0;owned\\x07red"},
        {"newline, tab, carriage return", "a\nb\tc\r", "a\\x0ab\\x09c\\x0d"},
        {"NUL and DEL", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
        {"C1 control in UTF-8 (CSI)", "\u009b31m", "\\xc2\\x9b31m"},
        {"right-to-left override", "abc\u202edef", "abc\\xe2\\x80\\xaedef"},
        {"zero-width space", "a\u200bb", "a\\xe2\\x80\\x8bb"},
        {"lone continuation byte", "a\x80z", "a\\x80z"},
        {"Latin-1 byte", "caf\xe9", "caf\\xe9"},
        {"overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
        {"encoded surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"sequence cut short at the end", "ok\xe8\xbb", "ok\\xe8\\xbb"},
        {"sequence cut short by ASCII",
         "\xe8\xbb"
         "a",
         "\\xe8\\xbba"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Printable(c.bytes), c.shown);
        // Holds because backslashes are kept as they are; escaping them would change the text
        // again on a second pass.
        EXPECT_EQ(Printable(Printable(c.bytes)), c.shown) << "escaping twice changed the text";
    }
}

TEST(PrintableTest, EveryByteValueComesOutPrintable) {
    std::string all;
    // An int counter, as an 8-bit one could never reach 256.
    for (int value = 0; value < 256; ++value) {
        all += static_cast<char>(value);
    }
    // In rising order no lead byte is followed by a continuation byte, so nothing above 0x7f forms
    // a valid character and the result must be pure ASCII.
    for (const char byte : Printable(all)) {
        // char may be signed, which would make bytes from 0x80 up negative in the comparison.
        const auto value = static_cast<unsigned char>(byte);
        EXPECT_TRUE(value >= 0x20 && value < 0x7f) << "byte " << int(value) << " passed through";
    }
}

}  // namespace
}  // namespace crumple::platform
