// Loops, populations and channel members end to end: the probe, driven by
// the test front end, reaches each relation by its own name and arity;
// writers write into the stream of output_of/3.
#include <gtest/gtest.h>

#include "frontend_fixture.h"
#include "program_text_bindings.h"

namespace eng::testing {
namespace {

// Checks the code written for loops, population changes and channel members by running goals in
// one Tcl script per test and comparing all its output. The prelude must come first, since it
// supplies the printing procs and starts the engine. Each goal writes to S, output_of gathers the
// text into T, and text_of prints it. Other bindings appear by name, with engine variable numbers
// reduced to _ so that the literals do not depend on them.
const std::string prelude = bindings_by_line("S T") + R"TCL(
    fe::start $ENGINE
)TCL";

TEST(StatementLoopsFrontEnd, LoopsPopulationsAndTheExistenceTestAreWritten) {
    const auto run = run_front_end(prelude + R"TCL(
        puts [fe::call {output_of(S, do_assign_list(c, [open_index(glob(I, []), 10), assign(arr(this, x, [glob(I, [])]), 1), finish_level], 4, [x|_], S), T)}]
        puts -nonewline [text_of T]
        puts [fe::call {output_of(S, do_assign_list(tcl, [lose(this, fish, [dies]), test(cell, p, 1, [])], 4, [x|_], S), T)}]
        puts -nonewline [text_of T]
        puts [error_of [fe::call {output_of(S, do_assign_list(c, [start_submodel(fish, this, P, frob), finish_level], 4, [x|_], S), T)}]]
        fe::finish
    )TCL", true);
    // In the Tcl walk fishmeta holds the name of the variable that links to the current member,
    // hence the double set. A member that dies is unlinked by storing its next in that variable,
    // which has to happen before namespace delete takes next away; fishmeta then stays put, as it
    // already leads to the following member. Otherwise fishmeta moves on to the name of the
    // member's own next. The existence test links p in only when it is new, but advances cellmeta
    // either way.
    EXPECT_EQ(run.output,
              "I = loop\nexit\n"
              "    int loop;\n    for ( loop = 1; 10>=loop; ++loop ) {\n        this->x[loop-1] = 1;\n    }; /* end(for,loop) */\n"
              "exit\n"
              "    variable fishpointer\n"
              "    set ${this}::fishmeta ${this}::fish\n"
              "    while {[string compare [set [set ${this}::fishmeta]] 0]} {\n"
              "        abort_check $this\n"
              "        set fishpointer [set [set ${this}::fishmeta]]\n"
              "        set ${fishpointer}::new_instance 0\n"
              "        if {[set ${fishpointer}::dies]} {\n"
              "            set [set ${this}::fishmeta] [set ${fishpointer}::next]\n"
              "            namespace delete $fishpointer\n"
              "        } else { ;# [set ${fishpointer}::dies]\n"
              "            set ${this}::fishmeta ${fishpointer}::next\n"
              "        } ;# end(cond,[set ${fishpointer}::dies])\n"
              "    } ;# end(while,[set [set ${this}::fishmeta]])\n"
              "    if {[set ${p}::new_instance]} {\n"
              "        set ${p}::next [set $cellmeta]\n"
              "        set $cellmeta $p\n"
              "    } ;# end(cond,[set ${p}::new_instance])\n"
              "    set cellmeta ${p}::next\n"
              "cannot_convert_to_code(start_submodel(fish,this,_,frob))\n");
}

// The three make_create_proc goals share one U, so born is 2 in both the C and the Tcl call and
// hatch, met later, is 3. They have to stay in one goal, because a new query would start with a
// fresh list.
TEST(StatementLoopsFrontEnd, ChannelMembersAndBasePointersAnswerUnderTheirOwnNames) {
    const auto run = run_front_end(prelude + R"TCL(
        puts [fe::call {U = [x|_], output_of(S, (make_create_proc([c, this, '&(this->fishmeta)', 'this->fishcount', fish, 4, U], born, S), make_create_proc([tcl, this, '${this}::fishmeta', '${this}::fishcount', fish, 4, U], born, S), make_create_proc([c, this, '&(this->fishmeta)', 'this->fishcount', fish, 4, U], hatch, S)), T)}]
        puts -nonewline [text_of T]
        puts [fe::call {U = [x|_], output_of(S, add_for_channel(kids, [c, 'this->fishcount', mum, this, 'this->fishmeta', '*this->fishmeta', fish, 'this->fishcount', 4, U, S]), T)}]
        puts -nonewline [text_of T]
        puts [fe::call {output_of(S, add_for_channel(imm, [c, 'this->fishcount', this, this, 'this->fishmeta', '*this->fishmeta', fish, 'this->fishcount', 4, [x|_]]), T)}]
        puts [fe::call {get_base_ptrs([sm(a, this, p, k), set(i, loop(3, x)), sm(b, p, q, k)], Subs, Ptrs)}]
        puts [fe::call {get_base_ptrs([cond_section(c)], _, _)}]
        fe::finish
    )TCL", true);
    // Each pass of the channel loop uses up one of mum->kids and makes one member. The count is
    // raised before init_pop_member, which therefore receives the new total, and the meta pointer
    // moves to the new member's next last, since the lines before it still reach the member
    // through *this->fishmeta. get_base_ptrs skips the set entry and takes the third argument of
    // each sm, giving [p,q], but fails on cond_section.
    EXPECT_EQ(run.output,
              "U = [x,born,hatch|_]\nexit\n"
              "    this->fishcount = init_pop(&(this->fishmeta), this->born, this->fishcount, 2);\n"
              "    set ${this}::fishcount [init_pop ${this}::fishmeta [set ${this}::born] [set ${this}::fishcount] 2 ${this}::fishmaker fish]\n"
              "    this->fishcount = init_pop(&(this->fishmeta), this->hatch, this->fishcount, 3);\n"
              "U = [x,kids|_]\nexit\n"
              "    while ( mum->kids>=1 ) {\n"
              "        abort_check(this);\n"
              "        mum->kids = mum->kids-1;\n"
              "        ++this->fishcount;\n"
              "        *this->fishmeta = new fishtype;\n"
              "        init_pop_member(*this->fishmeta, this->fishcount, 2);\n"
              "        (*this->fishmeta)->baseptrs[0] = mum;\n"
              "        this->fishmeta = &((*this->fishmeta)->next);\n"
              "    }; /* end(while,New instances) */\n"
              "fail\n"
              "Subs = [a,b]\nPtrs = [p,q]\nexit\n"
              "fail\n");
}

}  // namespace
}  // namespace eng::testing
