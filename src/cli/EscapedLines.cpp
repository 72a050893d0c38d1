/*
 * Collects bytes into one pending line, escapes that line as a whole and writes it to the target
 * stream at each newline, or on destruction if the line is unfinished.
 */
#include "cli/EscapedLines.h"

#include "platform/core/Printable.h"

namespace crumple::cli {

// The base starts with no buffer because lines_ is constructed after it; rdbuf then attaches
// lines_ and clears the error state left by the null buffer.
EscapedLines::EscapedLines(std::ostream& target) : std::ostream(nullptr), lines_(target) {
    rdbuf(&lines_);
}

EscapedLines::~EscapedLines() {
    lines_.PassOn();
}

void EscapedLines::Lines::PassOn() {
    if (!line_.empty()) {
        target_ << platform::Printable(line_) << std::flush;
        line_.clear();
    }
}

EscapedLines::Lines::int_type EscapedLines::Lines::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    if (byte == '\n') {
        target_ << platform::Printable(line_) << '\n' << std::flush;
        line_.clear();
    } else {
        line_ += byte;
    }
    return c;
}

std::streamsize EscapedLines::Lines::xsputn(const char* s, std::streamsize count) {
    for (std::streamsize i = 0; i < count; ++i)
        overflow(traits_type::to_int_type(s[i]));
    return count;
}

}  // namespace crumple::cli
