// Probe goals over the text layer: the thin reading and writing relations,
// the internal encoding and the UTF-8 codec, streams, command words, the
// operator-priority probe and the record writers.  Texts are code lists.
//
// Streams at the term level are '$stream'(K).  chars_from_stream/3 binds
// its Stream to an output stream that collects text in memory while its
// Goal runs; sys_write_chars/2 and the record writers write to such a
// stream.  open_chars_stream/2 and reopen_stream_internally_formatted/3
// (whose input stream is given as a file name) open input code streams,
// which close_internally_formatted_stream/1 closes.
#include <fstream>
#include <iostream>
#include <map>

#include "terms/error.h"
#include "terms/goals.h"
#include "terms/unify.h"
#include "text/code_stream.h"
#include "text/command_words.h"
#include "text/encoding_hooks.h"
#include "text/file_streams.h"
#include "text/internal_encoding.h"
#include "text/precedence.h"
#include "text/record_writing.h"
#include "text/text_relations.h"
#include "text/utf8.h"
#include "probe.h"

namespace eng::probe {
namespace {

// The table behind '$stream'(K) terms. Outputs and inputs draw their numbers from one counter, so
// a number names at most one stream, in one of the two maps. Outputs are borrowed pointers to text
// owned by a running chars_from_stream/3; inputs are owned here until they are closed.
struct Streams {
    std::map<int64_t, std::string*> outputs;  // open while their goal runs
    std::map<int64_t, CodeStream> inputs;
    // Only ever counts up, so the number of a closed stream is not handed out again. A term kept
    // after closing raises an existence error and does not reach some later stream.
    int64_t next = 1;
};

// The table is created on first use, so it does not depend on the order in which static objects of
// different files are built.
Streams& streams() {
    static Streams all;
    return all;
}

Term stream_term(int64_t k) { return Term::compound("$stream", {Term::integer(k)}); }

// Turns a stream term back into its number: '$stream'(3) gives 3, an unbound term raises an
// instantiation error, and '$stream'(a) or another shape raises an existence error. It checks the
// shape only; whether the stream is open is for the caller to look up.
int64_t stream_number(const Term& stream) {
    // Variables bound to a stream term must be followed first, or the tests below would look at
    // the variable.
    const Term& s = stream.deref();
    if (s.is_var()) throw_instantiation_error();
    // The shape test comes first, so arg(0) is read only on a term known to have one argument.
    if (!s.is_compound(Atom("$stream"), 1) || !s.arg(0).deref().is_int()) throw_existence_error("stream", s);
    return s.arg(0).as_int();
}

// Searches the outputs alone, so the number of an input stream raises an existence error as well.
// The reference is good only while the OpenOutput that registered the text is alive, so it should
// not be kept beyond the current goal.
std::string& output_text(const Term& stream) {
    const auto it = streams().outputs.find(stream_number(stream));
    if (it == streams().outputs.end()) throw_existence_error("stream", stream);
    return *it->second;
}

// A writer's output stream over the text of a term-level output stream.
class TextOutput final : public OutputStream {
public:
    explicit TextOutput(std::string& text) : text_(text) {}
    // Bytes are appended at once with no buffer of its own, so the text is up to date after each
    // write and nothing needs flushing.
    void write(std::string_view bytes) override { text_ += bytes; }

private:
    // The text is not owned: it belongs to the surrounding chars_from_stream/3 and has to outlive
    // this object.
    std::string& text_;
};

// Registers `text` as an output stream for as long as it lives.
class OpenOutput {
public:
    // The post-increment gives this stream the current number and leaves the next one ready: the
    // first stream gets 1 and next becomes 2. Only the address of the text is stored, so the
    // string must stay in place while registered.
    explicit OpenOutput(std::string& text) : number_(streams().next++) { streams().outputs[number_] = &text; }
    // Being a destructor, this also runs when the goal raises an exception. Without it the table
    // would keep a pointer to a string that no longer exists.
    ~OpenOutput() { streams().outputs.erase(number_); }
    // A copy would erase the same number a second time and could remove the entry while the first
    // object still relies on it.
    OpenOutput(const OpenOutput&) = delete;
    OpenOutput& operator=(const OpenOutput&) = delete;
    Term term() const { return stream_term(number_); }

private:
    int64_t number_;
};

// Moves the stream into the table and returns the term that names it. The entry stays until
// close_internally_formatted_stream/1 erases it.
Term open_input(CodeStream stream) {
    const int64_t k = streams().next++;
    streams().inputs.emplace(k, std::move(stream));
    return stream_term(k);
}

std::ifstream input_file(const Term& file) {
    // The name arrives in the internal encoding and is converted to UTF-8 before it is used as a
    // path; a name that cannot be converted raises.
    const std::string path = all_ttfn_to_utf8_or_raise(text_arg(file));
    // Binary mode keeps the platform from translating line ends, so the readers see the bytes as
    // stored.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw_existence_error("source_sink", file);
    return in;
}

// A list of codes; unbound elements, and an unbound tail, fail.
std::optional<std::string> codes_or_bytes(const Term& t) { return code_list_text(t); }

// A missing value makes the goal fail before unification, so callers can pass on the result of a
// conversion that found nothing.
bool unify_int(const Term& out, const std::optional<CodePoint>& value) {
    return value && unify(out, Term::integer(static_cast<int64_t>(*value)));
}

CodePoint code_point_arg(const Term& t) {
    const int64_t v = int_arg(t);
    // The check comes before the cast, which would turn a negative number into a large code point
    // if CodePoint is unsigned. Zero is accepted; -1 raises type_error(code_point, -1).
    if (v < 0) throw_type_error("code_point", t);
    return static_cast<CodePoint>(v);
}

void register_reading_and_writing_goals() {
    // The reader returns more than the term, and only the term is shown to the goal.
    register_probe_goal("sys_read_from_chars", 2,
                        [](const Term& g) { return unify(g.arg(1), sys_read_from_chars(text_arg(g.arg(0))).term); });
    register_probe_goal("sys_write_to_chars", 2,
                        [](const Term& g) { return unify_codes(g.arg(1), sys_write_to_chars(g.arg(0))); });
    register_probe_goal("sys_writeq_to_chars", 2,
                        [](const Term& g) { return unify_codes(g.arg(1), sys_writeq_to_chars(g.arg(0))); });
    register_probe_goal("sys_format_to_chars", 3,
                        [](const Term& g) { return unify_codes(g.arg(2), sys_format_to_chars(g.arg(0), g.arg(1))); });
    register_probe_goal("term_to_atom", 2, [](const Term& g) { return term_to_atom(g.arg(0), g.arg(1)); });
    register_probe_goal("sys_atom_chars", 2, [](const Term& g) { return sys_atom_chars(g.arg(0), g.arg(1)); });
    register_probe_goal("atom_number", 2, [](const Term& g) { return atom_number(g.arg(0), g.arg(1)); });
    register_probe_goal("decode_command", 2,
                        [](const Term& g) { return unify_codes(g.arg(1), decode_command(g.arg(0))); });
    register_probe_goal("trim_float", 2, [](const Term& g) {
        const auto text = trim_float(g.arg(0));
        return text && unify_codes(g.arg(1), *text);
    });
    // The hook writes into the text a writer is producing; a goal has none,
    // so its text is dropped and only success or failure shows.
    register_probe_goal("rt_portray", 1, [](const Term& g) {
        // Serves as the buffer the hook requires and is thrown away when the goal ends.
        std::string text;
        return rt_portray(g.arg(0), text);
    });
    register_probe_goal("portray", 1, [](const Term& g) {
        std::string text;
        return portray(g.arg(0), text);
    });
    register_probe_goal("get_precedence", 2,
                        [](const Term& g) { return unify(g.arg(1), Term::integer(get_precedence(atom_arg(g.arg(0))))); });
    register_probe_goal("home_on_prec", 4, [](const Term& g) {
        // Both bounds are read before the operator atom, so a bad bound is reported ahead of a bad
        // atom.
        const int low = static_cast<int>(int_arg(g.arg(1))), high = static_cast<int>(int_arg(g.arg(2)));
        return unify(g.arg(3), Term::integer(home_on_prec(atom_arg(g.arg(0)), low, high)));
    });
    register_probe_goal("precedence_lower_than", 2, [](const Term& g) {
        return precedence_lower_than(atom_arg(g.arg(0)), static_cast<int>(int_arg(g.arg(1))));
    });
}

void register_encoding_goals() {
    register_probe_goal("unicode_to_ttfn", 2,
                        [](const Term& g) { return unify_codes(g.arg(1), unicode_to_ttfn(code_point_arg(g.arg(0)))); });
    register_probe_goal("spinout_ttfn", 2,
                        [](const Term& g) { return unify_codes(g.arg(1), spinout_ttfn(code_point_arg(g.arg(0)))); });
    // The input goes through codes_or_bytes and not text_arg, so a partial list makes the goal
    // fail where text_arg could raise. The other decoding goals with a code list as input do the
    // same.
    register_probe_goal("ttfn_to_unicode", 2, [](const Term& g) {
        const auto unit = codes_or_bytes(g.arg(0));
        return unit && unify_int(g.arg(1), ttfn_to_unicode(*unit));
    });
    register_probe_goal("convert_ttfn", 2, [](const Term& g) {
        const auto digits = codes_or_bytes(g.arg(0));
        return digits && unify_int(g.arg(1), convert_ttfn(*digits));
    });
    register_probe_goal("atom_heart", 1, [](const Term& g) { return unify_codes(g.arg(0), atom_heart()); });
    // There are two separate ways to fail before the result is compared: the argument is no full
    // code list, or its bytes cannot be converted.
    register_probe_goal("all_utf8_to_ttfn", 2, [](const Term& g) {
        const auto bytes = codes_or_bytes(g.arg(0));
        if (!bytes) return false;
        const auto text = all_utf8_to_ttfn(*bytes);
        return text && unify_codes(g.arg(1), *text);
    });
    // An unreadable rest is reported on the probe's standard error (the
    // engine's own report goes to the front end, which ignores the line) and
    // left open: Bytes ends in an unbound tail.
    register_probe_goal("all_ttfn_to_utf8", 2, [](const Term& g) {
        const Utf8Text utf8 = all_ttfn_to_utf8(text_arg(g.arg(0)), std::cerr);
        std::vector<Term> codes;
        // Reading the bytes as unsigned char keeps those above 127 positive: byte 0xC3 becomes
        // 195, where a signed char would give -61.
        for (unsigned char c : utf8.bytes) codes.push_back(Term::integer(c));
        // A complete conversion closes the list with [], so it matches only a list of the same
        // length. An incomplete one ends in a fresh variable: with 97 and 98 converted the answer
        // is [97,98|_], which also unifies with longer lists that start that way.
        return unify(g.arg(1), Term::list(codes, utf8.complete() ? Term(atoms::nil) : Term::var()));
    });
    register_probe_goal("reEncode", 4,
                        [](const Term& g) { return reEncode(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("deEncode", 4,
                        [](const Term& g) { return deEncode(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("utf8_to_unicode", 2, [](const Term& g) {
        const auto bytes = codes_or_bytes(g.arg(0));
        return bytes && unify_int(g.arg(1), utf8_to_unicode(*bytes));
    });
    register_probe_goal("base64", 2, [](const Term& g) {
        const auto digits = codes_or_bytes(g.arg(0));
        return digits && unify_int(g.arg(1), base64(*digits));
    });
    register_probe_goal("unicode_to_utf8", 2,
                        [](const Term& g) { return unify_codes(g.arg(1), unicode_to_utf8(code_point_arg(g.arg(0)))); });
    register_probe_goal("fill_chars", 2, [](const Term& g) {
        std::vector<Term> slots;
        if (!list_to_vector(g.arg(0), slots)) throw_type_error("list", g.arg(0));
        // The number of slots fixes the size of the buffer before the call, and fill_chars writes
        // into it in place. Three slots give three bytes to fill.
        std::string bytes(slots.size(), '\0');
        fill_chars(bytes, code_point_arg(g.arg(1)));
        // Slots are matched one by one, so they may be unbound, and then receive the byte, or hold
        // a number that has to agree. The first mismatch fails the goal.
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (!unify(slots[i], Term::integer(static_cast<unsigned char>(bytes[i])))) return false;
        return true;
    });
}

void register_stream_goals() {
    register_probe_goal("open_chars_stream", 2,
                        [](const Term& g) { return unify(g.arg(1), open_input(open_chars_stream(text_arg(g.arg(0))))); });
    // The stream is registered inside the callback, so it is open just while the goal runs. The
    // collected text is compared after that, when the stream term is no longer valid.
    register_probe_goal("chars_from_stream", 3, [](const Term& g) {
        const auto text = chars_from_stream([&](std::string& out) {
            // This has to be a named object: a temporary would be destroyed at the end of its
            // statement and the goal would find no stream.
            const OpenOutput stream(out);
            // The stream term is bound before the goal is called, because the goal usually shares
            // that variable and needs it to write. If argument 0 does not unify, the goal is not
            // run.
            return unify(g.arg(0), stream.term()) && call_goal(g.arg(1));
        });
        return text && unify_codes(g.arg(2), *text);
    });
    register_probe_goal("sys_write_chars", 2, [](const Term& g) {
        // The stream is looked up first, so a closed or unknown one raises before anything is
        // written. The one-argument form below takes no stream term and skips the lookup.
        sys_write_chars(output_text(g.arg(0)), g.arg(1));
        return true;
    });
    register_probe_goal("sys_write_chars", 1, [](const Term& g) {
        sys_write_chars(g.arg(0));
        return true;
    });
    register_probe_goal("swallow_to_chars", 2, [](const Term& g) {
        std::ifstream in = input_file(g.arg(0));
        return unify_codes(g.arg(1), swallow_to_chars(in));
    });
    register_probe_goal("reopen_stream_internally_formatted", 3, [](const Term& g) {
        std::ifstream in = input_file(g.arg(0));
        std::optional<CodeStream> stream = reopen_stream_internally_formatted(in);
        if (!stream) return false;
        // The text is copied out before the stream is moved into the table on the next line;
        // reading it afterwards would use a moved-from object.
        const std::string text = stream->text();
        // The stream is opened and bound first, and its text is compared only if that succeeded.
        return unify(g.arg(1), open_input(std::move(*stream))) && unify_codes(g.arg(2), text);
    });
    register_probe_goal("close_internally_formatted_stream", 1, [](const Term& g) {
        const auto it = streams().inputs.find(stream_number(g.arg(0)));
        if (it == streams().inputs.end()) throw_existence_error("stream", g.arg(0));
        // Closing works on the stream in the table, so it must come before the erase that destroys
        // the entry and invalidates the iterator. A second close of the same term finds no entry
        // and raises an existence error.
        close_internally_formatted_stream(it->second);
        streams().inputs.erase(it);
        return true;
    });
    register_probe_goal("write_with_breaks", 2, [](const Term& g) {
        // The adapter lets a record writer, which expects an OutputStream, append to the collected
        // text. It lives for this one call, while the text stays open for later goals on the same
        // stream.
        TextOutput out(output_text(g.arg(0)));
        write_with_breaks(out, g.arg(1));
        return true;
    });
    register_probe_goal("export_with_breaks", 2, [](const Term& g) {
        TextOutput out(output_text(g.arg(0)));
        export_with_breaks(out, g.arg(1));
        return true;
    });
    // Here the stream is the second argument, unlike in the two goals above, and the writer's own
    // success or failure is the goal's answer.
    register_probe_goal("do_writing", 2, [](const Term& g) {
        TextOutput out(output_text(g.arg(1)));
        return do_writing(g.arg(0), out);
    });
}

void register_text_probe_goals() {
    register_reading_and_writing_goals();
    register_encoding_goals();
    register_stream_goals();
}

// Passes the registration function on during static initialization. The stream table is not
// touched at that point, as the lambdas use it only when a goal runs.
const ProbeArea area(&register_text_probe_goals);

}  // namespace
}  // namespace eng::probe
