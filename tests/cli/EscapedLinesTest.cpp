/*
 * Feeds EscapedLines a table of write sequences and compares what reaches the target stream, so a
 * case can spread a line or a single character over several writes.
 */
#include "cli/EscapedLines.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace crumple::cli {
namespace {

TEST(EscapedLinesTest, EachLineIsEscapedWholeAndItsBreakKept) {
    struct Case {
        std::vector<std::string> writes;
        std::string passedOn;
    };
    const Case cases[] = {
        {{"plain\n", "two\nlines\n"}, "plain\ntwo\nlines\n"},
        {{"\x1b[2J", "clear\n"}, "\\x1b[2Jclear\n"},
        {{"back\rover\ttab\n"}, "back\\x0dover\\x09tab\n"},
        // A character split over two writes is still one character, not two broken bytes.
        {{"caf\xc3", "\xa9\n"}, "caf\xc3\xa9\n"},
        {{"caf\xc3", "\n"}, "caf\\xc3\n"},
        {{"no break at the end"}, "no break at the end"},
        {{"", "\n\n"}, "\n\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream target;
        {
            // The inner block ends this object's life before the target is read, so whatever it
            // passes on in its destructor, such as a last line without a break, is included.
            EscapedLines lines(target);
            for (const std::string& write : c.writes)
                lines << write;
        }
        EXPECT_EQ(target.str(), c.passedOn) << c.passedOn;
    }
}

}  // namespace
}  // namespace crumple::cli
