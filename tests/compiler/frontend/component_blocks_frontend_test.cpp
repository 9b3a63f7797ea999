// The make blocks of components and the made-at connection end to end
// through the probe.
#include <gtest/gtest.h>

#include <regex>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

const std::string prelude = R"TCL(
    proc probe_bindings {args} { puts "bindings: $args"; return "" }
    fe::start $ENGINE
)TCL";

std::string unnumbered(const std::string& text) { return std::regex_replace(text, std::regex("_[0-9]+"), "_"); }

TEST(ComponentBlocksFrontEnd, EachRelationAnswersUnderItsOwnName) {
    const auto run = run_front_end(prelude + R"TCL(
        foreach goal {
            {vars_only([none, I, none, 3], L)}
            {(S = sm(s,this,_,vm_loop(pop,[],[],_)), connect_params([make(a,[],[],1,[]), make(t,[made_at(k,[S]),x],[set(I,loop(3,int)),S],2,[])], L))}
            {connect_params([make(t,[made_at(later(v),[])],[],1,[])], L)}
            {connect_params([make(t,[x,made_at(lastvalue(v),[set(j,loop(4,int))])],[set(j,loop(4,int))],1,[])], O)}
            {get_assignment(instance(internal,n,1,elt(p,v,1-[]),1-[]), [], 1, [], [], _, N, B)}
            {get_assignment(instance(function,n,2,elt(p,v,1-[]),1-[]), [], 1, [], [], _, N, B)}
            {get_assignment(instance(limit,n,with_phase(P,[],3),elt(p,v,1-[]),1-[]), [], 2, [], [], _, N, B)}
        } { puts [fe::call $goal] }
        fe::finish
    )TCL", true);
    EXPECT_EQ(unnumbered(run.output),
              "bindings: I _ L {[_,3]}\nexit\n"
              "bindings: S {sm(s,this,_,vm_loop(pop,[],[],_))} I _ L {[make(t,[made_for(t,k,2),x],"
              "[set(_,loop(3,int)),sm(s,this,_,vm_loop(pop,[],[],_))],2,[]),"
              "make(made_for(t,k,2),[k],[sm(s,this,_,vm_loop(pop,[],[],_))],2,[]),make(a,[],[],1,[])]}\nexit\n"
              "{using_own_value(v)} calling connect_params([make(t,[made_at(later(v),[])],[],1,[])], L).\n"
              "bindings: O {[make(t,[lastvalue(v),x],[set(j,loop(4,int))],1,[])]}\nexit\n"
              "bindings: N {[]} B {[]}\nexit\n"
              "bindings: N {[]} B {[make(v,[],[],1,[assign(arr(this,v,[]),2)])]}\nexit\n"
              "bindings: P 2 N {[]} B {[make(v,[],[],2,[assign(arr(this,v,[]),3)]),make(checked(v),[v],[],2,[])]}\n"
              "exit\n");
}

}  // namespace
}  // namespace eng::testing
