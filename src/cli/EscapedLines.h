#pragma once

#include <ostream>
#include <streambuf>
#include <string>

namespace crumple::cli {

/// A stream that passes each line on to another with every byte that could drive a terminal
/// escaped (platform::Printable), its line break kept. Messages quote the command line, scripts,
/// asset files and the saved data; through this, no byte of theirs reaches the terminal raw. A
/// last line without a break is passed on when the stream goes.
class EscapedLines : public std::ostream {
public:
    explicit EscapedLines(std::ostream& target);
    ~EscapedLines() override;
    EscapedLines(const EscapedLines&) = delete;
    EscapedLines& operator=(const EscapedLines&) = delete;

private:
    class Lines : public std::streambuf {
    public:
        explicit Lines(std::ostream& target) : target_(target) {}
        void PassOn();

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* s, std::streamsize count) override;

    private:
        std::ostream& target_;
        std::string line_;
    };

    Lines lines_;
};

}  // namespace crumple::cli
