// Program texts as the target languages read them: expressions and string
// constants made here, compiled by g++ and run, or run by tclsh.

#include "scratch_programs.h"
#include "codegen/expression_syntax.h"
#include "codegen/string_constants.h"
#include "program_text_test_support.h"

namespace eng::testing {
namespace {

// Each test hands statements to run_cxx or run_tcl, which wrap them in a whole program, save it in
// the scratch area and return what it prints, so the checks are on computed results and not on the
// wording of the code.
class CompiledTexts : public ProgramTextTest {
protected:


    // The body stands directly before the return statement, so it must be complete statements that
    // end in a newline.
    std::string run_cxx(const std::string& body) const {
        const std::string source = scratch_.saved("model.cpp",
                                         "#include <cmath>\n#include <cstdio>\n#include <cstring>\n"
                                         "int main() {\n" + body + "    return 0;\n}\n");
        const std::string program = scratch_.path("model");
        const std::string compiled = scratch_.output_of({"g++", "-std=c++17", "-o", program, source});
        // A build that prints nothing counts as good. EXPECT is needed here because ASSERT only
        // works in functions that return void; after a failed build the run is still tried.
        EXPECT_EQ(compiled, "") << body;
        return scratch_.output_of({program});
    }

    std::string run_tcl(const std::string& script) const {
        // Binary translation keeps Tcl from changing line ends or encoding characters, so the
        // bytes can be compared one by one.
        return scratch_.output_of({"tclsh", scratch_.saved("model.tcl", "fconfigure stdout -translation binary\n" + script)});
    }

    // The result of combine is dereferenced unchecked, so the operator must accept the number of
    // arguments given.
    static std::string expr(Language language, const char* op, std::string_view arguments) {
        return w(*combine(language, Atom(op), args(arguments)));
    }

    ScratchPrograms scratch_;
};

TEST_F(CompiledTexts, DivisionsAndRemaindersComputeAsInCxx) {
    std::string cxx_lines;
    std::string tcl_lines;
    // The negative operands matter: Tcl's own integer division and remainder round down, giving -4
    // and 1 for -7 and 2, where C++ gives -3 and -1.
    for (const auto& [op, arguments] : {std::pair{"/", "[1, 3]"}, {"//", "[7, 2]"}, {"//", "[-7, 2]"}, {"%", "[-7, 2]"},
                                        {"%", "[7, -2]"}, {"round", "[2.4]"}}) {
        // The cast lets one format print both int and double results.
        cxx_lines += "    std::printf(\"%.16g\\n\", (double)(" + expr(c, op, arguments) + "));\n";
        tcl_lines += "puts [expr {" + expr(tcl, op, arguments) + "}]\n";
    }
    const std::string expected = "0.3333333333333333\n3\n-3\n-1\n1\n2\n";
    EXPECT_EQ(run_cxx(cxx_lines), expected);
    EXPECT_EQ(run_tcl(tcl_lines), expected);
}

TEST_F(CompiledTexts, AConditionalWithACastReadsInBothTargets) {
    // Builds choose(2>0, 1/4, round(2.5)). The test holds, so the quotient is the result, and it
    // is 0.25 only if the division is done in floating point.
    const auto build = [](Language language) {
        const Term test = *combine(language, Atom(">"), std::vector<Term>{i(2), i(0)});
        const Term ratio = *combine(language, Atom("/"), std::vector<Term>{i(1), i(4)});
        const Term rounded = *combine(language, Atom("round"), std::vector<Term>{Term::flt(2.5)});
        return w(*combine(language, Atom("choose"), std::vector<Term>{test, ratio, rounded}));
    };
    EXPECT_EQ(run_cxx("    std::printf(\"%g\\n\", (double)(" + build(c) + "));\n"), "0.25\n");
    EXPECT_EQ(run_tcl("puts [expr {" + build(tcl) + "}]\n"), "0.25\n");
}

// Every control code, quotes and backslashes, and a digit right after an
// octal escape, read back unchanged.
TEST_F(CompiledTexts, StringConstantsReadBackUnchanged) {
    // The literal is split after \x1b because a hex escape would otherwise take in the 7 that
    // follows.
    const std::string text = "line\nquote\" back\\ cr\r bell\a1 esc\x1b" "7 tab\t {[$x]}; end";
    const std::string literal = make_constant_string(c, Term::atom_from_internal(text))->as_atom().text();
    ASSERT_EQ(literal.find('\r'), std::string::npos);
    ASSERT_EQ(literal.find('\a'), std::string::npos);
    // The length comes from strlen, so the text must hold no null character.
    EXPECT_EQ(run_cxx("    const char* s = " + literal + ";\n    std::fwrite(s, 1, std::strlen(s), stdout);\n"), text);

    const std::string word = make_constant_string(tcl, Term::atom_from_internal(text))->as_atom().text();
    EXPECT_EQ(run_tcl("set s " + word + "\nputs -nonewline $s\n"), text);
    // Were the word turned into a number on the way, the zeros would be lost and 7 printed.
    const std::string number_like = make_constant_string(tcl, a("007"))->as_atom().text();
    EXPECT_EQ(run_tcl("set s " + number_like + "\nputs -nonewline $s\n"), "007");
}

}  // namespace
}  // namespace eng::testing
