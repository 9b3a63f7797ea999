// The update marking, the loop check and the circle search end to end
// through the probe.
#include <gtest/gtest.h>

#include <regex>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// The bindings of the blocks themselves (A, B, C, M, L) are left out.
const std::string prelude = R"TCL(
    proc probe_bindings {args} {
        set shown {}
        foreach {name value} $args { if {$name ni {A B C M L}} { lappend shown $name $value } }
        puts "bindings: $shown"
        return ""
    }
    fe::start $ENGINE
    fe::stub FillProgressBox ""
)TCL";

// The transcript with every variable written as _ and the progress
// percentage left out.
std::string plain(const std::string& text) {
    return std::regex_replace(std::regex_replace(text, std::regex("_[0-9]+"), "_"),
                              std::regex("(FillProgressBox \\w+ \\{\\}) [0-9.e+-]+"), "$1");
}

TEST(LoopChecksFrontEnd, AModelIsSteppedAndItsLoopRefusedAfterTheProgressKeys) {
    const auto run = run_front_end(prelude + R"TCL(
        set link {set_free_phases([make(m,[later(b)],[set(I,loop(3,int))],1,[assign(m,1)]),make(b,[time],[],2,[assign(b,b)]),make(c,[time,b],[],2,[assign(c,1)])], 2, L), L = [M,B,C]}
        set mark {mark_update_insts(M, U1), mark_update_insts(B, U2), mark_update_insts(C, U3), mark_limit_checks(M, X)}
        set steps {M = make(_,_,_,[_,_,SM|_],_), B = make(_,_,_,[_,_,SB|_],_), C = make(_,_,_,[_,_,SC|_],_)}
        set update {U2 = [make(T,_,_,_,_)]}
        puts [fe::call "($link, $mark, check_functions(L, 1, U2), $steps, $update)"]
        puts [fe::call {(set_free_phases([make(m,[later(b)],[set(I,loop(3,int))],1,[assign(m,1)]),make(b,[m],[],1,[assign(b,1)])], 3, L), L = [M,B], mark_update_insts(M, _), mark_update_insts(B, _), check_functions(L, 3, []))}]
        puts [lmap c $fe::calls {lrange $c 0 2}]
        fe::finish
    )TCL", true);
    const std::string out = plain(run.output);
    EXPECT_NE(out.find("bindings: I _ U1 {[]} U2 {[make(b,[time]-[],[],[update,2,2,_|_],[assign(b,b)])]} U3 {[]} X {[]} "
                       "SM 1 SB 2 SC 1 T b\nexit\n"), std::string::npos) << out;
    EXPECT_NE(out.find("{condition_outside_loop(m,b,b)} calling"), std::string::npos) << out;
    EXPECT_NE(out.find("{FillProgressBox pl_xref {}} {FillProgressBox pl_sort {}} {FillProgressBox pl_loop {}} "
                       "{FillProgressBox pl_xref {}} {FillProgressBox pl_sort {}} {FillProgressBox pl_loop {}}"),
              std::string::npos)
        << out;
}

TEST(LoopChecksFrontEnd, EachRelationAnswersUnderItsOwnName) {
    const auto run = run_front_end(prelude + R"TCL(
        set ring {set_free_phases([make(a,[b],[],1,[]),make(b,[c],[],1,[]),make(c,[time,a,earlier(b)],[],1,[])], 3, [A,B,C])}
        foreach goal [list \
            {mark_update_insts(make(x,[]-[],[],[K,1,_,_|_],[assign(x,x)]), [make(T,_,_,_,_)])} \
            {mark_update_insts(make(x,[]-[],[],[K,1,_,_|_],[assign(x,y)]), R)} \
            {mark_limit_checks(make(checked(x),[]-[],[],[_,1,_,_|_],[]), [make(T,_,_,_,_)])} \
            {mark_unstepped(later(make(x,[]-[],[],[_,1,S,_|_],[])), 4, [make(T,_,_,_,_)], no)} \
            {mark_unstepped(earlier(make(x,[]-[],[],[_,1,S,_|_],[])), 4, R, yes)} \
            "($ring, update_antes_to_step(\[A\], 5), A = make(_,_,_,\[_,_,SA|_\],_), C = make(_,_,_,\[_,_,SC|_\],_))" \
            "($ring, find_circle(\[A\], \[make(X,_,_,_,_), make(Y,_,_,_,_), make(Z,_,_,_,_)\]))" \
            "($ring, findall(T, order(make(T,_,_,_,_), C), Ts), findall(x, order(_, C), Xs))" \
            "($ring, not_yet_ordered(A))" \
            "($ring, A = make(_,_,_,\[_,_,_,0|_\],_), not_yet_ordered(A))" \
            "($ring, C = make(_,_,_,\[_,_,_,0|_\],_), find_circle(\[B\], _))" \
            {find_circle([], C)} \
        ] { puts [fe::call $goal] }
        fe::finish
    )TCL", true);
    EXPECT_EQ(plain(run.output),
              "bindings: K update T x\nexit\n"
              "bindings: K eval R {[]}\nexit\n"
              "bindings: T checked(x)\nexit\n"
              "bindings: S 4 T x\nexit\n"
              "bindings: S _ R {[]}\nexit\n"
              "bindings: SA 5 SC 5\nexit\n"
              "bindings: X a Y c Z b\nexit\n"
              "bindings: T _ Ts {[a,b]} Xs {[x,x,x,x]}\nexit\n"
              "bindings: \nexit\n"
              "fail\n"
              "{ordering_failure(b)} calling (set_free_phases([make(a,[b],[],1,[]),make(b,[c],[],1,[]),"
              "make(c,[time,a,earlier(b)],[],1,[])], 3, [A,B,C]), C = make(_,_,_,[_,_,_,0|_],_), find_circle([B], _)).\n"
              "{error(domain_error(non_empty_list,[]),_)} calling find_circle([], C).\n");
}

}  // namespace
}  // namespace eng::testing
