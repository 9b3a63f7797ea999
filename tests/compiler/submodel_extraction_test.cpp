// Extraction of whole instance trees: the loop blocks of each kind of
// child submodel, the swaps they take, the phases and includes gathered
// level by level, and the local macros that live only while their level
// is extracted.
#include "compiler/submodel_extraction.h"

#include <gtest/gtest.h>

#include "compiler/instance_tree.h"
#include "compiler/level_extraction.h"
#include "equations/macro_table.h"
#include "helpers/parsed_terms.h"
#include "instance_tree_fixture.h"

namespace eng::testing {
namespace {

class Extraction : public InstanceTreeTest {
protected:
    // The instance tree of the top-level model with every open identifier
    // named after its node.
    Term instantiated() { return instantiated(top); }
    Term instantiated(const Term& model) {
        const Term root = V();
        EXPECT_TRUE(instantiate_all(model, root));
        name_all(root);
        return root;
    }
    void name_all(const Term& t) {
        const Term d = t.deref();
        if (d.is_cons()) {
            name_all(d.arg(0));
            name_all(d.arg(1));
            return;
        }
        if (d.is_compound(Atom("model"), 2)) {
            name_all(d.arg(0));
            name_all(d.arg(1));
            return;
        }
        if (!d.is_compound(Atom("instance"), 5)) return;
        const Term node = d.arg(1).deref();
        const std::string name = node.is_compound() ? label(node.arg(0)) + "_" + std::string(node.name().text())
                                                    : label(node);
        if (d.arg(0).deref().is_atom(Atom("submodel"))) {
            if (d.arg(3).deref().is_var()) bind(d.arg(3), A(name));
            name_all(d.arg(2).deref().arg(0));
            return;
        }
        const Term target = d.arg(3).deref();
        if (target.is_compound(Atom("elt"), 3) && target.arg(1).deref().is_var()) bind(target.arg(1), A(name));
    }
    // The pseudo-level above the top-level model.
    static Term pseudo_level(const Term& root) {
        return F("instance", {A("submodel"), A("root"), F("xrefs", {root, V(), V()}), V(), V()});
    }
    std::optional<LevelExtraction> extract(const Term& root, int64_t phase = 1) {
        return extract_assignments(pseudo_level(root), L({}), L({}), I(phase), L({}), L({}), V());
    }
    // The blocks whose target is Functor(Arg) for some Arg, in order.
    static std::vector<Term> blocks_named(const std::vector<Term>& blocks, const char* functor) {
        std::vector<Term> out;
        for (const Term& b : blocks)
            if (b.deref().arg(0).deref().is_compound(Atom(functor), 1)) out.push_back(b.deref());
        return out;
    }
    static std::string targets(const std::vector<Term>& blocks) {
        std::vector<Term> ts;
        for (const Term& b : blocks) ts.push_back(b.deref().arg(0));
        return text(Term::list(ts));
    }
    Term computed(const std::string& label, const char* cls, const Term& container, const Term& equation) {
        const Term c = with_function(label, cls, container);
        refine(fn_of(c), "value", equation);
        return c;
    }
    ScriptedFrontEnd front_end;
};

TEST_F(Extraction, APopulationGetsItsEightBlocksInTheParentsContextSaveEnumerationAndBreeding) {
    const Term population = named("P", "submodel", top);
    refine(population, "multiplication_spec", L({setting("type", A("population"))}));
    refine(population, "step", I(3));
    for (const char* b : {"b2", "b1"}) computed(b, "creation", population, I(1));
    computed("arrival", "immigration", population, I(2));
    computed("death", "loss", population, F("/", {I(1), I(2)}));
    computed("young", "reproduction", population, F("/", {I(1), I(2)}));
    const auto out = extract(instantiated());
    ASSERT_TRUE(out);
    ASSERT_GE(out->blocks.size(), 8u);
    // The names sorted; created at phase 0, every other block at the
    // child's own phase 3, which is also its enumeration step.
    EXPECT_EQ(lettered(Term::list(std::span<const Term>(out->blocks.data(), 8))),
              "[make(can_enter(P),[created(P),settled(P)],[sm(Top,this,A,fm_loop([],[],B,C))],3,[]),"
              "make(enumerate(P),[can_enter(P),on_step],[sm(P,A,D,vm_loop(pop,[int],[],3)),"
              "sm(Top,this,A,fm_loop([],[],B,C))],3,[]),"
              "make(startable(P),[init_list(P)],[sm(Top,this,A,fm_loop([],[],B,C))],3,[]),"
              "make(init_list(P),[],[sm(Top,this,A,fm_loop([],[],B,C))],3,[assign(arr(A,P,[]),0)]),"
              "make(culled(P),[init_list(P),on_step],[sm(Top,this,A,fm_loop([],[],B,C))],3,[lose(A,P,[death])]),"
              "make(created(P),[culled(P),b1,b2],[sm(Top,this,A,fm_loop([],[],B,C))],0,"
              "[init_mems(A,P,create([b1,b2]))]),"
              "make(settled(P),[culled(P)],[sm(Top,this,A,fm_loop([],[],B,C))],3,[new_member(A,P,[arrival])]),"
              "make(bred(P),[culled(P)],[sm(P,A,D,vm_loop(pop,[int],[],3)),sm(Top,this,A,fm_loop([],[],B,C))],3,"
              "[reproduce(A,D,P,[young])])]");
    // The count lives at the parent's path, after the child's own new
    // instances (none here).
    ASSERT_EQ(out->new_instances.size(), 1u);
    EXPECT_EQ(lettered(out->new_instances[0]), "instance(internal,inter([sm(Top,this,A,fm_loop([],[],B,C))],D,E),F,Pcount,-(int,[]))");
    EXPECT_TRUE(identical(out->new_instances[0].deref().arg(1).deref().arg(0), out->blocks[0].deref().arg(2)));
    // The child's phase reaches the top: a step of 3 under phase 1.
    EXPECT_EQ(text(out->phase_count), "3");
    // Then the population level's own blocks, then the top level's.
    EXPECT_EQ(text(out->blocks[8].deref().arg(0)), "death");
    EXPECT_EQ(text(out->blocks.back().deref().arg(0)), "arrival_fn");
}

TEST_F(Extraction, APopulationWithoutChannelsStillGetsAllItsBlocks) {
    refine(named("P", "submodel", top), "multiplication_spec", L({setting("type", A("population"))}));
    const auto out = extract(instantiated());
    ASSERT_TRUE(out);
    EXPECT_EQ(targets(out->blocks),
              "[can_enter('P'),enumerate('P'),startable('P'),init_list('P'),culled('P'),created('P'),settled('P'),"
              "bred('P')]");
    const auto created = blocks_named(out->blocks, "created");
    EXPECT_EQ(lettered(created[0].arg(1)), "[culled(P)]");
    EXPECT_EQ(lettered(Term::list({blocks_named(out->blocks, "culled")[0].arg(4), created[0].arg(4),
                                   blocks_named(out->blocks, "settled")[0].arg(4),
                                   blocks_named(out->blocks, "bred")[0].arg(4)})),
              "[[lose(A,P,[])],[init_mems(A,P,create([]))],[new_member(A,P,[])],[reproduce(A,B,P,[])]]");
}

TEST_F(Extraction, AnAssociationWaitsForItsBasesAndLearnsTheirSides) {
    const Term base = named("Ab", "submodel", top);
    const Term pop = named("Pop", "submodel", top);
    refine(pop, "multiplication_spec", L({setting("type", A("population"))}));
    const Term assoc = named("As", "submodel", top);
    refine(assoc, "multiplication_spec", L({setting("count", L({I(3), I(4)}))}));
    name_arc(arc("r1", base, assoc, "relation"), A("r1"));
    name_arc(arc("r2", pop, assoc, "relation"), A("r2"));
    const auto out = extract(instantiated());
    ASSERT_TRUE(out);
    // A plain fixed base has no blocks; the population's eight come first.
    ASSERT_EQ(out->blocks.size(), 13u);
    // Without an interpretation the entry holds the sizes; its base sides
    // hang from the top level's pointer A.  Without condition instances
    // every instance exists (1).  The population base is waited for.
    EXPECT_EQ(lettered(Term::list(std::span<const Term>(out->blocks.data() + 8, 5))),
              "[make(enumerate(As),[existence_tested(As),can_enter(As)],[sm(As,A,B,vm_loop([3,4],[int,int,int],"
              "[[sm(Ab,A,C,fm_loop([],[],D,E))],[sm(Pop,A,F,vm_loop(pop,[int],[],G))]],H)),"
              "sm(Top,this,A,fm_loop([],[],I,J))],1,[]),"
              "make(existence_tested(As),[earlier(can_enter(As))],[sm(As,A,B,vm_loop([3,4],[int,int,int],"
              "[[sm(Ab,A,C,fm_loop([],[],D,E))],[sm(Pop,A,F,vm_loop(pop,[int],[],G))]],H)),"
              "sm(Top,this,A,fm_loop([],[],I,J))],1,[test(As,B,1,[])]),"
              "make(can_enter(As),[startable(As),enumerate(Pop)],[sm(Top,this,A,fm_loop([],[],I,J))],1,[]),"
              "make(startable(As),[init_list(As),startable(Pop)],[sm(Top,this,A,fm_loop([],[],I,J))],1,"
              "[reset_list(A,As)]),"
              "make(init_list(As),[],[sm(Top,this,A,fm_loop([],[],I,J))],1,[assign(arr(A,As,[]),0)])]");
}

TEST_F(Extraction, AConditionalSubmodelTestsItsComputedConditionsElseItsLookup) {
    const Term computed_conditions = named("C", "submodel", top);
    computed("zed", "condition", computed_conditions, term("1 > 0"));
    computed("abc", "condition", computed_conditions, term("2 > 0"));
    const Term looked_up = named("D", "submodel", top);
    refine(looked_up, "multiplication_spec", L({setting("count", L({I(3)}))}));
    computed("lk", "condition", looked_up, term("index(1) is 2"));
    const auto out = extract(instantiated());
    ASSERT_TRUE(out);
    const auto tested = blocks_named(out->blocks, "existence_tested");
    ASSERT_EQ(tested.size(), 2u);
    EXPECT_EQ(lettered(Term::list({tested[0].arg(1), tested[0].arg(4)})),
              "[[earlier(can_enter(C)),abc,zed],[test(C,A,[abc,zed],[])]]");
    EXPECT_EQ(lettered(Term::list({tested[1].arg(1), tested[1].arg(4)})),
              "[[earlier(can_enter(D)),lk],[test(D,A,[lk],[])]]");
    // The existence test runs in the child's context, its list reset in
    // the parent's.
    EXPECT_TRUE(tested[0].arg(2).deref().arg(0).deref().is_compound(Atom("sm"), 4));
    EXPECT_EQ(lettered(tested[1].arg(2).deref().arg(0)), "sm(D,A,B,vm_loop([3],[int],[],C))");
    EXPECT_EQ(lettered(blocks_named(out->blocks, "startable")[0].arg(2)), "[sm(Top,this,A,fm_loop([],[],B,C))]");
}

TEST_F(Extraction, FixedLoopsInsideAPopulationAndAnArrayNameTheirIndicesAfterTheOuterLoops) {
    const Term pop = named("Pop", "submodel", top);
    refine(pop, "multiplication_spec", L({setting("type", A("population"))}));
    const Term array = named("Arr", "submodel", pop);
    refine(array, "multiplication_spec", L({setting("count", L({I(2)}))}));
    refine(named("G", "submodel", array), "multiplication_spec",
           L({setting("count", L({I(3), I(4)})), setting("interpretation", F("rect_grid", {I(3), I(4)}))}));
    refine(named("R", "submodel", array), "multiplication_spec", L({setting("type", A("records"))}));
    const auto out = extract(instantiated());
    ASSERT_TRUE(out);
    // Inside the population (K = 1) the array's index is fill1; inside the
    // array too (K = 2) the grid's are fill2 and fill3, and its cells'
    // neighbours are listed before everything else (phase -2).
    const auto enumerations = blocks_named(out->blocks, "enumerate");
    ASSERT_EQ(enumerations.size(), 3u);
    EXPECT_EQ(lettered(enumerations[1]),
              "make(enumerate(G),[],[sm(G,A,B,fm_loop([glob(fill2,C),glob(fill3,D)],[int,int],E,F)),"
              "set(glob(fill3,D),loop(4,const_int)),set(glob(fill2,C),loop(3,const_int)),"
              "sm(Arr,G,A,fm_loop([glob(fill1,H)],[int],I,J)),set(glob(fill1,H),loop(2,const_int)),"
              "sm(Pop,K,G,vm_loop(pop,[int],[],1)),sm(Top,this,K,fm_loop([],[],L,M))],-2,"
              "[list_fixed_nbrs(B,1,3,4,[glob(fill2,C),glob(fill3,D)])])");
    // The records are collected for the current population member (none)
    // and array element, outermost first, into a count at the array level.
    const auto startable = blocks_named(out->blocks, "startable");
    ASSERT_EQ(startable.size(), 2u);
    EXPECT_EQ(lettered(Term::list({startable[1].arg(1), startable[1].arg(3), startable[1].arg(4)})),
              "[[on_step],-1,[assign_array(A,R,Rmade,-1),collect(arr(A,Rmade,[]),R,2,none,glob(fill1,B)),"
              "assign_array(A,R,Rmade,1)]]");
    EXPECT_EQ(lettered(enumerations[2].arg(1)), "[startable(R)]");
    EXPECT_EQ(text(out->new_instances[0].deref().arg(3)), "'Rmade'");
    EXPECT_TRUE(identical(out->new_instances[0].deref().arg(1).deref().arg(0), startable[1].arg(2)));
    EXPECT_EQ(text(out->new_instances[1].deref().arg(3)), "'Popcount'");
}

TEST_F(Extraction, AlarmsDerivedCountsAndMismatchedGridsTakeTheirOwnCases) {
    refine(named("H", "submodel", top), "multiplication_spec",
           L({setting("count", L({I(3), I(4)})), setting("interpretation", F("hex_grid", {I(4), I(3)}))}));
    const Term alarmed = named("Al", "submodel", top);
    refine(alarmed, "multiplication_spec", L({setting("count", L({I(2)}))}));
    computed("ring", "alarm", alarmed, term("1 > 0"));
    const Term n = computed("n", "variable", top, I(2));
    refine(fn_of(n), "units", A("int"));
    refine(named("S", "submodel", top), "multiplication_spec",
           L({setting("type", A("derived")), setting("count", L({F("value", {A("n")})}))}));
    const auto out = extract(instantiated());
    ASSERT_TRUE(out);
    // The grid whose sizes are the other way round gets nothing.
    EXPECT_EQ(targets(out->blocks), "[enumerate('Al'),ring,enumerate('S'),startable('S'),'S_n_made',n]");
    // The alarm's action goes into the loop entry of its submodel, and the
    // submodel is enumerated once the alarm is computed.
    EXPECT_EQ(lettered(out->blocks[0]), "make(enumerate(Al),[ring],[sm(Top,this,A,fm_loop([],[],B,C))],1,[])");
    EXPECT_EQ(lettered(out->blocks[1].deref().arg(2).deref().arg(0)),
              "sm(Al,A,B,fm_loop([glob(fill0,C)],[int],al_action(ring,1),D))");
    EXPECT_EQ(lettered(Term::list({out->blocks[2], out->blocks[3]})),
              "[make(enumerate(S),[startable(S)],[sm(Top,this,A,fm_loop([],[],B,C))],1,[]),"
              "make(startable(S),[S_n_made],[sm(Top,this,A,fm_loop([],[],B,C))],1,"
              "[assign_array(A,S,S_n_made,-1),assign_array(A,S,S_n_made,1)])]");
    EXPECT_TRUE(out->new_instances.empty());
}

TEST_F(Extraction, AnExternalProcedureIsCalledOncePerInstanceAfterItsInputsAndDefaults) {
    const Term external = named("X", "submodel", top);
    refine(external, "multiplication_spec", L({setting("count", L({I(2)}))}));
    refine(external, "external_code", L({setting("include", A("none")), setting("include", A("x.h")),
                                         setting("procedure", A("run"))}));
    for (const char* input : {"input1", "input2_x", "input1x", "input4"}) computed(input, "variable", external, I(1));
    computed("output1", "variable", external, I(0));
    // The same file named by a later child stands once, at its place.
    const Term other = named("Y", "submodel", top);
    refine(other, "external_code", L({setting("include", A("y.h")), setting("procedure", A("go"))}));
    const Term again = named("Z", "submodel", top);
    refine(again, "external_code", L({setting("include", A("x.h")), setting("procedure", A("go"))}));
    const auto out = extract(instantiated());
    ASSERT_TRUE(out);
    EXPECT_EQ(text(Term::list(out->includes)), "['y.h','x.h']");
    const auto calls = blocks_named(out->blocks, "ext_done_for");
    ASSERT_EQ(calls.size(), 3u);
    // Inside the submodel's loop the output is passed by pointer; input1x
    // is no input, and input4 follows a gap.
    EXPECT_EQ(lettered(calls[0]),
              "make(ext_done_for(X),[input1,input2_x,def_set(output1)],[sm(X,A,B,fm_loop([glob(fill0,C)],[int],D,E)),"
              "set(glob(fill0,C),loop(2,const_int)),sm(Top,this,A,fm_loop([],[],F,G))],1,"
              "[call_ext_code(run,B,[input1,input2_x,ptr(output1)])])");
    const auto output = std::find_if(out->blocks.begin(), out->blocks.end(), [](const Term& b) {
        return b.deref().arg(0).deref().is_atom(Atom("output1"));
    });
    ASSERT_NE(output, out->blocks.end());
    EXPECT_EQ(lettered(output->deref().arg(1)), "[ext_done_for(X)]");
    EXPECT_TRUE(output->deref().arg(4).deref().is_nil());
    EXPECT_EQ(lettered(Term::list({calls[1].arg(1), calls[1].arg(4)})), "[[],[call_ext_code(go,A,[])]]");
}

TEST_F(Extraction, ThePhaseCountIsTheHighestPhaseOfAnyLevelAndNeverBelowThePhaseGiven) {
    const struct {
        int64_t phase;
        int64_t step;  // of the child submodel, 0 for none
        const char* count;
    } cases[] = {{0, 0, "0"}, {1, 3, "3"}, {2, 1, "2"}, {1, 0, "1"}};
    for (const auto& c : cases) {
        const std::string tag = std::to_string(c.phase) + "_" + std::to_string(c.step);
        SCOPED_TRACE(tag);
        const Term model = named("M" + tag, "submodel", A("root"));
        const Term child = named("S" + tag, "submodel", model);
        if (c.step != 0) refine(child, "step", I(c.step));
        const auto out = extract(instantiated(model), c.phase);
        ASSERT_TRUE(out);
        EXPECT_EQ(text(out->phase_count), c.count);
    }
    // A level with nothing in it gives its phase and nothing else.
    const auto empty = extract(term("model([], [])"), 4);
    ASSERT_TRUE(empty);
    EXPECT_EQ(text(empty->phase_count), "4");
    EXPECT_TRUE(empty->includes.empty() && empty->new_instances.empty() && empty->blocks.empty());
}

TEST_F(Extraction, AChildThatCannotBeExtractedFailsTheWholeExtractionAndBindsNothing) {
    // An external procedure without a name.
    const Term unnamed = named("Unnamed", "submodel", A("root"));
    refine(named("X", "submodel", unnamed), "external_code", L({setting("include", A("x.h"))}));
    // A relation link from a base to a population, after an association
    // whose extraction sets the pointers of its base reference.
    const Term to_population = named("ToPop", "submodel", A("root"));
    const Term first_base = named("B2", "submodel", to_population);
    name_arc(arc("r2", first_base, named("As", "submodel", to_population), "relation"), A("r2"));
    const Term pop = named("P", "submodel", to_population);
    refine(pop, "multiplication_spec", L({setting("type", A("population"))}));
    name_arc(arc("r", named("B", "submodel", to_population), pop, "relation"), A("r"));
    for (const Term& model : {unnamed, to_population}) {
        SCOPED_TRACE(label(model));
        const Term root = instantiated(model);
        const std::string before = lettered(root);
        EXPECT_FALSE(extract(root));
        EXPECT_EQ(lettered(root), before);
    }
}

TEST_F(Extraction, AFragmentSubmodelSeesTheIntermediatesOfTheEquationItWasMadeFrom) {
    const Term f = computed("f", "variable", top, I(1));
    const Term g = computed("g", "variable", top, I(2));
    const auto instance = [](const char* kind, const Term& node) {
        return F("instance", {A(kind), node, V(), V(), V()});
    };
    // f's stored value comes first and does not count; then the function
    // nodes of f and g, each with its own new intermediates.
    const std::vector<Term> instances{instance("variable", f), instance("function", fn_of(f)),
                                      instance("init_function", fn_of(g))};
    const std::vector<Term> new_per_instance{term("[stored]"), term("[of_f]"), term("[of_g]")};
    const struct {
        const char* caption;
        const char* scope;
    } cases[] = {
        {"f.frag1", "[of_f]"},  {"f.frag", "[of_f]"},   {"g.frag2x", "[of_g]"},
        {"f.fra", "[]"},        {"fx.frag1", "[]"},     {"f_frag1", "[]"},
        {"F.frag1", "[]"},      {"h.frag1", "[]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(fragment_scope(A(c.caption), instances, new_per_instance)), c.scope) << c.caption;
}

class LevelMacros : public Extraction {
protected:
    // The local macros left in the table, of any level.
    static int local_macros() {
        int n = 0;
        macro_expansion(F("in", {V()}), V(), [&] {
            ++n;
            return false;
        });
        return n;
    }
};

TEST_F(LevelMacros, ALevelsDefinitionsAreInForceWhileItIsExtractedAndGoWithIt) {
    const Term level = named("D", "submodel", top);
    refine(level, "function_defns", L({term("twice(x) = x * 2")}));
    computed("v", "variable", level, I(1));
    ASSERT_TRUE(extract(instantiated()));
    EXPECT_EQ(local_macros(), 0);
    // A call with the wrong number of arguments is reported with the
    // category of the definition it missed: that of the level's own path.
    computed("w", "variable", level, term("twice(3, 4)"));
    ScriptedFrontEnd answering({"result:ok"});
    EXPECT_EQ(raised([&] { extract(instantiated()); }), "aborted");
    const auto sent = answering.commands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("wrong_no_of_args(twice(3,4),in(\\[sm(D,"), std::string::npos) << sent[0];
    EXPECT_EQ(local_macros(), 0);
}

TEST_F(LevelMacros, ALevelsDefinitionsGoWhenItsExtractionFailsOrRaises) {
    // A relation link from a base to a population cannot be extracted.
    const Term failing = named("Failing", "submodel", A("root"));
    refine(failing, "function_defns", L({term("twice(x) = x * 2")}));
    const Term base = named("B", "submodel", failing);
    const Term pop = named("P", "submodel", failing);
    refine(pop, "multiplication_spec", L({setting("type", A("population"))}));
    name_arc(arc("r", base, pop, "relation"), A("r"));
    EXPECT_FALSE(extract(instantiated(failing)));
    EXPECT_EQ(local_macros(), 0);

    // A child whose relation links were never listed is a bad role, raised
    // while the top level's definitions are in force.
    refine(top, "function_defns", L({term("twice(x) = x * 2")}));
    const Term inner = named("Inner", "submodel", top);
    const Term root = instantiated();
    const Term top_instance = root.deref().arg(1).deref().arg(0).deref();
    const Term top_model = top_instance.arg(2).deref().arg(0).deref();
    const Term child = top_model.arg(1).deref().arg(0).deref();
    ASSERT_TRUE(identical(child.arg(1), inner));
    const Term unlisted = F("instance", {child.arg(0), child.arg(1), F("xrefs", {child.arg(2).deref().arg(0), V(), L({})}),
                                         child.arg(3), child.arg(4)});
    const Term broken = F(
        "model", {root.deref().arg(0),
                  L({F("instance", {top_instance.arg(0), top_instance.arg(1),
                                    F("xrefs", {F("model", {top_model.arg(0), L({unlisted})}), L({}), L({})}),
                                    top_instance.arg(3), top_instance.arg(4)})})});
    EXPECT_EQ(raised([&] { extract(broken); }), "bad_role('Inner')");
    EXPECT_EQ(local_macros(), 0);
}

}  // namespace
}  // namespace eng::testing
