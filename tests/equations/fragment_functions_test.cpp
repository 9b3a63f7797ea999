/*
 * Takes a fragment's file name apart, from small pieces to whole paths: cutting text at a
 * separator, reading a type field, turning a parameter's pieces into caption and type, and finally
 * loading a path. Loading returns a description and records a fragment_expansion fact in a store
 * that outlives a single test. The tests that load files therefore clear that fact around each
 * test and each case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog/type_descriptions.h"
#include "equations/fragment_functions.h"
#include "helpers/parsed_terms.h"
#include "terms/fact_store.h"
#include "terms/order.h"
#include "terms/trail.h"

namespace eng {
namespace {

using testing::text;

// The number of pieces is one more than the number of separators, so empty pieces are kept at
// either end and between two commas, and empty text gives one empty piece, not none.
TEST(SplitIntoList, EverySeparatorCuts) {
    const struct {
        const char* codes;
        std::vector<std::string> pieces;
    } cases[] = {
        {"movavg,Out,In", {"movavg", "Out", "In"}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {",a", {"", "a"}},
        {"abc", {"abc"}},
        {"", {""}},
    };
    for (const auto& c : cases) EXPECT_EQ(split_into_list(c.codes, ','), c.pieces) << c.codes;
}

class TypeFieldTest : public testing::TermsTest {};

// A field is one lower-case letter out of a, b, i, n and r, then nothing but digits. Leading zeros
// are allowed; a sign, a space or a second letter refuses the whole field.
TEST_F(TypeFieldTest, LetterGivesTypeAndTieDigitsMustBeANonNegativeInteger) {
    const struct {
        const char* field;
        const char* type;  // nullptr: not a type field
    } cases[] = {
        {"a", "all"},  {"b", "boolean"}, {"i", "int"},   {"n", "ordinal"}, {"r", "real"},
        {"r2", "real"}, {"r02", "real"}, {"i0", "int"},  {"x", nullptr},   {"R", nullptr},
        {"r2x", nullptr}, {"r-1", nullptr}, {"", nullptr}, {"rr", nullptr}, {"r 2", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<TypeField> field = match_to_pl_vars(c.field, Term::var());
        ASSERT_EQ(field.has_value(), c.type != nullptr) << c.field;
        if (field) {
            EXPECT_EQ(text(field->type), c.type) << c.field;
        }
    }
}

TEST_F(TypeFieldTest, FieldsOfOneMapShareATieOnlyForTheSameLetterAndNumber) {
    // The map starts unbound and must be the same term in each call, since it carries the ties
    // already given out. The helper reads the result without checking it, so it takes valid fields
    // only.
    const Term map = Term::var();
    const auto tie = [&](const char* field) { return match_to_pl_vars(field, map)->tie; };
    // A tie is an unbound variable, and two fields are tied when they hold the very same one. The
    // letter is part of the key, so r2 and i2 stay apart.
    const Term r2 = tie("r2");
    EXPECT_TRUE(r2.deref().is_var());
    EXPECT_TRUE(identical(r2, tie("r02")));
    EXPECT_FALSE(identical(r2, tie("i2")));
    EXPECT_FALSE(identical(r2, tie("r3")));
    EXPECT_FALSE(identical(tie("r"), tie("r")));  // no digits: no tie
    // A tie number beyond any integer is a tie like any other.
    const std::string huge = "n" + std::string(40, '9');
    // Compares forty nines with the same digits after a zero: leading zeros are dropped at this
    // length too.
    EXPECT_TRUE(identical(tie(huge.c_str()), tie(("n0" + huge.substr(1)).c_str())));
}

// The second piece gives the type. A third must be valid as well but does not change it, so
// Window, i2, r is an int. A caption alone is refused, while an empty caption is accepted.
TEST_F(TypeFieldTest, FormalParameterNeedsAValidTypeFieldAndEveryFieldValid) {
    const struct {
        std::vector<std::string> pieces;
        const char* shown;  // Caption/Type, or nullptr when refused
    } cases[] = {
        {{"In", "r"}, "'In'/real"},
        {{"Window", "i2", "r"}, "'Window'/int"},
        {{"", "b"}, "''/boolean"},
        {{"In"}, nullptr},
        {{"In", "r", "x"}, nullptr},
        {{"In", ""}, nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<FormalParam> param = convert_formal_params(c.pieces, Term::var());
        ASSERT_EQ(param.has_value(), c.shown != nullptr) << c.pieces[0];
        if (param) {
            EXPECT_EQ(text(param->caption) + "/" + text(param->type), c.shown);
        }
    }
}

class FragmentFileTest : public testing::TermsTest {
protected:
    void SetUp() override {
        TermsTest::SetUp();
        provide_type_descriptions();
        forget();
    }
    void TearDown() override { forget(); }
    // Removes the facts of all fragments, whichever library or path they were recorded for.
    static void forget() { facts().clear(Atom("fragment_expansion"), 5); }
};

// The path after the library root /lib/Functions/, in the local library.
TEST_F(FragmentFileTest, FileNameDeclaresNameCaptionsAndTypes) {
    // The name reads as Name,Result,Params with dotted type fields, and the folder goes into the
    // description. A valid type on the result decides how the parameters are read: Out.r makes
    // In.r a caption In of type real, while plain Out, or Out.x, leaves the caption 'In.r' whole
    // and the description without types. A name without a result, a path without a folder part and
    // an ending other than lower-case .vrl are refused.
    const struct {
        const char* path;
        const char* fact;  // Name/Result/Params, or nullptr when nothing is recorded
        const char* description;
    } cases[] = {
        {"stats/movavg,Out.r,In.r,Window.i2.vrl", "movavg/'Out'/['In','Window']",
         "{Local {stats}} fragment movavg (real, int) returns real"},
        // An untyped result takes the parameter fields whole.
        {"stats/movavg,Out,In.r,Window.vrl", "movavg/'Out'/['In.r','Window']", "{Local {stats}} fragment movavg"},
        {"stats/movavg,Out.x,In.vrl", "movavg/'Out'/['In']", "{Local {stats}} fragment movavg"},
        {"stats/f,Y.r.q,X.r.vrl", "f/'Y'/['X.r']", "{Local {stats}} fragment f"},
        {"stats/f,Y.R,X.vrl", "f/'Y'/['X']", "{Local {stats}} fragment f"},
        {"stats/f,Y.r2x,X.vrl", "f/'Y'/['X']", "{Local {stats}} fragment f"},
        {"stats/f,,X.r.vrl", "f/''/['X.r']", "{Local {stats}} fragment f"},
        {"stats/pi,Value.r.vrl", "pi/'Value'/[]", "{Local {stats}} fragment pi () returns real"},
        {"a/b/f,Y.r.vrl", "f/'Y'/[]", "{Local {a/b}} fragment f () returns real"},
        {"stats/f,Y.r3,X.r3.vrl", "f/'Y'/['X']", "{Local {stats}} fragment f (real) returns real"},
        {"stats/f,Y.b.i,X.a2.n.vrl", "f/'Y'/['X']", "{Local {stats}} fragment f (all) returns boolean"},
        {"/f,Y.r.vrl", "f/'Y'/[]", "{Local {}} fragment f () returns real"},
        // A typed result needs a valid type on every parameter.
        {"stats/movavg,Out.r,In.vrl", nullptr, nullptr},
        {"stats/f,Y.r,X.r.Q.vrl", nullptr, nullptr},
        {"stats/f,Y.r,X.r-1.vrl", nullptr, nullptr},
        {"stats/movavg.vrl", nullptr, nullptr},
        {"movavg,Out.r.vrl", nullptr, nullptr},
        {"stats/f,Y.r.VRL", nullptr, nullptr},
    };
    const Term root = Term::atom("/lib/Functions/");
    for (const auto& c : cases) {
        // Starts each case with an empty store, so the count below is 1 or 0 for this path alone.
        forget();
        const Term path = Term::atom_from_internal(std::string("/lib/Functions/") + c.path);
        const std::optional<Term> description = load_fragment_macro(path, root, Term::atom("Local"));
        ASSERT_EQ(description.has_value(), c.fact != nullptr) << c.path;
        // A refused name must also leave nothing recorded, not merely return no description.
        ASSERT_EQ(facts().count(Atom("fragment_expansion"), 5), c.fact ? 1u : 0u) << c.path;
        if (!c.fact) continue;
        EXPECT_EQ(description->as_atom().text(), c.description) << c.path;
        const Term name = Term::var(), result = Term::var(), params = Term::var();
        // Library and path are given and the other three are open, so the lookup both checks what
        // the fact is filed under and binds the values compared next.
        ASSERT_TRUE(facts().first(Term::compound("fragment_expansion", {Term::atom("Local"), path, name, result, params})));
        EXPECT_EQ(text(name) + "/" + text(result) + "/" + text(params), c.fact) << c.path;
    }
}

// The file name itself is well formed, so it is only the folder outside the root that refuses it.
TEST_F(FragmentFileTest, FileOutsideTheRootIsNoFragment) {
    EXPECT_FALSE(load_fragment_macro(Term::atom("/other/stats/f,Y.r.vrl"), Term::atom("/lib/Functions/"),
                                     Term::atom("Local")));
    EXPECT_EQ(facts().count(Atom("fragment_expansion"), 5), 0u);
}

}  // namespace
}  // namespace eng
