#include "session/log_headers.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "frontend/native_files.h"
#include "terms/error.h"
#include "terms/order.h"
#include "terms/unify.h"
#include "text/file_pieces.h"
#include "text/reader.h"

namespace eng {
namespace {

const Atom continues_a("continues"), new_model_a("new_model"), file_a("file"), none_a("none");

// The size of File and an FNV-1a digest of its bytes, as sixteen
// hexadecimal digits, read a piece at a time under its native name;
// nothing, and no warning, when it cannot be read or is no regular file.
struct FileDigest {
    int64_t size = 0;
    std::string digest;
};

std::optional<FileDigest> digest_of(const Term& file) {
    try {
        const std::optional<std::string> native = get_native_text(file);
        if (!native) return std::nullopt;
        uint64_t hash = 14695981039346656037ULL;
        FileDigest d;
        read_regular_file_in_pieces(
            *native,
            [&](std::string_view piece) {
                for (const char c : piece) {
                    hash ^= static_cast<unsigned char>(c);
                    hash *= 1099511628211ULL;
                }
                d.size += static_cast<int64_t>(piece.size());
                return true;
            },
            file_system::Links::followed);
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
        d.digest = text;
        return d;
    } catch (const EngineError&) {
        return std::nullopt;
    }
}

// The longest first line read as a log's header.  The engine writes a
// header as one line: continues(new_model), or a model file's path (a few
// kilobytes at most) with its size and digest, followed by the own
// properties a model kept (its settings, and the texts the modeller typed
// into its dialog).  Such a line is some kilobytes long at most: sixteen
// megabytes is a thousand times that, and still a small part of what an
// engine may take at its start.  A longer first line holds no header and
// is never read whole, so that a leftover is looked at in bounded memory
// whatever lies at its name.
constexpr std::size_t longest_header = std::size_t{16} << 20;

bool only_layout(std::string_view text) { return text.find_first_not_of(" \t\n\r") == std::string_view::npos; }

// The header record a log's first line holds, or nothing.
std::optional<Term> header_in(std::string_view line) {
    if (line.size() > longest_header) return std::nullopt;
    CodeStream codes{std::string(line)};
    TermReader reader(codes, ReadOptions{.full_stop = true, .source = "log"});
    try {
        const ReadTerm read = reader.read();
        if (!is_log_header(read.term)) return std::nullopt;
        return read.term;
    } catch (const EngineError&) {
        return std::nullopt;
    }
}

// How a log file begins: the header its first line holds, and whether
// anything but layout follows that line.
struct LogStart {
    std::optional<Term> header;
    uint64_t line_length = 0;  // the first line's bytes, its line feed included
    bool more = false;
};

// How the log file Log begins, read piece by piece and quietly: nothing
// for a name that gives no regular file (a link, a named pipe, a device
// is never opened) or a file that cannot be read.  Only the first line is
// kept, up to longest_header; what follows a bare header (one without
// entries) is looked at when LookPast asks, and only until something but
// layout shows, so that the memory taken does not grow with the file.
std::optional<LogStart> quietly_read_start(const Term& log, bool look_past) {
    try {
        const std::optional<std::string> native = get_native_text(log);
        if (!native) return std::nullopt;
        std::string line;
        bool line_read = false, too_long = false;
        LogStart start;
        read_regular_file_in_pieces(*native, [&](std::string_view piece) {
            if (!line_read) {
                const std::size_t end = piece.find('\n');
                too_long = line.size() + std::min(end, piece.size()) > longest_header;
                if (too_long) return false;
                line.append(piece.substr(0, end));
                if (end == std::string_view::npos) return true;
                line_read = true;
                start.line_length = line.size() + 1;
                start.header = header_in(line);
                if (!look_past || !start.header || start.header->deref().arity() != 1) return false;
                piece.remove_prefix(end + 1);
            }
            start.more = !only_layout(piece);
            return !start.more;
        });
        // A file that ends within its first line.
        if (!line_read && !too_long) {
            start.header = header_in(line);
            start.line_length = line.size();
        }
        return start;
    } catch (const EngineError&) {
        return std::nullopt;
    }
}

}  // namespace

Term new_model_header() { return Term::compound(continues_a, {Term(new_model_a)}); }

Term file_header(const Term& file) {
    Term size(none_a), digest(none_a);
    if (const std::optional<FileDigest> d = digest_of(file)) {
        digest = Term::atom_from_internal(d->digest);
        size = Term::integer(d->size);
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


std::optional<Term> log_header(const Term& log) {
    const std::optional<LogStart> start = quietly_read_start(log, false);
    return start ? start->header : std::nullopt;
}

std::optional<LogHeaderLine> log_header_line(const Term& log) {
    const std::optional<LogStart> start = quietly_read_start(log, false);
    if (!start || !start->header) return std::nullopt;
    return LogHeaderLine{*start->header, start->line_length};
}

std::optional<Term> log_continues(const Term& log) {
    const std::optional<Term> header = log_header(log);
    if (!header) return std::nullopt;
    return header->deref().arg(0);
}

bool log_is_bare(const Term& log) {
    const std::optional<LogStart> start = quietly_read_start(log, true);
    return start && start->header && start->header->deref().arity() == 1 && !start->more;
}

}  // namespace eng
