// Class bodies with get_pointer: the members each kind of submodel adds,
// the order they are declared and numbered in, the nested types before
// the class that holds them, and the closing lines handed back.
#include "codegen/class_bodies.h"

#include "naming_test_support.h"
#include "text/file_streams.h"

namespace eng::testing {
namespace {

// Builds a small tree of submodels, has generate_main_decls write one instance as a C++ class and
// as a Tcl namespace, and compares the body and the closing lines with exact strings. What kind of
// submodel an instance is comes from the specification and conditions on its node, set up by the
// fixture, while its ordinary members come from the instance term, so a case depends on both.
// bound() joins the two by putting the nodes into the term, and written() collects the outcome.
// The later tests cover refusals, the choice of members and the type of a neighbour list.
constexpr Language c = Language::c;
constexpr Language tcl = Language::tcl;

// Pond holds the population Fish (holding Size), the conditional Wet
// (condition Dry, a count of 5 by 2), the grid Grid and the fixed Patch.
class ClassBodies : public NamingTest {
protected:
    // The base fixture is set up first, and a parent is created before its children because
    // named() takes the parent node as an argument. Each test gets its own fixture, so nodes added
    // by one test are not seen by another.
    void SetUp() override {
        NamingTest::SetUp();
        pond = named("Pond", "submodel", A("root"));
        fish = named("Fish", "submodel", pond);
        // This is what sets Fish apart from Patch: its class derives from vm_submodeltype and gets
        // baseptrs, channelId, next and instanceid before its own members.
        refine(fish, "multiplication_spec", "[type = population]");
        size = named("Size", "variable", fish);
        wet = named("Wet", "submodel", pond);
        // The node is not kept, because only its place under Wet matters. With a condition the
        // instances of Wet come and go, so its class gets next and instanceid, which Grid, with a
        // count but no condition, does without.
        named("Dry", "condition", wet);
        // Two dimensions give instanceid two places, one per dimension; the sizes 5 and 2 do not
        // appear in the array.
        refine(wet, "multiplication_spec", "[count = [5, 2]]");
        grid = named("Grid", "submodel", pond);
        // The interpretation as a grid is what brings in the neighbour list nbrs, with its lines
        // in the constructor and destructor.
        refine(grid, "multiplication_spec", "[count = [2, 2], interpretation = rect_grid(2, 2)]");
        patch = named("Patch", "submodel", pond);
    }
    // The instance text names the nodes as variables, and this table binds them to the nodes made
    // in SetUp. A test with a node of its own needs a table of its own, as the test of grid
    // indices has.
    Term bound(const char* text) {
        return tree(text, {{"Pond", pond}, {"Fish", fish}, {"Size", size}, {"Wet", wet}, {"Grid", grid},
                           {"Patch", patch}});
    }
    // Success is kept apart from the closing lines, since an empty foot alone would not tell a
    // refusal from an instance that has no closing lines.
    struct Written {
        std::string text, foot;
        bool ok;
    };
    // Every call writes to a fresh output, so the two languages never mix. The text is returned
    // even when the generator refuses, which lets a test check that nothing was written before the
    // refusal.
    static Written written(Language language, const Term& instance) {
        MemoryOutput out;
        const auto foot = generate_main_decls(language, instance, out);
        std::string lines;
        if (foot)
            for (const Term& line : *foot) lines += plain_text(line) + "\n";
        return {out.text(), lines, foot.has_value()};
    }
    Term pond, fish, size, wet, grid, patch;
};

// One instance is the source for both languages, each with its own expected body and closing
// lines.
struct Case {
    const char* what;
    const char* instance;
    const char* cxx;
    const char* cxx_foot;
    const char* tcl;
    const char* tcl_foot;
};

// The case numbers follow the order of declaration but pass over baseptrs, channelId and nbrs,
// which get no case. For Fish this makes next 1, instanceid 2 and size 3, and the switch of Grid
// stays empty. Both languages must agree on these numbers, since the id is all that get_pointer is
// given to select a member.
TEST_F(ClassBodies, EachKindOfSubmodelGetsItsMembersAndCases) {
    // For an array member the C++ case first moves the index pointer that dims points to, then
    // uses the index just passed: if it pointed at a 1, the address of instanceid[1] is returned
    // and the pointer stands at the next index. The Tcl case returns the variable's name and
    // leaves dims alone. Populations and conditional submodels become a Tcl procedure that creates
    // a namespace under a name given at run time, whereas Grid gets loops that create its 2 by 2
    // namespaces at once.
    const Case cases[] = {
        {"a level without children",
         "instance(submodel, Patch, xrefs(model([instance(function, n1, _, elt(p, rate, real-[]), real-[])], []),"
         " [], []),"
         " patch, patchtype-[])",
         "\n"
         "class patchtype : public submodeltype {\n"
         "public:\n"
         "    patchtype () {\n"
         "    }; /* end(procedure,structor) */\n"
         "    ~patchtype () {\n"
         "    }; /* end(procedure,structor) */\n"
         "    double rate;\n"
         "void* get_pointer (int id, int** dims) {\n"
         "    switch (id) {\n"
         "        case 1:\n"
         "        return(&(rate));\n"
         "        break; // end(case,1)\n"
         "    }; /* end(switch,id) */\n"
         "    return(NULL);\n"
         "}; /* end(procedure,get_pointer) */\n"
         "\n",
         "}; /* end(class,patchtype) */\n",
         "namespace eval patch<> {\n"
         "    variable rate\n"
         "proc get_pointer  {id dims} {\n"
         "    switch $id {\n"
         "        1 {\n"
         "        return rate\n"
         "        } ;# end(case,1)\n"
         "    } ;# end(switch,$id)\n"
         "    return NULL\n"
         "} ;# end(procedure,get_pointer)\n"
         "\n",
         "} ;# end(namespace,patch<>)\n"},
        {"a population",
         "instance(submodel, Fish, xrefs(model([instance(function, Size, _, elt(p, size, real-[]), real-[])], []),"
         " [], []),"
         " fish, fishtype-[])",
         "\n"
         "class fishtype : public vm_submodeltype {\n"
         "public:\n"
         "    fishtype () {\n"
         "    }; /* end(procedure,structor) */\n"
         "    ~fishtype () {\n"
         "    }; /* end(procedure,structor) */\n"
         "    submodeltype* baseptrs[1];\n"
         "    int channelId;\n"
         "    fishtype* next;\n"
         "    int instanceid[1];\n"
         "    double size;\n"
         "void* get_pointer (int id, int** dims) {\n"
         "    switch (id) {\n"
         "        case 1:\n"
         "        return(&(next));\n"
         "        break; // end(case,1)\n"
         "        case 2:\n"
         "        ++*dims;\n"
         "        return(&(instanceid[*(*dims-1)]));\n"
         "        break; // end(case,2)\n"
         "        case 3:\n"
         "        return(&(size));\n"
         "        break; // end(case,3)\n"
         "    }; /* end(switch,id) */\n"
         "    return(NULL);\n"
         "}; /* end(procedure,get_pointer) */\n"
         "\n",
         "}; /* end(class,fishtype) */\n",
         "proc fishmaker  {instance} {\n"
         "namespace eval $instance {\n"
         "    variable baseptrs\n"
         "    variable channelId\n"
         "    variable next\n"
         "    variable instanceid\n"
         "    variable size\n"
         "proc get_pointer  {id dims} {\n"
         "    switch $id {\n"
         "        1 {\n"
         "        return next\n"
         "        } ;# end(case,1)\n"
         "        2 {\n"
         "        return instanceid\n"
         "        } ;# end(case,2)\n"
         "        3 {\n"
         "        return size\n"
         "        } ;# end(case,3)\n"
         "    } ;# end(switch,$id)\n"
         "    return NULL\n"
         "} ;# end(procedure,get_pointer)\n"
         "\n",
         "    return [namespace current]\n"
         "} ;# end(namespace,$instance)\n"
         "} ;# end(procedure,fishmaker)\n"},
        {"a conditional submodel without base pointers",
         "instance(submodel, Wet, xrefs(model([], []), [], []), wet, wettype-[5, 2])", "\n"
         "class wettype : public vm_submodeltype {\n"
         "public:\n"
         "    wettype () {\n"
         "    }; /* end(procedure,structor) */\n"
         "    ~wettype () {\n"
         "    }; /* end(procedure,structor) */\n"
         "    wettype* next;\n"
         "    int instanceid[2];\n"
         "void* get_pointer (int id, int** dims) {\n"
         "    switch (id) {\n"
         "        case 1:\n"
         "        return(&(next));\n"
         "        break; // end(case,1)\n"
         "        case 2:\n"
         "        ++*dims;\n"
         "        return(&(instanceid[*(*dims-1)]));\n"
         "        break; // end(case,2)\n"
         "    }; /* end(switch,id) */\n"
         "    return(NULL);\n"
         "}; /* end(procedure,get_pointer) */\n"
         "\n",
         "}; /* end(class,wettype) */\n",
         "proc wetmaker  {instance} {\n"
         "namespace eval $instance {\n"
         "    variable next\n"
         "    variable instanceid\n"
         "proc get_pointer  {id dims} {\n"
         "    switch $id {\n"
         "        1 {\n"
         "        return next\n"
         "        } ;# end(case,1)\n"
         "        2 {\n"
         "        return instanceid\n"
         "        } ;# end(case,2)\n"
         "    } ;# end(switch,$id)\n"
         "    return NULL\n"
         "} ;# end(procedure,get_pointer)\n"
         "\n",
         "    return [namespace current]\n"
         "} ;# end(namespace,$instance)\n"
         "} ;# end(procedure,wetmaker)\n"},
        {"a grid", "instance(submodel, Grid, xrefs(model([], []), [], []), grid, gridtype-[2, 2])", "\n"
         "class gridtype : public submodeltype {\n"
         "public:\n"
         "    gridtype () {\n"
         "        nbrs = 0;\n"
         "    }; /* end(procedure,structor) */\n"
         "    ~gridtype () {\n"
         "        delete_list(nbrs);\n"
         "    }; /* end(procedure,structor) */\n"
         "    nbrlist <gridtype> * nbrs;\n"
         "void* get_pointer (int id, int** dims) {\n"
         "    switch (id) {\n"
         "    }; /* end(switch,id) */\n"
         "    return(NULL);\n"
         "}; /* end(procedure,get_pointer) */\n"
         "\n",
         "}; /* end(class,gridtype) */\n",
         "for {set loop 1} {2>= $loop} {incr loop} {\n"
         "    for {set loop_0 1} {2>= $loop_0} {incr loop_0} {\n"
         "namespace eval grid<[list $loop $loop_0]> {\n"
         "    variable nbrs\n"
         "proc get_pointer  {id dims} {\n"
         "    switch $id {\n"
         "    } ;# end(switch,$id)\n"
         "    return NULL\n"
         "} ;# end(procedure,get_pointer)\n"
         "\n",
         "} ;# end(namespace,grid<[list $loop $loop_0]>)\n"
         "    } ;# end(for,$loop_0)\n"
         "} ;# end(for,$loop)\n"},
    };
    for (const Case& k : cases) {
        // The caption of the row is added to any failure below, which would otherwise show only
        // the long texts.
        SCOPED_TRACE(k.what);
        const Term instance = bound(k.instance);
        const Written cxx = written(c, instance), script = written(tcl, instance);
        // A refused row ends the whole test here, while the comparisons below let the remaining
        // checks and rows run on after a mismatch.
        ASSERT_TRUE(cxx.ok && script.ok);
        EXPECT_EQ(cxx.text, k.cxx);
        // The closing lines are compared separately because the generator returns them instead of
        // writing them, which leaves room for more text inside the class. For Grid they close the
        // namespace first, then the inner loop, then the outer one.
        EXPECT_EQ(cxx.foot, k.cxx_foot);
        EXPECT_EQ(script.text, k.tcl);
        EXPECT_EQ(script.foot, k.tcl_foot);
    }
}


// The root: nested types written before (C++) or inside (Tcl) the class
// that holds them, members numbered children first; the root's closing
// lines are handed back, not written.
TEST_F(ClassBodies, TheRootNestsItsTypesAndHandsBackItsClosingLines) {
    // The variable alias is left out of the expected class, because variable is not among the
    // member kinds; out therefore follows pond directly as number 2. The root's type name is its
    // plain name without the ending type, and its C++ class derives from InstanceOfModel.
    const Term root = bound(
        "instance(submodel, root, xrefs(model([instance(function, n9, _, elt([], out, int-[]), int-[]),"
        " instance(variable, n8, _, elt([], alias, real-[]), real-[])],"
        " [instance(submodel, Pond, xrefs(model([instance(limit, n2, _, elt(p, cap, real-[]), real-[])],"
        " [instance(submodel, Patch, xrefs(model([], []), [], []), patch, patchtype-[])]), [], []), pond,"
        " pondtype-[])]),"
        " [], _), 'RYN_model', 'RYN_model'-[])");
    const Written cxx = written(c, root), script = written(tcl, root);
    ASSERT_TRUE(cxx.ok && script.ok);
    // Patch is held by value in Pond, and Pond in the root, and C++ needs the complete type for
    // such a member. The innermost class is therefore written first and the root last, each nested
    // one with its closing line already in place.
    EXPECT_EQ(cxx.text,
              "\n"
              "class patchtype : public submodeltype {\n"
              "public:\n"
              "    patchtype () {\n"
              "    }; /* end(procedure,structor) */\n"
              "    ~patchtype () {\n"
              "    }; /* end(procedure,structor) */\n"
              "void* get_pointer (int id, int** dims) {\n"
              "    switch (id) {\n"
              "    }; /* end(switch,id) */\n"
              "    return(NULL);\n"
              "}; /* end(procedure,get_pointer) */\n"
              "\n"
              "}; /* end(class,patchtype) */\n"
              "\n"
              "class pondtype : public submodeltype {\n"
              "public:\n"
              "    pondtype () {\n"
              "    }; /* end(procedure,structor) */\n"
              "    ~pondtype () {\n"
              "    }; /* end(procedure,structor) */\n"
              "    patchtype patch;\n"
              "    double cap;\n"
              "void* get_pointer (int id, int** dims) {\n"
              "    switch (id) {\n"
              "        case 1:\n"
              "        return(&(patch));\n"
              "        break; // end(case,1)\n"
              "        case 2:\n"
              "        return(&(cap));\n"
              "        break; // end(case,2)\n"
              "    }; /* end(switch,id) */\n"
              "    return(NULL);\n"
              "}; /* end(procedure,get_pointer) */\n"
              "\n"
              "}; /* end(class,pondtype) */\n"
              "\n"
              "class RYN_model : public InstanceOfModel {\n"
              "public:\n"
              "    RYN_model () {\n"
              "    }; /* end(procedure,structor) */\n"
              "    ~RYN_model () {\n"
              "    }; /* end(procedure,structor) */\n"
              "    pondtype pond;\n"
              "    int out;\n"
              "void* get_pointer (int id, int** dims) {\n"
              "    switch (id) {\n"
              "        case 1:\n"
              "        return(&(pond));\n"
              "        break; // end(case,1)\n"
              "        case 2:\n"
              "        return(&(out));\n"
              "        break; // end(case,2)\n"
              "    }; /* end(switch,id) */\n"
              "    return(NULL);\n"
              "}; /* end(procedure,get_pointer) */\n"
              "\n");
    // Only the root is still open at this point, so its line alone is handed back.
    EXPECT_EQ(cxx.foot,
              "}; /* end(class,RYN_model) */\n");
    // In Tcl the nested namespace must lie inside its holder, so the heads come from the outside
    // in and each nested body ends before the holder's own variables begin. For a submodel the
    // variable is declared as patch, but get_pointer returns patch<>, the name of the namespace.
    // The numbers match those of the C++ classes.
    EXPECT_EQ(script.text,
              "namespace eval RYN_model<> {\n"
              "namespace eval pond<> {\n"
              "namespace eval patch<> {\n"
              "proc get_pointer  {id dims} {\n"
              "    switch $id {\n"
              "    } ;# end(switch,$id)\n"
              "    return NULL\n"
              "} ;# end(procedure,get_pointer)\n"
              "\n"
              "} ;# end(namespace,patch<>)\n"
              "    variable patch\n"
              "    variable cap\n"
              "proc get_pointer  {id dims} {\n"
              "    switch $id {\n"
              "        1 {\n"
              "        return patch<>\n"
              "        } ;# end(case,1)\n"
              "        2 {\n"
              "        return cap\n"
              "        } ;# end(case,2)\n"
              "    } ;# end(switch,$id)\n"
              "    return NULL\n"
              "} ;# end(procedure,get_pointer)\n"
              "\n"
              "} ;# end(namespace,pond<>)\n"
              "    variable pond\n"
              "    variable out\n"
              "proc get_pointer  {id dims} {\n"
              "    switch $id {\n"
              "        1 {\n"
              "        return pond<>\n"
              "        } ;# end(case,1)\n"
              "        2 {\n"
              "        return out\n"
              "        } ;# end(case,2)\n"
              "    } ;# end(switch,$id)\n"
              "    return NULL\n"
              "} ;# end(procedure,get_pointer)\n"
              "\n");
    EXPECT_EQ(script.foot,
              "} ;# end(namespace,RYN_model<>)\n");
}

TEST_F(ClassBodies, AnInstanceOfAnotherShapeWritesNothing) {
    // The first shape is not a submodel, the second has an atom in place of its member list, and
    // the third leaves the name and type unbound.
    for (const char* shape : {"instance(variable, n1, xrefs(model([], []), [], []), x, xtype-[])",
                              "instance(submodel, Patch, xrefs(model(oops, []), [], []), patch, patchtype-[])",
                              "instance(submodel, Patch, xrefs(model([], []), [], []), _, _)"}) {
        SCOPED_TRACE(shape);
        const Written w = written(c, bound(shape));
        EXPECT_FALSE(w.ok);
        // The second shape goes wrong only in its members, so the head of the class must not be
        // written before the members have been read.
        EXPECT_EQ(w.text, "");
    }
}

TEST_F(ClassBodies, MembersAreTheChildrenThenTheMemberKindsInTheirOrder) {
    // The submodel is given in the second list but comes out first, so child classes get the
    // lowest case numbers. The variable and the constant are dropped, which leaves the series, the
    // fp_compartment and the function.
    const auto members = extract_instances(
        term("model([instance(series, s, e, elt(p, s1, real-[]), real-[]), instance(variable, v, e, x, real-[]),"
             " instance(fp_compartment, f, e, y, real-[]), instance(constant, k, e, z, real-[]),"
             " instance(function, g, e, w, real-[])], [instance(submodel, sub, e, n, t-[])])"));
    ASSERT_TRUE(members);
    EXPECT_EQ(text(Term::list(*members)),
              "[instance(submodel,sub,e,n,t-[]),instance(series,s,e,elt(p,s1,real-[]),real-[]),"
              "instance(fp_compartment,f,e,y,real-[]),instance(function,g,e,w,real-[])]");
    // The kinds wanted are given as a list, and matching instances keep the order they came in: a,
    // then c. The limit is of another kind, and x, which is no instance at all, is passed over
    // without making the call fail.
    const auto picked = pick_types(term("[instance(loss, a, e, e, e), instance(limit, b, e, e, e), x,"
                                        " instance(loss, c, e, e, e)]"),
                                   term("[loss]"));
    ASSERT_TRUE(picked);
    EXPECT_EQ(text(Term::list(*picked)), "[instance(loss,a,e,e,e),instance(loss,c,e,e,e)]");
    // A list with an unbound tail has no known end, so no complete set of members can be given.
    EXPECT_FALSE(extract_instances(term("model([a | _], [])")));
    // A single kind must still be wrapped in a list; the bare atom is refused even though there is
    // nothing to pick from.
    EXPECT_FALSE(pick_types(term("[]"), term("loss")));
}

// The generation of a grid's cells identifies each by its two grid
// indices: a grid whose cells come and go keeps both, with a count of its
// own or without one; other submodels keep one id per dimension.
TEST_F(ClassBodies, AGridWhoseCellsComeAndGoKeepsItsTwoGridIndices) {
    // The first two rows must agree: a grid of 5 by 2 gives two ids with a count or without one.
    // The third is no grid, and its single dimension gives one id, whatever its size.
    const struct {
        const char *caption, *spec, *ids;
    } cases[] = {{"Field1", "[count = [5, 2], interpretation = hex_grid(5, 2)]", "    int instanceid[2];\n"},
                 {"Field2", "[interpretation = hex_grid(5, 2)]", "    int instanceid[2];\n"},
                 {"Field3", "[count = [5]]", "    int instanceid[1];\n"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.spec);
        // Each row adds another submodel under the same Pond, hence the different captions.
        const Term field = named(k.caption, "submodel", pond);
        // Without a condition the cells would be fixed and the class would have no instanceid to
        // look for, as the Grid case above shows.
        named("Here", "condition", field);
        refine(field, "multiplication_spec", k.spec);
        const Written w =
            written(c, tree("instance(submodel, F, xrefs(model([], []), [], []), field, fieldtype-[])", {{"F", field}}));
        // Only the one declaration is searched for, so changes to other members do not disturb
        // this test; the full text is printed if it is missing.
        EXPECT_NE(w.text.find(k.ids), std::string::npos) << w.text;
    }
}

TEST_F(ClassBodies, TheNeighbourListTypeNamesTheClassInAngleBrackets) {
    // The ending type is added to the caption, so Cell becomes Celltype, and the result is already
    // a pointer type. Put before a member name it gives the declaration of nbrs expected for Grid.
    EXPECT_EQ(plain_text(template_type(A("nbrlist"), A("Cell"))), "nbrlist <Celltype> *");
}

}  // namespace
}  // namespace eng::testing
