// Waits on values made in other loop nests: where the wait is placed, the
// connecting blocks added, and the values of a preceding instance that
// cannot be given a loop level.
#include "compiler/made_at_links.h"

#include <gtest/gtest.h>

#include "block_terms.h"
#include "helpers/parsed_terms.h"

namespace eng::testing {
namespace {

// Blocks read from text in which S, E, N, A1, A2 and L stand for loop
// entries shared by identity: each letter is one term wherever it stands.
Term with_entries(const std::string& blocks) {
    const Term t = term("x(" + blocks +
                        ", S, E, N, A1, A2, L, "
                        "sm(s, this, P, vm_loop(pop, [int], [], _)), set(I, loop(3, const_int)), "
                        "sm(f, this, Q, fm_loop([glob(1, 2)], [], _, _)), "
                        "sm(a1, this, R, vm_loop(x, [], [[]], _)), sm(a2, this, U, vm_loop(x, [], [[], []], _)), "
                        "sm(al, this, W, fm_loop([], [], al_action(alarm, _), _)))");
    for (unsigned i = 1; i <= 6; ++i) EXPECT_TRUE(unify(t.arg(i), t.arg(i + 6)));
    return t.arg(0);
}

std::string connected(const std::string& blocks) {
    const Term in = with_entries(blocks);
    std::string out;
    const std::string error = error_of([&] { out = shown(connect_params(in)); });
    return error.empty() ? out : "raises " + error;
}

TEST(ConnectParams, AListWithoutMadeAtComesBackAsItIs) {
    const Term in = with_entries("[make(b, [k, later(x)], [E, S], 1, [a]), make(c, [], [], 0, [])]");
    const Term out = connect_params(in);
    EXPECT_EQ(out.deref().compound_cell(), in.deref().compound_cell());
    EXPECT_EQ(connect_params(term("[]")).deref().is_nil(), true);
}

TEST(ConnectParams, EachWaitIsPlacedAtTheSharedLoopLevel) {
    const struct {
        const char* blocks;
        const char* result;
    } cases[] = {
        // The block runs at the shared level: the key takes the wait's place,
        // at the front.
        {"[make(t, [a, made_at(k, [S])], [S], 1, [x])]",
         "[make(t,[k,a],[sm(s,this,A,vm_loop(pop,[int],[],B))],1,[x])]"},
        // Non-looping entries do not count: N lies between the key's and the
        // block's loops.
        {"[make(t, [made_at(k, [S])], [N, S], 1, [])]",
         "[make(t,[k],[sm(f,this,A,fm_loop([glob(1,2)],[],B,C)),sm(s,this,D,vm_loop(pop,[int],[],E))],1,[])]"},
        // One loop deeper: a made-for block in the section that keeps N,
        // which lies just inside the connection's loop.
        {"[make(t, [made_at(k, [S])], [E, N, S], 2, [x])]",
         "[make(t,[made_for(t,k,1)],[set(A,loop(3,const_int)),sm(f,this,B,fm_loop([glob(1,2)],[],C,D)),"
         "sm(s,this,E,vm_loop(pop,[int],[],F))],2,[x]),"
         "make(made_for(t,k,1),[k],[sm(f,this,B,fm_loop([glob(1,2)],[],C,D)),sm(s,this,E,vm_loop(pop,[int],[],F))],"
         "2,[])]"},
        // A block further in the list moves to the front; N counts the list.
        {"[make(a, [], [], 1, []), make(b, [made_at(k, [S])], [E, S], 1, [])]",
         "[make(b,[made_for(b,k,2)],[set(A,loop(3,const_int)),sm(s,this,B,vm_loop(pop,[int],[],C))],1,[]),"
         "make(made_for(b,k,2),[k],[sm(s,this,B,vm_loop(pop,[int],[],C))],1,[]),make(a,[],[],1,[])]"},
        // Two waits of one block: the later-resolved replacement comes first.
        {"[make(t, [made_at(k1, [S]), x, made_at(k2, [])], [S], 1, [])]",
         "[make(t,[made_for(t,k2,1),k1,x],[sm(s,this,A,vm_loop(pop,[int],[],B))],1,[]),"
         "make(made_for(t,k2,1),[k2],[],1,[])]"},
        // this_step/1 keys are connected like plain keys.
        {"[make(t, [made_at(this_step(k), [S])], [S], 1, [])]",
         "[make(t,[this_step(k)],[sm(s,this,A,vm_loop(pop,[int],[],B))],1,[])]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocks);
        EXPECT_EQ(connected(c.blocks), c.result);
    }
}

// Loop entries are matched as identical terms: an entry written out again
// with its own variables unifies with S but is another loop.
TEST(ConnectParams, EntriesThatOnlyUnifyAreDifferentLoops) {
    EXPECT_EQ(connected("[make(t, [made_at(k, [sm(s, this, _, vm_loop(pop, [int], [], _))])], [S], 1, [])]"),
              "[make(t,[made_for(t,k,1)],[sm(s,this,A,vm_loop(pop,[int],[],B))],1,[]),"
              "make(made_for(t,k,1),[k],[],1,[])]");
}

// Identical entries are the same loop though each is written out on its own.
TEST(ConnectParams, EntriesWrittenOutAgainIdenticallyAreTheSameLoop) {
    const struct {
        const char* blocks;
        const char* result;
    } cases[] = {
        {"[make(t, [x, made_at(lastvalue(v), [set(j, loop(4, int))])], [set(j, loop(4, int))], 1, [])]",
         "[make(t,[lastvalue(v),x],[set(j,loop(4,int))],1,[])]"},
        // A submodel entry between loop entries: the key is made inside
        // both, one loop out from the block.
        {"[make(t, [made_at(k, [sm(f, this, q, fm_loop([glob(1, 2)], [], none, 1)), set(i, loop(3, int))])], "
         "[set(j, loop(4, int)), sm(f, this, q, fm_loop([glob(1, 2)], [], none, 1)), set(i, loop(3, int))], 1, [])]",
         "[make(t,[made_for(t,k,1)],[set(j,loop(4,int)),sm(f,this,q,fm_loop([glob(1,2)],[],none,1)),"
         "set(i,loop(3,int))],1,[]),"
         "make(made_for(t,k,1),[k],[sm(f,this,q,fm_loop([glob(1,2)],[],none,1)),set(i,loop(3,int))],1,[])]"},
        // The same, but the submodel entries differ in a variable: only the
        // outer loop is shared.
        {"[make(t, [made_at(k, [sm(f, this, Q, fm_loop([glob(1, 2)], [], none, 1)), set(i, loop(3, int))])], "
         "[set(j, loop(4, int)), sm(f, this, R, fm_loop([glob(1, 2)], [], none, 1)), set(i, loop(3, int))], 1, [])]",
         "[make(t,[made_for(t,k,1)],[set(j,loop(4,int)),sm(f,this,A,fm_loop([glob(1,2)],[],none,1)),"
         "set(i,loop(3,int))],1,[]),make(made_for(t,k,1),[k],[set(i,loop(3,int))],1,[])]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocks);
        EXPECT_EQ(connected(c.blocks), c.result);
    }
}

TEST(ConnectParams, APrecedingInstancesValueIsReadOneLoopDeeperUnlessTheLoopStepsThroughThem) {
    const struct {
        const char* blocks;
        const char* result;
    } cases[] = {
        // An association with one base side: one loop deeper, at E.
        {"[make(t, [made_at(later(v), [A1])], [L, E, A1], 1, [])]",
         "[make(t,[made_for(t,later(v),1)],[sm(al,this,A,fm_loop([],[],al_action(alarm,B),C)),"
         "set(D,loop(3,const_int)),sm(a1,this,E,vm_loop(x,[],[[]],F))],1,[]),"
         "make(made_for(t,later(v),1),[later(v)],[set(D,loop(3,const_int)),sm(a1,this,E,vm_loop(x,[],[[]],F))],1,[])]"},
        // One loop deeper is the block's own level: the key itself.
        {"[make(t, [made_at(later(v), [S])], [E, S], 1, [])]",
         "[make(t,[later(v)],[set(A,loop(3,const_int)),sm(s,this,B,vm_loop(pop,[int],[],C))],1,[])]"},
        // An association with two base sides: at the shared level.
        {"[make(t, [made_at(later(v), [A2])], [E, A2], 1, [])]",
         "[make(t,[made_for(t,later(v),1)],[set(A,loop(3,const_int)),sm(a2,this,B,vm_loop(x,[],[[],[]],C))],1,[]),"
         "make(made_for(t,later(v),1),[later(v)],[sm(a2,this,B,vm_loop(x,[],[[],[]],C))],1,[])]"},
        // An alarm's submodel: at the shared level.
        {"[make(t, [made_at(later(v), [L])], [L], 1, [])]",
         "[make(t,[later(v)],[sm(al,this,A,fm_loop([],[],al_action(alarm,B),C))],1,[])]"},
        // No loop to go deeper into.
        {"[make(t, [made_at(later(v), [])], [], 1, [])]", "raises using_own_value(v)"},
        {"[make(t, [made_at(later(v), [S])], [N, S], 1, [])]", "raises using_own_value(v)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocks);
        EXPECT_EQ(connected(c.blocks), c.result);
    }
}

}  // namespace
}  // namespace eng::testing
