// The bound fields of the equation dialog: empty fields under each bound
// requirement, numbers, names and expressions resolved as seen from the
// equation holder, and read errors.  Numbers are normalised by the front
// end (EatNumber); its replies are scripted.
#include "dialog/bound_checks.h"

#include <string>
#include <vector>

#include "dialog_model_fixture.h"
#include "helpers/scripted_front_end.h"

namespace eng::testing {
namespace {

class BoundChecksTest : public DialogModelTest {
protected:
    const Term min_label = A("Minimum"), max_label = A("Maximum");

    // Expr, Value, Type and Error of one check, or Error alone when the
    // check found a problem (Value and Type are then of no use).
    static std::string shown(const BoundField& f) {
        if (!f.error.is_nil()) return text(f.error);
        return text(f.expr) + " " + text(f.value) + " " + text(f.type) + " []";
    }
};

TEST_F(BoundChecksTest, EmptyFieldIsAllowedOrDemandedByTheRequirement) {
    ScriptedFrontEnd fe;
    struct Case {
        int64_t requirement;
        Term empty_labels;
        const char* expected;
    };
    const Case cases[] = {
        {0, L({}), "'' '' any []"},
        {0, L({A("Minimum")}), "'' '' any []"},
        {1, L({}), "'' '' any []"},
        {1, L({A("Minimum")}), "some_field_needs_value(['Maximum','Minimum'])"},
        {2, L({}), "field_needs_value('Maximum')"},
    };
    for (const Case& c : cases) {
        const BoundField f = check_bound("", max_label, x, c.requirement, c.empty_labels);
        EXPECT_EQ(shown(f), c.expected) << "requirement " << c.requirement << " " << text(c.empty_labels);
        EXPECT_EQ(text(f.type), "any");
    }
    EXPECT_TRUE(fe.commands().empty());
}

// The reply validation checks the minimum first and hands its label on
// when it was empty.
TEST_F(BoundChecksTest, BothFieldsEmptyWithRequirementOneRefusesOnlyAtTheMaximum) {
    ScriptedFrontEnd fe;
    const BoundField min = check_bound("", min_label, x, 1, L({}));
    EXPECT_EQ(shown(min), "'' '' any []");
    const BoundField max = check_bound("", max_label, x, 1, L({min_label}));
    EXPECT_EQ(shown(max), "some_field_needs_value(['Maximum','Minimum'])");
}

TEST_F(BoundChecksTest, EmptyMinimumWithRequirementTwoNeedsAValue) {
    ScriptedFrontEnd fe;
    EXPECT_EQ(shown(check_bound("", min_label, x, 2, L({}))), "field_needs_value('Minimum')");
}

TEST_F(BoundChecksTest, FilledFieldMustResolveToOnePlainNumber) {
    multiply(sub, {setting("count", L({I(3)}))});
    struct Case {
        const char* text;
        std::vector<std::string> replies;  // EatNumber's
        const char* expected;
    };
    const Case cases[] = {
        {"10", {"result:10 2"}, "10 10 const_int []"},
        {"2.5", {"result:2.5 3"}, "2.5 2.5 1 []"},
        {"-3", {"result:3 1"}, "-3 -3 const_int []"},
        // Names of constants give their values, not numbers.
        {"\"green\"", {}, "field_not_number('Maximum')"},
        {"\"true\"", {}, "field_not_number('Maximum')"},
        {"\"colour\"", {}, "field_not_number('Maximum')"},
        {"\"kg\"", {}, "field_not_number('Maximum')"},
        {"size(S)", {}, "field_not_number('Maximum')"},
        // A quoted name that is no constant is the resolver's own error.
        {"\"zz\"", {}, "absent_enum_type('\"zz\"',x)"},
        {"size(Nowhere)", {}, "absent_submodel('Nowhere')"},
        {"zz", {}, "field_not_const('Maximum')"},
        {"z", {}, "field_not_const('Maximum')"},
        {"green", {}, "field_not_const('Maximum')"},
        {"2*x", {"result:2 1"}, "field_not_const('Maximum')"},
        {"none", {}, "field_not_scalar('Maximum')"},
    };
    for (const Case& c : cases) {
        ScriptedFrontEnd fe(c.replies);
        BoundField f;
        EXPECT_NO_THROW(f = check_bound(c.text, max_label, x, 2, L({}))) << c.text;
        EXPECT_EQ(shown(f), c.expected) << c.text;
        EXPECT_EQ(fe.commands().size(), c.replies.size()) << c.text;
    }
}

// Seen from y, a submodel's size resolves but is still no number, whatever
// the shape of the submodel.
TEST_F(BoundChecksTest, SizeOfASubmodelIsNeverANumber) {
    multiply(sub, {setting("count", L({I(4)}))});
    multiply(named("Grid", "submodel", top), {setting("count", L({I(2), I(3)}))});
    for (const char* field : {"size(S)", "size(Grid)", "size(Grid, 2)"}) {
        ScriptedFrontEnd fe({"result:2 1"});
        EXPECT_EQ(shown(check_bound(field, min_label, y, 0, L({}))), "field_not_number('Minimum')") << field;
    }
}

TEST_F(BoundChecksTest, ReadErrorGivesTheReadersMessage) {
    ScriptedFrontEnd fe({"result:%s|%s|%s", "result:operator expected after a"});
    const BoundField f = check_bound("a b", min_label, x, 0, L({}));
    EXPECT_EQ(shown(f), "bad_syntax('Minimum','operator expected after a')");
    EXPECT_EQ(text(f.expr), "'a b'");
    ASSERT_EQ(fe.commands().size(), 2u);
    EXPECT_EQ(fe.commands()[0], "ExpandMessage prolog_misparse");
}

// Whatever the front end raises while the field is read is the error too:
// the check itself never raises.
TEST_F(BoundChecksTest, FrontEndErrorWhileReadingBecomesTheError) {
    ScriptedFrontEnd fe({"error:no numbers today"});
    BoundField f;
    EXPECT_NO_THROW(f = check_bound("10", min_label, x, 0, L({})));
    EXPECT_FALSE(f.error.is_nil());
    EXPECT_EQ(fe.commands().size(), 1u);
}

}  // namespace
}  // namespace eng::testing
