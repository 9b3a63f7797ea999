// Code streams: input streams over internal text held in memory, from which
// the term reader reads as from a file.  Whole UTF-8 files (model text,
// library files) are read, converted into the internal encoding and then
// read through a code stream.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "terms/function_ref.h"

namespace eng {

// Reads the codes of its text in order and then meets the end of file.
// Reading a closed stream raises existence_error(stream, code_stream).
class CodeStream {
public:
    static constexpr int end_of_file = -1;

    explicit CodeStream(std::string text) : text_(std::move(text)) {}

    // The whole text, and the part not read yet.
    const std::string& text() const { return text_; }
    std::string_view rest() const;
    std::size_t position() const { return position_; }
    bool at_end() const { return rest().empty(); }

    // The next code (0..255), or end_of_file; get() also consumes it.
    int peek() const;
    int get();
    // Consumes n codes, or all that are left when fewer remain.
    void advance(std::size_t n);

    bool is_open() const { return open_; }
    void close();  // releases the text

private:
    void require_open() const;
    std::string text_;
    std::size_t position_ = 0;
    bool open_ = true;
};

// swallow_to_chars/2: every byte of `file` up to its end, in order; an
// std::ifstream is closed afterwards.  A read error raises
// error(system_error, read_failed).
std::string swallow_to_chars(std::istream& file);

// A rewriting of a whole internal text before it is read (the legibility
// pass of the equation language, for library files).
using TextPass = FunctionRef<std::string(std::string_view)>;

// reopen_stream_internally_formatted/3: reads `file` whole (closing it as
// swallow_to_chars does), converts it from UTF-8 into the internal encoding
// and opens a code stream over the text.  Empty when the file is not valid
// UTF-8 in the lenient sense of all_utf8_to_ttfn.  The first form reads the
// text as converted (model text); the second reads what `pre_pass` makes of
// it, which the stream's text() keeps for the caller.
std::optional<CodeStream> reopen_stream_internally_formatted(std::istream& file);
std::optional<CodeStream> reopen_stream_internally_formatted(std::istream& file,
                                                             TextPass pre_pass);

// close_internally_formatted_stream/1.
void close_internally_formatted_stream(CodeStream& stream);

}  // namespace eng
