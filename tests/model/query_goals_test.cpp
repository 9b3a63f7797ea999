// The catalogue and the model-graph queries called as goals in their
// written form, each giving its first answer.
#include "terms/goals.h"
#include "text/operators.h"
#include "text/text_relations.h"
#include "model/model_goals.h"
#include "model_query_test_support.h"

namespace eng::testing {
namespace {

// Runs model queries as text, from reading the goal to printing its bindings, over a small model
// of nested submodels. The fixture creates elements in a fixed order because the goal tables spell
// out the resulting identifiers. Each goal is read, called once and shown as its variable
// bindings, "true" or "fails". The first table queries the model as built; the second adds arcs
// and a node between its queries, so its order matters.
class QueryGoalsTest : public ModelQueryTest {
public:
    void SetUp() override {
        ModelQueryTest::SetUp();
        set_up_initial_state();
        register_model_store_goals();
        // node00000 (M) > node00001 (A) > node00002 (x) with its implicit
        // function node node00003 (joined by arc00001), and node00004 in A.
        const Term model = node("M", "submodel", A("root"));
        name_node(model, A("M"));
        const Term sub = node("A", "submodel", model);
        name_node(sub, A("A"));
        const Term x = node("x", "variable", sub);
        name_node(x, A("x"));
        // The function node is an argument, so it is made before the arc and before the next node.
        // That makes it node00003 and the later one node00004, as the tables expect.
        arc("ix", node("fx", "function", sub), x, "influence");
        // Not a ghost yet: it becomes one only when the second table joins x to it with an
        // influence arc.
        const Term ghost = node("g", "variable", sub);
        draw(x);
        draw(ghost);
    }
    // Runs the goal; its bindings, written Name=Value, or "fails".
    std::string run(const char* text) const {
        // The whole result is kept, since the goal and its named variables share terms: what the
        // call binds is read through the variables afterwards.
        const ReadTerm goal = sys_read_from_chars(text);
        // Only the first answer is taken, so a goal with several shows the one found first.
        if (!call_goal(goal.term)) return "fails";
        std::string out;
        for (const VariableName& v : goal.variables) out += (out.empty() ? "" : " ") + v.name + "=" + show(v.variable);
        return out.empty() ? "true" : out;
    }
};

TEST_F(QueryGoalsTest, QueriesAnswerAsGoals) {
    // Paths run from the inside out and leave out the container: from node00000 to node00002 the
    // path is [node00002,node00001]. With the container unbound, the first answer is the node
    // itself with an empty path. The unnamed function node00003 takes its caption from its host x,
    // and abs_path_for gives the containers, /M/A, without x.
    const std::pair<const char*, const char*> cases[] = {
        {"node00002 is_of_sort can_be_input.", "true"},
        {"node00001 is_of_sort S.", "S=rounded_rect"},
        {"C is_class_of_sort channel.", "C=alarm"},
        {"submodel is_primitive.", "fails"},
        {"find_type(node00003, T).", "T=function"},
        {"get_host(node00003, H).", "H=node00002"},
        {"implicit_function(node00002, F).", "F=node00003"},
        {"appears(node00003).", "fails"},
        {"border_node(node00002).", "fails"},
        {"find_base(node00002, B).", "B=node00002"},
        {"is_parameter(node00002, K).", "K=0"},
        {"paramness_setup(node00002, 2, T, H).", "T=file H=no"},
        {"find_all_comps(C, node00002).", "C=node00001"},
        {"contains(C, node00002, P).", "C=node00002 P=[]"},
        {"contains(node00000, node00002, P).", "P=[node00002,node00001]"},
        {"contains(node00001, node00000).", "fails"},
        {"get_chain(node00002, node00001, C, P, L).", "C=node00001 P=[node00002] L=[]"},
        {"list_links(node00001, L).", "L=[]"},
        {"caption_for(node00003, C).", "C=x"},
        {"abs_path_for(node00002, P).", "P=/M/A"},
        {"is_population(node00001).", "fails"},
        {"draws_inside(L, node00001).", "L=arc00001"},
    };
    for (const auto& [goal, result] : cases) {
        // Each goal is read afresh, so a letter such as C in one goal has no tie to the same
        // letter in another.
        SCOPED_TRACE(goal);
        EXPECT_EQ(run(goal), result);
    }
}

TEST_F(QueryGoalsTest, GhostsAndReferencesAsGoals) {
    // The influence arc turns node00004 into a ghost whose base is node00002. The relation arc
    // into node00001 then makes it conditional and gives it a reference: index 0 goes with the
    // single entry local(arc00003). The same arc now appears in list_links, which was empty for
    // that node in the first table.
    const std::pair<const char*, const char*> cases[] = {
        {"is_ghost(node00004).", "fails"},
        {"arc00002 is_new_connector from node00002 to node00004.", "true"},
        {"arc00002 has_new_type influence.", "true"},
        {"is_ghost(node00004).", "true"},
        {"find_base(node00004, B).", "B=node00002"},
        {"find_ghosts(node00002, G).", "G=node00004"},
        {"ghost_link(A, node00002, G).", "A=arc00002 G=node00004"},
        {"bowtie_section(arc00002, S).", "S=arc00002"},
        {"find_name_host(arc00002, H).", "H=arc00002"},
        {"node00005 is_new_part_of node00000.", "true"},
        {"arc00003 is_new_connector from node00005 to node00001.", "true"},
        {"arc00003 has_new_type relation.", "true"},
        {"is_conditional(node00001).", "true"},
        {"find_reference(node00001, I, arc00003).", "I=0"},
        {"node00001 has_model_refinement references of R.", "R=[local(arc00003)]"},
        {"variable_size(node00001).", "true"},
        {"list_links(node00001, L).", "L=[arc00003]"},
    };
    for (const auto& [goal, result] : cases) {
        SCOPED_TRACE(goal);
        EXPECT_EQ(run(goal), result);
    }
}

}  // namespace
}  // namespace eng::testing
