#include "text/record_writing.h"

#include "text/internal_encoding.h"
#include "text/text_relations.h"
#include "terms/unify.h"
#include "text/writer.h"

namespace eng {
namespace {

void write_plain_line(const Term& t, OutputStream& stream) {
    std::string line = term_text(t, WriteOptions{false, true, nullptr});
    line += '\n';
    stream.write(line);
}

}  // namespace

std::string record_text(const Term& t) {
    std::string text = sys_writeq_to_chars(t);
    end_record(text);
    text += '\n';
    return text;
}

void write_with_breaks(OutputStream& stream, const Term& t) { stream.write(record_text(t)); }

void export_with_breaks(OutputStream& stream, const Term& t) {
    stream.write(all_ttfn_to_utf8_or_raise(record_text(t)));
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
