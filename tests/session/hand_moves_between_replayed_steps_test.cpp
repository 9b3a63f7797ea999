// A session replayed a step at a time, with moves made by hand between its
// steps that touch what a later step touches: whatever the person did, each
// replayed step leaves a well-formed model (one value under each one-value
// key, each element in one container, nothing hanging on an element that
// is gone), and Undo and Redo across the steps meet the same model at every
// slot.  Each case runs into the first window's model, into a new
// top-level model, where every identifier of the session is remapped, and
// from a submodel's window, which replays into a new top-level model whose
// own identifier is one the session names.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "diagram/window_drawing.h"
#include "editing/border_services.h"
#include "helpers/engine_paths.h"
#include "helpers/parsed_terms.h"
#include "helpers/scripted_front_end.h"
#include "interaction/dissolving.h"
#include "model/change_log.h"
#include "model/database.h"
#include "model/link_vocabulary.h"
#include "model/vocabulary_test_support.h"
#include "session/identifier_pairs.h"
#include "session/log_streams.h"
#include "session/session_state.h"
#include "session/session_windows.h"
#include "session/step_drawing_hooks.h"
#include "session/step_settling.h"
#include "session/undo_redo.h"
#include "session/undo_ring.h"

namespace eng::testing {
namespace {

// The elements a case names lie in the first slots; the hand's own
// elements take node00150 on.
constexpr int slots = 160;

// One scenario, run once for each kind of window. All the strings use the session's own
// identifiers, and mapped() turns them into the ones the replay gave, so the same case fits a
// model where node00001 became some other node. The fields are filled by position in hand_cases,
// so their order matters.
struct HandCase {
    const char* name;
    // Each string is one whole record, a list of add and remove entries closed by a full stop. The
    // test puts a pause after each, so that one redo replays one of them.
    std::vector<const char*> steps;  // the session's steps, session identifiers
    // Must be smaller than the number of steps, so that at least one step is replayed after the
    // hand move. It also has to cover each step that makes an element the hand names, because an
    // identifier is paired only once its step has been replayed.
    int before_hand;                 // steps replayed before the hand move
    // Applied one after the other. A remove must name a fact that is held at that point, so a
    // value that has changed has to be removed as it is now.
    std::vector<const char*> hand;   // the hand move: add(F) / remove(F), session identifiers
    // Each must have exactly one answer, so a fact held twice fails as a missing one does. They
    // are looked up after the last step and before any Undo.
    std::vector<const char*> after;  // facts that must hold at the end, session identifiers
    // An underscore stands for anything: connection(_, _, _) says that no link at all is left.
    std::vector<const char*> gone;   // patterns that must have no answer at the end
    // A session replayed to its last step but one, still paused, before
    // the case's session replaces it: none when empty.
    std::vector<const char*> paused = {};
};

// GoogleTest finds this by the type's namespace and prints the case's name in a failure, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const HandCase& c, std::ostream* out) { *out << c.name; }

// Decides in SetUp which model the session goes into, and with that which of the session's
// identifiers are already taken there.
enum class Window { first, new_toplevel, submodel };

// Holds the model a session is replayed into and the helpers the single test needs: opening a
// session, naming its elements as the replay renamed them, making a move by hand, and looking for
// what is ill formed. The database and the hooks are shared by the whole process, so SetUp builds
// its state afresh for each case and TearDown puts the hooks back.
class HandMovesBetweenReplayedSteps : public VocabularyTest,
                                      public ::testing::WithParamInterface<std::tuple<HandCase, Window>> {
public:
    // Fills the drawing hooks, makes the top-level models and gives a ring to the one under test.
    // The choice of window only changes `model` and what already exists beside it; the test body
    // is the same for all three.
    void SetUp() override {
        set_up_initial_state();
        VocabularyTest::SetUp();
        // The drawing a step asks for has no canvas here.
        hooks::redisplay_border.fill([](const Term&) {});
        // Like the two hooks below it, this is asked for by a step that moves or removes elements.
        // An empty function lets the step go on and leaves the model facts as the only result to
        // compare.
        hooks::adjust_submodel_internals.fill([](const Term&) {});
        hooks::make_any_links_follow.fill([](const Term&) {});
        hooks::tweak_link_connections.fill([](const Term&, const Term&) {});
        // A submodel a step takes away is dissolved as Edit > delete
        // dissolves one in the end-to-end mode, which keeps the links
        // across its border and joins their sections.
        // With no canvas here, nothing is drawn.
        hooks::dissolve_component.fill([](const Term& submodel) {
            // The suspension covers the whole dissolving, because dissolve_component changes
            // several elements in turn.
            assert_suspend_display();
            // The result is kept in a variable so that the suspension is lifted before returning,
            // whether or not the submodel could be dissolved.
            const bool dissolved = dissolve_component(submodel);
            retract_suspend_display();
            return dissolved;
        });
        // node00000 exists for every kind of window, but it is the model under test only for the
        // first. In the other two it is a second top-level model that the replay must leave alone.
        make_node(N(0), "submodel", A("root"));
        if (std::get<1>(GetParam()) == Window::new_toplevel) {
            // The first window's model holds the identifiers the session
            // names, so each is replayed under a fresh one.
            for (int n = 1; n <= 6; ++n) make_node(N(n), "variable", N(0));
            // 100 lies above the identifiers the sessions name and below `slots`, so facts_held
            // and faults still cover this model and what is in it.
            make_node(N(100), "submodel", A("root"));
            model = N(100);
        }
        if (std::get<1>(GetParam()) == Window::submodel) {
            // A variable node00001 wrapped into the submodel node00002, from
            // whose window File > run_session is given: a submodel has no
            // ring or log of its own, so the session goes to a new top-level
            // model, node00003, which the session also names (a submodel in
            // most cases), and whose own elements keep their identifiers.
            make_node(N(2), "submodel", N(0));
            // Together with node00002 this takes two identifiers that most sessions also give to
            // elements of their own, so the replay has to find others for them.
            make_node(N(1), "variable", N(2));
            make_node(N(3), "submodel", A("root"));
            model = N(3);
        }
        // Comes after `model` is settled, as a ring belongs to one top-level model. The hand move
        // asks this ring for its slot, and Undo and Redo walk along it.
        initialize_ring(model);
    }
    void TearDown() override {
        hooks::redisplay_border.reset();
        hooks::adjust_submodel_internals.reset();
        hooks::make_any_links_follow.reset();
        hooks::tweak_link_connections.reset();
        hooks::dissolve_component.reset();
        provide_window_drawing();
        provide_step_drawing();
        end_running_session(model);
    }

    // Writes a session into the scratch folder and opens it the way the engine does, giving back
    // the stream as a term. The file name has to differ between two sessions of one case, because
    // the first is still open when the second is written.
    Term open_session(const char* file, const std::string& contents) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before open_log reads it.
        std::ofstream(folder / file, std::ios::binary) << contents;
        // Opening a log asks the front end for the system's name of the path. The one scripted
        // answer is the same path, and the object must live until open_log has returned.
        ScriptedFrontEnd fe({"result:\"" + (folder / file).string() + "\"."});
        const std::optional<Term> stream = open_log(A(engine_path(folder / file)));
        EXPECT_TRUE(stream);
        // A failed opening has already been reported by the EXPECT above; the atom none merely
        // gives the caller a term to go on with.
        return stream.value_or(A("none"));
    }
    // A text with each session identifier as the replay has paired it.
    std::string mapped(const std::string& text) const {
        // Left unbound here and filled in by the query below with the pairs of the running
        // session. They grow as steps are replayed, so the same text can map differently before
        // and after a step.
        const Term pairs = V();
        // With no session running there are no pairs, and the text is returned as it came. The
        // callback returns true to stop at the first answer.
        if (!running_session(model, V(), pairs, [] { return true; })) return text;
        const std::optional<IdPairs> p = IdPairs::from_term(pairs);
        std::string out;
        const std::regex id("(node|arc)[0-9]{5}");
        std::size_t at = 0;
        // Copies the text piece by piece. With node00000 paired with node00100,
        // "subsystem(node00000, node00150)" gives "subsystem(" and node00100 and moves `at` to 19;
        // the next match, at 21, adds ", " and node00150 as it is, and the closing bracket follows
        // after the loop.
        for (auto it = std::sregex_iterator(text.begin(), text.end(), id); it != std::sregex_iterator(); ++it) {
            out += text.substr(at, it->position() - at);
            const std::optional<Atom> to = p ? p->lookup(Atom(it->str().c_str())) : std::nullopt;
            // An identifier without a pair keeps its own name. The hand's elements, from node00150
            // and arc00150 on, go through this way.
            out += to ? std::string(to->text()) : it->str();
            at = it->position() + it->length();
        }
        return out + text.substr(at);
    }
    // The hand move as one ring step.
    void hand_move(const std::vector<const char*>& entries) {
        // ASSERT leaves only this function when an entry fails, so the test body goes on with a
        // half-made move, and the failure message shows the entry that stopped it.
        for (const char* e : entries) {
            // Mapped at the moment of the move, with the pairs the replayed steps have made so
            // far.
            const Term entry = term(mapped(e));
            const Term& fact = entry.arg(0);
            // Whatever is not an add of one argument counts as a remove. Both calls must succeed:
            // a refused change would mean that the case does not describe the model it meets.
            if (entry.is_compound(Atom("add"), 1)) ASSERT_TRUE(assert_model(fact)) << e;
            else ASSERT_TRUE(retract_model(fact)) << e;
        }
        // The slot the ring stands on. It is asked for only after the entries have been made, and
        // the whole list goes into it, so that a single Undo takes the entire hand move back.
        const Term slot = V();
        ASSERT_TRUE(get_ring_point(model, slot));
        record_changes(model, slot);
    }
    // What makes the model ill formed: an element in no container or in
    // two, a container or an end that is gone, two values under one key.
    // A submodel's references may name a link that is gone: deleting a
    // link leaves its entry there, and the model text writes it obsolete.
    Strings faults() const {
        // Collects one line of text for each fault, so that comparing with an empty list prints
        // all that is wrong at once. It reads the database alone and changes nothing, and so may
        // be called after any step.
        Strings out;
        const StructDb& store = struct_db();
        // Accepts an arc as well as a node, because a container may be a link: the valve of a flow
        // lies in its arc, as in subsystem(arc00001, node00005). An unbound variable or any other
        // term that is not an atom counts as not existing.
        const auto exists = [&](const Term& e) {
            const Term& d = e.deref();
            return d.is_atom() && (store.node_exists(d.as_atom()) || store.arc_exists(d.as_atom()));
        };
        // Identifiers of nodes and arcs are numbered separately, so each round looks at the node
        // and the arc of the same number. A case must keep its elements below `slots`, or they go
        // unchecked.
        for (int i = 0; i < slots; ++i) {
            const Term n = N(i), a = Arc(i);
            // The two top-level models are left out, as what holds them is root and not an element
            // of a model.
            if (store.node_exists(n.as_atom()) && !identical(n, N(0)) && !identical(n, model)) {
                const Strings containers = answers(F("subsystem", {V(), n}));
                if (containers.size() != 1) out.push_back(show(n) + " in " + std::to_string(containers.size()));
                const Term parent = V();
                // Binds `parent` to the first container found. A node with no container at all has
                // been reported just above and is not reported again here.
                if (query_model(F("subsystem", {parent, n})) && !exists(parent))
                    out.push_back(show(n) + " in a container that is gone");
            }
            if (store.arc_exists(a.as_atom())) {
                // The order follows the relation, which names the end of a link before its start.
                const Term to = V(), from = V();
                const std::size_t connections = answers(F("connection", {V(), V(), a})).size();
                if (connections > 1) out.push_back(show(a) + " with " + std::to_string(connections) + " connections");
                // Three things are asked of an existing link: that it has ends, that both ends
                // exist, and that both lie in one container. A link across a border is therefore
                // held as sections. After var1 is wrapped, arc00150 joins node00001 and node00151,
                // both in node00150, and arc00001 joins node00150 and node00002, both in the
                // top-level model.
                if (!query_model(F("connection", {to, from, a}))) out.push_back(show(a) + " without ends");
                else if (!exists(to) || !exists(from)) out.push_back(show(a) + " with an end that is gone");
                else if (parent_of(to.deref().as_atom()) != parent_of(from.deref().as_atom()))
                    out.push_back(show(a) + " joining two containers");
            } else if (!answers(F("connection", {V(), V(), a})).empty()) {
                // A connection that outlives its arc would not be met by the checks above, which
                // look only at arcs that exist.
                out.push_back(show(a) + " gone but joining");
            }
        }
        // These relations hold a value under an element and a key, and a key may have one value
        // only. The count starts again for each relation, so a refinement and an attribute of the
        // same name do not clash.
        for (const char* relation : {"node_refinement", "node_attribute", "arc_info"}) {
            std::map<std::string, int> keys;
            const Term e = V(), k = V();
            query_model(F(relation, {e, k, V()}), [&] {
                if (!exists(e)) out.push_back(std::string(relation) + " of " + show(e) + ", gone");
                // Reports at the second value and not at later ones, so three names on one node
                // still give a single line. The text of the element and of the key together make
                // up the map's key, for example "node00001 name".
                if (++keys[show(e) + " " + show(k)] == 2) out.push_back("two " + show(k) + " of " + show(e));
                // Returning false asks for the next answer, so that the query runs through every
                // fact of the relation.
                return false;
            });
        }
        return out;
    }
    // The model as a set of facts: an Undo puts a property back after the
    // others, where its order in the store says nothing.
    static Strings facts_held() {
        Strings held = model_snapshot(slots);
        // The comparison goes element by element, so both sides have to be in one fixed order.
        // Sorting keeps duplicates, and a fact held twice still shows as a difference.
        std::sort(held.begin(), held.end());
        return held;
    }
    // Serves two purposes in the test. At the newest slot, with a session running, it replays the
    // session's next step; after an Undo it makes the undone move again.
    bool redo() { return go_forward(model); }
    bool undo() { return go_back(model); }

    ScratchFolder folder{"hand-moves"};
    // The first window's model unless SetUp chooses another. Every helper goes through this
    // member, so none of them depends on the kind of window.
    Term model = N(0);
};

// Runs in four parts: replay up to the hand move, the hand move, the rest of the replay with a
// check of the model after each step, and then all the way back and forward again. The two walks
// compare the model with what was noted at each slot on the way out. A case must make fewer moves
// than the ring can undo, or the walk back could not reach slot 0.
TEST_P(HandMovesBetweenReplayedSteps, EachStepLeavesAWellFormedModelThatUndoAndRedoMeetAtEverySlot) {
    const HandCase& c = std::get<0>(GetParam());
    // Turns a list of steps into an open session. Two steps A and B become the lines A, pause, B,
    // pause, which is what makes each redo stop after one step.
    const auto session_of = [&](const std::vector<const char*>& steps, const char* file) {
        std::string session;
        for (const char* step : steps) session += std::string(step) + "\npause.\n";
        return open_session(file, session);
    };
    // The model at each slot as the replay and the hand made it.
    std::vector<Strings> at_slot{facts_held()};
    // Replays the earlier session up to its last step but one, so it is still running when the
    // next one takes its place. Its steps count as ordinary moves and get their entries in
    // at_slot, because Undo later passes over them too.
    if (!c.paused.empty()) {
        // The pairs begin with the session's top-level model standing for the model under test,
        // for example [node00000-node00100]. From there on the replay adds a pair for each element
        // it makes.
        set_running_session(model, session_of(c.paused, "paused.ssn"), term("[node00000-" + show(model) + "]"));
        for (std::size_t s = 1; s < c.paused.size(); ++s) {
            ASSERT_TRUE(redo()) << "step " << s << " of the paused session";
            at_slot.push_back(facts_held());
        }
    }
    // Starts with a fresh list of pairs, so an identifier of the paused session means nothing to
    // this one: the node00003 made earlier is not what a step here would mean by that name.
    set_running_session(model, session_of(c.steps, "s.ssn"), term("[node00000-" + show(model) + "]"));
    for (int s = 0; s < c.before_hand; ++s) {
        // A step that is not replayed ends the test at once, as each later entry of at_slot would
        // then stand for the wrong slot.
        ASSERT_TRUE(redo()) << "step " << s + 1;
        at_slot.push_back(facts_held());
    }
    // Comes between two replayed steps while the session is still running, and takes a slot of the
    // ring like any of them.
    hand_move(c.hand);
    at_slot.push_back(facts_held());
    for (std::size_t s = c.before_hand; s < c.steps.size(); ++s) {
        ASSERT_TRUE(redo()) << "step " << s + 1;
        // Checked from the first step after the hand move. The replay has to cope there with
        // elements that were renamed, moved, wrapped or deleted since the session was recorded.
        EXPECT_EQ(faults(), Strings{}) << "after step " << s + 1;
        at_slot.push_back(facts_held());
    }
    // Looked up while the model is at its newest slot. Exactly one answer is wanted, and the
    // mapped text is printed so that a failure names the real identifiers.
    for (const char* fact : c.after) EXPECT_EQ(answers(term(mapped(fact))).size(), 1u) << mapped(fact);
    for (const char* pattern : c.gone) EXPECT_EQ(answers(term(mapped(pattern))), Strings{}) << mapped(pattern);
    // The decrement in the condition makes the first round use the last entry but one. With two
    // steps and one hand move at_slot has four entries, so the Undos are compared with entries 2,
    // 1 and 0.
    for (std::size_t s = at_slot.size() - 1; s-- > 0;) {
        ASSERT_TRUE(undo());
        EXPECT_EQ(facts_held(), at_slot[s]) << "Undo to slot " << s;
        // A model can be restored to the right facts only if each replayed step recorded all that
        // it changed, the repairs it made for the hand's elements included. This finds what an
        // incomplete record leaves hanging.
        EXPECT_EQ(faults(), Strings{}) << "Undo to slot " << s;
    }
    // Starts at 1 because entry 0 is the state the walk back ended in. These steps now come from
    // the ring and not from the session, and must give the same model as the replay did the first
    // time.
    for (std::size_t s = 1; s < at_slot.size(); ++s) {
        ASSERT_TRUE(redo());
        EXPECT_EQ(facts_held(), at_slot[s]) << "Redo to slot " << s;
    }
}

// Records as the engine writes them.  A variable or stock node00001 at the
// top level, its centre [150,150].
#define STOCK_AT_TOP                                                                                             \
    "[add(is_node(node00001)), add(subsystem(node00000, node00001)), add(node_class(node00001, stock)),"        \
    " add(graphical_info(node00001, centre, [150,150])), add(graphical_info(node00001, caption_offset, [0,0])),"  \
    " add(node_attribute(node00001, name, stock1)), add(node_attribute(node00001, complete, false))]."
// The adjacent literals join into one string, so the macro is a single step and brings no comma of
// its own. The cases that use it count on the name var1 and on complete being false, since their
// later records remove exactly those facts.
#define VARIABLE_AT_TOP                                                                                          \
    "[add(is_node(node00001)), add(subsystem(node00000, node00001)), add(node_class(node00001, variable)),"     \
    " add(graphical_info(node00001, centre, [200,200])), add(node_attribute(node00001, name, var1)),"            \
    " add(node_attribute(node00001, complete, false))]."
// X node00001 at the top level; V node00002 inside the submodel node00003.
#define X_AND_V_IN_S                                                                                             \
    "[add(is_node(node00001)), add(subsystem(node00000, node00001)), add(node_class(node00001, stock)),"        \
    " add(graphical_info(node00001, centre, [100,100])),"                                                         \
    " add(is_node(node00003)), add(subsystem(node00000, node00003)), add(node_class(node00003, submodel)),"     \
    " add(graphical_info(node00003, bounding_box, [250,250,350,350])),"                                          \
    " add(is_node(node00002)), add(subsystem(node00003, node00002)), add(node_class(node00002, stock)),"        \
    " add(graphical_info(node00002, centre, [300,300]))]."
// The person dissolves the submodel node00003: V goes back to the top.
const std::vector<const char*> dissolve_s = {
    "remove(subsystem(node00003, node00002))",     "add(subsystem(node00000, node00002))",
    "remove(graphical_info(node00003, bounding_box, [250,250,350,350]))", "remove(node_class(node00003, submodel))",
    "remove(subsystem(node00000, node00003))",     "remove(is_node(node00003))"};

// var1 node00001 and var2 node00002 at the top level, a step each.
#define VAR1_STEP                                                                                                \
    "[add(is_node(node00001)), add(subsystem(node00000, node00001)), add(node_class(node00001, variable)),"     \
    " add(graphical_info(node00001, centre, [100,100])), add(node_attribute(node00001, name, var1))]."
// Has the same form as the step for var1, but gives no link between the two. That leaves a case
// free to let either the session or the hand draw the influence.
#define VAR2_STEP                                                                                                \
    "[add(is_node(node00002)), add(subsystem(node00000, node00002)), add(node_class(node00002, variable)),"     \
    " add(graphical_info(node00002, centre, [300,100])), add(node_attribute(node00002, name, var2))]."
// The influence arc00001 from var1 to var2.
#define INFLUENCE_STEP                                                                                           \
    "[add(is_arc(arc00001)), add(connection(node00002, node00001, arc00001)), add(arc_type(arc00001, influence))]."
// Removes the five facts that the step for var1 added, and is_node last. It names no link and no
// submodel, so whatever the hand has attached to var1 or drawn round it must be dealt with by the
// replay itself.
#define VAR1_DELETED_STEP                                                                                        \
    "[remove(graphical_info(node00001, centre, [100,100])), remove(node_attribute(node00001, name, var1)),"      \
    " remove(node_class(node00001, variable)), remove(subsystem(node00000, node00001)), remove(is_node(node00001))]."
// The hand draws the submodel node00150 round var1 (node00001), the link
// from var1 to var2 (arc00001) cut at its border: its inner section
// arc00150 from var1 to the border node node00151.
const std::vector<const char*> var1_wrapped_by_hand = {
    "add(is_node(node00150))", "add(subsystem(node00000, node00150))", "add(node_class(node00150, submodel))",
    "add(graphical_info(node00150, bounding_box, [60,60,140,140]))", "remove(subsystem(node00000, node00001))",
    "add(subsystem(node00150, node00001))", "add(is_node(node00151))", "add(subsystem(node00150, node00151))",
    "add(node_class(node00151, border))", "remove(connection(node00002, node00001, arc00001))",
    "add(connection(node00002, node00150, arc00001))", "add(is_arc(arc00150))",
    "add(connection(node00151, node00001, arc00150))", "add(arc_type(arc00150, influence))",
    "add(continues(arc00150, arc00001))"};
// A stock node00001 and a flow arc00001 from it into the cloud node00002.
#define STOCK_AND_FLOW_INTO_A_CLOUD                                                                              \
    "[add(is_node(node00001)), add(subsystem(node00000, node00001)), add(node_class(node00001, stock)),"        \
    " add(graphical_info(node00001, centre, [150,300]))].",                                                      \
        "[add(is_node(node00002)), add(subsystem(node00000, node00002)), add(node_class(node00002, cloud)),"    \
        " add(graphical_info(node00002, centre, [450,300])), add(is_arc(arc00001)),"                              \
        " add(connection(node00002, node00001, arc00001)), add(arc_type(arc00001, flow))]."
// The hand draws the submodel node00150 round the cloud node00002, the
// flow into it (arc00001) cut at its border: its inner section arc00150
// from the border node node00151 to the cloud.
const std::vector<const char*> cloud_wrapped_by_hand = {
    "add(is_node(node00150))", "add(subsystem(node00000, node00150))", "add(node_class(node00150, submodel))",
    "remove(subsystem(node00000, node00002))", "add(subsystem(node00150, node00002))", "add(is_node(node00151))",
    "add(subsystem(node00150, node00151))", "add(node_class(node00151, border))",
    "remove(connection(node00002, node00001, arc00001))", "add(connection(node00150, node00001, arc00001))",
    "add(is_arc(arc00150))", "add(connection(node00002, node00151, arc00150))", "add(arc_type(arc00150, flow))",
    "add(continues(arc00001, arc00150))"};

// X node00001 at the top level; V node00002 inside the submodel node00004,
// inside the submodel node00003.
#define X_AND_V_TWO_LEVELS_DOWN                                                                                  \
    "[add(is_node(node00001)), add(subsystem(node00000, node00001)), add(node_class(node00001, stock)),"        \
    " add(graphical_info(node00001, centre, [100,100])),"                                                         \
    " add(is_node(node00003)), add(subsystem(node00000, node00003)), add(node_class(node00003, submodel)),"     \
    " add(graphical_info(node00003, bounding_box, [200,200,400,400])),"                                          \
    " add(is_node(node00004)), add(subsystem(node00003, node00004)), add(node_class(node00004, submodel)),"     \
    " add(graphical_info(node00004, bounding_box, [250,250,350,350])),"                                          \
    " add(is_node(node00002)), add(subsystem(node00004, node00002)), add(node_class(node00002, stock)),"        \
    " add(graphical_info(node00002, centre, [300,300]))]."
// The hand draws an influence from V out across both borders to X: its
// sections arc00150 (V to the border node node00151 in node00004),
// arc00151 (node00004 to the border node node00152 in node00003) and
// arc00152 (node00003 to X).
const std::vector<const char*> link_out_across_two_borders = {
    "add(is_node(node00151))", "add(subsystem(node00004, node00151))", "add(node_class(node00151, border))",
    "add(is_node(node00152))", "add(subsystem(node00003, node00152))", "add(node_class(node00152, border))",
    "add(is_arc(arc00150))", "add(connection(node00151, node00002, arc00150))", "add(arc_type(arc00150, influence))",
    "add(is_arc(arc00151))", "add(connection(node00152, node00004, arc00151))", "add(arc_type(arc00151, influence))",
    "add(is_arc(arc00152))", "add(connection(node00001, node00003, arc00152))", "add(arc_type(arc00152, influence))",
    "add(continues(arc00150, arc00151))", "add(continues(arc00151, arc00152))"};

// Each case sets a hand move against a later step that expects the model as it was recorded. In
// the first, the step removes the name var1, but the hand has made it mine: the replay must still
// end with the single name rate and no trace of mine. New elements of a hand move take numbers
// from 150 up to 159, clear of the session's own and inside the range that is checked. The name
// becomes part of a test name, so it must be unique and made of letters and digits.
const HandCase hand_cases[] = {
    {"ACaptionTypedByHandThenTheReplayedRenaming",
     {VARIABLE_AT_TOP, "[remove(node_attribute(node00001, name, var1)), add(node_attribute(node00001, name, rate))]."},
     1,
     {"remove(node_attribute(node00001, name, var1))", "add(node_attribute(node00001, name, mine))"},
     {"node_attribute(node00001, name, rate)"},
     {"node_attribute(node00001, name, mine)"}},
    {"AnEquationGivenByHandThenTheReplayedDialog",
     {VARIABLE_AT_TOP,
      "[add(node_attribute(node00001, spec, var1)), add(node_attribute(node00001, units, any)),"
      " add(node_attribute(node00001, value, var1)), remove(node_attribute(node00001, complete, false)),"
      " add(node_attribute(node00001, complete, true))]."},
     1,
     {"add(node_attribute(node00001, spec, '7'))", "add(node_attribute(node00001, units, int))",
      "add(node_attribute(node00001, value, 7))", "remove(node_attribute(node00001, complete, false))",
      "add(node_attribute(node00001, complete, true))"},
     {"node_attribute(node00001, spec, var1)", "node_attribute(node00001, units, any)",
      "node_attribute(node00001, complete, true)"},
     {"node_attribute(node00001, value, 7)"}},
    {"ACloudTurnedIntoAStockByHandThenTheReplayedConversion",
     {"[add(is_node(node00001)), add(subsystem(node00000, node00001)), add(node_class(node00001, cloud)),"
      " add(graphical_info(node00001, centre, [150,150]))].",
      "[remove(node_class(node00001, cloud)), add(node_class(node00001, stock)),"
      " add(node_attribute(node00001, name, stock2)), add(node_attribute(node00001, complete, false))]."},
     1,
     {"remove(node_class(node00001, cloud))", "add(node_class(node00001, stock))",
      "add(node_attribute(node00001, name, stock101))", "add(node_attribute(node00001, complete, true))"},
     {"node_class(node00001, stock)", "node_attribute(node00001, name, stock2)",
      "node_attribute(node00001, complete, false)"},
     {}},
    {"AStockMovedByHandThenTheReplayedDeletion",
     {STOCK_AT_TOP,
      "[remove(graphical_info(node00001, caption_offset, [0,0])), remove(graphical_info(node00001, centre, [150,150])),"
      " remove(node_attribute(node00001, name, stock1)), remove(node_attribute(node00001, complete, false)),"
      " remove(node_class(node00001, stock)), remove(subsystem(node00000, node00001)), remove(is_node(node00001))]."},
     1,
     {"remove(graphical_info(node00001, centre, [150,150]))", "add(graphical_info(node00001, centre, [160,170]))"},
     {},
     {"node_class(node00001, _)", "node_attribute(node00001, _, _)"}},
    {"AStockPutInASubmodelByHandThenTheReplayedWrap",
     {STOCK_AT_TOP,
      "[add(is_node(node00002)), add(subsystem(node00000, node00002)), add(node_class(node00002, submodel)),"
      " add(graphical_info(node00002, bounding_box, [100,100,200,200])), remove(subsystem(node00000, node00001)),"
      " add(subsystem(node00002, node00001))]."},
     1,
     {"add(is_node(node00150))", "add(subsystem(node00000, node00150))", "add(node_class(node00150, submodel))",
      "add(graphical_info(node00150, bounding_box, [120,120,180,180]))", "remove(subsystem(node00000, node00001))",
      "add(subsystem(node00150, node00001))"},
     {"subsystem(node00002, node00001)"},
     {}},
    {"AStockPutInASubmodelByHandThenTheReplayedWrapAndItsUndoing",
     {STOCK_AT_TOP,
      "[add(is_node(node00002)), add(subsystem(node00000, node00002)), add(node_class(node00002, submodel)),"
      " add(graphical_info(node00002, bounding_box, [100,100,200,200])), remove(subsystem(node00000, node00001)),"
      " add(subsystem(node00002, node00001))].",
      "[remove(subsystem(node00002, node00001)), add(subsystem(node00000, node00001)),"
      " remove(graphical_info(node00002, bounding_box, [100,100,200,200])), remove(node_class(node00002, submodel)),"
      " remove(subsystem(node00000, node00002)), remove(is_node(node00002))]."},
     1,
     {"add(is_node(node00150))", "add(subsystem(node00000, node00150))", "add(node_class(node00150, submodel))",
      "remove(subsystem(node00000, node00001))", "add(subsystem(node00150, node00001))"},
     {"subsystem(node00000, node00001)"},
     {"subsystem(node00150, _)"}},
    {"ASubmodelDissolvedByHandThenAReplayedInfluenceAcrossItsBorder",
     {X_AND_V_IN_S,
      "[add(is_node(node00004)), add(subsystem(node00003, node00004)), add(node_class(node00004, border)),"
      " add(graphical_info(node00004, centre, [250,300])),"
      " add(is_arc(arc00001)), add(connection(node00003, node00001, arc00001)), add(arc_type(arc00001, influence)),"
      " add(is_arc(arc00002)), add(connection(node00002, node00004, arc00002)), add(arc_type(arc00002, influence)),"
      " add(continues(arc00001, arc00002))]."},
     1,
     dissolve_s,
     {"subsystem(node00000, node00002)"},
     {"node_class(node00004, _)", "arc_type(_, _)", "connection(_, _, _)", "continues(_, _)"}},
    {"ASubmodelDissolvedByHandThenAReplayedFlowWithItsValveAcrossItsBorder",
     {X_AND_V_IN_S,
      "[add(is_node(node00004)), add(subsystem(node00003, node00004)), add(node_class(node00004, border)),"
      " add(is_arc(arc00001)), add(connection(node00003, node00001, arc00001)), add(arc_type(arc00001, flow)),"
      " add(is_arc(arc00002)), add(connection(node00002, node00004, arc00002)), add(arc_type(arc00002, flow)),"
      " add(continues(arc00001, arc00002)), add(is_node(node00005)), add(subsystem(arc00001, node00005)),"
      " add(node_class(node00005, function)), add(graphical_info(node00005, along, 50)),"
      " add(node_attribute(node00005, name, flow1))]."},
     1,
     dissolve_s,
     {},
     {"node_class(node00004, _)", "node_class(node00005, _)", "node_attribute(node00005, _, _)", "arc_type(_, _)",
      "subsystem(_, node00005)"}},
    {"ALinksStartDeletedByHandThenTheReplayedLinkAndItsDeletion",
     {"[add(is_node(node00001)), add(subsystem(node00000, node00001)), add(node_class(node00001, variable)),"
      " add(is_node(node00002)), add(subsystem(node00000, node00002)), add(node_class(node00002, variable))].",
      "[add(is_arc(arc00001)), add(connection(node00002, node00001, arc00001)), add(arc_type(arc00001, influence))].",
      "[remove(connection(node00002, node00001, arc00001)), remove(arc_type(arc00001, influence)),"
      " remove(is_arc(arc00001))]."},
     1,
     {"remove(node_class(node00001, variable))", "remove(subsystem(node00000, node00001))",
      "remove(is_node(node00001))"},
     {"node_class(node00002, variable)"},
     {"connection(_, _, _)", "arc_type(_, _)"}},
    {"AnInfluenceDrawnByHandFromAnElementTheReplayedStepDeletes",
     {VAR1_STEP, VAR2_STEP, VAR1_DELETED_STEP},
     2,
     {"add(is_arc(arc00150))", "add(connection(node00002, node00001, arc00150))",
      "add(arc_type(arc00150, influence))"},
     {"node_class(node00002, variable)"},
     {"node_class(node00001, _)", "connection(_, _, _)", "arc_type(_, _)"}},
    {"ASubmodelDrawnByHandRoundALinkedElementTheReplayedStepDeletes",
     {VAR1_STEP, VAR2_STEP, INFLUENCE_STEP,
      "[remove(connection(node00002, node00001, arc00001)), remove(arc_type(arc00001, influence)),"
      " remove(is_arc(arc00001))].",
      VAR1_DELETED_STEP},
     3,
     var1_wrapped_by_hand,
     {"node_class(node00150, submodel)", "node_class(node00002, variable)"},
     {"node_class(node00151, _)", "connection(_, _, _)", "continues(_, _)", "arc_type(_, _)"}},
    {"ASubmodelDrawnByHandRoundTheStartOfAReplayedInfluence",
     {VAR1_STEP, VAR2_STEP, INFLUENCE_STEP},
     2,
     {"add(is_node(node00150))", "add(subsystem(node00000, node00150))", "add(node_class(node00150, submodel))",
      "remove(subsystem(node00000, node00001))", "add(subsystem(node00150, node00001))"},
     {"subsystem(node00150, node00001)"},
     {"connection(_, _, _)", "arc_type(_, _)"}},
    {"AnInfluenceDrawnByHandThenTheSameInfluenceReplayed",
     {VAR1_STEP, VAR2_STEP, INFLUENCE_STEP},
     2,
     {"add(is_arc(arc00150))", "add(connection(node00002, node00001, arc00150))",
      "add(arc_type(arc00150, influence))"},
     {"connection(node00002, node00001, arc00150)"},
     {"arc_type(arc00001, _)", "connection(_, _, arc00001)"}},
    {"ALinkedElementWrappedByHandThenTheReplayedWrap",
     {VAR1_STEP, VAR2_STEP, INFLUENCE_STEP,
      "[add(is_node(node00003)), add(subsystem(node00000, node00003)), add(node_class(node00003, submodel)),"
      " add(graphical_info(node00003, bounding_box, [40,40,160,160])), remove(subsystem(node00000, node00001)),"
      " add(subsystem(node00003, node00001)), add(is_node(node00004)), add(subsystem(node00003, node00004)),"
      " add(node_class(node00004, border)), remove(connection(node00002, node00001, arc00001)),"
      " add(connection(node00002, node00003, arc00001)), add(is_arc(arc00002)),"
      " add(connection(node00004, node00001, arc00002)), add(arc_type(arc00002, influence)),"
      " add(continues(arc00002, arc00001))]."},
     3,
     var1_wrapped_by_hand,
     {"subsystem(node00003, node00001)", "connection(node00002, node00003, arc00001)",
      "connection(node00004, node00001, arc00002)", "continues(arc00002, arc00001)"},
     {"node_class(node00151, _)", "connection(_, _, arc00150)", "subsystem(node00150, _)"}},
    {"ACloudWrappedByHandThenTheReplayedWrapOfTheCloud",
     {STOCK_AND_FLOW_INTO_A_CLOUD,
      "[add(is_node(node00003)), add(subsystem(node00000, node00003)), add(node_class(node00003, submodel)),"
      " add(graphical_info(node00003, bounding_box, [400,250,500,350])), remove(subsystem(node00000, node00002)),"
      " add(subsystem(node00003, node00002)), add(is_node(node00004)), add(subsystem(node00003, node00004)),"
      " add(node_class(node00004, border)), remove(connection(node00002, node00001, arc00001)),"
      " add(connection(node00003, node00001, arc00001)), add(is_arc(arc00002)),"
      " add(connection(node00002, node00004, arc00002)), add(arc_type(arc00002, flow)),"
      " add(continues(arc00001, arc00002))]."},
     2,
     cloud_wrapped_by_hand,
     {"connection(node00003, node00001, arc00001)", "subsystem(node00003, node00002)",
      "continues(arc00001, arc00002)"},
     {"node_class(node00151, _)", "connection(_, _, arc00150)", "connection(node00150, _, _)"}},
    {"ASubmodelDrawnByHandInsideASubmodelTheReplayedStepDissolves",
     {X_AND_V_IN_S,
      "[remove(subsystem(node00003, node00002)), add(subsystem(node00000, node00002)),"
      " remove(graphical_info(node00003, bounding_box, [250,250,350,350])), remove(node_class(node00003, submodel)),"
      " remove(subsystem(node00000, node00003)), remove(is_node(node00003))]."},
     1,
     {"add(is_node(node00150))", "add(subsystem(node00003, node00150))", "add(node_class(node00150, submodel))"},
     {"subsystem(node00000, node00150)", "subsystem(node00000, node00002)"},
     {"node_class(node00003, _)"}},
    {"ACloudTurnedIntoAStockByHandThenTheReplayedDeletionOfTheCloud",
     {"[add(is_node(node00001)), add(subsystem(node00000, node00001)), add(node_class(node00001, cloud)),"
      " add(graphical_info(node00001, centre, [150,150]))].",
      "[remove(graphical_info(node00001, centre, [150,150])), remove(node_class(node00001, cloud)),"
      " remove(subsystem(node00000, node00001)), remove(is_node(node00001))]."},
     1,
     {"remove(node_class(node00001, cloud))", "add(node_class(node00001, stock))", "add(is_node(node00150))",
      "add(subsystem(node00000, node00150))", "add(node_class(node00150, function))", "add(is_arc(arc00150))",
      "add(connection(node00001, node00150, arc00150))", "add(arc_type(arc00150, influence))"},
     {},
     {"node_class(node00001, _)", "node_class(node00150, _)", "connection(_, _, _)", "arc_type(_, _)"}},
    {"AnInfluenceDrawnByHandFromWhatASecondReplayMadeThenItsReplayedDeletion",
     {VAR1_STEP, VAR2_STEP, VAR1_DELETED_STEP},
     2,
     {"add(is_arc(arc00150))", "add(connection(node00002, node00001, arc00150))",
      "add(arc_type(arc00150, influence))"},
     {"node_class(node00002, variable)", "node_attribute(_, name, first)"},
     {"node_class(node00001, _)", "connection(_, _, _)", "arc_type(_, _)"},
     {"[add(is_node(node00003)), add(subsystem(node00000, node00003)), add(node_class(node00003, variable)),"
      " add(graphical_info(node00003, centre, [200,300])), add(node_attribute(node00003, name, first))].",
      "[remove(node_attribute(node00003, name, first)), add(node_attribute(node00003, name, again))]."}},
    {"ALinkedElementWrappedByHandThenTheReplayedRenaming",
     {VAR1_STEP, VAR2_STEP, INFLUENCE_STEP,
      "[remove(node_attribute(node00001, name, var1)), add(node_attribute(node00001, name, rate))]."},
     3,
     var1_wrapped_by_hand,
     {"node_attribute(node00001, name, rate)", "subsystem(node00150, node00001)", "continues(arc00150, arc00001)"},
     {"node_attribute(node00001, name, var1)"}},
    {"AnInfluenceDrawnByHandThenTheReplayedEquationOfItsEnd",
     {VAR1_STEP, VAR2_STEP,
      "[add(node_attribute(node00002, spec, var1)), add(node_attribute(node00002, units, any)),"
      " add(node_attribute(node00002, value, var1))]."},
     2,
     {"add(is_arc(arc00150))", "add(connection(node00002, node00001, arc00150))",
      "add(arc_type(arc00150, influence))"},
     {"connection(node00002, node00001, arc00150)", "node_attribute(node00002, spec, var1)"},
     {}},
    {"ALinkDrawnByHandOutOfASubmodelTheReplayedStepDissolves",
     {X_AND_V_IN_S,
      "[remove(subsystem(node00003, node00002)), add(subsystem(node00000, node00002)),"
      " remove(graphical_info(node00003, bounding_box, [250,250,350,350])), remove(node_class(node00003, submodel)),"
      " remove(subsystem(node00000, node00003)), remove(is_node(node00003))]."},
     1,
     {"add(is_node(node00151))", "add(subsystem(node00003, node00151))", "add(node_class(node00151, border))",
      "add(is_arc(arc00150))", "add(connection(node00151, node00002, arc00150))", "add(arc_type(arc00150, influence))",
      "add(is_arc(arc00151))", "add(connection(node00001, node00003, arc00151))", "add(arc_type(arc00151, influence))",
      "add(continues(arc00150, arc00151))"},
     {"subsystem(node00000, node00002)", "node_class(node00001, stock)", "connection(node00001, node00002, arc00151)",
      "arc_type(arc00151, influence)"},
     {"node_class(node00003, _)", "node_class(node00151, _)", "connection(_, _, arc00150)", "continues(_, _)"}},
    {"ALinkDrawnByHandAcrossTwoBordersThenTheReplayedStepDissolvesTheOuterSubmodel",
     {X_AND_V_TWO_LEVELS_DOWN,
      "[remove(subsystem(node00003, node00004)), add(subsystem(node00000, node00004)),"
      " remove(graphical_info(node00003, bounding_box, [200,200,400,400])), remove(node_class(node00003, submodel)),"
      " remove(subsystem(node00000, node00003)), remove(is_node(node00003))]."},
     1,
     link_out_across_two_borders,
     {"subsystem(node00000, node00004)", "connection(node00001, node00004, arc00152)",
      "continues(arc00150, arc00152)", "connection(node00151, node00002, arc00150)"},
     {"node_class(node00003, _)", "node_class(node00152, _)", "connection(_, _, arc00151)"}},
    {"ALinkDrawnByHandAcrossTwoBordersThenTheReplayedStepDissolvesTheInnerSubmodel",
     {X_AND_V_TWO_LEVELS_DOWN,
      "[remove(subsystem(node00004, node00002)), add(subsystem(node00003, node00002)),"
      " remove(graphical_info(node00004, bounding_box, [250,250,350,350])), remove(node_class(node00004, submodel)),"
      " remove(subsystem(node00003, node00004)), remove(is_node(node00004))]."},
     1,
     link_out_across_two_borders,
     {"subsystem(node00003, node00002)", "connection(node00152, node00002, arc00151)",
      "continues(arc00151, arc00152)", "connection(node00001, node00003, arc00152)"},
     {"node_class(node00004, _)", "node_class(node00151, _)", "connection(_, _, arc00150)"}},
    {"AComponentPutByHandIntoASubmodelTheReplayedStepDissolves",
     {X_AND_V_IN_S,
      "[remove(subsystem(node00003, node00002)), add(subsystem(node00000, node00002)),"
      " remove(graphical_info(node00003, bounding_box, [250,250,350,350])), remove(node_class(node00003, submodel)),"
      " remove(subsystem(node00000, node00003)), remove(is_node(node00003))]."},
     1,
     {"add(is_node(node00150))", "add(subsystem(node00003, node00150))", "add(node_class(node00150, variable))",
      "add(graphical_info(node00150, centre, [280,280]))", "add(node_attribute(node00150, name, v9))",
      "add(is_node(node00151))", "add(subsystem(node00003, node00151))", "add(node_class(node00151, function))",
      "add(node_attribute(node00151, value, 3))", "add(is_arc(arc00150))",
      "add(connection(node00150, node00151, arc00150))", "add(arc_type(arc00150, influence))"},
     {"subsystem(node00000, node00150)", "subsystem(node00000, node00151)", "node_attribute(node00151, value, 3)",
      "connection(node00150, node00151, arc00150)"},
     {"node_class(node00003, _)"}},
    {"ACloudDeletedByHandThenTheReplayedConversionOfTheCloud",
     {"[add(is_node(node00002)), add(subsystem(node00000, node00002)), add(node_class(node00002, cloud)),"
      " add(graphical_info(node00002, centre, [450,300]))].",
      "[remove(node_class(node00002, cloud)), add(node_class(node00002, compartment)), add(is_node(node00003)),"
      " add(subsystem(node00000, node00003)), add(node_class(node00003, function)), add(is_arc(arc00002)),"
      " add(connection(node00002, node00003, arc00002)), add(arc_type(arc00002, influence))]."},
     1,
     {"remove(graphical_info(node00002, centre, [450,300]))", "remove(node_class(node00002, cloud))",
      "remove(subsystem(node00000, node00002))", "remove(is_node(node00002))"},
     {},
     {"node_class(node00002, _)", "node_class(node00003, _)", "connection(_, _, _)", "arc_type(_, _)"}},
    {"ACloudWrappedByHandThenTheReplayedConversionOfTheCloud",
     {STOCK_AND_FLOW_INTO_A_CLOUD,
      "[remove(node_class(node00002, cloud)), add(node_class(node00002, compartment)), add(is_node(node00003)),"
      " add(subsystem(node00000, node00003)), add(node_class(node00003, function)), add(is_arc(arc00002)),"
      " add(connection(node00002, node00003, arc00002)), add(arc_type(arc00002, influence))]."},
     2,
     cloud_wrapped_by_hand,
     {"node_class(node00002, compartment)", "subsystem(node00150, node00002)", "continues(arc00001, arc00150)",
      "subsystem(node00150, node00003)", "node_class(node00003, function)",
      "connection(node00002, node00003, arc00002)", "arc_type(arc00002, influence)"},
     {"subsystem(node00000, node00003)"}},
    {"ACloudWithoutLinksWrappedByHandThenTheReplayedConversionOfTheCloud",
     {"[add(is_node(node00002)), add(subsystem(node00000, node00002)), add(node_class(node00002, cloud)),"
      " add(graphical_info(node00002, centre, [450,300]))].",
      "[remove(node_class(node00002, cloud)), add(node_class(node00002, compartment)), add(is_node(node00003)),"
      " add(subsystem(node00000, node00003)), add(node_class(node00003, function)), add(is_arc(arc00002)),"
      " add(connection(node00002, node00003, arc00002)), add(arc_type(arc00002, influence))]."},
     1,
     {"add(is_node(node00150))", "add(subsystem(node00000, node00150))", "add(node_class(node00150, submodel))",
      "remove(subsystem(node00000, node00002))", "add(subsystem(node00150, node00002))"},
     {"subsystem(node00150, node00002)", "subsystem(node00150, node00003)",
      "connection(node00002, node00003, arc00002)"},
     {"subsystem(node00000, node00003)"}},
};

// The endings have to differ from one another, as they are all that tells apart the three tests
// made from one case.
const char* window_name(Window w) {
    switch (w) {
    case Window::first: return "IntoTheFirstWindow";
    case Window::new_toplevel: return "IntoANewTopLevelWindow";
    case Window::submodel: return "FromASubmodelsWindow";
    }
    // Reached only by a value that is none of the enumerators; it gives the function a result on
    // every path.
    return "";
}

// Crosses every case with every kind of window, so a new entry in hand_cases is run three times
// without further changes here.
INSTANTIATE_TEST_SUITE_P(Cases, HandMovesBetweenReplayedSteps,
                         ::testing::Combine(::testing::ValuesIn(hand_cases),
                                            ::testing::Values(Window::first, Window::new_toplevel, Window::submodel)),
                         [](const auto& info) {
                             // Joins the two names without a separator, for example
                             // ACaptionTypedByHandThenTheReplayedRenamingIntoTheFirstWindow.
                             // GoogleTest accepts only letters, digits and underscores here and
                             // refuses two equal names.
                             return std::string(std::get<0>(info.param).name) + window_name(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace eng::testing
