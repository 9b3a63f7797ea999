/*
 * Checks the conversion between nested array and list types and a flat base with its sizes, and
 * the type that a bracketed name implies. build_array wraps a base in layers, analyze_array peels
 * them off again, and get_solo_list_depth derives layers from brackets and braces. Terms are
 * parsed from text and results are mostly compared as printed text.
 */
#include <gtest/gtest.h>

#include "helpers/parsed_terms.h"
#include "support/array_types.h"
#include "terms/order.h"

namespace eng {
namespace {

using testing::term;
using testing::text;

class SoloListDepthTest : public testing::TermsTest {};
class ArrayTypesTest : public testing::TermsTest {};

// The last size is the innermost layer; var makes a list layer.
TEST_F(ArrayTypesTest, BuildingAndAnalysingAreInverse) {
    // For kg with [3,var], var wraps first to give list(kg), then 3 gives array(list(kg),3). The
    // bare atom array has no arguments, so it is a base and not a layer.
    const struct {
        const char* base;
        const char* sizes;
        const char* type;
    } cases[] = {
        {"kg", "[]", "kg"},
        {"kg", "[3,var]", "array(list(kg),3)"},
        {"1", "[rect_nbr]", "array(1,rect_nbr)"},
        {"kg", "[3,var,boolean]", "array(list(array(kg,boolean)),3)"},
        {"kg/day", "[]", "kg/day"},
        {"array", "[var,var]", "list(list(array))"},
    };
    for (const auto& c : cases) {
        const std::optional<Term> built = build_array(term(c.base), term(c.sizes));
        ASSERT_TRUE(built) << c.sizes;
        EXPECT_EQ(text(*built), c.type) << c.sizes;
        // The analysis starts from the expected text, not from the built term, so each direction
        // is checked on its own.
        const ArrayLayers layers = analyze_array(term(c.type));
        EXPECT_EQ(text(layers.base), c.base) << c.type;
        EXPECT_EQ(text(Term::list(layers.sizes)), c.sizes) << c.type;
    }
}

// The two spellings of an open-ended layer, array(T,var) and list(T), share the size var, so
// rebuilding yields the list form.
TEST_F(ArrayTypesTest, AnArrayOfSizeVarComesBackAsAList) {
    const ArrayLayers layers = analyze_array(term("array(kg, var)"));
    EXPECT_EQ(text(layers.base), "kg");
    EXPECT_EQ(text(Term::list(layers.sizes)), "[var]");
    EXPECT_EQ(text(build_array(layers.base, layers.sizes)), "list(kg)");
}

TEST_F(ArrayTypesTest, OpenSizesCountAsNoneAndAnOpenSizeAsVar) {
    const testing::Parsed open = testing::parse("f(U, D, [3, S | T])");
    // An unbound size list adds no layer, so the very same variable comes back, and the size list
    // itself must stay unbound.
    EXPECT_TRUE(identical(*build_array(open["U"], open["D"]), open["U"]));
    EXPECT_TRUE(open["D"].deref().is_var());
    // S is bound to var and the open tail T ends the list, so this builds as [3,var] would.
    EXPECT_EQ(text(*build_array(term("m"), open.term.arg(2))), "array(list(m),3)");
    EXPECT_EQ(text(open["S"]), "var");
    // A list ending in an atom, or no list at all, gives an empty result and not an error.
    EXPECT_FALSE(build_array(term("m"), term("[3|foo]")));
    EXPECT_FALSE(build_array(term("m"), term("size")));
    // An unbound type is its own base.
    const Term type = Term::var();
    EXPECT_TRUE(identical(analyze_array(type).base, type));
    EXPECT_TRUE(analyze_array(type).sizes.empty());
}

// Each bracket layer around a name is an array layer, each brace layer a
// list layer; the name's own type stays open.
TEST_F(SoloListDepthTest, NamesInOneElementBracketsGiveTheirLayers) {
    // The name must be the only element at every depth, so [[x, y]] fails although its outer
    // bracket holds one element. Numbers, compounds, variables, the empty atom and a name that
    // begins with a double quote are refused too.
    const struct {
        const char* term;
        const char* type;  // "" when it fails
    } cases[] = {
        {"x", "_"},
        {"'Rate'", "_"},
        {"[x]", "array(_,_)"},
        {"{x}", "list(_)"},
        {"[{[x]}]", "array(list(array(_,_)),_)"},
        {"{[x]}", "list(array(_,_))"},
        {"[[x]]", "array(array(_,_),_)"},
        {"''", ""},
        {"'\"quoted'", ""},
        {"[x, y]", ""},
        {"[3]", ""},
        {"{f(x)}", ""},
        {"f(x)", ""},
        {"[[x, y]]", ""},
        {"[x|_]", ""},
        {"X", ""},
        {"2.5", ""},
    };
    for (const auto& c : cases) {
        const std::optional<Term> type = get_solo_list_depth(term(c.term));
        if (*c.type == '\0') {
            EXPECT_FALSE(type) << c.term;
            continue;
        }
        ASSERT_TRUE(type) << c.term;
        std::string shown = text(*type);
        // Variables print with their numbers.
        std::string plain;
        // Letters and digits after an underscore are dropped, so array(_12,_13) becomes
        // array(_,_). The comparison therefore cannot tell whether two variables are the same one.
        for (std::size_t i = 0; i < shown.size(); ++i) {
            plain += shown[i];
            if (shown[i] == '_')
                while (i + 1 < shown.size() && (std::isalnum(static_cast<unsigned char>(shown[i + 1])) != 0)) ++i;
        }
        EXPECT_EQ(plain, c.type) << c.term;
    }
}

}  // namespace
}  // namespace eng
