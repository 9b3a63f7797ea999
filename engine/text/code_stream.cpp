/*
 * Loads a whole input stream into memory, converts its UTF-8 bytes to internal text and hands that
 * text out code by code. Both reopen functions go through swallow_to_chars and then
 * all_utf8_to_ttfn, and give nothing when the conversion fails. Reads pass through rest(), which
 * raises once the stream is closed, and position_ never moves past the end of text_.
 */
#include "text/code_stream.h"

#include <fstream>
#include <istream>

#include "terms/error.h"
#include "text/internal_encoding.h"

namespace eng {

std::string_view CodeStream::rest() const {
    require_open();
    return std::string_view(text_).substr(position_);
}

int CodeStream::peek() const {
    const std::string_view left = rest();
    // The cast keeps byte 255 at 255; as a signed char it would be -1 and pass for end_of_file.
    return left.empty() ? end_of_file : static_cast<unsigned char>(left.front());
}

int CodeStream::get() {
    const int code = peek();
    if (code != end_of_file) ++position_;
    return code;
}

void CodeStream::advance(std::size_t n) { position_ += std::min(n, rest().size()); }

void CodeStream::close() {
    open_ = false;
    text_ = std::string();
    position_ = 0;
}

void CodeStream::require_open() const {
    if (!open_) throw_existence_error("stream", Term::atom("code_stream"));
}

std::string swallow_to_chars(std::istream& file) {
    std::string bytes;
    // A file on disk says how long it is: its bytes then go in one piece.
    auto* on_disk = dynamic_cast<std::ifstream*>(&file);
    if (on_disk && on_disk->good()) {
        const auto here = on_disk->tellg();
        const auto end = here == -1 ? here : on_disk->seekg(0, std::ios::end).tellg();
        if (end != -1 && end > here) bytes.reserve(static_cast<std::size_t>(end - here));
        on_disk->clear();  // a stream that cannot seek reads on from where it was
        if (here != -1) on_disk->seekg(here);
    }
    char buffer[1 << 16];
    // A short last read fails but still delivers bytes, so gcount() is tested too: 70000 bytes
    // arrive as 65536, then 4464.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0)
        bytes.append(buffer, static_cast<std::size_t>(file.gcount()));
    const bool failed = file.bad();
    if (auto* on_disk = dynamic_cast<std::ifstream*>(&file)) on_disk->close();
    // Raised only after the close above, so a failed read does not leave the file open.
    if (failed) throw EngineError(error_term(Term::atom("system_error"), Term::atom("read_failed")));
    return bytes;
}

std::optional<CodeStream> reopen_stream_internally_formatted(std::istream& file) {
    std::optional<std::string> text = all_utf8_to_ttfn(swallow_to_chars(file));
    if (!text) return std::nullopt;
    return CodeStream(std::move(*text));
}

std::optional<CodeStream> reopen_stream_internally_formatted(std::istream& file,
                                                             TextPass pre_pass) {
    const std::optional<std::string> text = all_utf8_to_ttfn(swallow_to_chars(file));
    if (!text) return std::nullopt;
    return CodeStream(pre_pass(*text));
}

void close_internally_formatted_stream(CodeStream& stream) { stream.close(); }

}  // namespace eng
