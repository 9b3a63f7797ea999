// Expression terms of the simulation program: the mapping of the equation
// language's operators and functions, and how the terms are written.
#include "codegen/expression_syntax.h"

#include <limits>

#include "program_text_test_support.h"

namespace eng::testing {
namespace {

using Expressions = ProgramTextTest;

// The arguments are parsed and handed to combine as finished operands; nothing inside them is
// mapped.
std::string combined(Language language, const char* op, std::string_view arguments) {
    const auto t = combine(language, Atom(op), args(arguments));
    return t ? w(*t) : "<fails>";
}

TEST_F(Expressions, CombineMapsOperatorsAndFunctionsPerTarget) {
    // The Tcl remainder is built from a truncating division because Tcl's own % takes the sign of
    // the divisor. With a=6 and b=2 the bracketed row gives 7-3*int(7/3.0) = 7-6 = 1; without the
    // brackets around b+1 the result would be wrong. The cast in a division covers the numerator
    // alone, so it takes effect before dividing. A pointer is its own test in C++, whereas Tcl
    // compares with the word NULL. The space in a- -1 keeps C++ from reading a decrement.
    const struct {
        const char* op;
        const char* args;
        const char* cxx;
        const char* tcl;
    } table[] = {
        {"use_rand", "[r]", "use_rand(&(r))", "use_rand(r)"},
        {"/", "[1, 3]", "(double)(1)/3", "double(1)/3"},
        {"/", "[a+b, c-d]", "(double)(a+b)/(c-d)", "double(a+b)/(c-d)"},
        {"//", "[7, 2]", "int(double(7)/2)", "int(double(7)/2)"},
        {"%", "[a, b]", "a%b", "a-b*int(double(a)/b)"},
        {"%", "[-7, 2]", "-7%2", "-7-2*int(double(-7)/2)"},
        {"%", "[a+1, b+1]", "(a+1)%(b+1)", "a+1-(b+1)*int(double(a+1)/(b+1))"},
        {"round", "[x]", "(int)(round(x))", "int(round(x))"},
        {"floor", "[x]", "(int)(floor(x))", "int(floor(x))"},
        {"ceil", "[x]", "(int)(ceil(x))", "int(ceil(x))"},
        {"int", "[x]", "(int)(x)", "int(x)"},
        {"choose", "[c, a, b]", "c?a:b", "c?a:b"},
        {"happens", "[e]", "e", "e"},
        {"as_number", "[f]", "f", "f"},
        {"nonnull", "[p]", "p", "p ne \"NULL\""},
        {"and", "[a, b]", "a&&b", "a&&b"},
        {",", "[a, b]", "a&&b", "a&&b"},
        {"or", "[a, b]", "a||b", "a||b"},
        {";", "[a, b]", "a||b", "a||b"},
        {"xor", "[a, b]", "a!=b", "a!=b"},
        {"<>", "[a, b]", "a!=b", "a!=b"},
        {"=\\=", "[a, b]", "a!=b", "a!=b"},
        {"=:=", "[a, b]", "a==b", "a==b"},
        {"not", "[x>0]", "! (x>0)", "! (x>0)"},
        {"^", "[x, 2]", "pow(x,2)", "pow(x,2)"},
        {"arctan", "[x]", "atan(x)", "atan(x)"},
        {"abs", "[x]", "myabs(x)", "abs(x)"},
        {"rand", "[]", "ryn_rand", "ryn_rand"},
        {"rand", "[x]", "ryn_rand(x)", "ryn_rand(x)"},
        {"fmod", "[x, y]", "fmod(x,y)", "fmod(x,y)"},
        {"hypot", "[x, y]", "hypot(x,y)", "hypot(x,y)"},
        {"max", "[x, y]", "max(x,y)", "max(x,y)"},
        {"<=", "[x, y]", "x<=y", "x<=y"},
        {"-", "[x]", "-x", "-x"},
        {"-", "[a, -1]", "a- -1", "a- -1"},
        {"==", "[phase, -2]", "phase== -2", "phase== -2"},
    };
    for (const auto& row : table) {
        EXPECT_EQ(combined(c, row.op, row.args), row.cxx) << row.op << row.args;
        EXPECT_EQ(combined(tcl, row.op, row.args), row.tcl) << row.op << row.args;
    }
}

TEST_F(Expressions, CombineFailsOnlyForTheWrongNumberOfArguments) {
    // These operators have a fixed number of operands in both targets, so one too few or too many
    // gives no term at all.
    const struct {
        const char* op;
        const char* args;
    } fails[] = {{"use_rand", "[]"}, {"use_rand", "[a, b]"}, {"/", "[a]"}, {"/", "[a, b, c]"}, {"//", "[a]"}};
    for (const auto& row : fails) {
        EXPECT_FALSE(combine(c, Atom(row.op), args(row.args))) << row.op << row.args;
        EXPECT_FALSE(combine(tcl, Atom(row.op), args(row.args))) << row.op << row.args;
    }
    // Tcl needs both operands to build its formula, so a single one fails there.
    EXPECT_FALSE(combine(tcl, Atom("%"), args("[a]")));
    EXPECT_EQ(combined(c, "%", "[a]"), "%(a)");  // C++ % is only renamed
}

// What a row builds is final: the int and / inside int(double(A)/B) are not
// mapped again, nor is the argument of (int).
TEST_F(Expressions, TermsARowBuildsAreNotMappedAgain) {
    // Mapped a second time, int would turn into the (int) cast and the division would get another
    // (double) around its numerator.
    const Term t = *combine(c, Atom("//"), args("[a, b]"));
    ASSERT_TRUE(t.is_compound(Atom("int"), 1));
    EXPECT_TRUE(t.arg(0).is_compound(Atom("/"), 2));
    // The inner abs stays abs, although combine maps abs itself to myabs in C++. A caller must
    // therefore convert the arguments before it combines them, working from the leaves up.
    EXPECT_EQ(w(*combine(c, Atom("int"), args("[abs(x)]"))), "(int)(abs(x))");
}

// The equation term choose(x>0, a/b, round(c)) converted from the leaves up,
// its references being x, a, b, c in C++ and $x, $a, $b, $c in Tcl.
TEST_F(Expressions, AWholeEquationConvertedFromTheLeavesUp) {
    // The parameter is a_ because one named a would hide the helper a(), which the body calls to
    // make atoms.
    auto convert = [](Language language, const char* x, const char* a_, const char* b, const char* c_) {
        const Term test = *combine(language, Atom(">"), std::vector<Term>{a(x), i(0)});
        const Term ratio = *combine(language, Atom("/"), std::vector<Term>{a(a_), a(b)});
        const Term rounded = *combine(language, Atom("round"), std::vector<Term>{a(c_)});
        return w(*combine(language, Atom("choose"), std::vector<Term>{test, ratio, rounded}));
    };
    EXPECT_EQ(convert(c, "x", "a", "b", "c"), "x>0?(double)(a)/b:(int)(round(c))");
    // The space before $b comes from the writer, which parts an operator from a following $; it
    // does not change the value in Tcl.
    EXPECT_EQ(convert(tcl, "$x", "$a", "$b", "$c"), "$x>0?double($a)/ $b:int(round($c))");
}

TEST_F(Expressions, WritingKeepsTokensApartAndBracketsByPriority) {
    // Brackets appear only where the grouping would otherwise change: a-(b-c) with 5, 3, 1 is 3,
    // but a-b-c is 1. The remainder ranks with the product and groups from the left, so a%(b*c)
    // keeps its brackets and (a%b)*c loses them. A conditional nested in the second branch needs
    // none, one in the first branch gets them. Spaces are put in where two symbols would run
    // together, as in != -1 or - (1), the latter also keeping the minus apart from the bracket.
    const std::pair<const char*, const char*> table[] = {
        {"'$a'-'$b'", "$a- $b"},
        {"'$i'<'$n'", "$i< $n"},
        {"!(x>0)", "! (x>0)"},
        {"-(1)", "- (1)"},
        {"-(a+b)", "- (a+b)"},
        {"(a+b)*c", "(a+b)*c"},
        {"a-(b-c)", "a-(b-c)"},
        {"a-b-c", "a-b-c"},
        {"'%'(a, b*c)", "a%(b*c)"},
        {"'%'(a, b)*c", "a%b*c"},
        {"'%'(a, -1)", "a%-1"},
        {"'!='(a, b)", "a!=b"},
        {"'!='(a, -1)", "a!= -1"},
        {"'!='(a, '$b')", "a!= $b"},
        {"(a&&b)||c", "a&&b||c"},
        {"a&&(b||c)", "a&&(b||c)"},
        {"'?'(c, ':'('?'(d, ':'(e, f)), g))", "c?(d?e:f):g"},
        {"'?'(c, ':'(a, '?'(d, ':'(e, f))))", "c?a:d?e:f"},
        {"'$p' ne '\"NULL\"'", "$p ne \"NULL\""},
        {"f(a+b, -1)", "f(a+b,-1)"},
        {"'(int)'(x)", "(int)(x)"},
        {"a-'(int)'(x)", "a-(int)(x)"},
        {"- '(double)'(x)", "- (double)(x)"},
    };
    for (const auto& [input, text] : table) EXPECT_EQ(w(term(input)), text) << input;
}

TEST_F(Expressions, FloatsAreWrittenWithSeventeenDigits) {
    // Seventeen significant digits are enough to read any double back exactly, which is why 0.1
    // shows its tail. Whole numbers keep a .0, since without it C++ would take 3 as an int and
    // divide it as one.
    const std::pair<double, const char*> table[] = {
        {0.1, "0.10000000000000001"}, {3.0, "3.0"}, {1.0e20, "1.0e+20"}, {2.5, "2.5"}, {-0.5, "-0.5"}};
    for (const auto& [value, text] : table) EXPECT_EQ(w(Term::flt(value)), text) << value;
    EXPECT_EQ(w(Term::compound("-", {a("a"), Term::flt(-0.5)})), "a- -0.5");
}

TEST_F(Expressions, PointerAndValueForms) {
    // Tcl passes a variable by its name, so the text is unchanged there; C++ takes the address,
    // with brackets around the whole operand.
    const BothTargets pointers[] = {{"x", "&(x)", "x"}, {"'p->y'", "&(p->y)", "p->y"}, {"x+1", "&(x+1)", "x+1"}};
    for (const auto& row : pointers) {
        EXPECT_EQ(w(make_pointer(c, term(row.input))), row.cxx) << row.input;
        EXPECT_EQ(w(make_pointer(tcl, term(row.input))), row.tcl) << row.input;
    }
    // The pointer is one atom holding finished text, so it has no arguments that a later step
    // could map.
    EXPECT_TRUE(make_pointer(c, a("x")).is_atom());

    // A C++ expression can stand as an argument as it is. A Tcl word cannot hold a computation, so
    // a compound term becomes an atom with [expr ...] around its text, while single atoms and
    // numbers stay as they are. The outer quotes come from text, which shows atoms quoted.
    const Term sum = term("a+1");
    EXPECT_EQ(text(make_expr(c, sum)), "a+1");
    EXPECT_EQ(text(make_expr(tcl, i(5))), "5");
    EXPECT_EQ(text(make_expr(tcl, a("$x"))), "'$x'");
    EXPECT_EQ(text(make_expr(tcl, Term::flt(2.5))), "2.5");
    EXPECT_EQ(text(make_expr(tcl, sum)), "'[expr a+1]'");
    EXPECT_EQ(text(make_expr(tcl, term("'$a'/'$b'"))), "'[expr $a/ $b]'");
}

// Cases that hold for any unit algebra that knows the plain units and 1.
TEST_F(Expressions, TypeForUnitNamesTheCxxType) {
    // Physical units all become double, truth values BOOLEAN, and enumerations with their members
    // int. Template arguments go through the same mapping at every depth: m gives double, then
    // pipe<double>, then delay<pipe<double>>. Names that match no rule, such as celltype, are kept
    // as type names.
    const std::pair<const char*, const char*> table[] = {
        {"real", "double"},
        {"m", "double"},
        {"s", "double"},
        {"1", "double"},
        {"boolean", "BOOLEAN"},
        {"cond_spec", "BOOLEAN"},
        {"const_int", "int"},
        {"a(colour)", "int"},
        {"n(colour)", "int"},
        {"any", "double"},
        {"class_template(delay, real)", "delay<double>"},
        {"class_template(delay, any)", "delay<double>"},
        {"class_template(pipe, boolean)", "pipe<BOOLEAN>"},
        {"class_template(delay, class_template(pipe, m))", "delay<pipe<double>>"},
        {"int", "int"},
        {"uint64_t", "uint64_t"},
        {"char", "char"},
        {"celltype", "celltype"},
    };
    for (const auto& [type, name] : table) EXPECT_EQ(w(type_for_unit(term(type))), name) << type;
    // These are compared with text and not w, which shows that an unmatched term comes back with
    // its structure unchanged.
    EXPECT_EQ(text(type_for_unit(term("foo(bar)"))), "foo(bar)");
    EXPECT_EQ(text(type_for_unit(term("'int**'"))), "'int**'");
}

TEST_F(Expressions, DollarTestLooksPastTheFirstBracketGroupOnly) {
    // True means that a $ in front would not read the whole name: $p->x reads only p, and
    // $x($i)($j) stops after the first index. The first closed bracket group is an array index and
    // is skipped, so the $i in x(1,$i) does no harm. In x($i the group is never closed, and in
    // x)($i the closing bracket comes first; nothing is skipped there and the $ counts.
    const std::pair<const char*, bool> table[] = {
        {"x", false},
        {"x(1,$i)", false},
        {"p->x", true},
        {"${p}::x", true},
        {"a<1>::x", true},
        {"[lindex $l 2]", true},
        {"[set p]::x", true},
        {"x($i)($j)", true},
        {"x($i", true},
        {"x)($i", true},
        {"x)(1)", false},
        {"", false},
    };
    for (const auto& [name, cannot] : table) EXPECT_EQ(cannot_be_dollared(name), cannot) << name;
}

}  // namespace
}  // namespace eng::testing
