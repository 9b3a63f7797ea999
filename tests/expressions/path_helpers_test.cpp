/*
 * Checks the helpers that rename storage, exchange runs of entries in a context path and step
 * outward past a level of instances. Paths are lists with the innermost entry first. Most cases
 * compare the text of a solved goal; those that parse a term themselves keep a handle on its
 * variables, to check that a search left them unbound.
 */
#include <gtest/gtest.h>

#include "equations/subexpression_rewrite.h"
#include "path_goals.h"

namespace eng::testing {
namespace {

class PathHelpers : public TermsTest {};

TEST_F(PathHelpers, SwapVarsReplacesOnlyBoundSubterms) {
    // The pattern in switch may hold variables, which the match binds, as f(X) does with f(y). An
    // unbound subterm is refused, since it would unify with any pattern and be renamed by
    // accident.
    expect_outcomes({
        {"swap_vars(switch(x1,target),x1,R,A)", "swap_vars(switch(x1,target),x1,target,0)"},
        {"swap_vars(switch(x1,target),X,R,A)", "fails"},
        {"swap_vars(switch(x1,target),x2,R,A)", "fails"},
        {"swap_vars(switch(f(X),target),f(y),R,A)", "swap_vars(switch(f(y),target),f(y),target,0)"},
        {"swap_vars(other,x1,R,A)", "fails"},
    });
}

TEST_F(PathHelpers, SwapVarsRenamesAStorageNameThroughoutABlockList) {
    // x1 stands here as a storage name, in a list and on both sides of an assignment, beside an X
    // that would unify with it.
    const Parsed p = parse("[make(arr(P,x1,[]),[x1],C,1,[assign(x1,x1+y*x1)]),make(z,[X],C,1,[])]");
    const std::optional<Term> renamed = replace_subexps(p.term, swap_vars, term("switch(x1,target)"));
    ASSERT_TRUE(renamed);
    EXPECT_EQ(shown(*renamed), "[make(arr(A,target,[]),[target],B,1,[assign(target,target+y*target)]),make(z,[C],B,1,[])]");
    // Looks at the original variable, since the text above shows just the rewritten term.
    EXPECT_TRUE(p["X"].is_var());
}

TEST_F(PathHelpers, SwapBackPutsTheNewRunInPlaceOfTheOld) {
    // Without an arc store no role is exclusive: the flag becomes new_dim.
    expect_outcomes({
        {"swap_back([a,b,c,d],path_substitution([b,c],[e],R),P,F)",
         "swap_back([a,b,c,d],path_substitution([b,c],[e],A),[a,e,d],new_dim)"},
        {"swap_back([a,b,c,b,c],path_substitution([b,X],[e],R),P,F)",
         "swap_back([a,b,c,b,c],path_substitution([b,c],[e],A),[a,e,b,c],new_dim)"},
        {"swap_back([a,b],path_substitution([],[e],R),P,F)", "swap_back([a,b],path_substitution([],[e],A),[e,a,b],new_dim)"},
        {"swap_back([a,b,c,d],PI,P,F)", "swap_back([a,b,c,d],A,[a,b,c,d],B)"},
        {"swap_back([a,b,c,d],path_substitution([x],[e],R),P,F)",
         "swap_back([a,b,c,d],path_substitution([x],[e],A),[a,b,c,d],B)"},
        {"swap_back([a,b],values_from_base([z]),P,F)", "swap_back([a,b],values_from_base([z]),[a,b],A)"},
        // A flag bound to no_dim keeps the path as it was and binds nothing.
        {"swap_back([a,b,X],path_substitution([b,c],[e],R),P,no_dim)",
         "swap_back([a,b,A],path_substitution([b,c],[e],B),[a,b,A],no_dim)"},
    });
}

TEST_F(PathHelpers, InstanceIndicesOfOneEntry) {
    // A named vm_loop gives one index, ind(P,pop), and no types. An unnamed one gives an index for
    // each type, counted from 0, and an open type list is closed to []. A set entry succeeds with
    // empty lists, which differs from the failure of entries that are no loop.
    expect_outcomes({
        {"indices_for(set(I,loop(3,int)),Is,Ts)", "indices_for(set(A,loop(3,int)),[],[])"},
        {"indices_for(sm(s,O,P,vm_loop(pop,[],[],Ph)),Is,Ts)",
         "indices_for(sm(s,A,B,vm_loop(pop,[],[],C)),[ind(B,pop)],[])"},
        {"indices_for(sm(s,O,P,vm_loop(M,[int,int,int],B,Ph)),Is,Ts)",
         "indices_for(sm(s,A,B,vm_loop(C,[int,int,int],D,E)),[ind(B,0),ind(B,1),ind(B,2)],[int,int,int])"},
        {"indices_for(sm(s,O,P,vm_loop(M,[],B,Ph)),Is,Ts)", "indices_for(sm(s,A,B,vm_loop(C,[],D,E)),[],[])"},
        {"indices_for(sm(s,O,P,vm_loop(M,T,B,Ph)),Is,Ts)", "indices_for(sm(s,A,B,vm_loop(C,[],D,E)),[],[])"},
        {"indices_for(sm(s,O,P,fm_loop([I1,I2],[int,boolean],A,Ph)),Is,Ts)",
         "indices_for(sm(s,A,B,fm_loop([C,D],[int,boolean],E,F)),[C,D],[int,boolean])"},
        {"indices_for(cond_section(c),Is,Ts)", "fails"},
        {"indices_for(sm(s,O,P,nbrs),Is,Ts)", "fails"},
        {"indices_for(sm(s,O,P,progen),Is,Ts)", "fails"},
        {"indices_for(sm(s,O,P,vm_retrieve(s,1,[i])),Is,Ts)", "fails"},
    });
}

TEST_F(PathHelpers, TheChainOneMultiInstanceLevelOut) {
    expect_outcomes({
        {"trim_one_multi_instance([set(I,loop(3,int)),sm(S1,O,P,vm_loop(pop,[],[],Ph)),"
         "sm(top,this,Q,fm_loop([],[],A,Ph2))],C)",
         "trim_one_multi_instance([set(A,loop(3,int)),sm(B,C,D,vm_loop(pop,[],[],E)),"
         "sm(top,this,F,fm_loop([],[],G,H))],[sm(top,this,F,fm_loop([],[],G,H))])"},
        {"trim_one_multi_instance([sm(s,o,P,fm_loop([I],[int],A,Ph)),set(I,loop(4,int)),"
         "sm(top,this,o,fm_loop([],[],B,Ph2))],C)",
         "trim_one_multi_instance([sm(s,o,A,fm_loop([B],[int],C,D)),set(B,loop(4,int)),"
         "sm(top,this,o,fm_loop([],[],E,F))],[sm(top,this,o,fm_loop([],[],E,F))])"},
        {"trim_one_multi_instance([sm(s,o,P,fm_loop([],[],A,Ph)),sm(top,this,o,fm_loop([],[],B,Ph2))],C)",
         "raises no_preceding_instance"},
        {"trim_one_multi_instance([],C)", "raises no_preceding_instance"},
    });
}

TEST_F(PathHelpers, ASearchThatFindsNoIndicesLeavesTypesOpen) {
    // indices_for alone would bind T to [] on this entry, so the search has to undo that binding
    // when it moves on.
    const Parsed p = parse("[sm(s,o,P,vm_loop(M,T,B,Ph))]");
    EXPECT_EQ(raised([&] { trim_one_multi_instance(p.term, Term::var()); }), "no_preceding_instance");
    EXPECT_TRUE(p["T"].is_var());
}

}  // namespace
}  // namespace eng::testing
