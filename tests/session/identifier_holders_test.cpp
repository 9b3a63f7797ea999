// What the session holds against new elements, in process: the model a
// window shows keeps its identifier, even once that model is gone from the
// store, for as long as the window shows it; what the session's gesture
// facts and highlights name of elements gone reads as nothing and holds
// nothing.
#include <gtest/gtest.h>

#include <string>

#include "model/vocabulary_test_support.h"
#include "session/gesture_state.h"
#include "session/highlight.h"
#include "session/session_windows.h"
#include "terms/fact_store.h"

namespace eng::testing {
namespace {

class IdentifierHolders : public VocabularyTest {
public:
    void SetUp() override {
        VocabularyTest::SetUp();
        forget_windows();
    }
    void TearDown() override {
        forget_windows();
        VocabularyTest::TearDown();
    }

    static void forget_windows() {
        kill_windows();
        while (suspend_display()) retract_suspend_display();
    }
    // A node made and taken away again: nothing in the store holds it.
    static void gone(int n) {
        ASSERT_TRUE(struct_db().create_node(N(n).as_atom()));
        struct_db().delete_node(N(n).as_atom());
    }
    // The node identifier the store gives once its counter has passed the
    // last slot, so that the marks are renewed from what holds identifiers.
    static std::string next_past_the_last_slot() {
        set_counter("node", 65534);
        const Term made = V();
        EXPECT_TRUE(is_new_model_class(made));
        return show(made);
    }
    static Strings selected() {
        Strings out;
        const Term lit = V();
        get_highlit_obj(I(0), lit, [&] {
            out.push_back(show(lit));
            return false;
        });
        return out;
    }
};

// Node 1 was a submodel of the model node 0, shown in the window w2, and
// node 2 a component of it; nothing else holds either.  While w2 still shows node 1 (whether or not the display
// is suspended), the renewal passes it over and gives node 2; once w2 is
// closed node 1 comes back.
TEST_F(IdentifierHolders, AWindowWithholdsItsModelsIdentifierUntilItIsClosed) {
    for (const bool suspended : {false, true}) {
        SCOPED_TRACE(suspended ? "display suspended" : "display shown");
        SetUp();
        make_node(N(0), "submodel", A("root"));
        gone(1);
        gone(2);
        create_window(A("w2"), N(1));
        if (suspended) assert_suspend_display();
        EXPECT_EQ(next_past_the_last_slot(), "node00002");
        destroy_window(A("w2"));
        EXPECT_EQ(next_past_the_last_slot(), "node00001");
        TearDown();
    }
}

// Node 1, the object last pressed, and node 2, the selection, are taken
// away; node 3, also selected, stays.  The facts naming 1 and 2 read as
// none, and the renewal forgets them and gives node 1 again: the new node
// is neither the object pressed nor selected.
TEST_F(IdentifierHolders, TheGestureFactsAndHighlightsOfGoneElementsReadAsNoneAndHoldNothing) {
    make_node(N(0), "submodel", A("root"));
    for (int n : {1, 2, 3}) make_node(N(n), "variable", N(0));
    drain_log();
    set_moving_obj(N(1));
    set_highlit_obj(I(0), N(2));
    set_highlit_obj(I(0), N(3));
    struct_db().delete_node(N(1).as_atom());
    struct_db().delete_node(N(2).as_atom());
    EXPECT_FALSE(get_moving_obj(V()));
    EXPECT_FALSE(get_highlit_obj(I(0), N(2)));
    EXPECT_EQ(selected(), Strings{"node00003"});
    EXPECT_EQ(next_past_the_last_slot(), "node00001");
    EXPECT_FALSE(facts().first(Term::compound("moving_obj_is", {V()})));
    EXPECT_FALSE(get_moving_obj(V()));
    EXPECT_FALSE(get_highlit_obj(I(0), N(1)));
    EXPECT_EQ(selected(), Strings{"node00003"});
    forget_highlit_obj(V(), V());
}

}  // namespace
}  // namespace eng::testing
