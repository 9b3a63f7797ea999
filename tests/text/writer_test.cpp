#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

#include "terms/order.h"
#include "text/internal_encoding.h"
#include "text/operators.h"
#include "text/reader.h"
#include "text/writer.h"

namespace eng {
namespace {

class Writer : public ::testing::Test {
protected:
    void SetUp() override { set_up_initial_state(); }
};

// An atom of internal text, as the reader would make it.
Term a(std::string_view text) { return Term::atom_from_internal(text); }
Term i(int64_t v) { return Term::integer(v); }
Term f(const char* name, std::initializer_list<Term> args) { return Term::compound(name, args); }
Term read(std::string_view text) { return read_term_from_text(text).term; }

std::string plain(const Term& t) { return term_text(t, {false, true, nullptr}); }
std::string quoted(const Term& t) { return term_text(t, {true, false, nullptr}); }
std::string leaving(const Term& t) { return term_text(t, {true, false, nullptr, true}); }

struct Writing {
    Term term;
    const char* text;
};

TEST_F(Writer, CompactLayoutAndOperators) {
    const Writing table[] = {
        {f("f", {a("a"), a("b")}), "f(a,b)"},
        {Term::list({i(1), i(2)}), "[1,2]"},
        {f("+", {i(1), i(2)}), "1+2"},
        {f("=", {a("a"), i(-1)}), "a= -1"},
        {f("-", {a("a"), i(-1)}), "a- -1"},
        {f("==", {a("phase"), i(-2)}), "phase== -2"},
        {f("-", {i(1), f("-", {i(2), i(3)})}), "1-(2-3)"},
        {f("-", {f("-", {i(1), i(2)}), i(3)}), "1-2-3"},
        {f("*", {f("+", {a("a"), a("b")}), a("c")}), "(a+b)*c"},
        {f("of", {a("k"), a("v")}), "k of v"},
        {f("is_root", {a("n")}), "n is_root"},
        {f("not", {a("p")}), "not p"},
        {f("not", {f(",", {a("a"), a("b")})}), "not (a,b)"},
        {f("!", {f(">", {a("x"), i(0)})}), "! (x>0)"},
        {f("-", {i(1)}), "- (1)"},
        {f("-", {a("a")}), "-a"},
        {f("-", {f("-", {a("a")})}), "- -a"},
        {f("-", {i(-1)}), "- -1"},
        {f("-", {f("+", {a("a"), a("b")})}), "- (a+b)"},
        {f("^", {f("-", {i(1)}), i(2)}), "- (1)^2"},
        {f("-", {a("-")}), "- (-)"},
        {f("=", {a("a"), a("=")}), "a=(=)"},
        {f("f", {a("-")}), "f(-)"},
        {f("f", {f(",", {a("a"), a("b")})}), "f((a,b))"},
        {Term::list({f(":-", {a("a"), a("b")})}), "[(a:-b)]"},
        {f("{}", {f(",", {a("a"), a("b")})}), "{a,b}"},
        {Term::cons(a("a"), a("b")), "[a|b]"},
        {f(":", {a("a"), f(":", {a("b"), a("c")})}), "a:b:c"},
        {f("?", {a("c"), f(":", {f("?", {a("d"), f(":", {a("e"), a("f")})}), a("g")})}), "c?(d?e:f):g"},
        {f("?", {a("c"), f(":", {a("a"), f("?", {a("d"), f(":", {a("e"), a("f")})})})}), "c?a:d?e:f"},
        {f("ne", {a("x"), a("\"NULL\"")}), "x ne \"NULL\""},
        {f("!=", {a("p"), i(0)}), "p!=0"},
        {f("!=", {a("a"), i(-1)}), "a!= -1"},
        {f("%", {a("a"), a("b")}), "a%b"},
        {f("%", {f("+", {a("a"), i(1)}), i(2)}), "(a+1)%2"},
        {f(">=", {i(10), a("i")}), "10>=i"},
        {f(">=", {i(10), a("$i")}), "10>= $i"},
        {read("a is_connector from b to c."), "a is_connector from b to c"},
        {read("if c then a else b."), "if c then a else b"},
        {f("$VAR", {i(1)}), "B"},
        {f("$VAR", {i(27)}), "B1"},
    };
    for (const Writing& w : table) EXPECT_EQ(plain(w.term), w.text) << debug_text(w.term);
}

TEST_F(Writer, ProgramExpressionsInPlainForm) {
    const Term cxx = f("?", {f(">", {a("x"), i(0)}),
                             f(":", {f("/", {f("(double)", {a("a")}), a("b")}), f("(int)", {f("round", {a("c")})})})});
    EXPECT_EQ(plain(cxx), "x>0?(double)(a)/b:(int)(round(c))");
    const Term tcl = f("?", {f(">", {a("$x"), i(0)}),
                             f(":", {f("/", {f("double", {a("$a")}), a("$b")}), f("int", {f("round", {a("$c")})})})});
    EXPECT_EQ(plain(tcl), "$x>0?double($a)/ $b:int(round($c))");
}

TEST_F(Writer, QuotesAtomsWhereTheSyntaxNeedsIt) {
    const Writing table[] = {
        {a("Zone"), "'Zone'"},
        {a("XNW"), "'XNW'"},             // the letter X, by its escape
        {a("kXNWz"), "kXNWz"},
        {a("cafX9b"), "cafX9b"},         // cafe with an accent: its escape is letters and digits
        {a("X9bt"), "'X9bt'"},           // an accented first letter starts with X
        {a("deg\xb0"), "'deg\xb0'"},     // 128 to 191 are no letters
        {a(""), "''"},
        {a("[]"), "[]"},
        {a("{}"), "{}"},
        {a("!"), "!"},
        {a(";"), ";"},
        {a(","), "','"},
        {a("|"), "'|'"},
        {a("a b"), "'a b'"},
        {a("don't"), "'don''t'"},
        {a("a\\b"), "'a\\\\b'"},
        {a("line\nfeed\t\r\a\b\v\f"), "'line\\nfeed\\t\\r\\a\\b\\v\\f'"},
        {a("\x7f"), "'\\x7f\\'"},
        {a("a\x01" "b\x1f"), "'a\\x1\\b\\x1f\\'"},  // other control codes in hexadecimal
        {a("X"), "'X'"},
        {a("kX"), "'kX'"},                // an X in a bare name must begin an escape kept through UTF-8
        {a("kXe"), "'kXe'"},              // Xe is a line feed
        {a("=.."), "=.."},
        {a("/*"), "'/*'"},
        {a("."), "'.'"},
        {a("node00001"), "node00001"},
        {a("_x"), "'_x'"},
        {a("9a"), "'9a'"},
        {f("A b", {a("x")}), "'A b'(x)"},
        {f("[]", {a("x")}), "'[]'(x)"},
        {f("{}", {a("x"), a("y")}), "'{}'(x,y)"},
        {f("f", {a(",")}), "f(',')"},
        {f("$VAR", {i(1)}), "'$VAR'(1)"},
        {f("+", {a("A"), a("B")}), "'A'+'B'"},
        {f("||", {a("A"), a("B")}), "'A' '||' 'B'"},
        {f("!=", {a("a"), a("b")}), "a '!=' b"},
        {f("%", {a("a"), a("b")}), "a '%' b"},
    };
    for (const Writing& w : table) EXPECT_EQ(quoted(w.term), w.text) << debug_text(w.term);
}

// Text that leaves as UTF-8 escapes what would not come back the same.
TEST_F(Writer, QuotedAtomsLeavingAsUtf8EscapeWhatUtf8WouldChange) {
    const Writing table[] = {
        {a("\xe9t\xe9"), "'\\xe9\\t\\xe9\\'"},  // bytes from 192 up, which the encoding never holds plain
        {a("X9bt"), "'X9bt'"},                 // escapes of the letter X and from 192 up come back the same
        {a("XNW"), "'XNW'"},
        {a("deg\xb0"), "'deg\xb0'"},
        // An X that is no escape, or one of a character held plain, would
        // come back changed: the X is escaped itself.
        {a("X"), "'\\x58\\'"},
        {a("kX"), "'k\\x58\\'"},
        {a("kXe"), "'k\\x58\\e'"},                 // Xe is a line feed
        {a("kX1X"), "'k\\x58\\1\\x58\\'"},      // X1X is the letter a; the last X then begins no escape
        {a("kXV"), "'k\\x58\\V'"},                 // XV is the control code 1
        {a("kX!"), "'k\\x58\\!'"},
    };
    for (const Writing& w : table) EXPECT_EQ(leaving(w.term), w.text) << debug_text(w.term);
}

// Quoted text leaves the engine as UTF-8 (model text) and comes back
// through the internal encoding: every atom, whatever character class its
// bytes fall in, comes back as the same text and reads as the same atom,
// and no control code goes out raw.
TEST_F(Writer, QuotedAtomsComeBackUnchangedThroughUtf8) {
    const char* const atoms[] = {
        "abc", "a1_Z", "Zone", "_", "9", "+-*", "=..", "!", ";", "[]", "{}", ",", "|", "a b", "\t", "a\nb", "\x7f",
        "a\x01" "b", "\x1f", "don't", "a\\b",
        "XNW", "kXNW", "X9b", "cafX9b", "XB5c", "X0aX9bXB5c", "deg\xb0", "\xbf", "\xe9t\xe9",  // the letter X, non-ASCII
        "X", "kX", "kXe", "kX1X", "kXV", "XV", "kX!", "XU", "XUV", "kXNW!X",                          // X that is no kept escape
    };
    for (const char* text : atoms) {
        const Term atom = a(text);
        const std::string written = leaving(atom);
        EXPECT_TRUE(identical(read(written + " ."), atom)) << written;
        const std::optional<std::string> utf8 = all_ttfn_to_utf8_or_raise(written), back = all_utf8_to_ttfn(*utf8);
        for (unsigned char c : *utf8) EXPECT_GE(c, 32) << written;
        EXPECT_EQ(back, written) << written;
    }
}

TEST_F(Writer, FloatsWithoutHookKeepSeventeenDigits) {
    const struct {
        double value;
        const char* text;
    } table[] = {
        {0.1, "0.10000000000000001"},
        {100.0, "100.0"},
        {2.5, "2.5"},
        {1e20, "1.0e+20"},
        {1.5e-7, "1.4999999999999999e-07"},
        {-0.0, "-0.0"},
        {1e16, "10000000000000000.0"},
        {std::numeric_limits<double>::infinity(), "Inf"},
        {-std::numeric_limits<double>::infinity(), "-Inf"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
    };
    for (const auto& c : table) EXPECT_EQ(plain(Term::flt(c.value)), c.text) << c.value;
}

// The C form "%#.17g" with the fraction's trailing zeros cut down to one.
std::string c_reference(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%#.17g", v);
    std::string s = buf;
    const std::size_t exp = s.find_first_of("eE");
    std::string mantissa = s.substr(0, exp);
    while (mantissa.size() > 2 && mantissa.back() == '0' && mantissa[mantissa.size() - 2] != '.') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa += '0';
    return mantissa + (exp == std::string::npos ? "" : s.substr(exp));
}

TEST_F(Writer, FloatTextAgreesWithTheCConversion) {
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<uint64_t> bits;
    std::uniform_int_distribution<int> digits(-12, 12);
    for (int n = 0; n < 20000; ++n) {
        double v;
        if (n % 2 == 0) {
            const uint64_t b = bits(rng);
            std::memcpy(&v, &b, sizeof v);
            if (!std::isfinite(v)) continue;
        } else {
            v = static_cast<double>(bits(rng) % 100000) * std::pow(10.0, digits(rng));
        }
        std::string text;
        append_float_text(text, v);
        ASSERT_EQ(text, c_reference(v)) << v;
    }
}

bool minus_one_hook(const Term& t, std::string& out) {
    if (!t.is_atom(Atom("neg"))) return false;
    out += "-1";
    return true;
}

TEST_F(Writer, HookTextIsKeptApartFromTheTokenBeforeIt) {
    const Term t = f("-", {a("a"), a("neg")});
    EXPECT_EQ(term_text(t, {false, false, minus_one_hook}), "a- -1");
    EXPECT_EQ(term_text(f("f", {a("neg")}), {false, false, minus_one_hook}), "f(-1)");
}

TEST_F(Writer, VariablesKeepTheirSharing) {
    const Term x = Term::var();
    const std::string text = plain(f("f", {x, x, Term::var()}));
    const Term back = read(text + ".");
    EXPECT_TRUE(back.arg(0).is_var());
    EXPECT_EQ(back.arg(0).deref().var_cell(), back.arg(1).deref().var_cell());
    EXPECT_NE(back.arg(0).deref().var_cell(), back.arg(2).deref().var_cell());
}

TEST_F(Writer, RecordEndIsKeptApartFromSymbolCharacters) {
    std::string text = "f(a)";
    end_record(text);
    EXPECT_EQ(text, "f(a).");
    text = quoted(f("=", {a("x"), a("+*")}));
    end_record(text);
    EXPECT_EQ(text, "x= +* .");
    text = quoted(a("=.."));
    end_record(text);
    EXPECT_EQ(text, "=.. .");
    EXPECT_TRUE(read(text).is_atom(Atom("=..")));
}

TEST_F(Writer, LongListsAndDeepChainsUseNoMachineStack) {
    constexpr int n = 200000;  // far deeper than a recursive writer could go
    Term list(atoms::nil), right(a("x")), left(a("x"));
    for (int k = 0; k < n; ++k) {
        list = Term::cons(i(k % 10), std::move(list));
        right = f(",", {a("x"), std::move(right)});
        left = f("+", {std::move(left), a("x")});
    }
    const std::string l = plain(list);
    EXPECT_EQ(l.size(), 2u * n + 1);
    EXPECT_EQ(l.substr(0, 6), "[9,8,7");
    EXPECT_EQ(plain(right).size(), 2u * n + 1);
    EXPECT_EQ(plain(left).substr(0, 6), "x+x+x+");
}

}  // namespace
}  // namespace eng
