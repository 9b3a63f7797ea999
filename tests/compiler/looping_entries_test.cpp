/*
 * Checks which entries of a block's loop path count as loops and when a block lies outside a loop
 * nest. open_separately answers for one entry, remove_non_loopers reduces a path to the entries
 * that loop, and such a reduced path is the nest that outside_loop compares with the block's own.
 * The tests bind the block's step before asking outside_loop, except where an unset step is the
 * case in question.
 */
#include <gtest/gtest.h>

#include "block_terms.h"
#include "compiler/looping_entries.h"

namespace eng::testing {
namespace {

class LoopingEntries : public TermsTest {};

// An fm_loop whose indices are all glob/2 does not loop, but one plain index such as i is enough,
// and so is an al_action with no index at all. A vm_loop with start_only does not loop.
TEST_F(LoopingEntries, EntriesThatLoopOnTheirOwn) {
    const std::pair<const char*, bool> cases[] = {
        {"set(I,loop(3,int))", true},
        {"set(I,loop(pra_bound(this,s),int))", true},
        {"sm(s,this,P,vm_loop(pop,[],[],E))", true},
        {"sm(s,this,P,vm_loop(start_only,[],[],E))", false},
        {"sm(s,this,P,vm_retrieve(t,3,[]))", true},
        {"sm(s,this,P,nbrs)", true},
        {"sm(s,this,P,progen)", false},
        {"cond_section(c)", true},
        {"[sm(s,this,P,nbrs)]", true},
        {"[set(I,loop(3,int))]", false},
        {"sm(s,this,P,fm_loop([glob(a,b),glob(c,d)],[],A,E))", false},
        {"sm(s,this,P,fm_loop([glob(a,b),i],[],A,E))", true},
        {"sm(s,this,P,fm_loop([],[],al_action(x,1),E))", true},
        {"other(x)", false},
    };
    for (const auto& [entry, loops] : cases) EXPECT_EQ(open_separately(term(entry)), loops) << entry;
}

TEST_F(LoopingEntries, RemoveNonLoopersKeepsTheLoopingEntriesInOrder) {
    EXPECT_EQ(shown(remove_non_loopers(term("[]"))), "[]");
    EXPECT_EQ(shown(remove_non_loopers(term("[sm(s,this,P,fm_loop([glob(a,b)],[],A,E)),"
                                            "sm(t,this,Q,vm_loop(start_only,[],[],F))]"))),
              "[]");
    EXPECT_EQ(shown(remove_non_loopers(term("[set(I,loop(3,int)),sm(s,this,P,progen),cond_section(c),"
                                            "sm(t,this,Q,fm_loop([i],[],A,E))]"))),
              "[set(A,loop(3,int)),cond_section(c),sm(t,this,B,fm_loop([i],[],C,D))]");
    // The open tail T makes this a partial list, which raises an error instead of being taken as
    // ended.
    EXPECT_EQ(error_of([] { remove_non_loopers(term("[cond_section(c)|T]")); }), "error(instantiation_error,A)");
}

TEST_F(LoopingEntries, ABlockIsNotOutsideItsOwnLoop) {
    const auto blocks = linked("[make(x,[],[cond_section(c),sm(s,this,P,fm_loop([glob(a,b)],[],A,E)),"
                               "set(I,loop(3,int))],1,[assign(x,1)])]");
    unify(info(blocks[0], 2), Term::integer(1));
    const Term loopers = remove_non_loopers(blocks[0].arg(2));
    EXPECT_FALSE(outside_loop(blocks[0], loopers, Term::integer(1)));
}

struct OutsideCase {
    const char* name;
    const char* step;     // the block's step ("_" for unset)
    const char* actions;
    const char* loopers;  // the loop nest in question
    bool outside;
};

// By its nest alone, a block is inside when the given nest is a final segment of its own looping
// entries. [set(_,loop(3,int))] and [] are such segments; [cond_section(c)] is not, as the set
// entry follows it in the block's path. Another step puts a block outside only if it has actions.
TEST_F(LoopingEntries, OutsideByAnotherStepWithActionsOrByAnotherLoopNest) {
    // The block's own looping entries: [cond_section(c), set(I, loop(3, int))].
    const OutsideCase cases[] = {
        {"same step, same nest", "1", "[a]", "[cond_section(c),set(_,loop(3,int))]", false},
        {"another step with actions", "2", "[a]", "[cond_section(c),set(_,loop(3,int))]", true},
        {"another step without actions", "2", "[]", "[cond_section(c),set(_,loop(3,int))]", false},
        {"unset step is only itself", "_", "[a]", "[]", true},
        {"a final segment of the nest", "1", "[a]", "[set(_,loop(3,int))]", false},
        {"the empty nest", "1", "[a]", "[]", false},
        {"not a final segment", "1", "[a]", "[cond_section(c)]", true},
        {"a deeper nest", "1", "[]", "[cond_section(d),cond_section(c),set(_,loop(3,int))]", true},
    };
    for (const auto& c : cases) {
        const auto blocks = linked(std::string("[make(x,[],[cond_section(c),sm(s,this,P,progen),set(I,loop(3,int))],1,") +
                                   c.actions + ")]");
        if (std::string(c.step) != "_") unify(info(blocks[0], 2), term(c.step));
        const Parsed loopers = parse(c.loopers);
        // This fresh variable is not the block's own unset step, so the block is outside even for
        // the empty nest.
        const Term step = std::string(c.step) == "_" ? Term::var() : Term::integer(1);
        EXPECT_EQ(outside_loop(blocks[0], loopers.term, step), c.outside) << c.name;
        // The comparison must leave no bindings: a variable bound by it would print differently
        // from a fresh parse of the same text.
        EXPECT_EQ(shown(loopers.term), shown(parse(c.loopers).term)) << c.name << ": loopers left bound";
        EXPECT_EQ(shown(blocks[0].arg(2)), "[cond_section(c),sm(s,this,A,progen),set(B,loop(3,int))]") << c.name;
    }
}

}  // namespace
}  // namespace eng::testing
