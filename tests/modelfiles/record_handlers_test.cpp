// The record handlers, each case a small model text read into a prepared
// store: what the store holds afterwards, the mapping returned and the
// questions asked.
#include <gtest/gtest.h>

#include <functional>

#include "model_text_test_support.h"

namespace eng::testing {
namespace {

// Reads short model texts into a prepared store and checks what the record handlers leave there.
// The table of cases goes through the whole loader: build the top level, prepare, load, then
// compare the mapping, the store and the questions asked. Several cases put a record ahead of the
// nodes or arcs it names, to show that it waits for them. The remaining tests call the mapping
// functions and single handlers directly, to reach failures and orders that a finished load would
// hide.
const std::string header = "source(program='RYN',version= 10.5,date=d).\n";

// One row of the table. The three expectations are compared after the load, so a row describes the
// final state and not the steps between.
struct HandlerCase {
    const char* what;
    // May be null when the bare top level is enough.
    std::function<void()> prepare;  // after node00000 is placed
    // The node the text is read into. It must exist before the load, so a case that names
    // node00001 places it in its preparation.
    const char* target;
    std::string records;
    // The word copy means that identifiers were kept as they are. Otherwise it is a list of
    // old-new pairs with the newest first, and [] when nothing needed mapping.
    const char* mapping;
    Strings model;      // describe_model() after the load
    Strings questions;  // Query commands sent
};

class RecordHandlers : public ModelTextTest, public ::testing::WithParamInterface<HandlerCase> {};

// The top level is made before the preparation runs, because the preparations refine node00000 or
// place nodes in it.
TEST_P(RecordHandlers, PlaceTheirRecords) {
    const HandlerCase& c = GetParam();
    make_top_level();
    if (c.prepare) c.prepare();
    // The local variable hides the method of the same name from its own initializer on, so the
    // call needs the explicit this.
    const Load load = this->load(header + c.records, c.target);
    EXPECT_EQ(load.mapping(), c.mapping) << c.what;
    EXPECT_EQ(describe_model(), c.model) << c.what;
    EXPECT_EQ(load.sent("Query"), c.questions) << c.what;
}

// Returns nothing because the ASSERT macros can only be used in functions returning void. A failed
// assertion leaves this helper but not its caller. The node is given its container first and its
// class second.
void place(int n, const char* cls, const char* container = "node00000") {
    ASSERT_TRUE(is_new_part_of(N(n), A(container)));
    ASSERT_TRUE(has_new_class(N(n), A(cls)));
}
// Sets a refinement in the store directly, so a case can start with values that the text it reads
// will meet.
void refine(const char* node, const char* key, const Term& value) {
    ASSERT_TRUE(has_new_class_refinement(A(node), of(key, value)));
}
// Builds the form name-[members], the same one that the enum_types entry of a properties record
// uses.
Term enum_type(const char* name, std::initializer_list<Term> members) { return F("-", {A(name), L(members)}); }

// The description of an untouched top level; the dash stands for a missing class. For nodes the
// three lists are the class refinements, the model refinements and the graphical values. For arcs
// they are the attributes, the graphical values and the nodes placed on the arc.
const char* top = "node00000 in root - [] [] []";

// Texts read into an empty top level keep their identifiers. Where the store already holds nodes,
// or the target lies deeper, a mapping is built instead and held identifiers are exchanged: a
// second node00001 becomes node00101. The older-arcs case shows how much a record can change:
// arc00009 from node00003 to arc00001 leaves no arc behind, only node00003 placed on arc00001, and
// arc00002 from arc00001 starts at node00005, the function on that flow.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordHandlers,
    ::testing::Values(
        HandlerCase{"node/6 drops its fifth field; source and sink become clouds", nullptr, "node00000",
                    "roots([node00001,node00002,node00003]).\n"
                    "node(node00001,variable,[],[name=a],anything(at,all),[centre=[1,2]]).\n"
                    "node(node00002,source,[],[],[]).\n"
                    "node(node00003,sink,[],[],[]).\n",
                    "copy",
                    {top, "node00001 in node00000 variable [name=a] [] [centre=[1,2]]",
                     "node00002 in node00000 cloud [] [] []", "node00003 in node00000 cloud [] [] []"},
                    {}},
        HandlerCase{"a graphical value that is no number is passed over", nullptr, "node00000",
                    "roots([node00001]).\nnode(node00001,variable,[],[],[centre=[a,b],caption_offset=[3,4]]).\n",
                    "copy", {top, "node00001 in node00000 variable [] [] [caption_offset=[3,4]]"}, {}},
        HandlerCase{"roots already inside the target are not placed again", nullptr, "node00000",
                    "roots([node00001]).\nnode(node00001,variable,[],[],[]).\nroots([node00001,node00002]).\n"
                    "node(node00002,variable,[],[],[]).\n",
                    "copy", {top, "node00001 in node00000 variable [] [] []", "node00002 in node00000 variable [] [] []"},
                    {}},
        HandlerCase{"children= in place of attached= carries nodes on the line", nullptr, "node00000",
                    "roots([node00001,node00002]).\n"
                    "node(node00001,compartment,[],[],[]).\nnode(node00002,compartment,[],[],[]).\n"
                    "node(node00004,function,[],[],[along=500]).\n"
                    "arc(arc00003,node00001,node00002,flow,[children=[node00004],name=f],[curve=[550,1000]]).\n",
                    "copy",
                    {top, "node00001 in node00000 compartment [] [] []", "node00002 in node00000 compartment [] [] []",
                     "node00004 in arc00003 function [] [] [along=500]",
                     "arc00003 node00001->node00002 flow [name=f] [curve=[550,1000]] [node00004]"},
                    {}},
        HandlerCase{"older arcs: To an arc moves From onto its line; From an arc starts at its valve", nullptr,
                    "node00000",
                    "roots([node00001,node00002,node00003,node00004]).\n"
                    "node(node00001,compartment,[],[],[]).\nnode(node00002,compartment,[],[],[]).\n"
                    "node(node00003,variable,[],[],[]).\nnode(node00004,variable,[],[],[]).\n"
                    "node(node00005,function,[],[],[]).\n"
                    "arc(arc00001,node00001,node00002,flow,[attached=[node00005]],[]).\n"
                    "arc(arc00009,node00003,arc00001,influence,[],[]).\n"
                    "arc(arc00002,arc00001,node00004,influence,[],[]).\n",
                    "copy",
                    {top, "node00001 in node00000 compartment [] [] []", "node00002 in node00000 compartment [] [] []",
                     "node00003 in arc00001 variable [] [] []", "node00004 in node00000 variable [] [] []",
                     "node00005 in arc00001 function [] [] []",
                     "arc00001 node00001->node00002 flow [] [] [node00003,node00005]",
                     "arc00002 node00005->node00004 influence [] [] []"},
                    {}},
        HandlerCase{"ghosts/2 becomes model refinements of the node and each ghost", nullptr, "node00000",
                    "roots([node00003,node00008]).\nghosts(node00003,[node00008]).\n"
                    "node(node00003,variable,[],[],[]).\nnode(node00008,variable,[],[],[]).\n", "copy",
                    {top, "node00003 in node00000 variable [] [has_ghosts=[node00008]] []",
                     "node00008 in node00000 variable [] [is_ghost=node00003] []"},
                    {}},
        HandlerCase{"references/2 in merge mode waits for its arc and maps local entries only",
                    [] {
                        // These two nodes and the arc hold identifiers the text uses as well. Its
                        // node00001 and node00002 become 101 and 102, node00003 is free and stays,
                        // and arc00005 becomes arc00001. The entry local(arc00005) must therefore
                        // end as local(arc00001), which can only happen after the arc record
                        // further down has been read.
                        place(1, "variable");
                        place(2, "variable");
                        // An arc with ends but no type is enough to occupy the identifier; it
                        // shows up in the description with a dash for its type.
                        ASSERT_TRUE(is_new_connector(Arc(5), ends(N(1), N(2))));
                    },
                    "node00000",
                    "roots([node00001]).\n"
                    "node(node00001,submodel,[node00002,node00003],[],[]).\n"
                    "references(node00001,[local(arc00005),ancestor(2),obsolete]).\n"
                    "node(node00002,variable,[],[],[]).\nnode(node00003,variable,[],[],[]).\n"
                    "arc(arc00005,node00002,node00003,relation,[attached=[]],[]).\n",
                    "[arc00005-arc00001,node00002-node00102,node00003-node00003,node00001-node00101]",
                    {top, "node00001 in node00000 variable [] [] []", "node00002 in node00000 variable [] [] []",
                     "node00003 in node00101 variable [] [] []",
                     "node00101 in node00000 submodel [] [references=[local(arc00001),ancestor(2),obsolete]] []",
                     "node00102 in node00101 variable [] [] []",
                     "arc00001 node00102->node00003 relation [] [] []", "arc00005 node00001->node00002 - [] [] []"},
                    {}},
        HandlerCase{"references/2 of an arc becomes its attribute, every entry mapped as an identifier", nullptr,
                    "node00000",
                    "roots([node00001,node00002]).\n"
                    "references(arc00001,[node00001,node00002]).\n"
                    "arc(arc00001,node00001,node00002,relation,[attached=[]],[]).\n"
                    "node(node00001,variable,[],[],[]).\nnode(node00002,variable,[],[],[]).\n",
                    "copy",
                    {top, "node00001 in node00000 variable [] [] []", "node00002 in node00000 variable [] [] []",
                     "arc00001 node00001->node00002 relation [references=[node00001,node00002]] [] []"},
                    {}},
        HandlerCase{"links/2 waits for its arcs, then the later one follows the earlier", nullptr, "node00000",
                    "roots([node00001,node00004]).\n"
                    "node(node00001,submodel,[node00002,node00003],[],[]).\n"
                    "links(node00001,[arc00005-arc00009]).\n"
                    "node(node00002,variable,[],[],[]).\nnode(node00003,variable,[],[],[]).\n"
                    "node(node00004,variable,[],[],[]).\n"
                    "arc(arc00005,node00002,node00003,relation,[attached=[]],[]).\n"
                    "arc(arc00009,node00001,node00004,relation,[attached=[]],[]).\n",
                    "copy",
                    {top, "node00001 in node00000 submodel [] [] []", "node00002 in node00001 variable [] [] []",
                     "node00003 in node00001 variable [] [] []", "node00004 in node00000 variable [] [] []",
                     "arc00005 node00002->node00003 relation [] [] []",
                     "arc00009 node00001->node00004 relation [] [] [] after arc00005"},
                    {}},
        HandlerCase{"links/2 that would close a cycle is refused and reported", nullptr, "node00000",
                    "roots([node00001,node00004]).\n"
                    "node(node00001,submodel,[],[],[]).\nnode(node00004,variable,[],[],[]).\n"
                    "arc(arc00005,node00004,node00001,relation,[attached=[]],[]).\n"
                    "arc(arc00009,node00001,node00004,relation,[attached=[]],[]).\n"
                    "links(node00001,[arc00005-arc00009,arc00009-arc00005]).\n",
                    "copy",
                    {top, "node00001 in node00000 submodel [] [] []", "node00004 in node00000 variable [] [] []",
                     "arc00005 node00004->node00001 relation [] [] []",
                     "arc00009 node00001->node00004 relation [] [] []"},
                    {"Query {bad_model_format \\[links(node00001,\\[arc00005-arc00009,arc00009-arc00005\\])\\]} "
                     "warning top {} {ok}"}},
        HandlerCase{"properties: name is kept, a new key added, a held key replaced",
                    [] {
                        // The name already held wins, so the name in the record is ignored.
                        refine("node00000", "name", A("mine"));
                        // The held day gives way to week. The entry then stands behind colour,
                        // where the record puts it, and not in its earlier place.
                        refine("node00000", "units", A("day"));
                    },
                    "node00000", "properties([name-theirs,colour-red,units-week]).\n", "copy",
                    {"node00000 in root - [name=mine,colour=red,units=week] [] []"}, {}},
        HandlerCase{"enumeration types: a held name stays, new ones go in front in the record's order",
                    [] {
                        // These types belong to the model around the target. The record repeats
                        // colour with the same members, so it counts as held and is not copied
                        // into the submodel.
                        refine("node00000", "enum_types", L({enum_type("colour", {A("red"), A("green")})}));
                        place(1, "submodel");
                        // The target's own type stays last. The new ones come before it as size,
                        // then shape, and not reversed, as adding them singly to the front would
                        // leave them.
                        refine("node00001", "enum_types", L({enum_type("old", {A("x")})}));
                    },
                    "node00001",
                    "properties([enum_types-[colour-[red,green],size-[s,m],shape-[round]]]).\n", "[]",
                    {"node00000 in root - [enum_types=[colour-[red,green]]] [] []",
                     "node00001 in node00000 submodel [enum_types=[size-[s,m],shape-[round],old-[x]]] [] []"},
                    {}},
        HandlerCase{"enumeration types: other members of a held name are warned about and dropped",
                    [] {
                        // The name is the same but the members differ. The held red and green
                        // stay, blue is dropped, and the warning names the incoming members first
                        // and the held ones second.
                        refine("node00000", "enum_types", L({enum_type("colour", {A("red"), A("green")})}));
                        // The submodel has no types of its own, and the refused one must not leave
                        // an empty enum_types entry on it.
                        place(1, "submodel");
                    },
                    "node00001", "properties([enum_types-[colour-[blue]]]).\n", "[]",
                    {"node00000 in root - [enum_types=[colour-[red,green]]] [] []",
                     "node00001 in node00000 submodel [] [] []"},
                    {"Query {lose_enum_type colour \\[blue\\] \\[red,green\\]} warning enumtype {} {ok}"}},
        HandlerCase{"an arc whose identifier a connected arc holds gets a fresh one",
                    [] {
                        // Both nodes and the arc collide with the text. Its arc record comes
                        // before the roots and nodes it connects, so it waits until they are
                        // mapped to 101 and 102 and is then placed between those, leaving the
                        // prepared arc alone. The mapping lists the arc first because its pair was
                        // added last.
                        place(1, "variable");
                        place(2, "variable");
                        ASSERT_TRUE(is_new_connector(Arc(1), ends(N(1), N(2))));
                    },
                    "node00000", "arc(arc00001,node00001,node00002,influence,[attached=[],weight=2],[]).\n"
                                 "roots([node00001]).\nroots([node00002]).\n"
                                 "node(node00001,variable,[],[],[]).\nnode(node00002,variable,[],[],[]).\n",
                    "[arc00001-arc00101,node00002-node00102,node00001-node00101]",
                    {top, "node00001 in node00000 variable [] [] []", "node00002 in node00000 variable [] [] []",
                     "node00101 in node00000 variable [] [] []", "node00102 in node00000 variable [] [] []",
                     "arc00001 node00001->node00002 - [] [] []",
                     "arc00101 node00101->node00102 influence [weight=2] [] []"},
                    {}}));

TEST_F(ModelTextTest, GetMatchGivesEveryPairOfAnIdentifierNewestFirst) {
    // The identifier a occurs twice, with b between its pairs, so a search that stopped at the
    // first hit or at the first other key would miss z.
    const Term mode = T("[a-x, b-y, a-z]");
    Strings found;
    const Term fresh = V();
    get_match(A("a"), mode, fresh, [&] {
        found.push_back(show(fresh));
        // False asks for the next solution, which is why both values are collected. The variable
        // has to be read here, while the current match is bound.
        return false;
    });
    EXPECT_EQ(found, (Strings{"x", "z"}));
    std::optional<IdMapping> mapping = IdMapping::from_term(mode);
    ASSERT_TRUE(mapping);
    // A single lookup gives the newest pair alone, while the next call lists the hidden one too.
    EXPECT_EQ(mapping->match(Atom("a")), Atom("x"));
    EXPECT_EQ(mapping->all_matches(Atom("a")), (std::vector<Atom>{Atom("x"), Atom("z")}));
    EXPECT_FALSE(mapping->match(Atom("c")));
    // Taking back the newest pairs uncovers the older ones again.
    mapping->add(Atom("b"), Atom("w"));
    EXPECT_EQ(mapping->match(Atom("b")), Atom("w"));
    // The argument is the number of pairs to keep. Three were read and one added, so just the
    // newest goes and b leads to y again.
    mapping->truncate(3);
    EXPECT_EQ(mapping->match(Atom("b")), Atom("y"));
    EXPECT_EQ(sys_writeq_to_chars(mapping->to_term()), "[a-x,b-y,a-z]");
}

// A repeated identifier is translated at each place it occurs. One that has no pair makes the
// whole call fail, so no half-translated list comes out.
TEST_F(ModelTextTest, TranslateAllAndUpdateLocalsKeepOrderAndFailOnUnmappedIdentifiers) {
    const IdMapping mode = *IdMapping::from_term(T("[arc1-arc7, n1-n9]"));
    EXPECT_EQ(sys_writeq_to_chars(*translate_all(T("[n1, arc1, n1]"), mode)), "[n9,arc7,n9]");
    EXPECT_FALSE(translate_all(T("[n1, n2]"), mode));
    EXPECT_EQ(sys_writeq_to_chars(*update_locals(T("[local(arc1), ancestor(2), obsolete]"), mode)),
              "[local(arc7),ancestor(2),obsolete]");
    // The ancestor entry needs no mapping, but the unmapped arc behind it still fails the list.
    EXPECT_FALSE(update_locals(T("[ancestor(1), local(arc2)]"), mode));
    // In copy mode nothing is looked up, so even an entry that is not a plain identifier comes
    // through unchanged.
    EXPECT_EQ(sys_writeq_to_chars(*translate_all(T("[local(a), x]"), IdMapping::copy())), "[local(a),x]");
}

// A handler's effects must come as a whole or not at all: the store, the mapping and the log are
// each compared with their state before the call.
TEST_F(ModelTextTest, AFailedHandlerLeavesNeitherStoreChangesNorPairs) {
    make_top_level();
    IdMapping mode = IdMapping::merge();
    // node00001 is placed and mapped, then its second refinement is refused.
    ASSERT_TRUE(roots(T("[node00001]"), A("node00000"), mode));
    // Clears what placing the root has logged, so the check at the end sees the failed handler
    // alone.
    drain_log();
    const Term record = T("node(node00001, variable, [node00002], [a=1, a=2], [])");
    EXPECT_FALSE(dispatch_record(record, A("node00000"), mode));
    // The pair from the roots call is still there, and the failed record has added none for
    // node00002.
    EXPECT_EQ(sys_writeq_to_chars(mode.to_term()), "[node00001-node00001]");
    // The dash shows that the class from the record was taken back, along with the first of the
    // two refinements.
    EXPECT_EQ(describe_model(), (Strings{top, "node00001 in node00000 - [] [] []"}));
    EXPECT_TRUE(drain_log().empty());
}

// The unbound value stands behind a valid class in the record. Since node00001 still has no class
// afterwards, the record was refused as a whole and not up to the variable.
TEST_F(ModelTextTest, ARecordHoldingAVariableIsRefusedUntouched) {
    make_top_level();
    IdMapping mode = IdMapping::copy();
    ASSERT_TRUE(roots(T("[node00001]"), A("node00000"), mode));
    EXPECT_FALSE(dispatch_record(T("node(node00001, variable, [], [units=U], [])"), A("node00000"), mode));
    EXPECT_EQ(describe_model(), (Strings{top, "node00001 in node00000 - [] [] []"}));
}

// A links record fails as long as it names an arc that is not there, and leaves facts saying which
// ones to wait for.
TEST_F(ModelTextTest, LinksRecordsLeaveTheArcsTheyMissInRecordOrder) {
    make_top_level();
    IdMapping copy = IdMapping::copy();
    place(1, "submodel");
    place(2, "variable", "node00001");
    place(3, "variable", "node00001");
    ASSERT_TRUE(is_new_connector(Arc(5), ends(N(2), N(3))));
    // Each pair has one missing arc: the earlier one in the first pair, the later one in the
    // second. The arc they share exists and must not be listed.
    EXPECT_FALSE(links(N(1), T("[arc00004-arc00005, arc00005-arc00009]"), A("node00000"), copy));
    Strings missing;
    const Term arc_id = V();
    facts().enumerate(F("missing", {arc_id}), [&] {
        missing.push_back(show(arc_id));
        // Goes on to the next fact, so the order of the whole list is checked.
        return false;
    });
    EXPECT_EQ(missing, (Strings{"arc00004", "arc00009"}));
    // In merge mode an arc counts as present through its pair in the mapping. The one for arc00005
    // is given here, and arc00006 has none.
    IdMapping merge = *IdMapping::from_term(T("[node00001-node00001, arc00005-arc00005]"));
    EXPECT_FALSE(links(N(1), T("[arc00005-arc00006]"), A("node00000"), merge));
    // The answer is not arc00004, so the facts from the first call no longer stand in front of the
    // new one.
    EXPECT_EQ(show(*first_missing_arc()), "arc00006");
}

}  // namespace
}  // namespace eng::testing
