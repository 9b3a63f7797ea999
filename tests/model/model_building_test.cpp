// Building a model through the vocabulary: the log a whole build leaves,
// undoing it, and the words called as goals in their written form.
#include "terms/goals.h"
#include "text/operators.h"
#include "text/text_relations.h"
#include "model/model_goals.h"
#include "vocabulary_test_support.h"

namespace eng::testing {
namespace {

// Builds the same kind of model in two ways: by calling the vocabulary directly with terms, and by
// reading written goals and calling them. In the direct build the variables carry the state: the
// call that creates an element binds its variable to an identifier, and later calls use it as
// container or end. The drained log then serves twice, as the text to compare and as the input for
// undoing. The written goals run in order over one store, so most of them depend on facts left by
// earlier ones.
class ModelBuildingTest : public VocabularyTest {};

TEST_F(ModelBuildingTest, BuildingAModelLogsEachFactAndUndoingEmptiesTheStore) {
    // A top-level model, a submodel in it, a compartment and a cloud in
    // that, a flow from the cloud to the compartment and its valve.
    const Term model = V(), sub = V(), stock = V(), cloud = V(), flow = V(), valve = V();
    // Binds the unbound variable to a fresh identifier, node00000 in the log below. The submodel
    // can be placed only after this, because its container is read from the same variable.
    ASSERT_TRUE(is_new_part_of(model, A("root")));
    ASSERT_TRUE(has_new_class(model, A("submodel")));
    ASSERT_TRUE(has_new_model_refinement(model, of("c_new", I(0))));
    ASSERT_TRUE(is_new_part_of(sub, model));
    ASSERT_TRUE(has_new_class(sub, A("submodel")));
    ASSERT_TRUE(has_new_class_refinement(sub, of("name", A("herd"))));
    // Coordinates are stored as whole numbers, with halves going to the even neighbour: 10.5
    // becomes 10 and 110.5 becomes 110 here, while 11.5 in the compartment's centre becomes 12.
    ASSERT_TRUE(has_new_graphical_attribute(sub, of("bounding_box", L({Term::flt(10.5), I(20), Term::flt(110.5), I(80)}))));
    ASSERT_TRUE(is_new_part_of(stock, sub));
    ASSERT_TRUE(has_new_class(stock, A("compartment")));
    ASSERT_TRUE(has_new_graphical_attribute(stock, of("centre", L({Term::flt(10.5), Term::flt(11.5)}))));
    ASSERT_TRUE(is_new_part_of(cloud, sub));
    ASSERT_TRUE(has_new_class(cloud, A("cloud")));
    // The ends are given as from cloud to stock, but the logged fact puts the destination first:
    // connection(node00002,node00003,arc00001), where node00002 is the stock. Arcs are numbered
    // apart from nodes, so the valve made next is still node00004.
    ASSERT_TRUE(is_new_connector(flow, ends(cloud, stock)));
    ASSERT_TRUE(has_new_type(flow, A("flow")));
    ASSERT_TRUE(has_new_attribute(flow, of("name", A("births"))));
    // The container here is an arc, so the valve's subsystem fact has arc00001 as its parent.
    ASSERT_TRUE(is_new_part_of(valve, flow));
    ASSERT_TRUE(has_new_class(valve, A("function")));
    ASSERT_TRUE(has_new_graphical_attribute(valve, of("along", I(500))));
    // A pure check: it leaves no entry, and the expected log ends with the valve's graphical_info.
    ASSERT_TRUE(is_model_class(valve));

    // Kept in a vector because draining empties the log, and the entries are needed again for the
    // undo.
    const std::vector<Term> entries = drain_log();
    EXPECT_EQ(shown(entries),
              (Strings{"add(is_node(node00000))",
                       "add(subsystem(root,node00000))",
                       "add(node_class(node00000,submodel))",
                       "add(node_attribute(node00000,c_new,0))",
                       "add(is_node(node00001))",
                       "add(subsystem(node00000,node00001))",
                       "add(node_class(node00001,submodel))",
                       "add(node_refinement(node00001,name,herd))",
                       "add(graphical_info(node00001,bounding_box,[10,20,110,80]))",
                       "add(is_node(node00002))",
                       "add(subsystem(node00001,node00002))",
                       "add(node_class(node00002,compartment))",
                       "add(graphical_info(node00002,centre,[10,12]))",
                       "add(is_node(node00003))",
                       "add(subsystem(node00001,node00003))",
                       "add(node_class(node00003,cloud))",
                       "add(is_arc(arc00001))",
                       "add(connection(node00002,node00003,arc00001))",
                       "add(arc_type(arc00001,flow))",
                       "add(arc_info(arc00001,name,births))",
                       "add(is_node(node00004))",
                       "add(subsystem(arc00001,node00004))",
                       "add(node_class(node00004,function))",
                       "add(graphical_info(node00004,along,500))"}));

    undo_entries(entries);
    EXPECT_EQ(model_snapshot(), Strings{});
    // With both arguments unbound these ask whether any such fact is left at all, so one survivor
    // would make them succeed.
    EXPECT_FALSE(is_part_of(V(), V()));
    EXPECT_FALSE(has_class(V(), V()));
}

TEST_F(ModelBuildingTest, WordsWorkAsGoalsInTheirWrittenForm) {
    // Both calls come before the table, since its goals are written with infix words that must be
    // readable and then callable by name.
    set_up_initial_state();
    register_model_store_goals();
    struct Step {
        const char* goal;
        bool succeeds;
    };
    // The order matters. Units go from day to year to week, and stripping node00001 makes the last
    // goal fail. Moving the finish of arc00005 makes it run from node00001 to itself. Since
    // arc00006 starts at node00002, connects can find node00001 as a start only through arc00005,
    // which it follows. The reverse now_follows is refused while that tie stands, and removing
    // arc00005 ends the tie. The centre [1.5, 2.5] reads back as [2, 2].
    const Step steps[] = {
        {"node00000 is_new_part_of root.", true},
        {"node00000 has_new_class submodel.", true},
        {"node00001 is_new_part_of node00000.", true},
        {"node00002 is_new_part_of node00000.", true},
        {"node00001 has_new_class_refinement units of day.", true},
        {"node00001 has_changed_class_refinement units from day to year.", true},
        {"node00001 has_class_refinement units of year.", true},
        {"node00001 has_changed_class_refinement units of week.", true},
        {"node00000 has_parts [node00002, node00001].", true},
        {"arc00005 is_new_connector from node00001 to node00002.", true},
        {"arc00005 is_connector from node00001 to node00002.", true},
        {"arc00005 has_new_type flow.", true},
        {"arc00005 has_changed_type from flow to squirt.", true},
        {"arc00005 has_type squirt.", true},
        {"arc00005 has_new_attribute role of r.", true},
        {"arc00005 has_changed_attribute role to s.", true},
        {"arc00005 has_changed_termination finish from node00002 to node00001.", true},
        {"arc00005 is_connector from node00001 to node00001.", true},
        {"node00002 has_new_graphical_attribute centre of [1.5, 2.5].", true},
        {"node00002 has_graphical_attribute centre of [2, 2].", true},
        {"node00002 has_changed_graphical_attribute centre to [3, 4].", true},
        {"node00002 has_graphical_attribute centre of [3, 4].", true},
        {"arc00006 is_new_connector from node00002 to node00001.", true},
        {"arc00006 now_follows arc00005.", true},
        {"arc00005 now_follows arc00006.", false},
        {"sequence(arc00005, arc00006).", true},
        {"connects(arc00006, node00001, node00001).", true},
        {"arc00005 is_no_longer_connector.", true},
        {"arc00006 follows arc00005.", false},
        {"node00001 no_longer_has_refinements.", true},
        {"node00001 has_class_refinement units of week.", false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.goal);
        // An unexpected answer does not stop the loop, and later goals may then go wrong as a
        // result, so the first goal reported is the one to look at.
        EXPECT_EQ(call_goal(sys_read_from_chars(s.goal).term), s.succeeds);
    }
}

}  // namespace
}  // namespace eng::testing
