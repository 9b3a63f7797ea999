// Cutting levels out of an instruction list, base pointers, section
// conditions, base pointer declarations and the pieces of test conditions.
#include "codegen/level_helpers.h"
#include "program_text_test_support.h"

namespace eng::testing {
namespace {

using LevelHelpers = ProgramTextTest;

// An opener is known by its name and number of arguments together, and the arguments may be
// unbound.
TEST_F(LevelHelpers, TheSixOpenersStartALevelWhateverTheirArguments) {
    for (const char* opener : {"open_index(_, _)", "start_submodel(a, b, c, d)", "generate(_, _, _, _, _, _, _)",
                               "bound_gen_loop(_, _, _, _)", "check_phase(1, [])", "check_cond(_)"})
        EXPECT_TRUE(starts_a_level(term(opener))) << opener;
    // check_phase with one argument and the bare atom open_index have the right names but the
    // wrong arity. An unbound variable must not match by being unified with an opener.
    for (const char* other : {"check_phase(1)", "finish_level", "assign(x, 1)", "open_index", "_"})
        EXPECT_FALSE(starts_a_level(term(other))) << other;
}

// The list starts just after an opener. Each opener inside goes one level deeper and each
// finish_level comes one back, so the body keeps the inner finish_level terms, while the one that
// ends the level is in neither body nor rest.
TEST_F(LevelHelpers, ALevelEndsAtTheFinishLevelOfItsOwnDepth) {
    struct Case {
        const char* after_opener;
        const char* body;
        const char* rest;
    };
    // In the third case two openers follow each other, so the first two finish_level terms close
    // those and only the third ends the level, leaving nothing over.
    const Case cases[] = {
        {"[finish_level, d]", "[]", "[d]"},
        {"[a, open_index(i, n), b, finish_level, c, finish_level, d]", "[a,open_index(i,n),b,finish_level,c]", "[d]"},
        {"[check_cond(x), check_phase(1, []), finish_level, finish_level, finish_level]",
         "[check_cond(x),check_phase(1,[]),finish_level,finish_level]", "[]"},
    };
    for (const Case& k : cases) {
        const auto cut = get_rest_of_my_loop(term(k.after_opener));
        ASSERT_TRUE(cut) << k.after_opener;
        EXPECT_EQ(text(cut->body), k.body);
        EXPECT_EQ(text(cut->rest), k.rest);
    }
    // In the third list the only finish_level belongs to check_cond, so the outer level stays
    // open. An unbound tail is not filled in to make an end.
    for (const char* unclosed : {"[]", "[a, b]", "[check_cond(x), finish_level]", "[a | _]"})
        EXPECT_FALSE(get_rest_of_my_loop(term(unclosed))) << unclosed;
    // Depth 1 means that one inner level is already open: the first finish_level closes it and the
    // second is the exit.
    const auto from_depth_one = copy_to_exit(term("[a, finish_level, b, finish_level, c]"), 1);
    ASSERT_TRUE(from_depth_one);
    EXPECT_EQ(text(*from_depth_one), "[c]");
}

// The pointer at position k of n, counted from 0, goes to slot n-1-k, so a of three lands in slot
// 2. Restoring counts the same way, which brings each pointer back from the slot it was saved in.
TEST_F(LevelHelpers, BasePointersAreSavedLastFirstAndRestoredWithTheirTypes) {
    struct Case {
        Language language;
        const char* mode;
        const char* pointers;
        const char* types;
        const char* text;
    };
    // Types matter only when restoring in C++, where they give the cast. Saving leaves them
    // unbound, and Tcl writes no type at all.
    const Case cases[] = {
        {c, "save", "[a, b, c]", "_", "    m->baseptrs[2] = a;\n    m->baseptrs[1] = b;\n    m->baseptrs[0] = c;\n"},
        {tcl, "save", "[a, b, c]", "_",
         "    set ${m}::baseptrs(2) $a\n    set ${m}::baseptrs(1) $b\n    set ${m}::baseptrs(0) $c\n"},
        {c, "save", "[a]", "_", "    m->baseptrs[0] = a;\n"},
        {c, "restore", "[p]", "['Celltype*']", "    p = static_cast<Celltype*>(m->baseptrs[0]);\n"},
        {tcl, "restore", "[p]", "['Celltype*']", "    set p [set ${m}::baseptrs(0)]\n"},
        {c, "restore", "[p, q]", "['Atype*', 'Btype*']",
         "    p = static_cast<Atype*>(m->baseptrs[1]);\n    q = static_cast<Btype*>(m->baseptrs[0]);\n"},
        {c, "save", "[]", "_", ""},
    };
    for (const Case& k : cases) {
        MemoryOutput out;
        EXPECT_TRUE(move_base_ptrs(k.language, a("m"), a(k.mode), 4, term(k.pointers), term(k.types), out)) << k.pointers;
        EXPECT_EQ(out.text(), k.text);
    }
    MemoryOutput out;
    EXPECT_FALSE(move_base_ptrs(c, a("m"), a("swap"), 4, term("[a]"), term("_"), out));
    EXPECT_FALSE(move_base_ptrs(c, a("m"), a("restore"), 4, term("[a, b]"), term("['A*']"), out));
    EXPECT_FALSE(move_base_ptrs(c, a("m"), a("save"), 4, term("[a | _]"), term("_"), out));
    // An unknown mode, two pointers with one type and an open list all fail with no text written,
    // not even for the pointers that could have been moved.
    EXPECT_EQ(out.text(), "");
}

// The result is -2 where a condition holds and the current phase otherwise. With no contexts there
// is nothing to test, so the phase stands alone. A context other than all also requires the
// new_instance flag of that instance, and several contexts are joined by or, the last one first.
TEST_F(LevelHelpers, SectionConditionsRunTheSectionWhileANewContextHolds) {
    const BothTargets cases[] = {
        {"[]", "phase", "$phase"},
        {"[new_context(all, 3)]", "3>=phase? -2:phase", "3>= $phase? -2: $phase"},
        {"[new_context(m, 3)]", "3>=phase&&m->new_instance? -2:phase",
         "3>= $phase&&[set ${m}::new_instance]? -2: $phase"},
        {"[new_context(all, 1), new_context(all, 2), new_context(all, 3)]", "3>=phase||2>=phase||1>=phase? -2:phase",
         "3>= $phase||2>= $phase||1>= $phase? -2: $phase"},
    };
    for (const BothTargets& k : cases) {
        const auto cxx = make_section_cond(c, term(k.input));
        const auto tcl_cond = make_section_cond(tcl, term(k.input));
        ASSERT_TRUE(cxx && tcl_cond) << k.input;
        EXPECT_EQ(w(*cxx), k.cxx);
        EXPECT_EQ(w(*tcl_cond), k.tcl);
    }
    // The conditional term itself: condition 3 >= phase, values -2 and phase.
    EXPECT_EQ(debug_text(*make_section_cond(c, term("[new_context(all, 3)]"))), "?(>=(3,phase),:(-2,phase))");
    for (const char* bad : {"[oops]", "[new_context(all)]", "[new_context(all, 3) | _]", "oops"})
        EXPECT_FALSE(make_section_cond(c, term(bad))) << bad;
    // A context has exactly two arguments; a third makes it fail like any other unknown term.
    EXPECT_FALSE(make_new_base_cond(c, term("new_context(a, b, c)")));
}

// This order is why the section conditions above print the last context first. The operator is put
// between conditions only, so a single condition comes back unchanged.
TEST_F(LevelHelpers, JunctionsPutTheLastConditionInnermostAndLeftmost) {
    const Term conditions[] = {a("c1"), a("c2"), a("c3")};
    EXPECT_EQ(text(*build_junction(std::span(conditions, 1), a("&&"))), "c1");
    EXPECT_EQ(debug_text(*build_junction(conditions, a("||"))), "||(||(c3,c2),c1)");
    // There is no neutral value for an empty junction, so callers must handle the case of no
    // conditions themselves.
    EXPECT_FALSE(build_junction({}, a("||")));
}

TEST_F(LevelHelpers, TermRefsAreTheValuesOfTheNamedMembers) {
    auto refs = [](Language language, const char* names) {
        std::string out;
        for (const Term& ref : get_term_refs(language, a("p"), term(names))) out += w(ref) + ";";
        return out;
    };
    EXPECT_EQ(refs(c, "[alive, ok]"), "p->alive;p->ok;");
    EXPECT_EQ(refs(tcl, "[alive, ok]"), "[set ${p}::alive];[set ${p}::ok];");
    // A term that is not a list is taken as a finished condition and returned as it is, without
    // reading it through the pointer.
    EXPECT_EQ(refs(c, "cond"), "cond;");
    EXPECT_EQ(refs(c, "[]"), "");
    EXPECT_EQ(w(make_new_check(c, a("p"))), "p->new_instance");
    EXPECT_EQ(w(make_new_check(tcl, a("p"))), "[set ${p}::new_instance]");
}

// The first call binds the free name to Cellpointer. The second finds it bound and keeps it, but
// still writes the declaration again.
TEST_F(LevelHelpers, BasePointersAreDeclaredEveryTimeUnderTheirSubmodelsType) {
    MemoryOutput out;
    const Term name = Term::var();
    EXPECT_EQ(w(declare_ptrs(c, a("Cell"), name, 4, out)), "Celltype*");
    EXPECT_EQ(w(name), "Cellpointer");
    EXPECT_EQ(w(declare_ptrs(c, a("Cell"), name, 4, out)), "Celltype*");
    // Tcl declares a variable without a type, yet the C++ type is still returned. The given name
    // pp is kept and not replaced by one made from Pond.
    EXPECT_EQ(w(declare_ptrs(tcl, a("Pond"), a("pp"), 0, out)), "Pondtype*");
    EXPECT_EQ(out.text(), "    Celltype* Cellpointer;\n    Celltype* Cellpointer;\nvariable pp\n");
}

}  // namespace
}  // namespace eng::testing
