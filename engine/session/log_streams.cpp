#include "session/log_streams.h"

#include <map>
#include <memory>
#include <string>

#include "frontend/native_files.h"
#include "session/log_holds.h"
#include "support/atom_helpers.h"
#include "terms/error.h"
#include "text/file_streams.h"
#include "text/reader.h"

namespace eng {
namespace {

const Atom stream_a("$log_stream"), end_of_file_a("end_of_file");

// How many names a faulty log's copy tries: File.bad, File-2.bad, ...
constexpr int max_bad_copies = 100;

struct LogStream {
    LogStream(Term f, std::string whole, std::size_t complete)
        : file(std::move(f)), text(std::move(whole)), codes(text.substr(0, complete)),
          reader(codes, ReadOptions{.full_stop = true, .source = atomic_text(file).value_or("log")}),
          complete_end(complete) {}
    Term file;
    std::string text;        // the whole file, as opened
    CodeStream codes;        // the complete records: the text up to its last line feed
    TermReader reader;
    std::size_t complete_end;
    std::size_t read_end = 0;  // where the last record read ends
    std::size_t good_end = 0;  // where the last record obeyed ends
};

std::map<int64_t, std::unique_ptr<LogStream>>& streams() {
    static std::map<int64_t, std::unique_ptr<LogStream>> open;
    return open;
}

LogStream* stream_of(const Term& stream) {
    const Term& s = stream.deref();
    if (!s.is_compound(stream_a, 1) || !s.arg(0).is_int()) return nullptr;
    auto it = streams().find(s.arg(0).as_int());
    return it == streams().end() ? nullptr : it->second.get();
}

bool is_layout(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Where the complete records end: after the last line feed, unless only
// layout follows it.
std::size_t complete_part(const std::string& text) {
    const std::size_t last = text.rfind('\n');
    const std::size_t tail = last == std::string::npos ? 0 : last + 1;
    for (std::size_t i = tail; i < text.size(); ++i)
        if (!is_layout(text[i])) return tail;
    return text.size();
}

// True when the term nests deeper than the limit, found without recursion.
// The elements of a list count as one level below the list.
bool too_deep(const Term& t) {
    std::vector<std::pair<const Term*, std::size_t>> todo{{&t, 1}};
    while (!todo.empty()) {
        const auto [term, depth] = todo.back();
        todo.pop_back();
        const Term& d = term->deref();
        if (!d.is_compound()) continue;
        if (depth > max_record_depth) return true;
        // A list's tail is the list going on, not a level deeper.
        const bool cons = d.is_cons();
        for (unsigned i = 0; i < d.arity(); ++i) todo.push_back({&d.arg(i), cons && i == 1 ? depth : depth + 1});
    }
    return false;
}

bool only_layout_after(const CodeStream& codes) {
    for (char c : codes.rest())
        if (!is_layout(c)) return false;
    return true;
}

// The end of the record just read: past the layout that follows it up to
// and including its line feed.
std::size_t record_end(const LogStream& s) {
    std::size_t at = s.codes.position();
    if (at > 0 && s.text[at - 1] == '\n') return at;
    while (at < s.complete_end && (s.text[at] == ' ' || s.text[at] == '\t' || s.text[at] == '\r')) ++at;
    if (at < s.complete_end && s.text[at] == '\n') ++at;
    return at;
}

void write_whole(const Term& file, std::string_view bytes) {
    std::optional<NativeStream> out = open_native(file, OpenMode::write);
    if (!out) return;
    out->write(bytes);
    out->close();
}

// Opens File's records, read whole: bad_access is shown when it cannot be
// read or its name gives no regular file.
std::optional<Term> open_records(const Term& file, file_system::Links links) {
    std::string text;
    if (!on_native_file(file, [&](const std::string& native) { text = read_regular_file(native, links); }))
        return std::nullopt;
    static int64_t last = 0;
    const std::size_t complete = complete_part(text);
    streams().emplace(++last, std::make_unique<LogStream>(file.deref(), std::move(text), complete));
    return Term::compound(stream_a, {Term::integer(last)});
}

}  // namespace

std::optional<Term> open_log(const Term& file) { return open_records(file, file_system::Links::not_followed); }

std::optional<Term> open_session_file(const Term& file) { return open_records(file, file_system::Links::followed); }

LogRead next_record(const Term& stream) {
    LogStream* s = stream_of(stream);
    if (!s) return {LogRead::Kind::fault, Term::atom("no_stream")};
    ReadTerm read;
    try {
        read = s->reader.read();
    } catch (const EngineError& e) {
        return {LogRead::Kind::fault, e.term()};
    }
    if (read.term.is_atom(end_of_file_a)) {
        if (only_layout_after(s->codes)) return {LogRead::Kind::end, read.term};
        return {LogRead::Kind::fault,
                Term::compound("unknown_record", {Term::compound("/", {read.term, Term::integer(0)})})};
    }
    if (too_deep(read.term)) return {LogRead::Kind::fault, Term::compound("too_deep", {Term::integer(max_record_depth)})};
    s->read_end = record_end(*s);
    return {LogRead::Kind::record, read.term};
}

void record_obeyed(const Term& stream) {
    if (LogStream* s = stream_of(stream)) s->good_end = s->read_end;
}

bool log_is_open(const Term& stream) { return stream_of(stream) != nullptr; }

void close_log(const Term& stream) {
    const Term& s = stream.deref();
    if (stream_of(s)) streams().erase(s.arg(0).as_int());
}

std::optional<Term> log_file(const Term& stream) {
    const LogStream* s = stream_of(stream);
    if (!s) return std::nullopt;
    return s->file;
}

bool log_tail_cut_off(const Term& stream) {
    const LogStream* s = stream_of(stream);
    return s && s->complete_end < s->text.size();
}

void cut_log_back(const Term& stream) {
    const LogStream* s = stream_of(stream);
    if (!s || s->good_end == s->text.size()) return;
    const std::string_view good = std::string_view(s->text).substr(0, s->good_end);
    // A log this engine holds stays held through the rewriting.
    if (holds_log(s->file))
        rewrite_held_log(s->file, good, false);
    else
        write_whole(s->file, good);
}

void keep_bad_copy(const Term& stream) {
    const LogStream* s = stream_of(stream);
    if (!s) return;
    const std::string name = atomic_text(s->file).value_or("");
    for (int n = 1; n <= max_bad_copies; ++n) {
        const Term copy = Term::atom_from_internal(n == 1 ? name + ".bad" : name + "-" + std::to_string(n) + ".bad");
        if (make_new_file(copy, s->text) != LogClaim::taken) return;
    }
}

}  // namespace eng
