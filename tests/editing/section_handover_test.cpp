// Section hand-over: the ties of one arc (its continuations, its own
// attributes, the references entries naming it) passed to another.
#include <gtest/gtest.h>

#include "editing/section_handover.h"
#include "helpers/parsed_terms.h"
#include "submodel_wrapping_fixture.h"

namespace eng::testing {
namespace {

// T holds the variables p, q, r, y and z; the influences a (p to q), b
// (q to r), old and fresh (y to z) and d (y to z).
class SectionHandover : public SubmodelWrapping {
public:
    // The arcs old, d and the fresh one share the ends y and z, so ties and attributes can pass
    // between them without any change of ends. The fresh arc is made by is_new_connector alone and
    // has no type yet, which the attribute tests depend on.
    void SetUp() override {
        SubmodelWrapping::SetUp();
        const Term p = drawn("p", "variable", top), q = drawn("q", "variable", top), r = drawn("r", "variable", top);
        y = drawn("y", "variable", top);
        z = drawn("z", "variable", top);
        a = arc("a", p, q, "influence");
        b = arc("b", q, r, "influence");
        old = arc("old", y, z, "influence");
        d = arc("d", y, z, "influence");
        fresh_arc = V();
        EXPECT_TRUE(is_new_connector(fresh_arc, ends(y, z)));
        // Replaces the variable by the arc it was bound to, so the member holds the arc itself
        // from here on.
        fresh_arc = fresh_arc.deref();
        drain_log();
    }
    // Writes each tie as predecessor-successor followed by a space, the form used in the table.
    // Asking each arc for its predecessor also finds a fan-out, since every successor reports the
    // same one. Sorting makes the text independent of store order.
    std::string ties() {
        Strings all;
        for (const Term& arc : {a, b, old, d, fresh_arc}) {
            const Term prev = V();
            if (follows(arc, prev)) all.push_back(label(prev) + "-" + label(arc));
        }
        std::sort(all.begin(), all.end());
        std::string out;
        for (const std::string& t : all) out += t + " ";
        return out;
    }
    std::string fresh() { return label(fresh_arc); }

    Term y, z, a, b, old, d, fresh_arc;
};

TEST_F(SectionHandover, ContinuationsPassFromOneArcToAnother) {
    // The ties and the hand-over are stored as functions because each must run in its own round of
    // the loop, on a model free of the ties of earlier rows. NEW stands for the label of the fresh
    // arc, which is known only at run time.
    const struct {
        const char* name;
        std::function<void(SectionHandover&)> tie_up;
        std::function<bool(SectionHandover&)> hand_over;
        const char* ties;
    } cases[] = {
        {"the predecessor passes at the start", [](SectionHandover& t) { tie(t.a, t.old); },
         [](SectionHandover& t) { return switch_start_equivalences(t.old, t.fresh_arc); }, "a-NEW "},
        {"both successors of a fan-out pass at the finish",
         [](SectionHandover& t) {
             tie(t.old, t.a);
             tie(t.old, t.b);
         },
         [](SectionHandover& t) { return switch_finish_equivalences(t.old, t.fresh_arc); }, "NEW-a NEW-b "},
        {"a predecessor is copied, replacing the one New had",
         [](SectionHandover& t) {
             // The fresh arc starts with d as its predecessor. Copying the one of old drops that
             // tie and leaves a before both arcs, whereas switching, as in the first row, would
             // take a away from old.
             tie(t.a, t.old);
             tie(t.d, t.fresh_arc);
         },
         [](SectionHandover& t) { return copy_start_equivalences(t.old, t.fresh_arc); }, "a-NEW a-old "},
        {"without a predecessor to copy New keeps its own",
         [](SectionHandover& t) { tie(t.d, t.fresh_arc); },
         [](SectionHandover& t) { return copy_start_equivalences(t.old, t.fresh_arc); }, "d-NEW "},
        {"nothing to switch at either end",
         [](SectionHandover&) {},
         [](SectionHandover& t) { return switch_start_equivalences(t.old, t.fresh_arc) && switch_finish_equivalences(t.old, t.fresh_arc); },
         ""},
        {"every tie into and out of an arc goes",
         [](SectionHandover& t) {
             // Ties on both sides of old are set up, one into it and two out of it, so a call that
             // cleared only one direction would leave some behind.
             tie(t.a, t.old);
             tie(t.old, t.b);
             tie(t.old, t.d);
         },
         [](SectionHandover& t) { return kill_equivalences(t.old); }, ""},
        {"an arc without ties loses nothing", [](SectionHandover& t) { tie(t.a, t.b); },
         [](SectionHandover& t) { return kill_equivalences(t.old); }, "a-b "},
    };
    for (const auto& k : cases) {
        k.tie_up(*this);
        // Drops the entries made by tying up, so that the undo below reverses the hand-over alone
        // and must land on the snapshot taken next.
        drain_log();
        const Strings before = model_snapshot(40);
        EXPECT_TRUE(k.hand_over(*this)) << k.name;
        std::string expected = k.ties;
        // Replaces every NEW, twice for the fan-out row. The loop ends only if the label itself
        // does not contain NEW. As the actual ties are sorted, the label must also sort before old
        // for the row that expects a-NEW ahead of a-old.
        for (std::size_t at; (at = expected.find("NEW")) != std::string::npos;) expected.replace(at, 3, fresh());
        EXPECT_EQ(ties(), expected) << k.name;
        undo_entries(drain_log());
        EXPECT_EQ(model_snapshot(40), before) << k.name;
        // Undoing the hand-over brings the row's own ties back, so they are removed here, whatever
        // their predecessor, before the next row starts.
        for (const Term& arc : {a, b, old, d, fresh_arc}) remove_connection(pair(V(), arc));
        drain_log();
    }
}

TEST_F(SectionHandover, AttributesPassTypeFirstThenArcThenGraphicalInStoreOrder) {
    name_arc(old, A("rate"));
    EXPECT_TRUE(has_new_attribute(old, of("role", L({}))));
    EXPECT_TRUE(has_new_graphical_attribute(old, of("caption_offset", Ints({3, 4}))));
    EXPECT_TRUE(has_new_graphical_attribute(old, of("curve", Ints({1, 2}))));
    drain_log();
    const Strings before = model_snapshot(40);
    ASSERT_TRUE(copy_local_attributes(old, fresh_arc));
    const std::vector<Term> entries = drain_log();
    const std::string n = show(fresh_arc);
    // The list is compared in order, so the type has to come first. The two graphical attributes
    // arrive in the order the store gives them, curve before caption_offset, which is the reverse
    // of how they were set.
    EXPECT_EQ(shown(entries), (Strings{"add(arc_type(" + n + ",influence))", "add(arc_info(" + n + ",name,rate))",
                                       "add(arc_info(" + n + ",role,[]))", "add(graphical_info(" + n + ",curve,[1,2]))",
                                       "add(graphical_info(" + n + ",caption_offset,[3,4]))"}));
    undo_entries(entries);
    EXPECT_EQ(model_snapshot(40), before);
}

TEST_F(SectionHandover, AttributesAreRefusedWholeByATypedArcOrFromAnUntypedOne) {
    name_arc(old, A("rate"));
    EXPECT_TRUE(has_new_attribute(fresh_arc, of("role", L({}))));
    EXPECT_TRUE(has_new_attribute(old, of("role", L({}))));
    drain_log();
    EXPECT_FALSE(copy_local_attributes(old, d));          // d has a type
    // The clash concerns only the role, yet the type and the name must not be passed either; the
    // empty log below shows that nothing of a refused copy remains.
    EXPECT_FALSE(copy_local_attributes(old, fresh_arc));  // fresh has a role already
    EXPECT_FALSE(copy_local_attributes(fresh_arc, d));    // fresh has no type
    EXPECT_TRUE(drain_log().empty());
}

TEST_F(SectionHandover, ReferencesFollowOnlyToARelation) {
    const Term s = drawn("S", "submodel", top);
    const Term rel = relation("rel", s, y);
    const Term plain = drawn("plain", "submodel", top);
    // Names old twice, under local and under ancestor, next to an entry for another arc and one
    // that names no arc, so the swap has something to change and something to leave alone.
    refine_model(s, "references", L({F("local", {old}), F("ancestor", {old}), F("local", {d}), A("obsolete")}));
    drain_log();
    // Not a relation: nothing changes, whatever the node holds.
    EXPECT_TRUE(change_references(s, old, d));
    EXPECT_TRUE(change_references(plain, old, rel));
    EXPECT_TRUE(drain_log().empty());
    // A node without references does not gain an empty list, even when the new arc is a relation.
    EXPECT_EQ(model_value(plain, "references"), "none");
    // A relation: the node's own list names it in Old's places.
    const Strings before = model_snapshot(40);
    EXPECT_TRUE(change_references(s, old, rel));
    EXPECT_EQ(model_value(s, "references"), "[local(rel),ancestor(rel),local(d),obsolete]");
    undo_entries(drain_log());
    EXPECT_EQ(model_snapshot(40), before);
}

// Works on plain terms without the fixture's model, so it sets up the initial state itself. Only
// local and ancestor entries are swapped: other(arc00001) keeps its arc. Order and repeats are
// preserved, and a list with an open end keeps that end open.
TEST(SwapAllRefs, EveryEntryNamingOldNamesNewInItsPlace) {
    set_up_initial_state();
    const struct {
        const char* refs;
        const char* result;
    } cases[] = {
        {"[local(arc00001), ancestor(2), local(arc00001), obsolete]",
         "[local(arc00007),ancestor(2),local(arc00007),obsolete]"},
        {"[ancestor(arc00001), local(arc00002)]", "[ancestor(arc00007),local(arc00002)]"},
        {"[local(arc00002), other(arc00001)]", "[local(arc00002),other(arc00001)]"},
        {"[]", "[]"},
        {"[local(arc00001) | T]", "[local(arc00007)|_]"},
    };
    for (const auto& k : cases) {
        const Term result = V();
        ASSERT_TRUE(swap_all_refs(term(k.refs), A("arc00001"), A("arc00007"), result)) << k.refs;
        EXPECT_EQ(show(result), k.result) << k.refs;
    }
    // With the result given, the call checks it: one entry cannot become an empty list, so it
    // fails.
    EXPECT_FALSE(swap_all_refs(term("[local(arc00001)]"), A("arc00001"), A("arc00007"), term("[]")));
}

}  // namespace
}  // namespace eng::testing
