// The fields of a submodel's class: how each kind of member is declared,
// and the sizes its dimension specs give as seen from its node.
#include "equations/enum_types.h"
#include "model/model_query_test_support.h"
#include "statement_writer_test_support.h"

#include <gmock/gmock.h>

namespace eng::testing {
namespace {

// M (colour: 3 members, size: 2) holds the population Fish, the fixed
// array Cells, the records Recs, the conditional Cond, the grid Grid and
// the variable W; Cells holds Inner (shade: 2), which holds V.  Another
// top-level model, Other, has no grid.
class DataDeclarations : public ModelQueryTest {
protected:
    // The nodes come first and the refinements after, since each refinement is attached to a node
    // that must exist. Grid and Inner stay local because the tests reach them only through what W,
    // V and X can see.
    void SetUp() override {
        set_up_initial_state();
        ModelQueryTest::SetUp();
        const Term root = A("root");
        model = node("M", "submodel", root);
        fish = node("Fish", "submodel", model);
        cells = node("Cells", "submodel", model);
        recs = node("Recs", "submodel", model);
        cond = node("Cond", "submodel", model);
        const Term grid = node("Grid", "submodel", model);
        w = node("W", "variable", model);
        const Term inner = node("Inner", "submodel", cells);
        v = node("V", "variable", inner);
        other = node("X", "variable", node("Other", "submodel", root));
        node("C", "condition", cond);
        // The enumerations sit at two levels on purpose: W sees only those of M, while V sees
        // those of Inner as well.
        refine(model, "enum_types", term("[colour-[red, green, blue], size-[s, m]]"));
        refine(inner, "enum_types", term("[shade-[a, b]]"));
        refine(fish, "multiplication_spec", term("[type = population]"));
        refine(cells, "multiplication_spec", term("[count = 10]"));
        refine(recs, "multiplication_spec", term("[type = records]"));
        refine(grid, "multiplication_spec", term("[interpretation = rect_grid(3, 3)]"));
    }
    // A failed ASSERT leaves only this helper, so SetUp goes on and the test still runs with the
    // refinement absent.
    static void refine(const Term& node, const char* key, const Term& value) {
        ASSERT_TRUE(has_new_class_refinement(node, of(key, value)));
    }
    // Builds instance(kind, node, _, target, type-dimensions). The node is passed as a live term,
    // since dimension names are looked up from it; the last two arguments are parsed from text.
    static Term member(const char* kind, const Term& node, const char* target, const char* type_and_dims) {
        return Term::compound("instance", {A(kind), node, Term::var(), term(target), term(type_and_dims)});
    }
    // The three fresh variables are bound by the call and joined as size, type and code; a failed
    // lookup gives "none". Names such as 'FLAG' show quotes because text writes them as quoted
    // atoms.
    static std::string code(const char* name, const Term& node) {
        const Term value = Term::var(), type = Term::var(), code = Term::var();
        return enum_type_ref(term(name), node, value, type, code) ? text(value) + " " + text(type) + " " + text(code)
                                                                  : "none";
    }

    Term model, fish, cells, recs, cond, w, v, other;
};

TEST_F(DataDeclarations, EachKindOfMember) {
    struct Case {
        Term data;
        const char* cxx;
        const char* tcl;
    };
    // A fixed count becomes an array inside the class, while populations, records and conditionals
    // become pointers, the population with a second field for its list. For W the sizes are colour
    // 3 and boolean 2, hence [3][2]; for V they are shade 2, size 2, rect_nbr 8 and the plain 4.
    // Tcl variables need no size, so only the names appear.
    const Case cases[] = {
        {member("submodel", fish, "fish", "fishtype-[]"), "    fishtype **fishmeta;\n    fishtype *fish;\n",
         "    variable fishmeta\n    variable fish\n"},
        {member("submodel", cells, "cells", "cellstype-[10]"), "    cellstype cells[10];\n", "    variable cells\n"},
        {member("submodel", recs, "recs", "recstype-[records]"), "    recstype *recs;\n", "    variable recs\n"},
        {member("submodel", cond, "cond", "condtype-[]"), "    condtype *cond;\n", "    variable cond\n"},
        {member("variable", w, "elt([], w, real-[colour, boolean])", "real-[colour, boolean]"),
         "    double w[3][2];\n", "    variable w\n"},
        {member("variable", v, "elt([], v, real-[])", "real-[shade, size, rect_nbr, 4]"),
         "    double v[2][2][8][4];\n", "    variable v\n"},
        {member("intermediate", w, "tmp", "int-[]"), "    int tmp;\n", "    variable tmp\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(text(k.data));
        // The 4 is the indent, seen as the four leading spaces of every expected line.
        EXPECT_EQ(written(c, a("data_declaration"), k.data, 4), k.cxx);
        EXPECT_EQ(written(tcl, a("data_declaration"), k.data, 4), k.tcl);
    }
}

TEST_F(DataDeclarations, ASizeThatCannotBeReadLeavesTheFieldUndeclared) {
    // No enumeration is called hue, and rect_nbr has no size from X because its top-level model
    // holds no grid.
    for (const Term& data : {member("variable", w, "x", "real-[hue]"), member("variable", other, "x", "real-[rect_nbr]")}) {
        // The output is new for each case, so its being empty shows that no half-written
        // declaration came out before the failure.
        MemoryOutput out;
        EXPECT_THAT(raised([&] { excrete(c, a("data_declaration"), data, 4, out); }),
                    ::testing::StartsWith("failed_to_do_obsolete_thing(data_declaration,instance(variable,"));
        EXPECT_EQ(out.text(), "");
    }
}

TEST_F(DataDeclarations, IndexTypesAsSeenFromANode) {
    // A plain number is its own size and its own code.
    EXPECT_EQ(code("4", w), "4 const_int 4");
    EXPECT_EQ(code("pop", w), "pop int pop");
    EXPECT_EQ(code("boolean", w), "2 n(boolean) 'FLAG'");
    EXPECT_EQ(code("rect_nbr", v), "8 n(rect_nbr) 'RECT_NBR'");
    // The only grid is rectangular, so hexagonal neighbours have no size even where rect_nbr has
    // one.
    EXPECT_EQ(code("hex_nbr", v), "none");
    EXPECT_EQ(code("rect_nbr", other), "none");
    EXPECT_EQ(code("colour", w), "3 n(colour) -10");
    EXPECT_EQ(code("size", w), "2 n(size) -11");
    EXPECT_EQ(code("shade", v), "2 n(shade) -10");
    // Codes count from the innermost enumerations outwards: shade of Inner takes -10 first, so
    // size is -12 from V but -11 from W. A code therefore has a meaning only together with the
    // node it was asked from.
    EXPECT_EQ(code("size", v), "2 n(size) -12");
    // A node wrapped in st gives the same answer as the node itself.
    EXPECT_EQ(code("shade", Term::compound("st", {v})), "2 n(shade) -10");
    // The lookup goes outwards only: W lies in M, outside Inner, and cannot see its enumeration.
    EXPECT_EQ(code("shade", w), "none");
    EXPECT_EQ(code("red", w), "1 a(colour) -10");  // a member: its place and its type
}

}  // namespace
}  // namespace eng::testing
