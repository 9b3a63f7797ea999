#include "session/log_streams.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <new>
#include <string>

#include "frontend/native_files.h"
#include "session/log_holds.h"
#include "support/atom_helpers.h"
#include "terms/error.h"
#include "text/code_stream.h"
#include "text/file_pieces.h"
#include "text/file_system.h"
#include "text/reader.h"

namespace eng {
namespace {

using namespace std::string_view_literals;

const Atom stream_a("$log_stream"), end_of_file_a("end_of_file");

// How many names a faulty log's copy tries: File.bad, File-2.bad, ...
constexpr int max_bad_copies = 100;

// How much of the file is read at once.
constexpr std::size_t read_piece = 64 * 1024;

bool is_layout(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool only_layout(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return is_layout(c); });
}

// The records of one or more whole lines of the file, read as one text.
struct Chunk {
    Chunk(std::string text, uint64_t at, ReadOptions options)
        : codes(std::move(text)), reader(codes, std::move(options)), start(at) {}
    CodeStream codes;
    TermReader reader;
    uint64_t start;  // where the chunk begins in the file
};

struct LogStream {
    LogStream(Term f, std::string p, int descriptor) : file(std::move(f)), path(std::move(p)), fd(descriptor) {}
    ~LogStream() { ::close(fd); }
    LogStream(const LogStream&) = delete;
    LogStream& operator=(const LogStream&) = delete;

    Term file;
    std::string path;  // its native name, for read errors
    int fd;
    std::string ahead;        // bytes read from the file, from offset ahead_at on
    uint64_t ahead_at = 0;
    std::size_t taken = 0;    // how much of `ahead` the chunks took
    bool file_ended = false;
    int line = 1;             // the line the next chunk begins on
    std::unique_ptr<Chunk> chunk;
    bool tail_cut_off = false;
    uint64_t read_end = 0;    // where the last record read ends
    uint64_t good_end = 0;    // where the last record obeyed ends
    int64_t records = 0;      // records read, those at fault too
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

// Reads the next piece of the file behind what is ahead: false at its
// end.  What the chunks took is dropped first.  A read error raises.
bool read_more(LogStream& s) {
    s.ahead.erase(0, s.taken);
    s.ahead_at += s.taken;
    s.taken = 0;
    if (s.file_ended) return false;
    const std::size_t had = s.ahead.size();
    s.ahead.resize(had + read_piece);
    for (;;) {
        const ssize_t n = ::pread(s.fd, s.ahead.data() + had, read_piece, static_cast<off_t>(s.ahead_at + had));
        if (n < 0 && errno == EINTR) continue;
        const int cause = errno;
        s.ahead.resize(had + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
        if (n < 0) file_system::raise_file_error("read", s.path, "read", 2, cause);
        s.file_ended = n == 0;
        return n > 0;
    }
}

// True when the line ends in a full stop, as every record's last line
// does.
bool ends_in_full_stop(std::string_view line) {
    const std::size_t last = line.find_last_not_of(" \t\r\n");
    return last != std::string_view::npos && line[last] == '.';
}

// The next chunk of the file: whole lines up to one that ends in a full
// stop.  A zero byte ends it at once, so that the reader stops there;
// text after the last line feed is the cut-off tail, left out.  Nothing
// at the end of the records; too_long(Limit) raised for a chunk that
// would outgrow a record.
std::unique_ptr<Chunk> next_chunk(LogStream& s) {
    const uint64_t start = s.ahead_at + s.taken;
    std::string text;
    std::size_t line_start = 0;  // where the line being gathered begins in text
    bool whole = false;
    while (!whole) {
        if (s.taken == s.ahead.size() && !read_more(s)) break;
        const std::string_view rest = std::string_view(s.ahead).substr(s.taken);
        const std::size_t stop = rest.find_first_of("\n\0"sv);
        const std::size_t n = stop == std::string_view::npos ? rest.size() : stop + 1;
        if (text.size() + n > max_record_bytes)
            throw EngineError(Term::compound("too_long", {Term::integer(static_cast<int64_t>(max_record_bytes))}));
        text.append(rest.substr(0, n));
        s.taken += n;
        if (stop == std::string_view::npos) continue;
        whole = rest[stop] == '\0' || ends_in_full_stop(std::string_view(text).substr(line_start));
        line_start = text.size();
    }
    if (!whole && !only_layout(std::string_view(text).substr(line_start))) {
        s.tail_cut_off = true;
        text.resize(line_start);
    }
    if (only_layout(text)) return nullptr;
    ReadOptions options{.full_stop = true, .source = atomic_text(s.file).value_or("log"), .first_line = s.line};
    s.line += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    return std::make_unique<Chunk>(std::move(text), start, std::move(options));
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

// The end of the record just read in the file: past the layout that
// follows it up to and including its line feed.
uint64_t record_end(const Chunk& c) {
    const std::string& text = c.codes.text();
    std::size_t at = c.codes.position();
    if (at == 0 || text[at - 1] != '\n') {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r')) ++at;
        if (at < text.size() && text[at] == '\n') ++at;
    }
    return c.start + at;
}

// The next term of the file: the atom end_of_file at the end of the
// records; raises the reader's error.
ReadTerm read_next(LogStream& s) {
    for (;;) {
        if (!s.chunk) {
            s.chunk = next_chunk(s);
            if (!s.chunk) return ReadTerm{Term(end_of_file_a), {}};
        }
        ReadTerm read = s.chunk->reader.read();
        // The reader met the chunk's end: the next chunk goes on.
        if (read.term.is_atom(end_of_file_a) && s.chunk->codes.at_end()) {
            s.chunk.reset();
            continue;
        }
        return read;
    }
}

// Opens File's records, the file held open: bad_access is shown when it
// cannot be opened or its name gives no regular file.
std::optional<Term> open_records(const Term& file, file_system::Links links) {
    std::unique_ptr<LogStream> opened;
    if (!on_native_file(file, [&](const std::string& native) {
            const std::string name = file_system::os_path(native, "open", 3);
            bool other = false;
            const int fd = file_system::open_regular(name, O_RDONLY, 0, other, links);
            if (other) file_system::raise_not_regular(native, "open", 3);
            if (fd < 0) file_system::raise_file_error("open", native, "open", 3, errno);
            opened = std::make_unique<LogStream>(file.deref(), native, fd);
        }))
        return std::nullopt;
    static int64_t last = 0;
    streams().emplace(++last, std::move(opened));
    return Term::compound(stream_a, {Term::integer(last)});
}

uint64_t file_size(const LogStream& s) {
    struct stat st;
    return ::fstat(s.fd, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

// Writes the file's bytes up to End to Out, a piece at a time.  The
// reading goes by pread, so the file's offset is free to use here.
void copy_start(const LogStream& s, uint64_t end, OutputStream& out) {
    if (::lseek(s.fd, 0, SEEK_SET) < 0) file_system::raise_file_error("read", s.path, "read", 2, errno);
    uint64_t left = end;
    file_system::read_pieces(s.fd, s.path, [&](std::string_view piece) {
        const std::size_t taken = static_cast<std::size_t>(std::min<uint64_t>(left, piece.size()));
        out.write(piece.substr(0, taken));
        left -= taken;
        return left > 0;
    });
    if (left > 0) file_system::raise_file_error("read", s.path, "read", 2, EIO);
}

}  // namespace

std::optional<Term> open_log(const Term& file) { return open_records(file, file_system::Links::not_followed); }

std::optional<Term> open_session_file(const Term& file) { return open_records(file, file_system::Links::followed); }

LogRead next_record(const Term& stream) {
    LogStream* s = stream_of(stream);
    if (!s) return {LogRead::Kind::fault, Term::atom("no_stream")};
    ++s->records;
    ReadTerm read;
    try {
        read = read_next(*s);
        if (read.term.is_atom(end_of_file_a) && s->chunk) {
            // The word end_of_file itself: the end when only layout
            // follows it, a record of no kind before more.
            if (only_layout(s->chunk->codes.rest()) && !next_chunk(*s)) {
                --s->records;
                return {LogRead::Kind::end, read.term};
            }
            return {LogRead::Kind::fault,
                    Term::compound("unknown_record", {Term::compound("/", {read.term, Term::integer(0)})})};
        }
    } catch (const EngineError& e) {
        return {LogRead::Kind::fault, e.term()};
    } catch (const std::bad_alloc&) {
        // What the record took so far is given back as the reading ends.
        s->chunk.reset();
        return {LogRead::Kind::fault, memory_error()};
    }
    if (read.term.is_atom(end_of_file_a)) {
        --s->records;
        return {LogRead::Kind::end, read.term};
    }
    if (too_deep(read.term)) return {LogRead::Kind::fault, Term::compound("too_deep", {Term::integer(max_record_depth)})};
    s->read_end = record_end(*s->chunk);
    return {LogRead::Kind::record, read.term};
}

void record_obeyed(const Term& stream) {
    if (LogStream* s = stream_of(stream)) s->good_end = s->read_end;
}

bool log_is_open(const Term& stream) { return stream_of(stream) != nullptr; }

int64_t records_read(const Term& stream) {
    const LogStream* s = stream_of(stream);
    return s ? s->records : 0;
}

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
    return s && s->tail_cut_off;
}

void cut_log_back(const Term& stream) {
    const LogStream* s = stream_of(stream);
    if (!s || s->good_end == file_size(*s)) return;
    // A log this engine holds stays held through the rewriting.
    if (holds_log(s->file)) {
        rewrite_held_log(s->file, "", 0, s->good_end, false);
        return;
    }
    std::optional<NativeStream> out = open_native(s->file, OpenMode::write);
    if (!out) return;
    copy_start(*s, s->good_end, *out);
    out->close();
}

void keep_bad_copy(const Term& stream) {
    const LogStream* s = stream_of(stream);
    if (!s) return;
    const std::string name = atomic_text(s->file).value_or("");
    for (int n = 1; n <= max_bad_copies; ++n) {
        const Term copy = Term::atom_from_internal(n == 1 ? name + ".bad" : name + "-" + std::to_string(n) + ".bad");
        if (make_copy(copy, s->fd) != LogClaim::taken) return;
    }
}

}  // namespace eng
