// The record formats of the engine's files: every record reads back as the
// term written, in the internal encoding and in UTF-8; plain lines for the
// generated program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>

#include "helpers/engine_paths.h"
#include "text/code_stream.h"
#include "terms/error.h"
#include "text/file_streams.h"
#include "text/internal_encoding.h"
#include "text/operators.h"
#include "terms/order.h"
#include "text/reader.h"
#include "text/record_writing.h"
#include "terms/unify.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// The same term up to a consistent renaming of variables.
bool variant(const Term& x0, const Term& y0, std::map<const void*, const void*>& pairs) {
    const Term& x = x0.deref();
    const Term& y = y0.deref();
    if (x.tag() != y.tag()) return false;
    if (x.is_var()) return pairs.try_emplace(x.var_cell(), y.var_cell()).first->second == y.var_cell();
    if (!x.is_compound()) return identical(x, y);
    if (x.name() != y.name() || x.arity() != y.arity()) return false;
    for (unsigned i = 0; i < x.arity(); ++i)
        if (!variant(x.arg(i), y.arg(i), pairs)) return false;
    return true;
}

Term read(std::string_view text) { return read_term_from_text(text).term; }

std::string internal(std::string_view utf8) { return *all_utf8_to_ttfn(utf8); }

class Records : public ::testing::Test {
protected:
    void SetUp() override { set_up_initial_state(); }

    static std::string written(const Term& t) {
        MemoryOutput out;
        write_with_breaks(out, t);
        return out.text();
    }
    static std::string exported(const Term& t) {
        MemoryOutput out;
        export_with_breaks(out, t);
        return out.text();
    }
    static std::string lines(const Term& terms, bool* succeeded = nullptr) {
        MemoryOutput out;
        const bool ok = do_writing(terms, out);
        if (succeeded) *succeeded = ok;
        return out.text();
    }
};

TEST_F(Records, RecordTexts) {
    struct Case {
        const char* term;    // read as a term
        const char* record;  // what write_with_breaks writes
    } const cases[] = {
        {"f(2.5)", "f( 2.5).\n"},                    // the float rule's blank
        {"1.0e20", " 1.0e+20.\n"},                   // a float always keeps its decimal point
        {"a+b", "a+b.\n"},                           // the full stop right behind the term
        {"'A b'", "'A b'.\n"},                       // quoted where the syntax needs it
        {"'='", "= .\n"},                            // a symbol atom: a blank keeps the stop apart
        {"a = (-)", "a=(-).\n"},
        {"'\\\\'", "\\ .\n"},
        {"(\\+)", "\\+ .\n"},
        {"x is_part_of y", "x is_part_of y.\n"},     // the engine's operators in operator form
        {"[a|b]", "[a|b].\n"},
    };
    for (const Case& c : cases) {
        const Term t = read(std::string(c.term) + ".");
        const std::string record = written(t);
        EXPECT_EQ(record, c.record) << c.term;
        std::map<const void*, const void*> pairs;
        EXPECT_TRUE(variant(read(record), t, pairs)) << c.term << " came back from " << record;
    }
}

TEST_F(Records, NonAsciiTextIsInternalInOneFormatAndUtf8InTheOther) {
    const Term e_acute = Term::atom_from_internal(internal("\xc3\xa9"));  // é, internally X9b
    EXPECT_EQ(written(e_acute), "'X9b'.\n");
    EXPECT_EQ(exported(e_acute), "'\xc3\xa9'.\n");
    const Term degree = Term::atom_from_internal(internal("deg\xc2\xb0"));  // °, internally one byte
    EXPECT_EQ(written(degree), "'deg\xb0'.\n");
    EXPECT_EQ(exported(degree), "'deg\xc2\xb0'.\n");
    EXPECT_EQ(exported(read("f(2.5, 'A b').")), "f( 2.5,'A b').\n");
}

TEST_F(Records, AnXThatBeginsNoEscapeIsExportedEscapedAndReadsBack) {
    MemoryOutput out;
    export_with_breaks(out, Term::compound("f", {Term::atom_from_internal(std::string_view("aX"))}));
    EXPECT_EQ(out.text(), "f('a\\x58\\').\n");
    EXPECT_TRUE(read(out.text()).arg(0).is_atom(Atom::from_internal(std::string_view("aX"))));
}

TEST_F(Records, PlainLines) {
    bool ok = false;
    EXPECT_EQ(lines(read("[]."), &ok), "");
    EXPECT_TRUE(ok);
    EXPECT_EQ(lines(read("[abc, 'x y', a+b, f(2.5), '$VAR'(1), x is_part_of y]."), &ok),
              "abc\nx y\na+b\nf(2.5)\nB\nx is_part_of y\n");
    EXPECT_TRUE(ok);
    // Walked as a list: an improper tail fails after the lines before it,
    // an unbound tail ends the list.
    EXPECT_EQ(lines(read("[a|b]."), &ok), "a\n");
    EXPECT_FALSE(ok);
    const Term partial = read("[a|T].");
    EXPECT_EQ(lines(partial, &ok), "a\n");
    EXPECT_TRUE(ok);
    EXPECT_TRUE(partial.arg(1).is_nil());
}

// Terms built to stress records: symbol atoms and operators at the end of a
// term, text outside ASCII, floats that keep their value in 14 digits,
// negative numbers, lists, curly terms and shared variables.
class RecordCorpus {
public:
    explicit RecordCorpus(uint64_t seed) : rng_(seed) {}

    Term next() {
        vars_ = {Term::var(), Term::var()};
        return make(4);
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    Term atom() {
        static const char* const texts[] = {
            "=", "-", "+", "*", "\\", "\\+", "^", "#", "$", "&", ":-", "-->", "=..", "a", "[]", "{}", "!", ";",
            ",", "|", ".", "''", "A b", "don't", "x is_part_of", "line\nfeed", "%", "end_of_file", "node00001",
            "of", "is", "mod", "has_class", "\xc3\xa9t\xc3\xa9", "\xce\xbb", "deg\xc2\xb0", "\xe2\x82\xac-", "X"};
        return Term::atom_from_internal(internal(texts[pick(std::size(texts))]));
    }

    Term number() {
        static const double floats[] = {2.5, -0.5, 0.1, 100.0, 1.0e20, -1.5e-7, 0.0, 123456.789, 3.0};
        switch (pick(3)) {
        case 0: return Term::integer(pick(201) - 100);
        case 1: return Term::integer(pick(2) ? INT64_MAX : INT64_MIN);
        default: return Term::flt(floats[pick(std::size(floats))]);
        }
    }

    Term make(int depth) {
        switch (depth <= 0 ? pick(3) : pick(9)) {
        case 0: return atom();
        case 1: return number();
        case 2: return vars_[pick(2)];
        case 3:
        case 4: {  // an operator of the table at its own arity
            static const char* const infix[] = {"=", "-", "+", "*", "^", ":-", "is", "of", "has_class", "is_part_of",
                                                "-->", ",", ";", "->", "=..", "mod", "><"};
            static const char* const prefix[] = {"-", "+", "\\+", "\\", ":-", "?-"};
            if (pick(2)) return Term::compound(Atom(infix[pick(std::size(infix))]), {make(depth - 1), make(depth - 1)});
            return Term::compound(Atom(prefix[pick(std::size(prefix))]), {make(depth - 1)});
        }
        case 5: {
            std::vector<Term> args;
            for (int n = 1 + pick(3); n-- > 0;) args.push_back(make(depth - 1));
            return Term::compound(atom().as_atom(), args);
        }
        case 6: {
            std::vector<Term> items;
            for (int n = pick(4); n-- > 0;) items.push_back(make(depth - 1));
            return Term::list(items, pick(4) == 0 ? make(0) : Term(atoms::nil));
        }
        case 7: return Term::compound(atoms::curly, {make(depth - 1)});
        default: return Term::compound(atoms::minus, {make(depth - 1)});
        }
    }

    std::mt19937_64 rng_;
    std::vector<Term> vars_;
};

// Writes a corpus into one file in each format, reads both files back record
// by record, and compares every record with the term written.
TEST_F(Records, EveryRecordOfAGeneratedCorpusReadsBackFromItsFile) {
    const testing::ScratchFolder folder("records");
    const std::string internal_file = testing::engine_path(folder / "corpus.vrx");
    const std::string utf8_file = testing::engine_path(folder / "corpus.pl");

    RecordCorpus corpus(20261214);
    std::vector<Term> terms;
    for (int i = 0; i < 3000; ++i) terms.push_back(corpus.next());
    FileOutput internal_out(internal_file, FileOutput::Mode::whole);
    FileOutput utf8_out(utf8_file, FileOutput::Mode::whole);
    for (const Term& t : terms) {
        write_with_breaks(internal_out, t);
        export_with_breaks(utf8_out, t);
    }
    internal_out.close();
    utf8_out.close();

    const std::string utf8_bytes = read_file_whole(utf8_file);
    const std::optional<std::string> from_utf8 = all_utf8_to_ttfn(utf8_bytes);
    ASSERT_TRUE(from_utf8) << "the exported file is not UTF-8";
    for (const std::string& text : {read_file_whole(internal_file), *from_utf8}) {
        CodeStream stream(text);
        TermReader reader(stream, ReadOptions{true, "corpus"});
        int failures = 0;
        for (const Term& t : terms) {
            std::map<const void*, const void*> pairs;
            try {
                const Term back = reader.read().term;
                if (!variant(t, back, pairs)) {
                    ADD_FAILURE() << "read back as " << debug_text(back) << ", written " << debug_text(t);
                    ++failures;
                }
            } catch (const EngineError& e) {
                ADD_FAILURE() << e.what() << " for " << debug_text(t);
                ++failures;
            }
            if (failures > 5) break;
        }
        EXPECT_TRUE(reader.read().term.is_atom(Atom("end_of_file")));
    }
}

TEST_F(Records, AModelTextThatFailsMidwayLeavesTheOldFileByteIdentical) {
    const testing::ScratchFolder folder("records-fail");
    const std::string model = testing::engine_path(folder / "model.pl");
    write_file_whole(model, "source(program='RYN',version=10,date=d).\n");
    const std::string before = read_file_whole(model);
    try {
        FileOutput out(model, FileOutput::Mode::whole);
        for (int i = 0; i < 5000; ++i) export_with_breaks(out, Term::compound("node", {Term::integer(i)}));
        throw_type_error("record", Term::atom("cut short"));  // the writer's caller gives up midway
        out.close();
    } catch (const EngineError&) {
    }
    EXPECT_EQ(read_file_whole(model), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace eng
