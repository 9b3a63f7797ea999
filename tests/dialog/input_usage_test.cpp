// The inputs an accepted equation leaves unused: v is fed by a, c, [x] and
// m (see trial_model_fixture.h); each unused arc is offered for deletion.
#include <gtest/gtest.h>

#include "dialog/input_usage.h"
#include "helpers/scripted_front_end.h"
#include "model/struct_db.h"
#include "trial_model_fixture.h"

namespace eng::testing {
namespace {

class InputUsage : public TrialModelTest {
public:
    void SetUp() override {
        TrialModelTest::SetUp();
        inputs = inputs_of(fn_of(v));
    }
    // The source names of the records, in order.
    static std::string sources(const Term& records) {
        std::string out;
        for (Term p = records.deref(); p.is_cons(); p = p.arg(1).deref())
            out += (out.empty() ? "" : " ") + text(p.arg(0).deref().arg(1).deref().arg(0));
        return out;
    }
    static bool arc_exists(const std::string& label_id) { return struct_db().arc_exists(Atom::from_internal(label_id)); }
    // The arc of the input from a source.
    std::string arc_from(const std::string& source) {
        for (Term p = inputs.deref(); p.is_cons(); p = p.arg(1).deref())
            if (text(p.arg(0).deref().arg(1).deref().arg(0)) == source)
                return p.arg(0).deref().arg(0).deref().arg(0).deref().as_atom().text();
        return "";
    }

    Term inputs;
};

const std::string question = " question fill_equation {} {ok cancel}";

TEST_F(InputUsage, InputsWhoseArcsAreUsedRemainWithoutAQuestion) {
    ScriptedFrontEnd fe;
    const auto usage = check_param_usage(inputs, I(1), term("[m, [x], c, a]"));
    ASSERT_TRUE(usage);
    EXPECT_TRUE(identical(usage->remaining, inputs));
    EXPECT_EQ(text(usage->outcome), "[]");
    EXPECT_EQ(fe.commands(), Strings{});
}

// One arc may carry several readings: one used name keeps the whole arc.
TEST_F(InputUsage, AnArcWithOneUsedReadingIsNeverQuestioned) {
    const Term two = term("[input_link(id(arc9, none, in_hierarchy), role_texts(p), p, kg, kg),"
                          " input_link(id(arc9, 1, in_hierarchy), role_texts(q), q, kg, kg)]");
    ScriptedFrontEnd fe;
    const auto usage = check_param_usage(two, I(1), term("[q]"));
    ASSERT_TRUE(usage);
    EXPECT_EQ(sources(usage->remaining), "p q");
    EXPECT_EQ(fe.commands(), Strings{});
}

// The questions among the commands sent.
Strings queries(const Strings& sent) {
    Strings out;
    for (const std::string& c : sent)
        if (c.rfind("Query ", 0) == 0) out.push_back(c);
    return out;
}

TEST_F(InputUsage, UnusedArcsAreDeletedOnOkUntilCancel) {
    const std::string c = arc_from("c"), m = arc_from("m");
    // Each deletion reads the deletion mode twice and makes the window
    // titles again.
    ScriptedFrontEnd fe({"result:ok", "result:0", "result:0", "result:", "result:", "result:cancel"});
    const auto usage = check_param_usage(inputs, I(1), term("[a, [x]]"));
    ASSERT_TRUE(usage);
    EXPECT_EQ(queries(fe.commands()), (Strings{"Query {extra_links c}" + question, "Query {extra_links m}" + question}));
    EXPECT_EQ(sources(usage->remaining), "a x m");
    EXPECT_EQ(text(usage->outcome), "continue");
    EXPECT_FALSE(arc_exists(c));
    EXPECT_TRUE(arc_exists(m));
}

TEST_F(InputUsage, InputsThatNoKindAllowsAreUnwanted) {
    ScriptedFrontEnd fe(std::vector<std::string>(40, "result:ok"));  // every question, mode and title
    const auto usage = check_param_usage(inputs, I(0), term("[]"));
    ASSERT_TRUE(usage);
    EXPECT_EQ(queries(fe.commands()), (Strings{"Query {unwanted_links a}" + question, "Query {unwanted_links c}" + question,
                                      "Query {unwanted_links x}" + question, "Query {unwanted_links m}" + question}));
    EXPECT_EQ(text(usage->remaining), "[]");
    EXPECT_EQ(text(usage->outcome), "[]");
}

TEST_F(InputUsage, NoQuestionsWantedOrAnOddAnswerFailsWithNothingDeleted) {
    const Strings before = model_snapshot(40);
    {
        ScriptedFrontEnd fe;
        EXPECT_FALSE(check_param_usage(inputs, term("[]"), term("[a]")));
        EXPECT_FALSE(check_param_usage(inputs, I(2), term("[a]")));
        EXPECT_EQ(fe.commands(), Strings{});
    }
    ScriptedFrontEnd fe({"result:later"});
    EXPECT_FALSE(check_param_usage(inputs, I(1), term("[a]")));
    EXPECT_EQ(fe.commands(), Strings{"Query {extra_links c}" + question});
    EXPECT_EQ(model_snapshot(40), before);
}

}  // namespace
}  // namespace eng::testing
