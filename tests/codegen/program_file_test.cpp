// The pieces of the program file writer that need no front end: the exit
// procedure, the lines handed on unwritten, the graph set-up calls, the
// external procedures a model reserves, and the build's way in.
#include "codegen/program_file.h"

#include "codegen/evaluation_procedures.h"
#include "codegen/program_identifiers.h"
#include "compiler/program_writer_hook.h"
#include "model/model_query_test_support.h"
#include "program_text_test_support.h"

namespace eng::testing {
namespace {

using ProgramFileTest = ProgramTextTest;

// In Tcl the procedure runs inside the root's namespace, RYN_model<>, so
// it deletes the namespace it runs in rather than one by the root's name.
TEST_F(ProgramFileTest, TheExitProcedureFreesTheModelsInstance) {
    const BothTargets exit_procedure = {
        "instance(submodel, root, xrefs(model([], []), [], _), 'RYN_model', 'RYN_model'-[])",
        "    /* FREE ALL DATA STRUCTURES */\n"
        "\n"
        "void do_exitmodel () {\n"
        "\n"
        "    delete this;\n"
        "\n"
        "}; /* end(procedure,dummy) */\n",
        "    ;# FREE ALL DATA STRUCTURES\n"
        "\n"
        "proc do_exitmodel  {} {\n"
        "\n"
        "    namespace delete [namespace current]\n"
        "\n"
        "} ;# end(procedure,dummy)\n"};
    for (const auto& [language, expected] : {std::pair{c, exit_procedure.cxx}, {tcl, exit_procedure.tcl}}) {
        MemoryOutput out;
        make_exit_proc(language, term(exit_procedure.input), out);
        EXPECT_EQ(out.text(), expected);
    }
}

TEST_F(ProgramFileTest, LinesHandedOnAreWrittenUnquotedAndAnEmptyAtomIsAnEmptyLine) {
    MemoryOutput out;
    const std::vector<Term> lines = args("['}; /* end(class,RYN_model) */', '', 'a b', f(x)]");
    send_to_dest(out, lines);
    EXPECT_EQ(out.text(), "}; /* end(class,RYN_model) */\n\na b\nf(x)\n");
}

TEST_F(ProgramFileTest, EachGraphTableGivesOneSetUpCallInOrder) {
    struct Case {
        const char* setups;
        const char* calls;  // nullptr: no calls can be made
    } cases[] = {
        {"[]", "[]"},
        {"[[101, g, 1], [102, h, 2]]", "[setup_graph_data(101,g,1),setup_graph_data(102,h,2)]"},
        {"[[101, g] | _]", nullptr},
        {"[[]]", nullptr},
        {"[101]", nullptr},
    };
    for (const Case& k : cases) {
        const auto calls = generate_graph_handlers(term(k.setups));
        if (!k.calls) {
            EXPECT_FALSE(calls) << k.setups;
        } else {
            ASSERT_TRUE(calls) << k.setups;
            EXPECT_EQ(w(Term::list(*calls)), k.calls) << k.setups;
        }
    }
}

class ExternalProcedureTest : public ModelQueryTest {
protected:
    void SetUp() override {
        set_up_initial_state();
        ModelQueryTest::SetUp();
        model = node("M", "submodel", A("root"));
    }
    void external(const char* caption, const Term& container, const char* settings) {
        const Term s = node(caption, "submodel", container);
        EXPECT_TRUE(has_new_class_refinement(s, of("external_code", term(settings))));
    }
    Term model;
};

// zeta twice, beta once: each reserved once, sorted, between the reserved
// words and the run-time names; alpha's file is none, so it is not
// reserved; a component's settings count wherever it lies in the model.
TEST_F(ExternalProcedureTest, ProceduresOfIncludedCodeAreReservedOnceInTheirSortedPlace) {
    external("X", model, "[include = 'ext.h', procedure = zeta]");
    external("Y", model, "[procedure = zeta, include = 'ext.h']");
    external("Z", model, "[include = none, procedure = alpha]");
    external("W", node("Deep", "submodel", model), "[include = 'b.h', procedure = beta]");

    std::vector<Term> procedures;
    const Term p = V();
    uses_ext_proc(model, p, [&] {
        procedures.push_back(p.deref());
        return false;
    });
    std::sort(procedures.begin(), procedures.end(), [](const Term& a, const Term& b) { return w(a) < w(b); });
    EXPECT_EQ(w(Term::list(procedures)), "[beta,zeta,zeta]");

    const Term used = program_used_names(model);
    EXPECT_EQ(name_number(A("xor"), used), 73);
    EXPECT_EQ(name_number(A("beta"), used), 74);
    EXPECT_EQ(name_number(A("zeta"), used), 75);
    EXPECT_EQ(name_number(A("tree"), used), 76);
    EXPECT_EQ(name_number(A("cause"), used), 101);
    EXPECT_EQ(name_number(A("alpha"), used), 0);
}

// The build reaches the writer through its hook; a tree of another shape,
// or a language without rules, fails before anything is written or asked.
TEST_F(ProgramFileTest, TheBuildsHookFailsForATreeOfAnotherShape) {
    for (const auto& [language, tree] : {std::pair{"c", "model([], [])"},
                                         {"c", "model([], [instance(submodel, n, xrefs(model([], []), [], []), _, _), "
                                               "instance(submodel, m, xrefs(model([], []), [], []), _, _)])"},
                                         {"tcl", "model([], [instance(variable, n, e, elt(p, _, 1-[]), 1-[])])"},
                                         {"c", "tree"},
                                         {"pascal", "model([], [instance(submodel, n, xrefs(model([], []), [], []), _, _)])"}}) {
        MemoryOutput out;
        EXPECT_FALSE(hooks::protected_build(term(language), out, i(1), term(tree), term("[]"))) << tree;
        EXPECT_EQ(out.text(), "") << tree;
    }
}

}  // namespace
}  // namespace eng::testing
