// The model text writer: the node pass and its order, the properties
// rules, the links and references records, and every way a save fails.
#include <filesystem>

#include "terms/error.h"
#include "writer_test_support.h"

namespace eng::testing {
namespace {

// Builds small models in a store, saves them and compares the text that comes out, either the
// records after the fixed first lines or one record found by its prefix. Helpers place the nodes
// and arcs, and the fixture's save gives back the text, or nothing when saving fails. A few tests
// go past that save and call the save predicate with a scripted front end, or a single step of the
// writer directly. Tests that change the model from case to case repeat the set-up first, since
// the cases of one test share the store.
const Term yes = Term::atom("yes"), no = Term::atom("no");

// The records after the header, roots and properties lines.
std::string records(const std::optional<std::string>& text) {
    // A marker instead of an empty text makes a failed save show up in the comparison as a
    // failure, not as a model without records.
    if (!text) return "(failed)";
    std::size_t at = 0;
    // Header, roots and properties are each followed by a blank line, which makes six lines to
    // skip. A change to that layout shifts the text the callers compare.
    for (int line = 0; line < 6; ++line) at = text->find('\n', at) + 1;
    return text->substr(at);
}

// The one line of a text that starts with `prefix`, or "".
std::string line_of(const std::optional<std::string>& text, std::string_view prefix) {
    if (!text) return "(failed)";
    // Goes from line start to line start, so a prefix found in the middle of a record does not
    // count. The first matching line is returned without its newline. The walk needs a newline at
    // the end of the last line.
    for (std::size_t at = 0; at < text->size();) {
        std::size_t end = text->find('\n', at);
        if (text->compare(at, prefix.size(), prefix) == 0) return text->substr(at, end - at);
        at = end + 1;
    }
    // Empty means the text was saved but holds no such record, which is how a dropped links record
    // is recognised.
    return "";
}

// The parts of the models come first, each submodel followed by its own parts: 1, 3, 4, 2. The two
// function nodes sit on arcs and follow only after node00002, although that was queued behind the
// whole submodel. The one on the arc into node00004 precedes the one on the arc into node00003,
// the reverse of the order of those two compartments. The arc records are in identifier order.
TEST_F(WriterTest, NodesPlacedOnArcsWaitUntilTheQueueBeforeThemIsDoneLaterOnesFirst) {
    const Term top = top_level(0);
    const Term a = node_in(1, "submodel", top);
    node_in(2, "compartment", top);
    const Term a1 = node_in(3, "compartment", a), a2 = node_in(4, "compartment", a);
    const Term into_a1 = arc_of(1, a2, a1, "flow"), into_a2 = arc_of(2, a1, a2, "flow");
    node_in(5, "function", into_a1);
    node_in(6, "function", into_a2);
    EXPECT_EQ(records(save(top, "no")),
              "node(node00001,submodel,[node00003,node00004],[],[]).\n"
              "node(node00003,compartment,[],[],[]).\n"
              "node(node00004,compartment,[],[],[]).\n"
              "node(node00002,compartment,[],[],[]).\n"
              "node(node00006,function,[],[],[]).\n"
              "node(node00005,function,[],[],[]).\n"
              "\n"
              "arc(arc00001,node00004,node00003,flow,[attached=[node00005]],[]).\n"
              "arc(arc00002,node00003,node00004,flow,[attached=[node00006]],[]).\n");
}

// Values are added out of order on purpose: parts 7, 3, 5 must come out as 3, 5, 7, and name,
// added before complete, must come out after it. In the arc record the attached entry is sorted in
// with the attributes, ahead of dims and name.
TEST_F(WriterTest, ListsInRecordsAreSortedSets) {
    const Term top = top_level(0);
    const Term s = node_in(1, "submodel", top);
    for (int n : {7, 3, 5}) node_in(n, "variable", s);
    refine(s, "name", A("s"));
    refine(s, "complete", I(1));
    place(s, "hide_contents", I(1));
    place(s, "bounding_box", Ints({0, 0, 9, 9}));
    place(s, "caption_offset", Ints({1, 2}));
    const Term arc = arc_of(2, N(3), N(5), "influence");
    EXPECT_TRUE(has_new_attribute(arc, of("name", A("i"))));
    EXPECT_TRUE(has_new_attribute(arc, of("dims", A("d"))));
    EXPECT_EQ(line_of(save(top, "no"), "node(node00001"),
              "node(node00001,submodel,[node00003,node00005,node00007],[complete=1,name=s],"
              "[bounding_box=[0,0,9,9],caption_offset=[1,2],hide_contents=1]).");
    EXPECT_EQ(line_of(save(top, "no"), "arc("), "arc(arc00002,node00003,node00005,influence,[attached=[],dims=d,name=i],[]).");
}

struct PropertiesCase {
    const char* rule;
    const char* saved;      // "top" or "sub"
    const char* selection;
    bool top_refined;
    const char* properties;
};

// The model's own types are colour and the submodel's are size, so the expected line shows which
// levels were consulted. Saving the whole model lists colour but not size, while saving the
// submodel lists both when the model is refined.
TEST_F(WriterTest, PropertiesFollowTheFirstRuleThatApplies) {
    const Term colours = L({F("-", {A("colour"), L({A("red"), A("green")})})});
    const Term sizes = L({F("-", {A("size"), L({A("s"), A("m")})})});
    const PropertiesCase cases[] = {
        {"whole top-level model: its class refinements", "top", "no", true,
         "properties([enum_types-[colour-[red,green]],name-m])."},
        {"top-level model without refinements", "top", "no", false, "properties([])."},
        {"selection save of a top-level model: its enumeration types", "top", "yes", true,
         "properties([enum_types-[colour-[red,green]]])."},
        {"submodel: the types it sees, from every level", "sub", "no", true,
         "properties([enum_types-[colour-[red,green],size-[s,m]]])."},
        {"submodel of an unrefined model: its own types", "sub", "no", false,
         "properties([enum_types-[size-[s,m]]])."},
    };
    for (const PropertiesCase& c : cases) {
        // Without a new set-up the case after a refined one would still find the name and the
        // types on node00000.
        SetUp();
        const Term top = top_level(0);
        const Term sub = node_in(1, "submodel", top);
        // The selected variable lies directly in the model, outside the submodel, so the selection
        // save stays at the top level and is not narrowed to the submodel.
        select(node_in(2, "variable", top));
        refine(sub, "enum_types", sizes);
        if (c.top_refined) {
            refine(top, "name", A("m"));
            refine(top, "enum_types", colours);
        }
        const Term saved = std::string_view(c.saved) == "top" ? top : sub;
        EXPECT_EQ(line_of(save(saved, c.selection), "properties("), c.properties) << c.rule;
    }
}

// A submodel S with a variable x inside; a relation leaves x for S's border
// node b and goes on from S to a variable y outside; another relation
// starts at S itself and ends at y.  Everything is drawn but the border.
class LinksAndReferences : public WriterTest {
public:
    // The base set-up has to come first, because the nodes and arcs go into the store it prepares.
    // Bounding boxes and curves are what make elements drawn; the border node gets none, so it can
    // go along without being selected.
    void SetUp() override {
        WriterTest::SetUp();
        top = top_level(0);
        s = node_in(1, "submodel", top);
        x = node_in(2, "variable", s);
        b = node_in(3, "border", s);
        y = node_in(4, "variable", top);
        for (const Term& drawn : {s, x, y}) place(drawn, "bounding_box", Ints({0, 0, 9, 9}));
        inside = arc_of(1, x, b, "relation");
        outside = arc_of(2, s, y, "relation");
        direct = arc_of(3, s, y, "relation");
        for (const Term& drawn : {inside, outside, direct}) place(drawn, "curve", Ints({500, 0}));
        // The outer arc is the first argument and the inner one the second, while the links record
        // writes the pair the other way round, as arc00001-arc00002.
        EXPECT_TRUE(now_follows(outside, inside));
    }
    Term top, s, x, b, y, inside, outside, direct;
};

// The links record stands directly behind the node record of its submodel, ahead of the records of
// the parts and long before the arcs it names.
TEST_F(LinksAndReferences, LinksFollowTheSubmodelsNodeRecordWhenBothArcsGo) {
    EXPECT_EQ(records(save(top, "no")),
              "node(node00001,submodel,[node00002,node00003],[],[bounding_box=[0,0,9,9]]).\n"
              "links(node00001,[arc00001-arc00002]).\n"
              "node(node00002,variable,[],[],[bounding_box=[0,0,9,9]]).\n"
              "node(node00003,border,[],[],[]).\n"
              "node(node00004,variable,[],[],[bounding_box=[0,0,9,9]]).\n"
              "\n"
              "arc(arc00001,node00002,node00003,relation,[attached=[]],[curve=[500,0]]).\n"
              "arc(arc00002,node00001,node00004,relation,[attached=[]],[curve=[500,0]]).\n"
              "arc(arc00003,node00001,node00004,relation,[attached=[]],[curve=[500,0]]).\n");
    // Selected: s, x and y, so both arcs go; without y the outer arc would
    // leave its drawn end behind, and the pair is dropped.
    for (const Term& e : {s, x, inside, outside}) select(e);
    EXPECT_EQ(line_of(save(top, "yes"), "links("), "");
    select(y);
    EXPECT_EQ(line_of(save(top, "yes"), "links("), "links(node00001,[arc00001-arc00002]).");
}

// An entry that cannot be kept is replaced by obsolete and not removed, so the list stays three
// entries long and the later entries keep their positions.
TEST_F(LinksAndReferences, ReferenceEntriesNoLongerInPlaceOrLeftBehindBecomeObsolete) {
    const Term entries = L({F("local", {direct}), F("ancestor", {I(2)}), F("local", {outside})});
    EXPECT_TRUE(has_new_model_refinement(s, of("references", entries)));
    EXPECT_TRUE(has_new_model_refinement(s, of("c_new", I(0))));
    const auto whole = save(top, "no");
    EXPECT_EQ(line_of(whole, "references("), "references(node00001,[local(arc00003),ancestor(2),obsolete]).");
    EXPECT_EQ(line_of(whole, "links("), "links(node00001,[arc00001-arc00002]).");
    // This refinement of the submodel is internal to the store: it must not appear anywhere in the
    // text.
    EXPECT_EQ(whole->find("c_new"), std::string::npos);
    // The direct arc does not go when only s and x are selected.
    for (const Term& e : {s, x}) select(e);
    EXPECT_EQ(line_of(save(top, "yes"), "references("), "references(node00001,[obsolete,ancestor(2),obsolete]).");
}

// The position decides about local entries: the direct arc is kept at 0 but becomes obsolete at 1,
// and the outer arc is obsolete at 0. Ancestor and obsolete entries pass through whatever their
// position.
TEST_F(LinksAndReferences, ReferenceEntryCheckKeepsOtherEntriesAsTheyAre) {
    EXPECT_TRUE(has_new_model_refinement(s, of("references", L({F("local", {direct})}))));
    const struct {
        Term entry;
        int position;
        const char* written;
    } cases[] = {
        {F("local", {direct}), 0, "local(arc00003)"},
        {F("local", {direct}), 1, "obsolete"},
        {F("local", {outside}), 0, "obsolete"},
        {F("ancestor", {I(4)}), 0, "ancestor(4)"},
        {A("obsolete"), 3, "obsolete"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(show(check_ref_entry(s, c.entry, no, I(c.position))), c.written) << show(c.entry);
}

// A save can fail in two ways, by giving no text or by throwing, and the last field tells which
// one a case expects.
struct FailureCase {
    const char* what;
    std::function<void(WriterTest&, const Term& top)> spoil;
    bool raises;
};

TEST_F(WriterTest, FailedSaveLeavesTheOldFileAsItWasAndMakesNoOther) {
    const FailureCase cases[] = {
        {"a node without a class", [](WriterTest&, const Term& top) { EXPECT_TRUE(is_new_part_of(N(7), top)); },
         false},
        {"an arc without a type",
         [](WriterTest&, const Term&) { EXPECT_TRUE(is_new_connector(Arc(7), ends(N(2), N(1)))); }, false},
        {"no front-end version", [](WriterTest&, const Term&) { set_version(nullptr); }, false},
        {"a version that is no number", [](WriterTest&, const Term&) { set_version("six"); }, true},
        {"an error of the front end in the last progress message",
         [](WriterTest&, const Term&) {
             // Throws only for the last of the three progress messages, after those for the root
             // and the nodes have gone by, so the save is interrupted late.
             hooks::reassure_user.fill([](const Term& key, const Term&) {
                 if (key.is_atom(Atom("writing_arc"))) throw EngineError(Term::atom("boom"));
             });
         },
         true},
    };
    for (const FailureCase& c : cases) {
        SetUp();
        const Term top = top_level(0);
        node_in(1, "compartment", top);
        node_in(2, "variable", top);
        arc_of(1, N(2), N(1), "influence");
        { std::ofstream(file()) << "old text\n"; }
        // Spoiling comes after a complete model and an old file are in place, so the one change is
        // what makes the save fail.
        c.spoil(*this, top);
        if (c.raises)
            EXPECT_THROW(save(top, "no"), EngineError) << c.what;
        else
            EXPECT_EQ(save(top, "no"), std::nullopt) << c.what;
        EXPECT_EQ(contents(file()), "old text\n") << c.what;
        // The old file must be the single entry in the folder; a partly written file left beside
        // it would raise the count to two.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << c.what;
    }
}

// The node has a model class and a part, and lacks just its place in the tree. The empty command
// list shows that the failure comes before any question reaches the user.
TEST_F(WriterTest, RootOutsideTheModelTreeFailsBeforeTheFileIsAskedFor) {
    const Term loose = N(0);
    ASSERT_TRUE(is_new_model_class(loose));
    node_in(1, "variable", loose);
    ScriptedFrontEnd front_end;
    EXPECT_FALSE(ryn_save(A(engine_path(file())), loose, A("d"), no, no));
    EXPECT_TRUE(front_end.commands().empty());
}

// On Linux, writing to this device fails as if the disk were full. The error must arrive as an
// exception and not as a plain failure.
TEST_F(WriterTest, WriteErrorPassesOn) {
    const Term top = top_level(0);
    ScriptedFrontEnd front_end({"result:\"/dev/full\"."});
    EXPECT_THROW(ryn_save(A("/dev/full"), top, A("d"), no, no), EngineError);
}

// The model is empty, and still each stage announces itself once, even with no node or arc to
// write.
TEST_F(WriterTest, SaveShowsItsProgressInOrder) {
    const Term top = top_level(0);
    ASSERT_TRUE(save(top, "no"));
    EXPECT_EQ(progress, (Strings{"writing_root", "writing_node", "writing_arc"}));
}

// An unknown flag is not taken for either choice, and no file is created before the failure.
TEST_F(WriterTest, SelectionFlagOtherThanYesOrNoFails) {
    const Term top = top_level(0);
    EXPECT_EQ(save(top, "maybe"), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(file()));
}

// The submodels 2 and 3 hold each other. Each gets one record, so the pass ends, yet the part list
// of node00003 still names node00002.
TEST_F(WriterTest, NodeHeldAgainBelowItselfIsWrittenOnce) {
    // Only a store changed without the vocabulary's checks holds a cycle.
    const Term top = top_level(0);
    const Term s = node_in(1, "submodel", top);
    const Term x = node_in(2, "submodel", s);
    const Term y = node_in(3, "submodel", x);
    ASSERT_TRUE(is_also_part_of(x, y));
    EXPECT_EQ(records(save(top, "no")),
              "node(node00001,submodel,[node00002],[],[]).\n"
              "node(node00002,submodel,[node00003],[],[]).\n"
              "node(node00003,submodel,[node00002],[],[]).\n"
              "\n");
}

// An arc triple has the shape (arc-from)-to. A bare atom makes the arc writer fail before it puts
// anything out.
TEST_F(WriterTest, MalformedTriplesAreRefusedOrPassedOver) {
    const Term top = top_level(0);
    const Term from = node_in(1, "variable", top), to = node_in(2, "variable", top);
    const Term flow = arc_of(1, from, to, "flow");
    node_in(3, "function", flow);
    MemoryOutput out;
    EXPECT_FALSE(save_arcs(std::vector<Term>{A("arc00001")}, out));
    EXPECT_EQ(out.text(), "");
    const std::vector<Term> triples{F("-", {A("x"), to}), F("-", {F("-", {flow, from}), to})};
    // The first triple has no arc-from pair and is skipped; the second still yields the node
    // placed on the flow.
    EXPECT_EQ(shown(arcmem(triples)), (Strings{"node00003"}));
}

// A pass that called itself once per level could run out of stack at this depth. The save starts
// from node00000 by name, because container has moved on to the innermost submodel.
TEST_F(WriterTest, DeeplyNestedModelIsSavedWhole) {
    Term container = top_level(0);
    const int depth = 20000;
    for (int n = 1; n <= depth; ++n) container = node_in(n, "submodel", container);
    const auto text = save(N(0), "no");
    ASSERT_TRUE(text);
    EXPECT_EQ(line_of(text, "node(node20000"), "node(node20000,submodel,[],[],[]).");
    // Six lines up to the first node, one per submodel, and the blank line that closes the node
    // records; there are no arcs.
    EXPECT_EQ(std::count(text->begin(), text->end(), '\n'), 6 + depth + 1);
}

}  // namespace
}  // namespace eng::testing
