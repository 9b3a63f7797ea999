// How excrete/5 chooses its rules, what a statement binds, statements no
// rule takes, and statements written whole or not at all.
#include "codegen/line_renderer.h"
#include "codegen/statement_writer.h"
#include "statement_writer_test_support.h"

#include <gmock/gmock.h>

namespace eng::testing {
namespace {

using ::testing::StartsWith;

using StatementDispatch = ProgramTextTest;

// What excrete/5 raises for the statement, and that it wrote nothing.
std::string refused(Language language, const char* kind, const char* data) {
    // The buffer is new for each call, and the check on it does not end the function, so partial
    // text is reported here while the error still goes back to the caller.
    MemoryOutput out;
    const std::string error = raised([&] { excrete(language, term(kind), term(data), 4, out); });
    EXPECT_EQ(out.text(), "") << kind << " " << data;
    return error;
}

// The error holds the kind and then the data as a term, with quotes kept and the spaces after
// commas dropped, so the expected texts must follow that form and not the spelling of the input.
TEST_F(StatementDispatch, StatementsNoRuleTakesRaiseWithTheirKindAndData) {
    struct Case {
        Language language;
        const char* kind;
        const char* data;
        const char* error;
    };
    // Most rows have data of the wrong shape for a known kind: a declaration with five elements
    // where three or four are taken, or a context without its index list. The clear_memory text
    // stops at the underscore because an unbound variable prints with a number that is not fixed.
    const Case cases[] = {
        {c, "asignment", "x = 1", "failed_to_do_obsolete_thing(asignment,x=1)"},
        {tcl, "end(foo)", "'Some label'", "failed_to_do_obsolete_thing(end(foo),'Some label')"},
        {c, "variable_declaration", "[real, x, [], 1, 2]", "failed_to_do_obsolete_thing(variable_declaration,[real,x,[],1,2])"},
        {c, "procedure_start", "proc(void, f)", "failed_to_do_obsolete_thing(procedure_start,proc(void,f))"},
        {tcl, "global_declaration", "[real]", "failed_to_do_obsolete_thing(global_declaration,[real])"},
        {c, "clear_memory", "instance(variable, n, _, x, real-[])", "failed_to_do_obsolete_thing(clear_memory,instance(variable,n,_"},
        {tcl, "enter_context", "p = [q, cells]", "failed_to_do_obsolete_thing(enter_context,p=[q,cells])"},
        {tcl, "assign_space", "p = ['', sub, []]", "failed_to_do_obsolete_thing(assign_space,p=['',sub,[]])"},
        {c, "function", "f(x)", "failed_to_do_obsolete_thing(function,f(x))"},
        {c, "class_declaration", "x", "failed_to_do_obsolete_thing(class_declaration,x)"},
    };
    for (const Case& k : cases) EXPECT_THAT(refused(k.language, k.kind, k.data), StartsWith(k.error)) << k.kind;

    // A target other than the two is refused with the same error, even for a comment, which both
    // targets take with this data.
    MemoryOutput out;
    EXPECT_EQ(raised([&] { excrete(a("java"), a("comment"), a("x"), 0, out); }), "failed_to_do_obsolete_thing(comment,x)");
    EXPECT_EQ(out.text(), "");
}

// An error raised while a part of the statement is converted keeps its own term instead of
// becoming failed_to_do_obsolete_thing. The step up, for example, is evaluated as arithmetic and
// gives type_error(evaluable,up/0).
TEST_F(StatementDispatch, ErrorsOfThePiecesPassThrough) {
    EXPECT_THAT(refused(c, "assignment", "f(x) = 1"), StartsWith("error(type_error(atomic,f(x)),"));
    EXPECT_THAT(refused(tcl, "for_start", "[i, n, up]"), StartsWith("error(type_error(evaluable,up/0),"));
    EXPECT_THAT(refused(c, "release_memory", "f(x)"), StartsWith("error(type_error(atomic,f(x)),"));
}

TEST_F(StatementDispatch, AnUnboundDimensionListBecomesAScalarAfterAComment) {
    for (const auto& [language, expected] :
         {std::pair{c, "/* Next field had undefined dims */\n    double x;\n"},
          std::pair{tcl, ";# Next field had undefined dims\n    variable x\n"}}) {
        // The term is parsed again for each target because writing binds Dims to []; a shared term
        // would reach the second target as a plain scalar, without the comment.
        const Parsed p = parse("[real, x, Dims]");
        EXPECT_EQ(written(language, a("variable_declaration"), p.term, 4), expected);
        // This binding stays with the caller after the statement is written, unlike those the
        // renderer makes.
        EXPECT_EQ(text(p["Dims"]), "[]");
    }
}

// The renderer fits the data to its shape, completing a partial list; the
// statement is written and the data is as it was.
TEST_F(StatementDispatch, TheRenderersBindingsAreUndoneItsLinesWritten) {
    const Parsed p = parse("[cells | Rest]");
    EXPECT_EQ(written(c, a("release_space"), p.term, 4), "    delete [] cells;\n");
    EXPECT_TRUE(p["Rest"].is_var());

    // This call must come last, since it binds Rest in the same term that the checks above need
    // unbound.
    const auto lines = render(c, a("release_space"), p.term, 4);
    ASSERT_TRUE(lines);
    EXPECT_TRUE(p["Rest"].is_cons()) << "render/5 itself keeps them";
}

TEST_F(StatementDispatch, DirectRulesComeFirstAndTheRendererGivesTheSameText) {
    // The two text fields stay empty because the direct rule and the renderer are compared with
    // each other, not with a fixed text.
    const Statement both[] = {
        {"comment", "'a b'", 4, "", ""},
        {"for_start", "[i, n, 1]", 4, "", ""},
        {"function", "\"f(x)\"", 4, "", ""},
        {"procedure_call", "f(x, [1])", 4, "", ""},
    };
    for (const Statement& s : both) {
        for (Language language : {c, tcl}) {
            MemoryOutput direct;
            ASSERT_TRUE(strings_direct(language, term(s.kind), term(s.data), s.indent, direct)) << s.kind;
            const auto lines = render(language, term(s.kind), term(s.data), s.indent);
            ASSERT_TRUE(lines && lines->size() == 1) << s.kind;
            // Rendered lines carry no line end, while the direct rule writes one, so it is added
            // before comparing.
            EXPECT_EQ(direct.text(), w(lines->front()) + "\n") << s.kind;
        }
    }
    MemoryOutput out;
    // A kind or data without a direct rule gives false and no text, which leaves the statement
    // free for the renderer.
    EXPECT_FALSE(strings_direct(c, a("break"), a("x"), 0, out));
    EXPECT_FALSE(strings_direct(c, a("assign_space"), term("p = ['', s, [], _, []]"), 0, out));
    EXPECT_EQ(out.text(), "");
}

// A rule that fails or raises part way leaves no text and no bindings.
TEST_F(StatementDispatch, AStatementIsWrittenWholeOrNotAtAll) {
    // The name and the first value are fine and only f(x) cannot be written, so a writer that sent
    // out each line as it was ready would already have left the variable line behind.
    EXPECT_EQ(refused(tcl, "variable_declaration", "[int, v, [2], [a, f(x)]]"),
              "failed_to_do_obsolete_thing(variable_declaration,[int,v,[2],[a,f(x)]])");

    // The open tail Used is where a loop counter's name would be recorded for the dimension [3].
    // The member name f(x) raises, so the tail has to be unbound again afterwards.
    const Parsed p = parse("p = ['', f(x), [], [x | Used], [3]]");
    MemoryOutput out;
    EXPECT_THAT(raised([&] { excrete(tcl, a("assign_space"), p.term, 4, out); }),
                StartsWith("error(type_error(atomic,f(x)),"));
    EXPECT_EQ(out.text(), "");
    EXPECT_TRUE(p["Used"].is_var()) << "the counter it declared is not taken";
}

TEST_F(StatementDispatch, CommentTextsStayComments) {
    const Statement table[] = {
        {"comment", "'a */ b'", 0, "/* a * / b */\n", ";# a */ b\n"},
        {"comment", "'two\nlines'", 0, "/* two lines */\n", ";# two lines\n"},
        {"comment", "'ends in \\\\'", 0, "/* ends in \\ */\n", ";# ends in \\ \n"},
        {"end(cond)", "'x */ y'", 4, "    }; /* end(cond,x * / y) */\n", "    } ;# end(cond,x */ y)\n"},
        {"end(while)", "'a\nb'", 0, "}; /* end(while,a b) */\n", "} ;# end(while,a b)\n"},
        {"else_clause", "'*/\n'", 4, "    } else { /* * /  */\n", "    } else { ;# */ \n"},
        {"case_end", "'x\\\\'", 0, "break; // end(case,x\\)\n", "} ;# end(case,x\\)\n"},
        // The other target's text inside a comment.
        {"global_declaration", "[int, 'a*/b', []]", 0, "/* global a* /b\n */\n", "global a*/b\n"},
        {"procedure_defn", "[int, 'f(x)\nend\\\\']", 0, "int f(x)\nend\\;\n", ";# int f(x) end\\;\n\n"},
    };
    expect_texts(table);
}

}  // namespace
}  // namespace eng::testing
