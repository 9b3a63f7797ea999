// The edit scope: a verb that fails or raises leaves the store and the
// pending change-log entries as they were, in their order; scopes nest;
// bindings made inside a failed scope are undone.
#include <gtest/gtest.h>

#include <new>
#include <optional>
#include <stdexcept>

#include "editing/edit_scope.h"
#include "helpers/memory_watch.h"
#include "model/vocabulary_test_support.h"

namespace eng::testing {
namespace {

class EditScopeTest : public VocabularyTest {
public:
    void SetUp() override {
        VocabularyTest::SetUp();
        ASSERT_TRUE(is_new_part_of(N(0), A("root")));
        make_node(N(1), "variable", N(0));
        make_node(N(2), "variable", N(0));
        make_arc(Arc(1), N(1), N(2));
        ASSERT_TRUE(has_new_class_refinement(N(2), of("name", A("a"))));
        drain_log();
    }
    static Term refinement(const Term& node, const char* key, const Term& value) {
        return F("node_refinement", {node, A(key), value});
    }
};

// A move in progress: its entries stay pending while a later verb in the
// same move is refused.
TEST_F(EditScopeTest, RefusedVerbLeavesStoreAndPendingEntriesAsTheyWere) {
    ASSERT_TRUE(has_new_class_refinement(N(1), of("units", A("kg"))));
    ASSERT_TRUE(no_longer_has_class_refinement(N(2), of("name", A("a"))));
    ASSERT_TRUE(has_new_graphical_attribute(N(1), of("centre", Ints({10, 20}))));
    const Strings store_before = model_snapshot();

    const bool done = as_one_edit([&] {
        // cancels the pending addition, then the pending removal
        EXPECT_TRUE(no_longer_has_class_refinement(N(1), of("units", V())));
        EXPECT_TRUE(has_new_class_refinement(N(2), of("name", A("a"))));
        // replaces the centre: a replaced value is logged as removed
        EXPECT_TRUE(has_new_graphical_attribute(N(2), of("centre", Ints({5, 5}))));
        EXPECT_TRUE(no_longer_has_class(N(1), A("variable")));
        EXPECT_TRUE(has_new_class(N(1), A("event")));
        EXPECT_TRUE(is_new_part_of(N(4), N(0)));
        EXPECT_TRUE(is_no_longer_connector(Arc(1)));
        return false;
    });

    EXPECT_FALSE(done);
    EXPECT_EQ(model_snapshot(), store_before);
    EXPECT_EQ(shown(drain_log()), (Strings{"remove(node_refinement(node00002,name,a))",
                                           "add(node_refinement(node00001,units,kg))",
                                           "add(graphical_info(node00001,centre,[10,20]))"}));
}

TEST_F(EditScopeTest, CancelledEntryComesBackInItsPlaceAndCancelsLaterChanges) {
    for (const char* key : {"a", "b", "c"}) ASSERT_TRUE(assert_model(refinement(N(1), key, I(1))));
    // Inside the scope b's addition is cancelled, entered again and
    // cancelled again, so the log's index of b moves on twice.
    as_one_edit([&] {
        EXPECT_TRUE(retract_model(refinement(N(1), "b", I(1))));
        EXPECT_TRUE(assert_model(refinement(N(1), "b", I(1))));
        EXPECT_TRUE(retract_model(refinement(N(1), "b", I(1))));
        return false;
    });
    // b is pending again in its old place and is found by a later removal.
    ASSERT_TRUE(retract_model(refinement(N(1), "b", I(1))));
    EXPECT_EQ(shown(drain_log()),
              (Strings{"add(node_refinement(node00001,a,1))", "add(node_refinement(node00001,c,1))"}));
}

TEST_F(EditScopeTest, EntryOfAnEmptiedLogSideIsTakenBackWithoutLosingTheOthers) {
    ASSERT_TRUE(assert_model(refinement(N(1), "x", I(1))));
    as_one_edit([&] {
        EXPECT_TRUE(retract_model(refinement(N(1), "x", I(1))));  // the side is empty now
        EXPECT_TRUE(assert_model(refinement(N(1), "y", I(2))));
        return false;
    });
    EXPECT_EQ(shown(drain_log()), Strings{"add(node_refinement(node00001,x,1))"});
    EXPECT_EQ(answers(refinement(N(1), "x", V())), Strings{"node_refinement(node00001,x,1)"});
    EXPECT_TRUE(answers(refinement(N(1), "y", V())).empty());
}

TEST_F(EditScopeTest, DeletedComponentComesBackWithItsClassGeometryAndProperties) {
    make_node(N(3), "compartment", N(0));
    ASSERT_TRUE(has_new_graphical_attribute(N(3), of("centre", Ints({30, 40}))));
    ASSERT_TRUE(has_new_class_refinement(N(3), of("name", A("stock"))));
    drain_log();
    const Strings before = model_snapshot();
    as_one_edit([&] {
        no_longer_has_graphical_attributes(N(3));
        EXPECT_TRUE(no_longer_has_refinements(N(3)));
        EXPECT_TRUE(is_no_longer_part_of(N(3), N(0)));
        EXPECT_TRUE(is_no_longer_model_class(N(3)));
        return false;
    });
    EXPECT_EQ(model_snapshot(), before);
    EXPECT_TRUE(drain_log().empty());
}

TEST_F(EditScopeTest, PartTakenOutComesBackInItsPlaceAmongItsSiblings) {
    make_node(N(3), "variable", N(0));
    drain_log();
    const Strings before = model_snapshot();
    as_one_edit([&] {
        EXPECT_TRUE(is_no_longer_part_of(N(2), N(0)));
        EXPECT_TRUE(is_also_part_of(N(2), N(3)));
        return false;
    });
    EXPECT_EQ(model_snapshot(), before);
    EXPECT_TRUE(drain_log().empty());
}

TEST_F(EditScopeTest, ScopesNest) {
    const Term units = of("units", A("kg")), comment = of("comment", A("c"));
    // An inner success is taken back with the outer failure.
    as_one_edit([&] {
        EXPECT_TRUE(as_one_edit([&] { return has_new_class_refinement(N(1), units); }));
        EXPECT_TRUE(has_new_class_refinement(N(1), comment));
        return false;
    });
    EXPECT_TRUE(drain_log().empty());
    EXPECT_TRUE(answers(refinement(N(1), "units", V())).empty());
    // An inner failure is taken back alone.
    EXPECT_TRUE(as_one_edit([&] {
        EXPECT_TRUE(has_new_class_refinement(N(1), units));
        EXPECT_FALSE(as_one_edit([&] { return has_new_class_refinement(N(2), comment) && false; }));
        return true;
    }));
    EXPECT_EQ(shown(drain_log()), Strings{"add(node_refinement(node00001,units,kg))"});
    EXPECT_FALSE(edit_journal_open());
}

TEST_F(EditScopeTest, RaisingVerbIsTakenBackAndTheErrorGoesOn) {
    const Strings before = model_snapshot();
    EXPECT_THROW(as_one_edit([&]() -> bool {
                     EXPECT_TRUE(has_new_class_refinement(N(1), of("units", A("kg"))));
                     throw std::runtime_error("refused");
                 }),
                 std::runtime_error);
    EXPECT_EQ(model_snapshot(), before);
    EXPECT_TRUE(drain_log().empty());
    EXPECT_FALSE(edit_journal_open());
}

// A verb that ran out of memory, whose scope finds none to take it back
// either: the bad_alloc goes on, never ending the engine; the scope's
// bindings are undone and its journal closes, what it could not take back
// staying.  An enclosing scope that meets memory again takes back its own
// changes as ever.
TEST_F(EditScopeTest, OutOfMemoryVerbWhoseTakingBackFindsNoMemoryLetsTheErrorGoOn) {
    make_node(N(3), "variable", N(0));
    drain_log();
    const Term x = V();
    std::optional<MemoryWatch> watch;
    int asked = 0;
    EXPECT_THROW(as_one_edit([&]() -> bool {
                     EXPECT_TRUE(has_new_class_refinement(N(1), of("units", A("kg"))));
                     try {
                         as_one_edit([&]() -> bool {
                             EXPECT_TRUE(unify(x, A("bound")));
                             EXPECT_TRUE(is_no_longer_part_of(N(2), N(0)));
                             EXPECT_TRUE(is_also_part_of(N(2), N(3)));
                             watch.emplace(MemoryWatch::refuse);
                             throw std::bad_alloc();
                         });
                     } catch (const std::bad_alloc&) {
                         asked = watch->asked();
                         watch.reset();
                         EXPECT_TRUE(x.deref().is_var());
                         EXPECT_EQ(edit_journal_depth(), 1u);
                         throw;
                     }
                     return true;
                 }),
                 std::bad_alloc);
    EXPECT_GT(asked, 0) << "taking back asked for no memory";
    EXPECT_TRUE(answers(refinement(N(1), "units", V())).empty());
    EXPECT_FALSE(edit_journal_open());
}

TEST_F(EditScopeTest, FailedVerbUndoesItsBindingsAndSuccessKeepsThem) {
    const Term x = V();
    as_one_edit([&] { return unify(x, A("bound")) && false; });
    EXPECT_TRUE(x.deref().is_var());
    EXPECT_TRUE(as_one_edit([&] { return unify(x, A("bound")); }));
    EXPECT_EQ(show(x), "bound");
}

}  // namespace
}  // namespace eng::testing
