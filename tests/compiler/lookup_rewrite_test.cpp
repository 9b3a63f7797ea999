// The lookup rewrite of a member generation: the lookup block found, its
// values assigned in place of the looked-up loops (direct form) or used to
// locate the member (retrieval form), and the helpers it is made of.
#include <gtest/gtest.h>

#include "compiler/lookup_rewrite.h"
#include "equations/subexpression_rewrite.h"
#include "model/model_query_test_support.h"
#include "ordering_terms.h"

namespace eng::testing {
namespace {

// An instruction block carrying the instructions, as text.
std::string ins(const std::string& instructions) { return "make(none,[]-_,_,_,[" + instructions + "])"; }

const std::string finish = ins("finish_level");
const std::string pop_b = ins("start_submodel(b,this,Q,vm_loop(pop,[],[],_))");

// The lookup block of the condition `which`, assigning k from the value
// chain.
std::string lookup(const std::string& chain) {
    return "make(k,[m,can_find_id(X)]-[],[],[eval,0,0,0|_],[assign(arr(P,k,[Kix]),(" + chain + "))])";
}

// A generation in the form the ordering hands it over, read as one term
// g(PhaseLists, Openings, Closings, S, Pointer, IndexValues) so that its
// parts share their variables.  X, the lookup block's condition node, is
// `which` unless the test binds it first.
struct Generation {
    Parsed parsed;
    PhaseLists lists;
    std::vector<Term> openings;
    std::vector<Term> closings;

    std::optional<LookupRewrite> rewrite() const {
        const Term& g = parsed.term;
        return rewrite_member_lookup(lists, openings, closings, g.arg(3), g.arg(4), g.arg(5));
    }
    const Term& var(std::string_view name) const { return parsed[name]; }
};

std::vector<Term> items(const Term& list) {
    std::vector<Term> out;
    EXPECT_TRUE(list_to_vector(list, out));
    return out;
}

Generation generation(const std::string& text, const Term& x = Term::atom("which")) {
    Generation g{parse(text), {}, {}, {}};
    if (const auto it = g.parsed.vars.find("X"); it != g.parsed.vars.end()) unify(it->second, x);
    for (const Term& l : items(g.parsed.term.arg(0))) g.lists.push_back(items(l));
    g.openings = items(g.parsed.term.arg(1));
    g.closings = items(g.parsed.term.arg(2));
    return g;
}

// A block as the tests read it: an instruction block as its instruction
// (or its list of them), a converted block as its target.
Term seen(const Term& block) {
    const Term b = block.deref();
    if (!is_block(b)) return b;
    if (!b.arg(0).is_atom(Atom("none"))) return b.arg(0);
    const Term& actions = b.arg(4).deref();
    return actions.is_cons() && actions.arg(1).is_nil() ? actions.arg(0) : actions;
}

Term seen(const std::vector<Term>& blocks) {
    std::vector<Term> out;
    for (const Term& b : blocks) out.push_back(seen(b));
    return Term::list(out);
}

// n finish_level blocks, as text.
std::string finishes(std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += (i ? "," : "") + finish;
    return out;
}

// The closings, each given one as e1, e2 ... by its place in the given
// list, a new one as what it carries.
Term named_closings(const std::vector<Term>& closings, const Generation& g) {
    std::vector<Term> out;
    for (const Term& c : closings) {
        Term name = seen(c);
        for (std::size_t k = 0; k < g.closings.size(); ++k)
            if (identical(c, g.closings[k])) name = Term::atom_from_internal("e" + std::to_string(k + 1));
        out.push_back(name);
    }
    return Term::list(out);
}

// [PhaseLists, Openings, Closings, Count], shown with one lettering of the
// variables across all four.
std::string shown_rewrite(const std::optional<LookupRewrite>& r, const Generation& g) {
    if (!r) return "fails";
    std::vector<Term> lists;
    for (const auto& l : r->phase_lists) lists.push_back(seen(l));
    return shown(Term::list({Term::list(lists), seen(r->openings), named_closings(r->closings, g), r->count}));
}

// Openings and phase lists open as many sections as they and the closings
// close, leaving two to the closings: bound_gen_loop's and generate's.
bool sections_paired(const LookupRewrite& r) {
    int64_t open = 2;
    auto count = [&](const std::vector<Term>& blocks) {
        for (const Term& b : blocks) {
            const Term s = seen(b);
            if (s.is_atom(Atom("finish_level")))
                --open;
            else if (s.is_compound(Atom("open_index"), 2) || s.is_compound(Atom("start_submodel"), 4) ||
                     s.is_compound(Atom("check_cond"), 1))
                ++open;
        }
    };
    count(r.openings);
    for (const auto& l : r.phase_lists) count(l);
    count(r.closings);
    return open == 0;
}

class LookupRewriteTest : public ModelQueryTest {
protected:
    void SetUp() override {
        ModelQueryTest::SetUp();
        set_up_initial_state();
    }
};

TEST_F(LookupRewriteTest, AGenerationWithoutAUsableLookupBlockIsHandedBackUnchanged) {
    struct Case {
        const char* name;
        std::string lists;
    } cases[] = {
        {"no block depends on can_find_id", "[[make(a,[m]-[],[],[eval,0,0,0|_],[assign(arr(P,a,[]),1)])," + finish + "]]"},
        {"the lookup block ends its list", "[[" + pop_b + "],[" + lookup("choose(1,u,v)") + "]]"},
        {"two actions", "[[make(k,[can_find_id(X)]-[],[],[eval,0,0,0|_],[assign(arr(P,k,[]),u),x])," + finish + "]]"},
        {"target none", "[[make(none,[can_find_id(X)]-[],[],_,[assign(arr(P,k,[]),u)])," + finish + "]]"},
        {"no arr/3 assigned", "[[make(k,[can_find_id(X)]-[],[],[eval,0,0,0|_],[assign(k,u)])," + finish + "]]"},
        {"no phase lists", "[]"},
    };
    for (const auto& c : cases) {
        const Generation g = generation("g(" + c.lists + ",[" + ins("open_index(I,w)") + "],[" + finish + "," + finish +
                                        "," + finish + "],s,P,[I])");
        const auto r = g.rewrite();
        ASSERT_TRUE(r) << c.name;
        EXPECT_TRUE(r->count.is_var()) << c.name;
        ASSERT_EQ(r->phase_lists.size(), g.lists.size()) << c.name;
        for (std::size_t l = 0; l < g.lists.size(); ++l) {
            ASSERT_EQ(r->phase_lists[l].size(), g.lists[l].size()) << c.name;
            for (std::size_t p = 0; p < g.lists[l].size(); ++p)
                EXPECT_TRUE(identical(r->phase_lists[l][p], g.lists[l][p])) << c.name;
        }
        EXPECT_EQ(shown(seen(r->openings)), shown(seen(g.openings))) << c.name;
        EXPECT_EQ(r->closings.size(), 3u) << c.name;
        EXPECT_TRUE(g.var("I").is_var()) << c.name;
    }
}

TEST_F(LookupRewriteTest, TwoValuesTakeTheTwoLoopsTheyLookUp) {
    // The lookup block ends a population loop nested in the submodel's
    // level: that loop's start moves in front of the generation and its end
    // goes; the block after it stays.  ind(P, 0) is the base side's index,
    // ind(P, 5) names no index of the generation.
    const Generation g = generation(
        "g([[],[" + pop_b + ",m," + lookup("choose(1,ind(P,0)+1,ind(P,5))") + "," + finish + ",after]],"
        "[" + ins("open_index(I,w)") + "," + ins("open_index(J,pra_bound(this,recs))") + "],"
        "[" + finishes(4) + "],s,P,[ind(R,0),I,J])");
    const auto r = g.rewrite();
    ASSERT_TRUE(r);
    EXPECT_EQ(shown_rewrite(r, g),
              "[[[],[assign(arr(A,k,[]),ind(B,0)+1>0&&ind(B,0)+1<=w&&"
              "(ind(A,5)>0&&ind(A,5)<=arr(this,recsmade,[])&&1)),after]],"
              "[start_submodel(b,this,C,vm_loop(pop,[],[],D)),m,"
              "[assign(arr('',scond,[2]),ind(B,0)+1),assign(arr('',scond,[1]),ind(A,5))]],"
              "[e2,e3,e4],2]");
    EXPECT_TRUE(sections_paired(*r));
    // The loops' indices now read the array's elements wherever they are used.
    EXPECT_EQ(shown(Term::list({g.var("I"), g.var("J")})), "[arr('',scond,[2]),arr('',scond,[1])]");
    // The value block keeps the lookup block's dependencies.
    EXPECT_EQ(deps_of(r->phase_lists[1][0]), "m can_find_id(which)");
}

TEST_F(LookupRewriteTest, TheShortestFittingSplitAndTheDirectFormComeFirst) {
    // One moved loop start, shown as x; the generation's openings vary.
    struct Case {
        const char* name;
        const char* chain;
        std::string openings;
        const char* rewritten;  // [Openings, Closings, Count]
    } cases[] = {
        {"two loops before a member loop kept as Post", "choose(1,u,v)",
         ins("open_index(I,w)") + "," + ins("open_index(J,h)") + "," + pop_b,
         "[[x,[assign(arr('',scond,[2]),u),assign(arr('',scond,[1]),v)],"
         "start_submodel(b,this,A,vm_loop(pop,[],[],B))],[e2,e3,e4,e5],2]"},
        {"one value over one member loop is retrieved", "u", pop_b,
         "[[start_submodel(b,this,A,vm_loop(start_only,B,C,D)),x,start_submodel(b,this,A,vm_retrieve(b,1,[u]))],"
         "[finish_level,finish_level,e1,e2,e3],1]"},
        {"one value over a loop and a member loop: the loop, in the shorter split", "u",
         ins("open_index(I,w)") + "," + pop_b,
         "[[x,assign(arr('',scond,[1]),u),start_submodel(b,this,A,vm_loop(pop,[],[],B))],[e1,e2,e3,e4],1]"},
        {"a member loop in front stays in front", "u", pop_b + "," + ins("open_index(I,w)"),
         "[[start_submodel(b,this,A,vm_loop(pop,[],[],B)),x,assign(arr('',scond,[1]),u)],[e1,e2,e3,e4],1]"},
        {"two values over a loop and a member loop: the loop's pairing undone, the member retrieved",
         "choose(1,u,v)", ins("open_index(I,w)") + "," + pop_b,
         "[[open_index(A,w),start_submodel(b,this,B,vm_loop(start_only,C,D,E)),x,"
         "start_submodel(b,this,B,vm_retrieve(b,2,[u,v]))],[finish_level,finish_level,e1,e2,e3,e4],2]"},
    };
    for (const auto& c : cases) {
        const std::string moved = ins("start_submodel(c,this,N,vm_loop(pop,[],[],_))");
        const std::size_t n = items(term("[" + c.openings + "]")).size();
        const Generation g = generation("g([[" + moved + "," + lookup(c.chain) + "," + finish + "]],[" + c.openings +
                                        "],[" + finishes(n + 2) + "],s,P,[])");
        const auto r = g.rewrite();
        ASSERT_TRUE(r) << c.name;
        EXPECT_TRUE(sections_paired(*r)) << c.name;
        std::vector<Term> openings;
        for (const Term& b : r->openings) {
            const Term s = seen(b);
            openings.push_back(s.is_compound(Atom("start_submodel"), 4) && s.arg(0).is_atom(Atom("c")) ? Term::atom("x")
                                                                                                       : s);
        }
        EXPECT_EQ(shown(Term::list({Term::list(openings), named_closings(r->closings, g), r->count})), c.rewritten)
            << c.name;
        ASSERT_EQ(r->phase_lists.size(), 1u) << c.name;
        EXPECT_EQ(r->phase_lists[0].size(), 1u) << c.name << ": only the value block stays";
    }
}

TEST_F(LookupRewriteTest, ValuesThatFitNoSplitStopTheBuildNamingTheConditionsSubmodel) {
    const Term sites = node("Sites", "submodel", A("root"));
    name_node(sites, A("Sites"));
    const Term which = node("Which", "condition", sites);
    struct Case {
        const char* name;
        std::string lists;
        std::string openings;
    } cases[] = {
        {"two values, one loop", "[[" + pop_b + "," + lookup("choose(1,u,v)") + "," + finish + "]]",
         ins("open_index(I,w)")},
        {"two values over a loop and a conditional section",
         "[[" + pop_b + "," + lookup("choose(1,u,v)") + "," + finish + "]]",
         ins("open_index(I,w)") + "," + ins("check_cond(c)")},
        {"the lookup block followed by a block other than finish_level",
         "[[" + pop_b + "," + lookup("u") + ",next," + finish + "]]", ins("open_index(I,w)")},
        {"the lookup block followed by another instruction", "[[" + lookup("u") + "," + pop_b + "]]",
         ins("open_index(I,w)")},
    };
    for (const auto& c : cases) {
        const Generation g =
            generation("g(" + c.lists + ",[" + c.openings + "],[" + finishes(3) + "],s,P,[])", which);
        EXPECT_EQ(error_of([&] { g.rewrite(); }), "bad_instance_lookup('Sites')") << c.name;
        if (const auto it = g.parsed.vars.find("I"); it != g.parsed.vars.end()) {
            EXPECT_TRUE(it->second.is_var()) << c.name << ": an undone pairing leaves the index free";
        }
    }
}

TEST_F(LookupRewriteTest, RevisingTheOrderingUndoesTheIndexBindings) {
    const Generation g = generation("g([[" + pop_b + "," + lookup("u") + "," + finish + "]],[" +
                                    ins("open_index(I,w)") + "],[" + finishes(3) + "],s,P,[])");
    {
        TrailScope revised;  // the ordering's alternative, given up
        ASSERT_TRUE(g.rewrite());
        EXPECT_FALSE(g.var("I").is_var());
    }
    EXPECT_TRUE(g.var("I").is_var());
}

TEST_F(LookupRewriteTest, ALookupChainGivesItsValuesInOrder) {
    struct Case {
        const char* expr;
        const char* counted;
    } cases[] = {
        {"choose(1,a,choose(1,b,c))", "3-[a,b,c]"},
        {"choose(1,a,b)", "2-[a,b]"},
        {"choose(1,a,choose(0,b,c))", "2-[a,choose(0,b,c)]"},
        {"choose(2,a,b)", "1-[choose(2,a,b)]"},
        {"choose(1.0,a,b)", "1-[choose(1.0,a,b)]"},
        {"x+1", "1-[x+1]"},
        {"V", "1-[A]"},
    };
    for (const auto& c : cases) {
        const LookupValues v = count_and_list_lookups(term(c.expr));
        EXPECT_EQ(shown(Term::compound("-", {Term::integer(v.count), Term::list(v.values)})), c.counted) << c.expr;
    }
}

// && is written left-associative: the test, joined from the right, shows
// its nesting in the brackets after each condition.
TEST_F(LookupRewriteTest, EachLoopIsPairedWithAValueAndItsRangeTested) {
    const Parsed p = parse("[" + ins("open_index(I,w)") + "," + ins("open_index(J,pra_bound(q,recs))") + "," +
                           ins("open_index(K,3)") + "]");
    const auto paired = assign_and_test_limit(Term::atom("scond"), items(p.term), {term("a"), term("b"), term("c")});
    ASSERT_TRUE(paired);
    EXPECT_EQ(shown(Term::list({Term::list(paired->assignments), paired->test})),
              "[[assign(arr('',scond,[3]),a),assign(arr('',scond,[2]),b),assign(arr('',scond,[1]),c)],"
              "a>0&&a<=w&&(b>0&&b<=arr(q,recsmade,[])&&(c>0&&c<=3&&1))]");
    EXPECT_EQ(shown(Term::list({p["I"], p["J"], p["K"]})), "[arr('',scond,[3]),arr('',scond,[2]),arr('',scond,[1])]");
    const auto none = assign_and_test_limit(Term::atom("scond"), {}, {});
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->assignments.empty());
    EXPECT_EQ(shown(none->test), "1");
}

TEST_F(LookupRewriteTest, APairingFailsWithNothingLeftBound) {
    struct Case {
        const char* name;
        std::string openings;
        int values;
    } cases[] = {
        {"an index that stands for something else", ins("open_index(I,w)") + "," + ins("open_index(other,h)"), 2},
        {"an opening that is no loop", ins("open_index(I,w)") + "," + pop_b, 2},
        {"an opening with two instructions", ins("open_index(I,w)") + "," + ins("open_index(J,h),x"), 2},
        {"fewer values than openings", ins("open_index(I,w)") + "," + ins("open_index(J,h)"), 1},
    };
    for (const auto& c : cases) {
        const Parsed p = parse("[" + c.openings + "]");
        const std::vector<Term> values(c.values, Term::atom("u"));
        EXPECT_FALSE(assign_and_test_limit(Term::atom("scond"), items(p.term), values)) << c.name;
        EXPECT_TRUE(p["I"].is_var()) << c.name;
    }
}

TEST_F(LookupRewriteTest, OnlyTheGenerationsOwnIndicesAreReplacedOnce) {
    struct Case {
        const char* name;
        const char* expr;
        const char* values;
        const char* replaced;
    } cases[] = {
        {"by position from 0", "ind(P,0)+ind(P,2)", "[x,y,z]", "x+z"},
        {"another pointer's index stays", "f(ind(Q,0),ind(P,1))", "[x,y,z]", "f(ind(A,0),y)"},
        {"past the last index value", "ind(P,3)", "[x,y,z]", "ind(A,3)"},
        {"no number", "ind(P,pop)", "[x,y,z]", "ind(A,pop)"},
        {"an index given by an expression: only the inner one", "ind(P,ind(P,1))", "[x,y,z]", "ind(A,y)"},
        {"a replacement is not searched again", "ind(P,0)", "[ind(P,1),y]", "ind(A,1)"},
    };
    for (const auto& c : cases) {
        const Parsed p = parse(std::string("r(") + c.expr + "," + c.values + ")");
        const auto out = replace_subexps(p.term.arg(0), indices_direct, Term::cons(p["P"], p.term.arg(1)));
        ASSERT_TRUE(out) << c.name;
        EXPECT_EQ(shown(*out), c.replaced) << c.name;
    }
}

}  // namespace
}  // namespace eng::testing
