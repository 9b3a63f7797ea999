// Multiplicity marks: the type rows before the array row, arrays capped at
// four, array units of the function node, ghosts by their base; a count
// that names a missing or duplicated submodel repaired as a logged change
// with one warning, any other unworkable count warned about and drawn as 4.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/multiplicity_marks.h"
#include "helpers/scripted_front_end.h"
#include "route_model_fixture.h"

namespace eng::testing {
namespace {

using Commands = std::vector<std::string>;

class MultiplicityMarks : public RouteModelTest {
public:
    // The label also becomes the node's name, which is what a `size(...)` in another submodel's
    // count refers to. A null spec leaves the submodel without a multiplication_spec.
    Term submodel(const std::string& label, const char* spec) {
        const Term s = placed(label, "submodel", 100, 100);
        name_node(s, A(label));
        if (spec) {
            // EXPECT is used because the function returns a value: a failing ASSERT returns
            // without one and does not compile here.
            EXPECT_TRUE(has_new_class_refinement(s, of("multiplication_spec", T(spec))));
        }
        return s;
    }
    std::string code(const Term& element) {
        return result([&](const Term& c) { return multiple_draw(element, c); });
    }
    std::string spec(const Term& element) {
        return result([&](const Term& s) { return has_class_refinement(element, of("multiplication_spec", s)); });
    }
    // Reading the log empties it. A call before the step under test therefore drops the entries
    // left by building the model.
    std::string logged() { return label(Term::list(drain_log())); }
};

TEST_F(MultiplicityMarks, TheFirstRowThatAppliesGivesTheCode) {
    const Term p = submodel("P", nullptr), q = submodel("Q", nullptr);
    arc("rel", p, q, "relation");
    // The type is looked at before the count, so a derived submodel with a count of 5 still gives
    // -3. Of a count only the first dimension matters: 10 is capped to 4, and in [boolean, 7] the
    // 2 comes from boolean while the 7 has no effect.
    const struct {
        const char* spec;
        const char* code;
    } cases[] = {
        {"[type = derived, count = [5]]", "-3"},
        {"[type = records]", "-2"},
        {"[type = population, count = [5]]", "-1"},
        {"[count = [10]]", "4"},
        {"[count = [3]]", "3"},
        {"[count = [boolean, 7]]", "2"},
        {"[count = []]", "1"},
        {"[type = fixed]", "1"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Numbered names keep the captions apart.
        const Term s = submodel("S" + std::to_string(n++), c.spec);
        EXPECT_EQ(code(s), c.code) << c.spec;
    }
    EXPECT_EQ(code(q), "0") << "a relation link finishes at it";
    EXPECT_EQ(code(p), "1");
}

TEST_F(MultiplicityMarks, ArrayUnitsOfTheFunctionNodeOrOfTheComponentGiveTheFirstDimension) {
    const Term v = placed("v", "variable", 100, 100);
    const Term fn = node("v.fn", "function", top);
    arc("v>", fn, v, "influence");
    // The units are set on the function node that influences `v`, not on `v` itself. The dimension
    // 7 is capped to 4, and the ghost takes the same code from `v`, its base.
    ASSERT_TRUE(has_new_class_refinement(fn, of("units", T("array(real, 7)"))));
    const Term ghost = placed("g", "variable", 200, 100);
    arc("gl", v, ghost, "influence");
    const Term own = placed("own", "variable", 100, 200);
    ASSERT_TRUE(has_new_class_refinement(own, of("units", T("array(real, 2)"))));
    const Term plain = placed("plain", "variable", 100, 300);
    const Term flow = transfer("flow", placed("a", "compartment", 0, 0), placed("b", "compartment", 300, 0));
    // The first dimension is that of the outer array, 9, which is capped to 4; the inner 3 would
    // give the code 3. The units sit on the flow's valve.
    ASSERT_TRUE(has_new_class_refinement(valve_of(flow), of("units", T("array(array(real, 3), 9)"))));
    const struct {
        Term element;
        const char* code;
    } cases[] = {{v, "4"}, {ghost, "4"}, {own, "2"}, {plain, "1"}, {flow, "4"}};
    for (const auto& c : cases) EXPECT_EQ(code(c.element), c.code) << label(c.element);
}

TEST_F(MultiplicityMarks, ASizeOfAMissingSubmodelIsRemovedWithOneWarning) {
    const Term s = submodel("S", "[type = fixed, count = [size(other)], interpretation = plain]");
    drain_log();
    ScriptedFrontEnd fe({"result:ok"});
    EXPECT_EQ(code(s), "1");
    EXPECT_EQ(fe.commands(), Commands{"Query {failed_ref_in_dimensions S other} warning top {} {ok}"});
    // The repaired spec starts with the count and keeps its other entries. The change is logged as
    // the whole old refinement removed and the whole new one added, not as an edit of the count.
    EXPECT_EQ(spec(s), "[count=[],type=fixed,interpretation=plain]");
    EXPECT_EQ(logged(),
              "[remove(node_refinement(S,multiplication_spec,[=(type,fixed),=(count,[size(other)]),"
              "=(interpretation,plain)])),add(node_refinement(S,multiplication_spec,[=(count,[]),=(type,fixed),"
              "=(interpretation,plain)]))]");
    EXPECT_EQ(code(s), "1") << "drawn again, nothing left to repair or warn about";
}

TEST_F(MultiplicityMarks, EachBadReferenceIsRemovedInTurnADuplicatedCaptionToo) {
    submodel("dup", nullptr);
    submodel("dup", nullptr);
    // One name belongs to no submodel and the other to two, so neither picks out a single one. The
    // references go one by one in the order of the count, each with its own warning, and the 3
    // that is left gives the code.
    const Term s = submodel("S", "[count = [size(gone, 2), size(dup), 3]]");
    ScriptedFrontEnd fe({"result:ok", "result:ok"});
    EXPECT_EQ(code(s), "3");
    EXPECT_EQ(fe.commands(), (Commands{"Query {failed_ref_in_dimensions S gone} warning top {} {ok}",
                                       "Query {failed_ref_in_dimensions S dup} warning top {} {ok}"}));
    EXPECT_EQ(spec(s), "[count=[3]]");
}

TEST_F(MultiplicityMarks, AnyOtherUnworkableCountIsWarnedAboutAndDrawnAsFour) {
    submodel("P", "[count = [var]]");
    // P exists once, so the reference itself holds and is not removed. It is P's own count, [var],
    // that gives no fixed size.
    const Term s = submodel("My S", "[count = [size('P')]]");
    ScriptedFrontEnd fe({"result:ok"});
    EXPECT_EQ(code(s), "4");
    EXPECT_EQ(fe.commands(),
              Commands{"Query {dimensions_invalid My\\ S submodel_size_variable(P)} warning top {} {ok}"});
    EXPECT_EQ(spec(s), "[count=[size('P')]]") << "the model is left as it is";
}

TEST_F(MultiplicityMarks, MentionWarnsOfAnErrorItCannotRepair) {
    // The error passed in below names a submodel that this count does not refer to. With no entry
    // to remove, the general warning is given instead of the one for a failed reference.
    const Term s = submodel("S", "[count = [4]]");
    ScriptedFrontEnd fe({"result:ok"});
    const Term size = V();
    ASSERT_TRUE(mention(s, T("absent_submodel(other)"), size));
    EXPECT_EQ(text(size), "4") << "the count names no such submodel";
    EXPECT_EQ(fe.commands(),
              Commands{"Query {dimensions_invalid S absent_submodel(other)} warning top {} {ok}"});
}

}  // namespace
}  // namespace eng::testing
