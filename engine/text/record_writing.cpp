#include "text/record_writing.h"

#include "text/command_words.h"
#include "text/internal_encoding.h"
#include "terms/unify.h"
#include "text/writer.h"

namespace eng {
namespace {

void write_plain_line(const Term& t, OutputStream& stream) {
    std::string line = term_text(t, WriteOptions{false, true, nullptr});
    line += '\n';
    stream.write(line);
}

void append_record(std::string& out, const Term& t, bool leaves_as_utf8 = false) {
    write_term(out, t, WriteOptions{true, false, portray, leaves_as_utf8});
    end_record(out);
    out += '\n';
}

// Text that reads the same in UTF-8: no byte from 128 up and no escape.
bool is_plain_ascii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 128 || c == 'X') return false;
    return true;
}

// Files are written record by record: each record's text is made in a
// buffer kept from one record to the next.  A record written while another
// is being made (from a portray hook) finds the buffer taken and makes its
// own.
class RecordBuffer {
public:
    RecordBuffer() { text_.swap(spare()); }
    ~RecordBuffer() {
        text_.clear();
        spare().swap(text_);
    }
    RecordBuffer(const RecordBuffer&) = delete;
    RecordBuffer& operator=(const RecordBuffer&) = delete;
    std::string& text() { return text_; }

private:
    static std::string& spare() {
        static std::string buffer;
        return buffer;
    }
    std::string text_;
};

}  // namespace

std::string record_text(const Term& t) {
    std::string text;
    append_record(text, t);
    return text;
}

void write_with_breaks(OutputStream& stream, const Term& t) {
    RecordBuffer buffer;
    append_record(buffer.text(), t);
    stream.write(buffer.text());
}

void export_with_breaks(OutputStream& stream, const Term& t) {
    RecordBuffer buffer;
    std::string& text = buffer.text();
    append_record(text, t, true);
    if (is_plain_ascii(text))
        stream.write(text);
    else
        stream.write(all_ttfn_to_utf8_or_raise(text));
}

bool do_writing(const Term& terms, OutputStream& stream) {
    const Term* p = &terms.deref();
    for (; p->is_cons(); p = &p->arg(1).deref()) write_plain_line(p->arg(0), stream);
    if (p->is_var()) return unify(*p, Term(atoms::nil));
    return p->is_nil();
}

void do_writing(std::span<const Term> terms, OutputStream& stream) {
    for (const Term& t : terms) write_plain_line(t, stream);
}

}  // namespace eng
