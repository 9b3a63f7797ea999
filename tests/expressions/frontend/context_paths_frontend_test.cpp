// Context paths, their algebra and helpers end to end through the probe.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// No model is built here, since the goals carry their paths and terms in their own text. The
// bindings arrive as alternating names and values, and Tcl braces a value that holds brackets or
// spaces, which is why an empty list prints as {[]}.
const std::string prelude = R"TCL(
    proc probe_bindings {args} { puts "bindings: $args"; return "" }
    fe::start $ENGINE
)TCL";

// The transcript with every variable written as _.
std::string unnumbered(const std::string& text) { return std::regex_replace(text, std::regex("_[0-9]+"), "_"); }

// Each goal must be one braced Tcl word with balanced braces. The braces keep Tcl from running the
// square brackets of the goal's lists as commands.
std::string transcript(const std::string& goals) {
    // The bindings are printed during the call and the answer after it, so a successful goal gives
    // two lines. Masking makes distinct variables look alike, so the expected text can't show
    // which of them are shared. It would also shorten an atom that ends in an underscore and
    // digits.
    return unnumbered(run_front_end(prelude + "foreach goal {" + goals + "} { puts [fe::call $goal] }\nfe::finish\n",
                                    true)
                          .output);
}

// A path lists its loops in the reverse order of the dimensions, and the conversion back to
// dimensions must undo that. A goal that fails prints no bindings, only its answer.
TEST(ContextPathsFrontEnd, PathsAnswerUnderTheirOwnNames) {
    // The dimensions [3,var,5] become loop 5, a population step and loop 3, and reading them back
    // gives [3,var,5] with none as the index of the population step. An empty path points from
    // this, while one that starts with a plain loop has no pointer and fails. Only the vm_loop
    // submodel is waited for, as enumerate(s1); the fm_loop one adds nothing. A vm_loop marked
    // start_only doesn't count as looping.
    EXPECT_EQ(transcript(R"TCL(
        {make_inds_for([3,var,5],[int,pop,int],L,[I,J,K])}
        {(make_inds_for([3,var,5],[int,pop,int],L,_), get_dims_from_loops(L, D, Is))}
        {pointer_from([], P)}
        {pointer_from([set(I,loop(3,int))], P)}
        {pointer_to([sm(a,o,p,progen),sm(b,O,q,progen)], this)}
        {(R = [sm(s,this,P,vm_loop(pop,[],[],E))], get_model_and_loops([set(I,loop(3,int))|R], R, L, C))}
        {get_model([set(I,loop(3,int)),sm(s,this,P,progen)], C)}
        {findall(E, has_extras([sm(a,o,p,progen),sm(b,o,q,nbrs)], [sm(b,o,q,nbrs)], E), Es)}
        {wait_for_submodels([sm(outside(s1),O,P,vm_loop(pop,[],[],Ph)),sm(s2,O2,P2,fm_loop(I,T,A,Ph2))], W)}
        {add_extra_dependencies([sm(s,o,p,vm_loop(pop,[],[],E))], [], [time], W)}
        {loops(sm(s,O,P,vm_loop(X,T,B,Ph)))}
        {loops(sm(s,O,P,vm_loop(start_only,T,B,Ph)))}
    )TCL"),
              "bindings: L {[set(_,loop(5,int)),sm(_,_,_,vm_loop(_,_,_,_)),set(_,loop(3,int))]} I _ J _ K _\nexit\n"
              "bindings: L {[set(_,loop(5,int)),sm(_,_,_,vm_loop(_,_,_,_)),set(_,loop(3,int))]} D {[3,var,5]} "
              "Is {[_,none,_]}\nexit\n"
              "bindings: P this\nexit\n"
              "fail\n"
              "bindings: O this\nexit\n"
              "bindings: R {[sm(s,this,_,vm_loop(pop,[],[],_))]} P _ E _ I _ L {[set(_,loop(3,int))]} "
              "C {[sm(s,this,_,vm_loop(pop,[],[],_))]}\nexit\n"
              "bindings: I _ P _ C {[sm(s,this,_,progen)]}\nexit\n"
              "bindings: E _ Es {[sm(a,o,p,progen)]}\nexit\n"
              "bindings: O _ P _ Ph _ O2 _ P2 _ I _ T _ A _ Ph2 _ W {[enumerate(s1)]}\nexit\n"
              "bindings: E _ W {[enumerate(s),time]}\nexit\n"
              "bindings: O _ P _ X _ T _ B _ Ph _\nexit\n"
              "fail\n");
}

// Two paths combine only when one fits the end of the other, so sizes are matched from the tail
// and a mismatch makes the goal fail instead of raising an error.
TEST(ContextPathsFrontEnd, TheAlgebraAnswersUnderItsOwnNames) {
    // Sizes [5,3] and [3] share their tail and give [5,3], but [5] with [3] fails, as does [5,3]
    // with [4,3], where 5 meets 4. Breaking at the last loop has three solutions, because the two
    // vm_retrieve steps before the loop may each stay with it or go to the part before. The
    // same_context goal fails although its terms differ only in O1 and O2: the comparison doesn't
    // unify them.
    EXPECT_EQ(transcript(R"TCL(
        {combine_paths([set(I,loop(5,int)),set(K,loop(3,int))], [set(J,loop(3,int))], C)}
        {combine_paths([set(I,loop(5,int))], [set(J,loop(3,int))], C)}
        {combine_paths([set(I,loop(5,int)),set(K,loop(3,int))], [set(J,loop(4,int)),set(L,loop(3,int))], C)}
        {longest_path([[a],[b,a]], L)}
        {longest_path([[a],[b]], L)}
        {special_combine_paths([set(A1,loop(2,int)),y,set(A2,loop(3,int)),z], [set(B1,loop(2,int)),set(B2,loop(3,int))], [], D)}
        {add_condition_to_context(make(t,[p],[set(I,loop(5,int))],1,[]), [[set(J,loop(5,int))],[q],c], B)}
        {findall(B-L-A, break_at_last_loop([x,sm(r,o,p,vm_retrieve(r,1,[i])),sm(s,o,q,vm_retrieve(s,1,[j])),set(I,loop(3,int)),y], B, L, A), All)}
        {merge_contexts([a,b], [b,c], M)}
        {same_context(sm(s,O1,P,fm_loop(I,T,A,Ph)), sm(s,O2,P,fm_loop(I,T,A,Ph)))}
        {combine_contexts([set(I,loop(5,int))], [cond_section(c),set(J,loop(5,int))], [], C)}
    )TCL"),
              "bindings: I _ K _ J _ C {[set(_,loop(5,int)),set(_,loop(3,int))]}\nexit\n"
              "fail\n"
              "fail\n"
              "bindings: L {[b,a]}\nexit\n"
              "fail\n"
              "bindings: A1 _ A2 _ B1 _ B2 _ D {[y,z,set(_,loop(2,int)),set(_,loop(3,int))]}\nexit\n"
              "bindings: I _ J _ B {make(t,[q,p],[cond_section(c),set(_,loop(5,int))],1,[])}\nexit\n"
              "bindings: B _ L _ A _ I _ All {[[x]-[sm(r,o,p,vm_retrieve(r,1,[i])),sm(s,o,q,vm_retrieve(s,1,[j])),"
              "set(_,loop(3,int))]-[y],[x,sm(r,o,p,vm_retrieve(r,1,[i]))]-[sm(s,o,q,vm_retrieve(s,1,[j])),"
              "set(_,loop(3,int))]-[y],[x,sm(r,o,p,vm_retrieve(r,1,[i])),sm(s,o,q,vm_retrieve(s,1,[j]))]-"
              "[set(_,loop(3,int))]-[y]]}\nexit\n"
              "bindings: M {[a,b,c]}\nexit\n"
              "fail\n"
              "bindings: I _ J _ C {[cond_section(c),set(_,loop(5,int))]}\nexit\n");
}


// The order of goals matters near the end: the definition of sum has to be asserted before the
// search that expects to find it.
TEST(ContextPathsFrontEnd, OperandHelpersAnswerUnderTheirOwnNames) {
    // Powers build up from 1, so 2 gives 1*m*m and -1 gives 1/m, while 0.5 raises a type error
    // because the exponent must be an integer. A scale factor of 1.0 is still written out. In the
    // choose form the last item needs no test: a is taken at 1, b at 2 and c otherwise, and an
    // empty list fails. The asserted sum is found before the built-in one, and the name is case
    // sensitive.
    EXPECT_EQ(transcript(R"TCL(
        {raise_units(m, 2, R)}
        {raise_units(m, -1, R)}
        {raise_units(m, 0.5, R)}
        {apply_scale_factor(1.0, x, S)}
        {inherently_bound(a(colour))}
        {inherently_bound(W)}
        {members_of_type(n(colour), M)}
        {(type_ind(5, A), type_ind(boolean, B), type_ind(colour, C), type_ind(records, D), type_ind(_, E))}
        {index_types(ind_spec(o, 1, pop, none), T)}
        {make_choose_form([a,b,c], S, 1, F)}
        {make_choose_form([], S, 1, F)}
        {assertz(function(lib, sum, real, [real]))}
        {findall(C-R-A, fn_or_op(sum, C, R, A), All)}
        {findall(C, fn_or_op('Sum', C, R, A), None)}
    )TCL"),
              "bindings: R 1*m*m\nexit\n"
              "bindings: R 1/m\nexit\n"
              "{error(type_error(integer,0.5),_)} calling raise_units(m, 0.5, R).\n"
              "bindings: S { 1.0*x}\nexit\n"
              "bindings: \nexit\n"
              "bindings: W boolean\nexit\n"
              "bindings: M a(colour)\nexit\n"
              "bindings: A int B boolean C a(colour) D int E _\nexit\n"
              "bindings: T int\nexit\n"
              "bindings: S _ F choose(_==1,a,choose(_==2,b,c))\nexit\n"
              "fail\n"
              "bindings: \nexit\n"
              "bindings: C _ R _ A _ All {[sum-real-[real],sum-numeric-[array_or_list_of_numerics]]}\nexit\n"
              "bindings: C _ R _ A _ None {[]}\nexit\n");
}

// Some of these helpers have more than one answer, and an argument the caller has already bound
// decides which one it gets.
TEST(ContextPathsFrontEnd, PathHelpersAnswerUnderTheirOwnNames) {
    // Putting [e] for [b,c] turns [a,b,c,d] into [a,e,d] and reports new_dim. Asking for no_dim
    // rejects that answer and gets the path back unchanged. The positions in ind count from 0.
    // Trimming drops everything up to and including the population step, and raises
    // no_preceding_instance when the path holds only the fm_loop of top.
    EXPECT_EQ(transcript(R"TCL(
        {swap_vars(switch(x1, target), x1, R, Again)}
        {swap_back([a,b,c,d], path_substitution([b,c],[e],R), P, F)}
        {swap_back([a,b,c,d], path_substitution([b,c],[e],R), P, no_dim)}
        {indices_for(sm(s,O,P,vm_loop(M,[int,int],B,Ph)), I, T)}
        {trim_one_multi_instance([set(I,loop(3,int)),sm(s,O,P,vm_loop(pop,[],[],Ph)),sm(top,this,Q,fm_loop([],[],A,Ph2))], C)}
        {trim_one_multi_instance([sm(top,this,Q,fm_loop([],[],A,Ph2))], C)}
        {with_capt(C, S, nowhere, x)}
    )TCL"),
              "bindings: R target Again 0\nexit\n"
              "bindings: R _ P {[a,e,d]} F new_dim\nexit\n"
              "bindings: R _ P {[a,b,c,d]}\nexit\n"
              "bindings: O _ P _ M _ B _ Ph _ I {[ind(_,0),ind(_,1)]} T {[int,int]}\nexit\n"
              "bindings: I _ O _ P _ Ph _ Q _ A _ Ph2 _ C {[sm(top,this,_,fm_loop([],[],_,_))]}\nexit\n"
              "{no_preceding_instance} calling trim_one_multi_instance([sm(top,this,Q,fm_loop([],[],A,Ph2))], C).\n"
              "fail\n");
}

}  // namespace
}  // namespace eng::testing
