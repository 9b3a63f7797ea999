/*
 * Checks how raw make/5 blocks are turned into linked ones whose dependencies are the blocks that
 * make them. The cases follow the work in order: one prerequisite becomes a dependency with an
 * optional key, a whole block is converted with the prerequisites its loops add, and link_blocks
 * then unifies the keys with the makers. Blocks are shared terms, so a binding made through a
 * dependency shows in the maker too. Terms are compared as text, in which unbound variables appear
 * as letters.
 */
#include <gtest/gtest.h>

#include "block_terms.h"
#include "compiler/dependency_linking.h"
#include "terms/order.h"

namespace eng::testing {
namespace {

class DependencyLinking : public TermsTest {};

struct PrerequisiteCase {
    const char* prerequisite;
    const char* dependency_and_keys;  // k(Dependency, Keys)
};

// A plain condition such as time stays as it is and has no key. Other prerequisites become an open
// block make(x,A,B,C,D), in which just the target is known, and that same block is the key to be
// resolved later. For this_step and later the key is wrapped in nodep, which changes what happens
// when no maker is found.
TEST_F(DependencyLinking, EachPrerequisiteBecomesItsDependencyAndKey) {
    const PrerequisiteCase cases[] = {
        {"time", "k(time,[])"},
        {"on_reset", "k(on_reset,[])"},
        {"on_step", "k(on_step,[])"},
        {"can_find_id(x)", "k(can_find_id(x),[])"},
        {"this_step(x)", "k(this_step(make(x,A,B,C,D)),[nodep(make(x,A,B,C,D))])"},
        {"later(lastvalue(x))", "k(later(make(lastvalue(x),A,B,C,D)),[nodep(make(lastvalue(x),A,B,C,D))])"},
        {"earlier(x)", "k(earlier(make(x,A,B,C,D)),[make(x,A,B,C,D)])"},
        {"arr(P,v,[I])", "k(make(arr(A,v,[B]),C,D,E,F),[make(arr(A,v,[B]),C,D,E,F)])"},
        {"made_at(cleared(i),[])", "k(make(made_at(cleared(i),[]),A,B,C,D),[make(made_at(cleared(i),[]),A,B,C,D)])"},
        {"time(1)", "k(make(time(1),A,B,C,D),[make(time(1),A,B,C,D)])"},
    };
    for (const auto& c : cases) {
        const LinkedPrerequisite linked = handle_key_functors(term(c.prerequisite));
        // Shows the optional key as a list of one or no entries, so that a missing key reads as []
        // in the expected text.
        const Term keys = linked.key ? Term::list({*linked.key}) : Term(atoms::nil);
        EXPECT_EQ(shown(Term::compound("k", {linked.dependency, keys})), c.dependency_and_keys) << c.prerequisite;
    }
    // An unbound prerequisite would match every form, so it raises an instantiation error instead
    // of picking one.
    EXPECT_EQ(error_of([] { handle_key_functors(Term::var()); }), "error(instantiation_error,A)");
}

struct ConversionCase {
    const char* name;
    const char* raw;
    const char* deps;
};

// Contexts list the innermost loop first. In the member and array case
// set(I,loop(pra_bound(this,p),int)) adds startable(p) and the vm_loop of s adds
// earlier(can_enter(s)), both ahead of the block's own time and y. With two loops of one kind the
// first listed alone counts, so inner gives can_enter(inner) and outer gives nothing. An fm_loop,
// a numeric bound and a lastvalue target add nothing.
TEST_F(DependencyLinking, LoopsAddTheirPrerequisitesInFrontInnermostOnly) {
    const ConversionCase cases[] = {
        {"no loops, no prerequisites", "make(x,[],[],1,[])", ""},
        {"member and array loop",
         "make(x,[time,y],[set(I,loop(pra_bound(this,p),int)),sm(s,this,P,vm_loop(pop,[],[],E))],1,[])",
         "startable(p) earlier(can_enter(s)) time y"},
        {"array loop without pra_bound", "make(x,[y],[set(I,loop(3,int))],1,[])", "y"},
        {"lastvalue target", "make(lastvalue(x),[y],[sm(s,this,P,vm_loop(pop,[],[],E))],1,[])", "y"},
        {"two member loops", "make(x,[],[sm(inner,p,Q,vm_loop(pop,[],[],E)),sm(outer,this,P,vm_loop(pop,[],[],F))],1,[])",
         "earlier(can_enter(inner))"},
        {"fixed-membership loop", "make(x,[],[sm(s,this,P,fm_loop([],[],A,E))],1,[])", ""},
        {"two array loops", "make(x,[],[set(I,loop(pra_bound(a,p),int)),set(J,loop(pra_bound(b,q),int))],1,[])",
         "startable(p)"},
    };
    for (const auto& c : cases) {
        const ConvertedForm form = convert_form(term(c.raw), Term::integer(4));
        EXPECT_EQ(deps_of(form.block), c.deps) << c.name;
        std::size_t expected_keys = 0;
        // A dependency that is an atom has no key and every other one has exactly one. The member
        // and array case has four dependencies, of which time is an atom, so three keys are
        // expected.
        for (Term d = BlockView(form.block).deps(); d.is_cons(); d = d.arg(1).deref())
            expected_keys += d.arg(0).is_atom() ? 0 : 1;
        EXPECT_EQ(form.keys.size(), expected_keys) << c.name;
    }
}

// The dependencies become a list paired with its end, []-[] when there are none. The raw step
// moves to the second place of an info list with an open tail, so that later passes can fill in
// the other places.
TEST_F(DependencyLinking, ConvertedBlockKeepsItsFieldsAndGetsAnInfoList) {
    EXPECT_EQ(shown(convert_form(term("make(x,[],[],2,[a])"), Term::integer(4)).block),
              "make(x,[]-[],[],[A,2,B,C|D],[a])");
    // An unbound step takes the default passed as second argument, here 4, while the step 2 above
    // is kept.
    EXPECT_EQ(shown(convert_form(term("make(x,[],[c],_,[])"), Term::integer(4)).block),
              "make(x,[]-[],[c],[A,4,B,C|D],[])");
    EXPECT_EQ(shown(convert_form(term("make(x,[],[],4,[])"), Term::integer(4)).block),
              "make(x,[]-[],[],[A,4,B,C|D],[])");
    EXPECT_EQ(error_of([] { convert_form(term("block(x)"), Term::integer(4)); }),
              "error(type_error(make_block,block(x)),A)");
    // The prerequisites must be a proper list; an open tail raises a type error rather than being
    // closed.
    EXPECT_EQ(error_of([] { convert_form(term("make(x,[a|T],[],1,[])"), Term::integer(4)); }),
              "error(type_error(list,[a|A]),B)");
}

TEST_F(DependencyLinking, ADependencyIsTheMakersBlockItself) {
    const auto blocks = linked("[make(a,[b,earlier(b)],[],1,[]),make(b,[],[],2,[])]");
    ASSERT_EQ(blocks.size(), 2u);
    const Term dep = BlockView(blocks[0]).deps().arg(0);
    // The dependency has to be the maker's own term and not an equal copy, or steps set later
    // would not reach the maker.
    EXPECT_TRUE(same_block(dep, blocks[1]));
    // Kind and step set through the dependency are the maker's.
    ASSERT_TRUE(unify(info(dep, 0), Term::atom("eval")));
    // Place 2 of the info list is separate from place 1, which still holds the raw step 2 of b,
    // hence eval,2,-1 in the text below.
    ASSERT_TRUE(unify(info(dep, 2), Term::integer(-1)));
    EXPECT_EQ(shown(blocks[1]), "make(b,[]-[],[],[eval,2,-1,A|B],[])");
    EXPECT_EQ(deps_of(blocks[0]), "b earlier(b)");
}

// Makers are tried in list order: t(X) unifies with t(1) before t(2) is looked at, so X becomes 1
// and is not tried again. The array key shares its variables with the maker's target, which makes
// Q and P, and J and I, the same variables.
TEST_F(DependencyLinking, TheFirstMakerWinsAndItsBindingsStay) {
    const Parsed raw = parse("[make(a,[t(X),arr(Q,v,[J])],[],1,[]),make(t(1),[],[],1,[]),make(t(2),[],[],1,[]),"
                             "make(arr(P,v,[I]),[],[],1,[])]");
    const auto converted = link_blocks(raw.term, Term::integer(4));
    ASSERT_TRUE(converted);
    EXPECT_EQ(shown(raw["X"]), "1");
    EXPECT_TRUE(identical(raw["Q"], raw["P"]));
    EXPECT_TRUE(identical(raw["J"], raw["I"]));
}

// A lastvalue or update target without a maker is not an error. It gets a block with no
// instructions and -2 in the three places after the kind, and its dependency list is left open at
// the end.
TEST_F(DependencyLinking, MissingLastvalueOrUpdateTokensGetTheirOwnEmptyBlocks) {
    const auto blocks = linked("[make(a,[earlier(lastvalue(x)),update(y)],[],1,[]),make(b,[lastvalue(x)],[],1,[])]");
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(shown(BlockView(blocks[0]).deps()),
              "[earlier(make(lastvalue(x),[]-A,[],[B,-2,-2,-2|C],[])),make(update(y),[]-D,[],[E,-2,-2,-2|F],[])]");
    const Term first = BlockView(blocks[0]).deps().arg(0).arg(0);
    const Term second = BlockView(blocks[1]).deps().arg(0);
    // The token x is missing for both a and b, yet each gets a block of its own, so a binding in
    // one does not reach the other.
    EXPECT_FALSE(same_block(first, second));
}

// The key t(X) comes first and can bind X to 1 before the missing token is reached. X must be free
// again after the error, so the bindings of a link that fails are undone.
TEST_F(DependencyLinking, AnyOtherMissingTokenRaisesCondNotFoundAndLeavesNothingBound) {
    for (const char* missing : {"cleared(x)", "arr(P,w,[])", "earlier(cleared(x))"}) {
        const Parsed raw = parse(std::string("[make(a,[t(X),") + missing + "],[],1,[]),make(t(1),[],[],1,[])]");
        const std::string error = error_of([&] { link_blocks(raw.term, Term::integer(4)); });
        EXPECT_EQ(error.rfind("cond_not_found(", 0), 0u) << missing << ": " << error;
        EXPECT_TRUE(raw["X"].is_var()) << missing;
    }
    EXPECT_EQ(error_of([] { link_blocks(term("[make(a,[cleared(x)],[],1,[])]"), Term::integer(4)); }),
              "cond_not_found(cleared(x))");
}

// Keys wrapped in nodep behave differently: without a maker the link gives no value, with neither
// an error nor an empty block, even when the target is a lastvalue. With a maker they resolve like
// the others, as the last part shows.
TEST_F(DependencyLinking, AMissingThisStepOrLaterTokenFailsEvenForLastvalue) {
    for (const char* raw : {"[make(a,[this_step(x)],[],1,[])]", "[make(a,[later(lastvalue(x))],[],1,[])]"}) {
        const Parsed p = parse(raw);
        EXPECT_FALSE(link_blocks(p.term, Term::integer(4)).has_value()) << raw;
    }
    const auto blocks = linked("[make(a,[later(b),this_step(b)],[],1,[]),make(b,[],[],1,[])]");
    EXPECT_EQ(deps_of(blocks[0]), "later(b) this_step(b)");
}

TEST_F(DependencyLinking, KeysAreResolvedOnlyAfterEveryBlockIsConverted) {
    // a is listed before its maker, and the maker's own loop prerequisite
    // needs a block listed last.
    const auto blocks = linked("[make(a,[b],[],1,[]),make(b,[],[sm(s,this,P,vm_loop(pop,[],[],E))],1,[]),"
                               "make(can_enter(s),[],[],1,[])]");
    EXPECT_EQ(deps_of(blocks[0]), "b");
    // This dependency is not in the raw block; conversion added it for the vm_loop of s, so its
    // key exists only after b is converted.
    EXPECT_EQ(deps_of(blocks[1]), "earlier(can_enter(s))");
}

// The relation works in both directions. An unbound block becomes make/5 with the given target and
// four open fields, and a block that is already filled in gives back its target.
TEST_F(DependencyLinking, UnfinishedInMakesABlockReference) {
    const Term block = Term::var();
    ASSERT_TRUE(unfinished_in(block, term("t(x)")));
    EXPECT_EQ(shown(block), "make(t(x),A,B,C,D)");
    const Term target = Term::var();
    ASSERT_TRUE(unfinished_in(term("make(y,[]-[],[],[],[])"), target));
    EXPECT_EQ(shown(target), "y");
}

}  // namespace
}  // namespace eng::testing
