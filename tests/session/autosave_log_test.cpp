// The autosave log in process, where no file is touched: the naming of a
// log, the records a restore could not obey (refused before any front-end
// command), the entries of a slot in both directions, and the headers
// consumed by records of a model without a log.
#include <gtest/gtest.h>

#include <string>

#include "helpers/parsed_terms.h"
#include "helpers/scripted_front_end.h"
#include "model/vocabulary_test_support.h"
#include "session/autosave_logs.h"
#include "session/autosave_records.h"
#include "session/undo_ring.h"
#include "terms/fact_store.h"

namespace eng::testing {
namespace {

// Checks the autosave log through its in-process functions and the shared fact store, with a
// scripted front end standing by to show that no command is sent. The fixture clears the two log
// relations, autosave_file_is and translation_info, before and after each test, since facts left
// behind would give a later test a log or a header it did not ask for. The tests then store the
// facts they need, run the log functions and read the remaining headers or slot entries back as
// text.
class AutosaveLog : public VocabularyTest {
public:
    void SetUp() override {
        set_up_initial_state();
        VocabularyTest::SetUp();
        // Comes last so that log facts left by either of the set-up steps before it are removed
        // too.
        forget_logs();
    }
    void TearDown() override {
        forget_logs();
        VocabularyTest::TearDown();
    }
    static void forget_logs() {
        facts().clear(Atom("autosave_file_is"), 2);
        facts().clear(Atom("translation_info"), 2);
    }
    // Lists the stored headers of a model in order without consuming them. The text is taken
    // inside the callback, while items is bound to the current answer, and returning false asks
    // for the next one.
    static Strings headers(const Term& model) {
        const Term items = V();
        Strings out;
        translation_info(model, items, [&] {
            out.push_back(show(items));
            return false;
        });
        return out;
    }
};

TEST_F(AutosaveLog, ALogIsNamedByRemovingOneKnownExtensionInItsExactCase) {
    struct Case {
        const char* file;
        const char* log;
    };
    // Only the last extension goes, and only when wholly lower or upper case: a.VrL is kept and
    // becomes a.VrL.vrx, and m.vrl.vrl loses one .vrl. An extension inside a directory name, as in
    // /d.vrl/m, is left alone.
    for (const Case& c : {Case{"a.vrl", "a.vrx"}, Case{"a.VRL", "a.vrx"}, Case{"a.VrL", "a.VrL.vrx"},
                          Case{"a.pl.ses", "a.pl.vrx"}, Case{"a", "a.vrx"}, Case{"/d/m.ryn", "/d/m.vrx"},
                          Case{"/d/m.SES", "/d/m.vrx"}, Case{"m.vrl.vrl", "m.vrl.vrx"}, Case{".pl", ".vrx"},
                          Case{"/d.vrl/m", "/d.vrl/m.vrx"}}) {
        const std::optional<Term> log = make_auto_name(A(c.file), A(".vrx"));
        // Stops the test before the optional is dereferenced below.
        ASSERT_TRUE(log) << c.file;
        EXPECT_EQ(show(*log), c.log) << c.file;
    }
    // The extension may be given as codes; a file that is no text names nothing.
    EXPECT_EQ(show(*make_auto_name(A("b.PL"), term("\".log\""))), "b.log");
    EXPECT_FALSE(make_auto_name(V(), A(".vrx")));
    EXPECT_FALSE(make_auto_name(F("f", {A("a")}), A(".vrx")));
    // The three-argument form compares the result with the name given: the log of a.vrl is a.vrx,
    // so a.vrl does not match.
    EXPECT_FALSE(make_auto_name(A("a.vrl"), A(".vrx"), A("a.vrl")));
}

TEST_F(AutosaveLog, ARecordNoRestoreCanObeyIsRefusedBeforeAnythingIsSent) {
    // The model needs a log here, because without one append_to_log drops the record and succeeds,
    // as the next test shows.
    facts().assertz(F("autosave_file_is", {A("node00000"), A("/nowhere/log.vrx")}));
    ScriptedFrontEnd fe;  // any command would be answered with an error
    // Covers terms that are no list, open tails and open arguments, malformed entries, and headers
    // that are repeated or out of place. The accepted order is top_level_is, then translated, then
    // the changes.
    for (const char* record :
         {"foo(1)", "stop", "42", "_", "[add(foo(a))]", "[add(is_node(n))|_]", "[add(is_node(_))]",
          "[remove(subsystem(a))]", "[change(is_node(n))]", "[add(is_node(n)),top_level_is(n)]",
          "[top_level_is(n),top_level_is(n)]", "[translated(x)]", "[translated([a-b,c])]",
          "[translated([]),top_level_is(n)]", "[top_level_is(f(n))]", "[pause]"}) {
        EXPECT_FALSE(append_to_log(A("node00000"), term(record))) << record;
    }
    EXPECT_TRUE(fe.commands().empty());
}

TEST_F(AutosaveLog, AModelWithoutALogDropsItsRecordsAndConsumesAHeaderEach) {
    ScriptedFrontEnd fe;
    facts().assertz(F("translation_info", {A("node00000"), term("[top_level_is(node00000)]")}));
    facts().assertz(F("translation_info", {A("node00000"), term("[translated([a-b])]")}));
    for (const char* record : {"pause", "undo", "redo", "[]", "[top_level_is(n),translated([a-b]),add(is_arc(a))]",
                               "[translated([]),remove(continues(a,b))]", "[add(arc_info(a,k,f(1.5)))]"})
        EXPECT_TRUE(append_to_log(A("node00000"), term(record))) << record;
    // The appends above leave both headers in place. into_save_file then uses up the older one, so
    // only the translated header remains, and update_autosave below takes that.
    into_save_file(A("node00000"), term("[]"));
    EXPECT_EQ(headers(A("node00000")), (Strings{"[translated([-(a,b)])]"}));
    update_autosave(A("node00000"), I(1), A("yes"));
    EXPECT_TRUE(headers(A("node00000")).empty());
    EXPECT_TRUE(fe.commands().empty());
}

TEST_F(AutosaveLog, ASlotIsActedAsStoredOrInverted) {
    const Term top = A("node00000");
    // node00000 is made before initialize_ring, and none of its creation shows up in the slot;
    // only the changes made afterwards do.
    make_node(top, "submodel", A("root"));
    initialize_ring(top);
    make_node(A("node00001"), "variable", top);
    // This removal is made after the new node, yet the slot lists it first, because removals come
    // before additions.
    ASSERT_TRUE(no_longer_has_class(top, A("submodel")));
    record_changes(top, I(1));
    auto acted = [&](const char* direction) {
        const Term entry = V();
        Strings out;
        point_act(top, I(1), A(direction), entry, [&] {
            out.push_back(show(entry));
            return false;
        });
        return out;
    };
    EXPECT_EQ(acted("yes"),
              (Strings{"remove(node_class(node00000,submodel))", "add(is_node(node00001))",
                       "add(subsystem(node00000,node00001))", "add(node_class(node00001,variable))"}));
    // Inverting swaps add and remove but keeps the order of the entries.
    EXPECT_EQ(acted("no"),
              (Strings{"add(node_class(node00000,submodel))", "remove(is_node(node00001))",
                       "remove(subsystem(node00000,node00001))", "remove(node_class(node00001,variable))"}));
    EXPECT_TRUE(acted("maybe").empty());
    const Term entry = V();
    // The first inverted entry is an add and does not match the pattern. The second is
    // remove(is_node(node00001)), and returning true stops there with the binding kept, so entry
    // can be read afterwards.
    EXPECT_TRUE(point_act(top, I(1), A("no"), F("remove", {entry}), [] { return true; }));
    EXPECT_EQ(show(entry), "is_node(node00001)");
}

}  // namespace
}  // namespace eng::testing
