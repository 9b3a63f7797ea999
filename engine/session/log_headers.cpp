#include "session/log_headers.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <istream>
#include <string>

#include "frontend/native_files.h"
#include "terms/error.h"
#include "terms/order.h"
#include "terms/unify.h"
#include "text/file_streams.h"
#include "text/reader.h"

namespace eng {
namespace {

const Atom continues_a("continues"), new_model_a("new_model"), file_a("file"), none_a("none");

// The file's stream under its native name, or nothing; no warning.
std::optional<NativeStream> quietly_opened(const Term& file) {
    try {
        const std::optional<std::string> native = get_native_text(file);
        if (!native) return std::nullopt;
        return NativeStream(file.deref(), *native, OpenMode::read);
    } catch (const EngineError&) {
        return std::nullopt;
    }
}

// FNV-1a over the bytes, as sixteen hexadecimal digits.
std::string digest_of(std::istream& in, int64_t& size) {
    uint64_t hash = 14695981039346656037ULL;
    size = 0;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        const std::streamsize n = in.gcount();
        for (std::streamsize i = 0; i < n; ++i) {
            hash ^= static_cast<unsigned char>(buffer[i]);
            hash *= 1099511628211ULL;
        }
        size += n;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// The header record a log's first line holds, or nothing.
std::optional<Term> header_in(const std::string& line) {
    CodeStream codes(line);
    TermReader reader(codes, ReadOptions{.full_stop = true, .source = "log"});
    try {
        const ReadTerm read = reader.read();
        if (!is_log_header(read.term)) return std::nullopt;
        return read.term;
    } catch (const EngineError&) {
        return std::nullopt;
    }
}

// The log file Log split after its header, quietly: nothing for a name
// that gives no regular file (a link, a named pipe, a device is never
// opened) or a file that cannot be read.
std::optional<LogBeginning> quietly_read_log(const Term& log) {
    try {
        const std::optional<std::string> native = get_native_text(log);
        if (!native) return std::nullopt;
        return split_log_header(read_regular_file(*native));
    } catch (const EngineError&) {
        return std::nullopt;
    }
}

}  // namespace

Term new_model_header() { return Term::compound(continues_a, {Term(new_model_a)}); }

Term file_header(const Term& file) {
    Term size(none_a), digest(none_a);
    if (std::optional<NativeStream> in = quietly_opened(file)) {
        int64_t bytes = 0;
        digest = Term::atom_from_internal(digest_of(in->input(), bytes));
        size = Term::integer(bytes);
    }
    return Term::compound(continues_a, {Term::compound(file_a, {file.deref(), size, digest})});
}

Term header_with(const Term& header, const std::vector<Term>& entries) {
    if (entries.empty()) return header;
    return Term::compound(continues_a, {header.deref().arg(0), Term::list(entries)});
}

bool is_log_header(const Term& record) {
    const Term& r = record.deref();
    return r.is_compound(continues_a, 1) || r.is_compound(continues_a, 2);
}

std::optional<std::vector<Term>> header_entries(const Term& record, const Term& model) {
    const Term& r = record.deref();
    if (!r.is_compound(continues_a, 2)) return std::vector<Term>{};
    std::vector<Term> items;
    if (!list_to_vector(r.arg(1), items)) return std::nullopt;
    std::vector<Term> entries;
    for (const Term& item : items) {
        const Term& e = item.deref();
        if (!(e.is_compound(Atom("add"), 1) || e.is_compound(Atom("remove"), 1))) return std::nullopt;
        const Term& fact = e.arg(0).deref();
        if (!(fact.is_compound(Atom("node_refinement"), 3) || fact.is_compound(Atom("node_attribute"), 3)) ||
            !is_ground(fact))
            return std::nullopt;
        entries.push_back(Term::compound(e.name(), {Term::compound(fact.name(), {model.deref(), fact.arg(1), fact.arg(2)})}));
    }
    return entries;
}


LogBeginning split_log_header(const std::string& text) {
    const std::size_t line_end = std::min(text.find('\n'), text.size());
    std::optional<Term> header = header_in(text.substr(0, line_end));
    if (!header) return {std::nullopt, text};
    return {std::move(header), text.substr(std::min(line_end + 1, text.size()))};
}

std::optional<Term> log_header(const Term& log) {
    const std::optional<LogBeginning> read = quietly_read_log(log);
    return read ? read->header : std::nullopt;
}

std::optional<Term> log_continues(const Term& log) {
    const std::optional<Term> header = log_header(log);
    if (!header) return std::nullopt;
    return header->deref().arg(0);
}

bool log_is_bare(const Term& log) {
    const std::optional<LogBeginning> read = quietly_read_log(log);
    return read && read->header && read->header->deref().arity() == 1 &&
           read->rest.find_first_not_of(" \t\n\r") == std::string::npos;
}

}  // namespace eng
