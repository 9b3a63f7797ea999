// The rules a model is held to, read off the store: what a border node and
// a function node need around them, and the shapes that keep the rules.
// A border node is held to its sections only: the file reader takes one in
// any container, and models edited by hand hold some outside a submodel.
#include <functional>
#include <ostream>

#include "model/graphics_vocabulary.h"
#include "model/vocabulary_test_support.h"
#include "modelfiles/model_rules.h"
#include "text/operators.h"

namespace eng::testing {
namespace {

class ModelRules : public VocabularyTest {
public:
    void SetUp() override {
        static const bool ready = (set_up_initial_state(), true);  // the class catalogue
        (void)ready;
        VocabularyTest::SetUp();
        make_node(top, "submodel", A("root"));
    }
    const Term top = N(0);
};

struct RuleCase {
    const char* name;
    std::function<void(const Term& top)> build;  // the model below the top-level node00000
    const char* element;                         // the element checked
    const char* fault;                           // the fault told, or "none"
};

void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.name; }

// A flow arc00001 from the cloud node00002 into the stock node00001.
void flow_from_a_cloud(const Term& top) {
    VocabularyTest::make_node(N(1), "compartment", top);
    VocabularyTest::make_node(N(2), "cloud", top);
    VocabularyTest::make_arc(Arc(1), N(2), N(1), "flow");
}

const RuleCase rule_cases[] = {
    {"ABorderNodeInASubmodel",
     [](const Term& top) {
         VocabularyTest::make_node(N(2), "submodel", top);
         VocabularyTest::make_node(N(1), "variable", N(2));
         VocabularyTest::make_node(N(3), "border", N(2));
         VocabularyTest::make_arc(Arc(1), N(1), N(3));
     },
     "node00003", "none"},
    {"ABorderNodeAtTheTopLevel",
     [](const Term& top) {
         VocabularyTest::make_node(N(1), "variable", top);
         VocabularyTest::make_node(N(3), "border", top);
         VocabularyTest::make_arc(Arc(1), N(1), N(3));
     },
     "node00003", "none"},
    {"ABorderNodeOnALine",
     [](const Term& top) {
         flow_from_a_cloud(top);
         VocabularyTest::make_node(N(3), "border", Arc(1));
     },
     "node00003", "border_without_sections(node00003)"},
    {"AStocksFunctionNode",
     [](const Term& top) {
         VocabularyTest::make_node(N(1), "compartment", top);
         VocabularyTest::make_node(N(2), "function", top);
         VocabularyTest::make_arc(Arc(1), N(2), N(1));
     },
     "node00002", "none"},
    {"AFunctionNodeLeftWithoutItsHost",
     [](const Term& top) { VocabularyTest::make_node(N(2), "function", top); }, "node00002",
     "function_without_host(node00002)"},
    {"AFunctionNodeInfluencingAComponentWithoutAnEquation",
     [](const Term& top) {
         VocabularyTest::make_node(N(1), "cloud", top);
         VocabularyTest::make_node(N(2), "function", top);
         VocabularyTest::make_arc(Arc(1), N(2), N(1));
     },
     "node00002", "function_without_host(node00002)"},
    {"AFlowsValve",
     [](const Term& top) {
         flow_from_a_cloud(top);
         VocabularyTest::make_node(N(3), "function", Arc(1));
     },
     "node00003", "none"},
    {"AFunctionDrawnByItself",
     [](const Term& top) {
         VocabularyTest::make_node(N(2), "function", top);
         ASSERT_TRUE(has_new_graphical_attribute(N(2), of("centre", Ints({100, 100}))));
     },
     "node00002", "none"},
};

class ModelRuleCases : public ModelRules, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(ModelRuleCases, TellTheFirstRuleTheElementBreaks) {
    const RuleCase& c = GetParam();
    c.build(top);
    const std::optional<Term> fault = element_fault(Atom(c.element));
    EXPECT_EQ(fault ? show(*fault) : "none", c.fault);
}

INSTANTIATE_TEST_SUITE_P(Elements, ModelRuleCases, ::testing::ValuesIn(rule_cases),
                         [](const ::testing::TestParamInfo<RuleCase>& info) { return info.param.name; });

}  // namespace
}  // namespace eng::testing
