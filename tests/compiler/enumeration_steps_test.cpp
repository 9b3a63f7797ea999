/*
 * Checks how the steps in a list of vm_spec_pair(Name,Step) terms are put into the open last
 * argument of the membership loops on a set of paths. insert_enum_phases walks each path, and the
 * paths nested inside a vm_loop, and unifies each loop's step with a pair of the same name. A
 * vm_loop without a fitting pair makes the whole call fail, while other entries may be passed
 * over.
 */
#include <gtest/gtest.h>

#include "block_terms.h"
#include "compiler/enumeration_steps.h"

namespace eng::testing {
namespace {

class EnumerationSteps : public TermsTest {};

TEST_F(EnumerationSteps, WithoutPairsOnlyPathsWithoutMemberLoopsPass) {
    EXPECT_TRUE(insert_enum_phases(term("[]"), term("[[],[set(I,loop(3,int)),sm(s,this,P,fm_loop([],[],A,E))]]")));
    EXPECT_TRUE(insert_enum_phases(term("[]"), term("[]")));
    // The vm_loop of s needs a pair, so an empty pair list fails here although cond_section(c)
    // before it needs none.
    EXPECT_FALSE(insert_enum_phases(term("[]"), term("[[cond_section(c),sm(s,this,P,vm_loop(pop,[],[],E))]]")));
}

// s1 has no pair, but as an fm_loop it may be skipped and E1 stays open. The walk goes on to s2,
// which takes 5.
TEST_F(EnumerationSteps, EntriesWithoutAPairArePassedOverUpToTheMemberLoop) {
    const Parsed p = parse("[[set(I,loop(3,int)),sm(s1,this,P1,fm_loop([glob(a,b)],[],A,E1)),"
                           "sm(s2,this,P2,vm_loop(pop,[],[],E2))]]");
    ASSERT_TRUE(insert_enum_phases(term("[vm_spec_pair(s2,5)]"), p.term));
    EXPECT_TRUE(p["E1"].is_var());
    EXPECT_EQ(shown(p["E2"]), "5");
}

// The vm_loop of s holds a nested path with base in it, so EB is set along with the steps of the
// outer path.
TEST_F(EnumerationSteps, EveryMembershipLoopOfEveryPathAndNestedPathTakesItsStep) {
    const Parsed p = parse("[[sm(s,this,P,vm_loop(pop,[],[[sm(base,this,Q,vm_loop(pop,[],[],EB))]],ES)),"
                           "  sm(f,this,R,fm_loop([],[],A,EF)), sm(top,this,T,vm_loop(pop,[],[],ET))],"
                           " [sm(g,this,U,fm_loop([],[],B,EG))]]");
    ASSERT_TRUE(insert_enum_phases(
        term("[vm_spec_pair(s,1),vm_spec_pair(base,2),vm_spec_pair(f,3),vm_spec_pair(top,4),vm_spec_pair(g,0)]"),
        p.term));
    EXPECT_EQ(shown(Term::list({p["ES"], p["EB"], p["EF"], p["ET"], p["EG"]})), "[1,2,3,4,0]");
}

// The pair for t is skipped by name. An open step takes 1 from the first pair for s; a step
// already set to 2 does not unify with 1 and goes on to the second pair; 3 fits neither, so the
// call fails.
TEST_F(EnumerationSteps, TheFirstPairWhoseStepUnifiesIsTaken) {
    const char* pairs = "[vm_spec_pair(t,9),vm_spec_pair(s,1),vm_spec_pair(s,2)]";
    const Parsed unset = parse("[[sm(s,this,P,vm_loop(pop,[],[],E))]]");
    ASSERT_TRUE(insert_enum_phases(term(pairs), unset.term));
    EXPECT_EQ(shown(unset["E"]), "1");
    EXPECT_TRUE(insert_enum_phases(term(pairs), term("[[sm(s,this,P,vm_loop(pop,[],[],2))]]")));
    EXPECT_FALSE(insert_enum_phases(term(pairs), term("[[sm(s,this,P,vm_loop(pop,[],[],3))]]")));
}

// s takes step 1 before t is found to have no pair. That binding is undone, so a caller sees all
// steps set or none.
TEST_F(EnumerationSteps, AFailureLeavesNoStepSet) {
    const Parsed p = parse("[[sm(s,this,P,vm_loop(pop,[],[],E))],[sm(t,this,Q,vm_loop(pop,[],[],F))]]");
    EXPECT_FALSE(insert_enum_phases(term("[vm_spec_pair(s,1)]"), p.term));
    EXPECT_TRUE(p["E"].is_var());
}

TEST_F(EnumerationSteps, ACyclicNestedPathEnds) {
    // The entry's nested paths hold the path of the entry itself.
    const Parsed p = parse("[sm(s,this,P,vm_loop(pop,[],N,E)),sm(t,this,Q,vm_loop(pop,[],[],F))]");
    // Binding N to the list that holds this very path makes the term endless, so a walk that
    // followed nested paths blindly would not return.
    ASSERT_TRUE(unify(p["N"], Term::list({p.term})));
    ASSERT_TRUE(insert_enum_phases(term("[vm_spec_pair(s,1),vm_spec_pair(t,2)]"), Term::list({p.term})));
    EXPECT_EQ(shown(Term::list({p["E"], p["F"]})), "[1,2]");
}

}  // namespace
}  // namespace eng::testing
