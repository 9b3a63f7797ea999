// The walk of an instruction list: levels and their finish_level, the
// indents of nested blocks, the scope of names taken inside a block,
// instructions that cannot be written, and fill_instance_ids.
#include "statement_generator_test_support.h"

namespace eng::testing {
namespace {

using InstructionWalk = ProgramTextTest;

TEST_F(InstructionWalk, LevelsAreWrittenAroundTheirInstructionsAtTheirIndents) {
    const Walk walks[] = {
        {"[]", "", ""},
        // A phase test with nothing to guard is left out (its test may read
        // the new-instance flag of an instance not found yet); a condition
        // is written even so, for evaluating it may have effects.
        {"[check_phase(3, []), finish_level]", "", ""},
        {"[check_phase(-2, [new_context(arr(p, '', []), 1)]), finish_level, assign(arr(p, x, []), 1)]",
         "    p->x = 1;\n", "    set ${p}::x 1\n"},
        {"[check_cond(arr(p, c, [])), finish_level]",
         "    if (p->c) {\n    }; /* end(cond,p->c) */\n",
         "    if {[set ${p}::c]} {\n    } ;# end(cond,[set ${p}::c])\n"},
        // The inner finish_level closes the inner level only; what follows
        // the outer one is written at the outer opener's indent.
        {"[check_phase(3, []), assign(arr(this, x, []), 1), check_cond(arr(p, c, [])),"
         " assign(glob(y, [k+1]), arr(p1, x, [glob(i, [])]) + 1), finish_level,"
         " assign(arr(this, z, [3]), 2), finish_level, assign(arr(q, w, []), time(3))]",
         "    if (3>=phase) {\n"
         "        this->x = 1;\n"
         "        if (p->c) {\n"
         "            y[k] = p1->x[i-1]+1;\n"
         "        }; /* end(cond,p->c) */\n"
         "        this->z[3-1] = 2;\n"
         "    }; /* end(cond,3>=phase) */\n"
         "    q->w = ts[3];\n",
         "    if {3>= $phase} {\n"
         "        set ${this}::x 1\n"
         "        if {[set ${p}::c]} {\n"
         "            set y([expr k+1]) [expr {[set ${p1}::x($i)]+1}]\n"
         "        } ;# end(cond,[set ${p}::c])\n"
         "        set ${this}::z(3) 2\n"
         "    } ;# end(cond,3>= $phase)\n"
         "    set ${q}::w [glob_element ts 3]\n"},
    };
    expect_walks(walks);
}

TEST_F(InstructionWalk, AnInstructionNoTranslationTakesIsNamedAfterWhatWasWritten) {
    const Walk walks[] = {
        {"[finish_level]", "!cannot_convert_to_code(finish_level)", "!cannot_convert_to_code(finish_level)"},
        {"[check_phase(3, []), assign(arr(this, x, []), 1)]", "!cannot_convert_to_code(check_phase(3,[]))",
         "!cannot_convert_to_code(check_phase(3,[]))"},
        {"[assign(arr(this, x, []), 1), frob(1), assign(arr(this, y, []), 2)]",
         "    this->x = 1;\n!cannot_convert_to_code(frob(1))", "    set ${this}::x 1\n!cannot_convert_to_code(frob(1))"},
        // Inside a level the innermost instruction is named; the section's
        // opening line is out already.
        {"[check_cond(c), assign(arr(p, a, []), 1), assign(5, 1), finish_level]",
         "    if (c) {\n        p->a = 1;\n!cannot_convert_to_code(assign(5,1))",
         "    if {c} {\n        set ${p}::a 1\n!cannot_convert_to_code(assign(5,1))"},
        {"[_]", "!cannot_convert_to_code(_)", "!cannot_convert_to_code(_)"},
        // Each translation takes only its own name and arity.
        {"[check_phase(3)]", "!cannot_convert_to_code(check_phase(3))", "!cannot_convert_to_code(check_phase(3))"},
        {"[collect(arr(p, x, []))]", "!cannot_convert_to_code(collect(arr(p,x,[])))",
         "!cannot_convert_to_code(collect(arr(p,x,[])))"},
        {"[assign(arr(p, x, []), undefined_rule(_))]", "!cannot_convert_to_code(assign(arr(p,x,[]),undefined_rule(_)))",
         "!cannot_convert_to_code(assign(arr(p,x,[]),undefined_rule(_)))"},
    };
    expect_walks(walks);
}

TEST_F(InstructionWalk, AListThatIsNoProperListIsATypeError) {
    EXPECT_EQ(walked(c, "[assign(arr(p, a, []), 1) | tail]"), "    p->a = 1;\n!error(type_error(list,[assign(arr(p,a,[]),1)|tail]),_)");
}

// Names taken inside a conditional section are forgotten after it; names
// taken before it, and bindings made outside, stay.
TEST_F(InstructionWalk, NamesTakenInsideASectionAreForgottenAfterIt) {
    const Parsed p = parse(
        "[collect(arr(p, a, []), before), check_cond(c), collect(arr(p, b, []), inside),"
        " assign(glob(i, Indices), graph_id(inside_too)), finish_level, collect(arr(p, c, []), after)]");
    const Term used = term("[x | _]");
    EXPECT_EQ(walked(c, p.term, used),
              "    collect(&(p->a), 2);\n"
              "    if (c) {\n"
              "        collect(&(p->b), 3);\n"
              "        i = 4;\n"
              "    }; /* end(cond,c) */\n"
              "    collect(&(p->c), 3);\n");
    EXPECT_EQ(unnumbered(text(used)), "[x,before,after|_]");
    EXPECT_TRUE(p["Indices"].is_var());
}

TEST_F(InstructionWalk, AnInstructionThatFailsPartWayKeepsNoBindings) {
    // The index list is closed by the target before the value fails.
    const Parsed p = parse("[assign(glob(i, Indices), undefined_rule(_))]");
    const Term used = term("[x | _]");
    EXPECT_EQ(walked(c, p.term, used), "!cannot_convert_to_code(assign(glob(i,_),undefined_rule(_)))");
    EXPECT_TRUE(p["Indices"].is_var());
}

// A procedure of a large model holds very many instructions: the walk goes
// along the list, not deeper into the stack for each instruction.
TEST_F(InstructionWalk, ALongListIsWrittenWhole) {
    constexpr int count = 100000;
    const Term instruction = term("assign(arr(p, a, []), 1)");
    const std::vector<Term> instructions(count, instruction);
    const Term list = Term::list(instructions);
    MemoryOutput out;
    do_assign_list(c, list, 4, term("[x | _]"), out);
    EXPECT_EQ(out.text().size(), count * std::string("    p->a = 1;\n").size());
}

TEST_F(InstructionWalk, DoAssignmentFailsForAnInstructionNoTranslationTakes) {
    MemoryOutput out;
    EXPECT_FALSE(do_assignment(c, term("[frob, assign(arr(p, a, []), 1)]"), 4, term("[x | _]"), out));
    EXPECT_FALSE(do_assignment(c, term("[]"), 4, term("[x | _]"), out));
    EXPECT_EQ(out.text(), "");
    EXPECT_TRUE(do_assignment(c, term("[assign(arr(p, a, []), 1), assign(arr(p, b, []), 2)]"), 8, term("[x | _]"), out));
    EXPECT_EQ(out.text(), "        p->a = 1;\n        p->b = 2;\n");
}

TEST_F(InstructionWalk, InstanceIdsAreElementsInCxxAndOneListInTcl) {
    struct Case {
        Language language;
        int64_t first;
        const char* ids;
        const char* text;
    };
    const Case cases[] = {
        {c, 0, "[i, j+1, 3]", "    m->instanceid[0] = i;\n    m->instanceid[1] = j+1;\n    m->instanceid[2] = 3;\n"},
        {c, 2, "[i]", "    m->instanceid[2] = i;\n"},
        {c, 0, "[]", ""},
        {tcl, 0, "['$i', '$j', 3]", "    set ${m}::instanceid [concat $i $j 3]\n"},
        {tcl, 5, "[]", "    set ${m}::instanceid [concat]\n"},
    };
    for (const Case& k : cases) {
        MemoryOutput out;
        EXPECT_TRUE(fill_instance_ids(k.language, k.first, a("m"), term(k.ids), 4, out)) << k.ids;
        EXPECT_EQ(out.text(), k.text);
    }
    MemoryOutput out;
    EXPECT_FALSE(fill_instance_ids(c, 0, a("m"), term("[i | _]"), 4, out));
    EXPECT_EQ(out.text(), "");
}

}  // namespace
}  // namespace eng::testing
