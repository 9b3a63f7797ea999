// The ordering of blocks into instruction lists end to end through the
// probe.
#include <gtest/gtest.h>

#include <regex>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// The bindings of the linked blocks and of the instruction lists (L, A, B,
// C, U, Is, Js) are left out; the tests bind their parts.
const std::string prelude = R"TCL(
    proc probe_bindings {args} {
        set shown {}
        foreach {name value} $args { if {$name ni {L A B C U Is Js}} { lappend shown $name $value } }
        puts "bindings: $shown"
        return ""
    }
    fe::start $ENGINE
    fe::stub FillProgressBox ""
)TCL";

// Variables are written with numbers that depend on the run of the engine, so _12 and _345 both
// become _ before the texts are compared.
std::string unnumbered(const std::string& text) { return std::regex_replace(text, std::regex("_[0-9]+"), "_"); }

// u needs e and e needs d, which is made in a loop of size 3. The update list is ordered first and
// takes u alone, so the full list that follows holds just d and e. Ordering the same list again
// gives [] because a placed block is not placed twice. In the third goal a and b need each other:
// only c is ordered, both stay marked as not yet ordered, and find_circle names them.
TEST(BlockOrderFrontEnd, AModelIsOrderedIntoItsUpdateAndEvaluationListsAndACircleLeftOut) {
    // The first two goals are in double quotes so that Tcl fills in the shared link and targets
    // texts; brackets inside those values are not evaluated again. The third goal has brackets of
    // its own and must stay in braces, or Tcl would run them as commands.
    const auto run = run_front_end(prelude + R"TCL(
        set link {set_free_phases([make(u,[e],[],1,[assign(u,u)]),make(e,[d],[],1,[assign(e,1)]),make(d,[],[set(I,loop(3,int))],1,[assign(d,2)])], 2, L), L = [A,B,C], mark_update_insts(A, U), mark_update_insts(B, _), mark_update_insts(C, _)}
        set targets {Is = [make(_,_,_,_,[I1]), make(I2,_,_,_,_), make(_,_,_,_,[I3])], Js = [make(_,_,_,_,[J1]), make(_,_,_,_,[J2]), make(J3,_,_,_,_), make(_,_,_,_,[J4]), make(J5,_,_,_,_), make(_,_,_,_,[J6])]}
        puts [fe::call "($link, order_all_assignments(2, U, Is), order_all_assignments(2, L, Js), $targets)"]
        puts [fe::call "($link, order_all_assignments(2, U, _), order_all_assignments(2, U, Ks))"]
        puts [fe::call {(set_free_phases([make(a,[b],[],1,[x]),make(b,[a],[],1,[x]),make(c,[],[],1,[x])], 2, L), L = [A,B,C], mark_update_insts(A, _), mark_update_insts(B, _), mark_update_insts(C, _), order_all_assignments(2, L, Is), Is = [make(_,_,_,_,[I1]), make(I2,_,_,_,_), make(_,_,_,_,[I3])], not_yet_ordered(A), not_yet_ordered(B), find_circle([A], [make(X,_,_,_,_), make(Y,_,_,_,_)]))}]
        fe::finish
    )TCL", true);
    // check_phase(-2,[]) opens each list and the last finish_level closes it. In the second list
    // open_index and the inner finish_level enclose d alone, and e comes after them because it
    // needs the completed array.
    EXPECT_EQ(unnumbered(run.output),
              "bindings: I _ I1 {check_phase(-2,[])} I2 u I3 finish_level J1 {check_phase(-2,[])} J2 open_index(_,3) "
              "J3 d J4 finish_level J5 e J6 finish_level\nexit\n"
              "bindings: I _ Ks {[]}\nexit\n"
              "bindings: I1 {check_phase(-2,[])} I2 c I3 finish_level X a Y b\nexit\n");
}

// Runs the ordering helpers one at a time on small hand-made blocks, mostly as pairs that differ
// in a single point. A later dependency leaves a block delayable and an earlier one does not; an
// enumerate target yields a vm_spec_pair with its step 2, an existence_tested target yields none.
TEST(BlockOrderFrontEnd, EachHelperAnswersUnderItsOwnName) {
    const auto run = run_front_end(prelude + R"TCL(
        foreach goal {
            {add_phase_conditions([[], [make(a,[]-[],[],[eval,1,1,1|_],[x])], []], -2, [], Out)}
            {relevant(2, new_context(all, 3), K)}
            {relevant(3, new_context(all, 3), K)}
            {get_vmsps(make(enumerate(s),[]-[],[],[eval,1,2,_|_],[]), P)}
            {get_vmsps(make(existence_tested(s),[]-[],[],[eval,1,2,_|_],[]), P)}
            {delayable(make(a,[later(b)]-[],[],[eval,1,2,_|_],[]))}
            {delayable(make(a,[earlier(b)]-[],[],[eval,1,2,_|_],[]))}
            {get_pass_ends(set(i, loop(3, int)), S, E)}
            {get_pass_ends(top, S, E)}
            {ptr_to_last_vm([sm(a,q,p,vm_loop(x,[],[],2)), set(I,loop(3,int)), sm(b,this,q,fm_loop([],[],_,1))], -2, N)}
            {decode_loop(rect_grid(w, h), K, As)}
            {decode_loop([2, 3], K, As)}
            {made_in(existence_tested, sm(s,this,p,vm_loop(x,[],[],_)), [make(_,[]-[],[],_,[]), make(existence_tested(s),[]-[],[],_,[])])}
            {made_in(existence_tested, sm(s,this,p,vm_loop(x,[],[],_)), [make(_,[]-[],[],_,[])])}
            {order_assignments(1, [], make_level(top, [make(a,[]-[],[],[eval,1,1,_|_],[x])], [make_level(cond_section(c), [make(b,[]-[],[cond_section(c)],[eval,1,1,_|_],[y])], [])]), [], O)}
            {order_all_assignments(2, [], O)}
            {order_all_assignments(2, [x], O)}
        } { puts [fe::call $goal] }
        fe::finish
    )TCL", true);
    // In the first answer the lists stand for successive phases counted from -2, so the middle one
    // is wrapped in check_phase(-1,[]) and the empty ones add nothing. The context of step 3 is
    // kept for step 2 and dropped for step 3. In the order_assignments answer the nested level is
    // enclosed in check_cond(c) and finish_level, and the fourth info entry, open in the input, is
    // 1 once a block is placed.
    EXPECT_EQ(unnumbered(run.output),
              "bindings: Out {[make(none,[]-_,_,_,[check_phase(-1,[])]),make(a,[]-[],[],[eval,1,1,1|_],[x]),"
              "make(none,[]-_,_,_,[finish_level])]}\nexit\n"
              "bindings: K {[new_context(all,3)]}\nexit\n"
              "bindings: K {[]}\nexit\n"
              "bindings: P {[vm_spec_pair(s,2)]}\nexit\n"
              "bindings: P {[]}\nexit\n"
              "bindings: \nexit\n"
              "fail\n"
              "bindings: S {make(none,[]-_,_,_,[open_index(i,3)])} E {make(none,[]-_,_,_,[finish_level])}\nexit\n"
              "fail\n"
              "bindings: I _ N {[new_context(p,2)]}\nexit\n"
              "bindings: K rect_grid As {[w,h]}\nexit\n"
              "bindings: K simple As {[2,3]}\nexit\n"
              "bindings: \nexit\n"
              "fail\n"
              "bindings: O {[make(a,[]-[],[],[eval,1,1,1|_],[x]),make(none,[]-_,_,_,[check_cond(c)]),"
              "make(b,[]-[],[cond_section(c)],[eval,1,1,1|_],[y]),make(none,[]-_,_,_,[finish_level])]}\nexit\n"
              "bindings: O {[]}\nexit\n"
              "{error(type_error(converted_block,x),_)} calling order_all_assignments(2, [x], O).\n");
}

}  // namespace
}  // namespace eng::testing
