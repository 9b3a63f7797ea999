// The heads of submodel types: the C++ class with its base, constructor and
// destructor, the Tcl maker procedure or namespace loops, and the count of
// a conditional submodel's base pointers.
#include "codegen/class_heads.h"

#include "codegen/line_renderer.h"
#include "model/model_query_test_support.h"
#include "program_text_test_support.h"

namespace eng::testing {
namespace {

using Lines = std::vector<std::string>;

// A missing result becomes the single line "(no rule)", so a test can tell a render that failed
// from one that succeeded with no lines at all, which comes out as an empty list.
Lines texts(const std::optional<std::vector<Term>>& lines) {
    Lines out;
    if (!lines) return {"(no rule)"};
    for (const Term& line : *lines) out.push_back(line.as_atom().text());
    return out;
}

// A model M holding a pond with a population fish, a records submodel rec,
// a fixed array cell of ten, a derived submodel crop, a single submodel
// lake and a submodel guarded by a condition; and a grid of 4 by 4.
class ClassHeadsTest : public ModelQueryTest {
protected:
    void SetUp() override {
        set_up_initial_state();
        ModelQueryTest::SetUp();
        model = node("M", "submodel", A("root"));
        pond = node("Pond", "submodel", model);
        fish = submodel("Fish", pond, "[type = population]");
        rec = submodel("Rec", pond, "[type = records]");
        cell = submodel("Cell", pond, "[count = [10]]");
        crop = submodel("Crop", pond, "[type = derived]");
        lake = node("Lake", "submodel", pond);
        // Guarded gets no multiplication spec. The condition node placed inside it is the only
        // thing that sets it apart from Lake, and the tests expect it to be handled like the
        // population Fish.
        guarded = node("Guarded", "submodel", pond);
        node("Cond", "condition", guarded);
        grid = submodel("Grid", model, "[count = [4, 4], interpretation = rect_grid(4, 4)]");
        patch = submodel("Patch", model, "[count = [2, 3]]");
    }

    // The container must exist already, so SetUp makes the outer nodes first. A refinement that is
    // refused is recorded as a failure, but the node is still returned and the setup goes on.
    Term submodel(const std::string& label, const Term& container, const char* spec) {
        const Term n = node(label, "submodel", container);
        EXPECT_TRUE(has_new_class_refinement(n, of("multiplication_spec", term(spec))));
        return n;
    }

    // instance(submodel, Node, xrefs(model([], Children), [], []), Member, Membertype-[])
    static Term instance(const Term& node, const char* member, std::initializer_list<Term> children = {}) {
        // The children go in the second list of the model term, and the type name is the member
        // name with "type" added, so member fish has type fishtype.
        const Term expr = F("xrefs", {F("model", {L({}), L(children)}), L({}), L({})});
        return F("instance", {A("submodel"), node, expr, A(member), F("-", {A(std::string(member) + "type"), L({})})});
    }

    static Lines declaration(Language language, const Term& instance, int64_t indent = 0) {
        return texts(render(language, A("class_declaration"), instance, indent));
    }

    Term model, pond, fish, rec, cell, crop, lake, guarded, grid, patch;
};

TEST_F(ClassHeadsTest, PondClassHasItsMembersMadeAndFreed) {
    // One child of each kind that matters: the population is held as a pointer set to 0, the
    // records submodel as an array of one made with new, and the fixed array Cell adds no line to
    // either structor.
    const Term pond_instance =
        instance(pond, "pond", {instance(fish, "fish"), instance(rec, "rec"), instance(cell, "cell")});
    EXPECT_EQ(declaration(c, pond_instance),
              (Lines{"submodel_decls",
                     "",
                     "class pondtype : public submodeltype {",
                     "public:",
                     "    pondtype () {",
                     "        fish = 0;",
                     "        rec = new rectype[1];",
                     "    }; /* end(procedure,structor) */",
                     "    ~pondtype () {",
                     "        delete_list(fish);",
                     "        delete [] rec;",
                     "    }; /* end(procedure,structor) */",
                     "proc_decls",
                     "}; /* end(class,pondtype) */"}));
}

TEST_F(ClassHeadsTest, BaseClassFollowsHowInstancesAreMade) {
    // Each node is rendered under the same member name, root, so any difference in the head comes
    // from the node. Fish called root still derives from vm_submodeltype, and only the atom root
    // itself gives InstanceOfModel.
    const std::pair<Term, const char*> cases[] = {
        {A("root"), "class roottype : public InstanceOfModel {"},
        {fish, "class roottype : public vm_submodeltype {"},
        {guarded, "class roottype : public vm_submodeltype {"},
        {lake, "class roottype : public submodeltype {"},
        {cell, "class roottype : public submodeltype {"},
        {rec, "class roottype : public submodeltype {"},
        {crop, "class roottype : public submodeltype {"},
    };
    for (const auto& [node, head] : cases) {
        SCOPED_TRACE(label(node));
        const Lines lines = declaration(c, instance(node, "root"));
        // The head is the third line, after the submodel_decls marker and a blank line. The
        // assertion stops the test before it indexes past the end of a short result.
        ASSERT_GT(lines.size(), 2u);
        EXPECT_EQ(lines[2], head);
    }
}

TEST_F(ClassHeadsTest, ChildlessClassHasEmptyConstructorAndDestructor) {
    // The instance does hold a child, but a fixed array needs nothing made or freed, so both
    // bodies are empty while the constructor and destructor themselves are still written.
    EXPECT_EQ(texts(render(c, A("public_cons_dest"), instance(lake, "lake", {instance(cell, "cell")}), 0)),
              (Lines{"public:", "    laketype () {", "    }; /* end(procedure,structor) */", "    ~laketype () {",
                     "    }; /* end(procedure,structor) */"}));
}

TEST_F(ClassHeadsTest, GridListsItsNeighboursFirst) {
    // The instance lists only fish as a child. The nbrs lines come from the grid itself and stand
    // before the children's lines in the constructor and in the destructor alike, not reversed in
    // the latter.
    EXPECT_EQ(texts(render(c, A("public_cons_dest"), instance(grid, "grid", {instance(fish, "fish")}), 0)),
              (Lines{"public:", "    gridtype () {", "        nbrs = 0;", "        fish = 0;",
                     "    }; /* end(procedure,structor) */", "    ~gridtype () {", "        delete_list(nbrs);",
                     "        delete_list(fish);", "    }; /* end(procedure,structor) */"}));
}

TEST_F(ClassHeadsTest, NestedClassKeepsMemberLinesAtEightAndClosingAtColumnZero) {
    // An indent of 4 moves the head and public: to column 4 and the structors to 8, but the member
    // lines stay at 8 as they do with no indent. The two marker lines and the class's closing line
    // are not indented.
    EXPECT_EQ(declaration(c, instance(lake, "lake", {instance(crop, "crop")}), 4),
              (Lines{"submodel_decls", "", "    class laketype : public submodeltype {", "    public:",
                     "        laketype () {", "        crop = new croptype[1];",
                     "        }; /* end(procedure,structor) */", "        ~laketype () {",
                     "        delete [] crop;", "        }; /* end(procedure,structor) */", "proc_decls",
                     "}; /* end(class,laketype) */"}));
}

TEST_F(ClassHeadsTest, ClassWithoutNodeHasNoBaseAndNoConstructor) {
    // Node and expression are unbound here. The type name alone is enough for a head, and the
    // indent of 2 reaches only that line: public: stays at column 0.
    const Term unknown = F("instance", {A("submodel"), V(), V(), A("note"), term("notetype-[]")});
    EXPECT_EQ(declaration(c, unknown, 2),
              (Lines{"submodel_decls", "", "  class notetype {", "public:", "proc_decls",
                     "}; /* end(class,notetype) */"}));
}

TEST_F(ClassHeadsTest, OnlySubmodelsOfTheRightShapeHaveAClass) {
    const Term variable = term("instance(variable, node00001, 1, x, real-[])");
    // A variable instance has no C++ class rule, whereas the Tcl rendering succeeds and gives no
    // lines. A caller must therefore not treat the two languages' results alike.
    EXPECT_EQ(declaration(c, variable), Lines{"(no rule)"});
    EXPECT_EQ(declaration(tcl, variable), Lines{});
    EXPECT_EQ(texts(render(c, A("public_cons_dest"), variable, 0)), Lines{"(no rule)"});
    EXPECT_EQ(texts(render(tcl, A("public_cons_dest"), instance(lake, "lake"), 0)), Lines{"(no rule)"});
    // The expression is a bare atom instead of an xrefs term, so the children cannot be read and
    // the whole class is refused rather than written without members.
    const Term odd_expr = F("instance", {A("submodel"), lake, A("none"), A("lake"), term("laketype-[]")});
    EXPECT_EQ(declaration(c, odd_expr), Lines{"(no rule)"});
    EXPECT_EQ(declaration(c, A("lake")), Lines{"(no rule)"});
    // Tcl also needs a bound member name, even when the node is known.
    EXPECT_EQ(declaration(tcl, F("instance", {A("submodel"), fish, V(), V(), V()})), Lines{"(no rule)"});
}

TEST_F(ClassHeadsTest, TclMakerProcedureForInstancesMadeOneByOne) {
    // The procedure takes the namespace to create as its argument and returns the full name of it.
    // The markers sit inside the namespace, so nested types and procedures belong to one instance.
    const Lines fish_lines{"proc fishmaker  {instance} {",
                           "namespace eval $instance {",
                           "submodel_decls",
                           "proc_decls",
                           "    return [namespace current]",
                           "} ;# end(namespace,$instance)",
                           "} ;# end(procedure,fishmaker)"};
    EXPECT_EQ(declaration(tcl, instance(fish, "fish")), fish_lines);
    EXPECT_EQ(declaration(tcl, instance(rec, "rec"))[0], "proc recmaker  {instance} {");
    EXPECT_EQ(declaration(tcl, instance(crop, "crop"))[0], "proc cropmaker  {instance} {");
    // The condition alone is enough to get a maker procedure. The indent moves the generated
    // lines, with the return line four columns deeper, but leaves both markers at column 0.
    EXPECT_EQ(declaration(tcl, instance(guarded, "guarded"), 4),
              (Lines{"    proc guardedmaker  {instance} {", "    namespace eval $instance {", "submodel_decls",
                     "proc_decls", "        return [namespace current]", "    } ;# end(namespace,$instance)",
                     "    } ;# end(procedure,guardedmaker)"}));
}

TEST_F(ClassHeadsTest, TclNamespacePerInstanceOfAFixedArray) {
    // The count of ten becomes the loop limit, so the loop runs from 1 to 10 and creates one
    // namespace for each value, from cell<1> to cell<10>.
    EXPECT_EQ(declaration(tcl, instance(cell, "cell")),
              (Lines{"for {set loop 1} {10>= $loop} {incr loop} {", "namespace eval cell<$loop> {", "submodel_decls",
                     "proc_decls", "} ;# end(namespace,cell<$loop>)", "} ;# end(for,$loop)"}));
    // With counts 2 and 3 the outer loop runs to 2 and the inner loop_0 to 3, giving six
    // namespaces, each named by the list of both indices. The loops close innermost first.
    EXPECT_EQ(declaration(tcl, instance(patch, "patch")),
              (Lines{"for {set loop 1} {2>= $loop} {incr loop} {",
                     "    for {set loop_0 1} {3>= $loop_0} {incr loop_0} {",
                     "namespace eval patch<[list $loop $loop_0]> {", "submodel_decls", "proc_decls",
                     "} ;# end(namespace,patch<[list $loop $loop_0]>)", "    } ;# end(for,$loop_0)",
                     "} ;# end(for,$loop)"}));
    // A single submodel has no loop and is named with empty angle brackets.
    EXPECT_EQ(declaration(tcl, instance(lake, "lake")),
              (Lines{"namespace eval lake<> {", "submodel_decls", "proc_decls", "} ;# end(namespace,lake<>)"}));
}

TEST_F(ClassHeadsTest, TclErrorsOfTheCountPassThrough) {
    const Term odd = submodel("Odd", model, "[count = [var]]");
    // The expected error text quotes this name, so the node has to be named before the render.
    name_node(odd, A("Odd"));
    EXPECT_EQ(raised([&] { render(tcl, A("class_declaration"), instance(odd, "odd"), 0); }),
              "submodel_size_variable('Odd')");
    const Term unread = submodel("Unread", model, "[count = [nonsense]]");
    // Only the fact that something is raised is checked here, not the wording of the error.
    EXPECT_NE(raised([&] { render(tcl, A("class_declaration"), instance(unread, "unread"), 0); }), "");
}

TEST_F(ClassHeadsTest, MembersAreMadeAndFreedByHowTheyAreKept) {
    struct Case {
        Term member;
        Lines cons, dest;
    };
    // The neighbour list is recognised by the atom nbr_list standing where a node would be, and is
    // kept like a population. The last three cases succeed with empty lists, which is not the same
    // as having no result.
    const Case cases[] = {
        {instance(fish, "fish"), {"        fish = 0;"}, {"        delete_list(fish);"}},
        {instance(guarded, "guarded"), {"        guarded = 0;"}, {"        delete_list(guarded);"}},
        {F("instance", {A("submodel"), A("nbr_list"), V(), A("nbrs"), V()}), {"        nbrs = 0;"},
         {"        delete_list(nbrs);"}},
        {instance(rec, "rec"), {"        rec = new rectype[1];"}, {"        delete [] rec;"}},
        {instance(crop, "crop"), {"        crop = new croptype[1];"}, {"        delete [] crop;"}},
        {instance(cell, "cell"), {}, {}},
        {instance(lake, "lake"), {}, {}},
        {term("instance(variable, node09999, 1, x, real-[])"), {}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(show(k.member));
        const auto lines = make_cons_dest(k.member);
        ASSERT_TRUE(lines);
        EXPECT_EQ(texts(lines->cons), k.cons);
        EXPECT_EQ(texts(lines->dest), k.dest);
    }
    // A term that is not an instance gives no result at all, unlike the variable above, which
    // gives two empty lists.
    EXPECT_FALSE(make_cons_dest(A("fish")));
}

TEST(CountBasePtrs, AddsThePointersOfEveryBaseReference) {
    set_up_initial_state();
    // Two pointers in the first base and three in the second give 5. An empty list of bases, or a
    // base with no pointers, counts as 0 and is not a failure.
    EXPECT_EQ(count_base_ptrs(term("[base(a, l1, [p, q]), base(b, l2, [r, s, t])]")), 5);
    EXPECT_EQ(count_base_ptrs(term("[]")), 0);
    EXPECT_EQ(count_base_ptrs(term("[base(a, l1, [])]")), 0);
    // One element that is not a base reference makes the whole count fail, although the first
    // element alone would give 1. An unbound pointer list and a list with an open tail fail
    // likewise, so no partial count is ever returned here.
    EXPECT_FALSE(count_base_ptrs(term("[base(a, l1, [p]), other(b)]")));
    EXPECT_FALSE(count_base_ptrs(term("[base(a, l1, _)]")));
    EXPECT_FALSE(count_base_ptrs(term("[base(a, l1, [p]) | _]")));
}

}  // namespace
}  // namespace eng::testing
