// The node and arc store: tables, lists and their orders.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "helpers/allocation_watch.h"
#include "model_test_support.h"

namespace eng::testing {
namespace {

Atom at(std::string_view text) { return Atom::from_internal(text); }

class StructDbTest : public ModelStoreTest {
public:
    Strings children(std::string_view parent) { return names([&](NameVisitor v) { return db.find_child(at(parent), v); }); }
    Strings arcs_to(std::string_view node) { return names([&](NameVisitor v) { return db.find_arc_to(at(node), v); }); }
    Strings arcs_from(std::string_view node) { return names([&](NameVisitor v) { return db.find_arc_from(at(node), v); }); }
    Strings next_of(std::string_view arc) { return names([&](NameVisitor v) { return db.find_next(at(arc), v); }); }
    Strings below(std::string_view ancestor) { return names([&](NameVisitor v) { return db.descendent(at(ancestor), v); }); }

    static Strings names(const std::function<bool(NameVisitor)>& walk) {
        Strings out;
        walk([&](Atom a) {
            out.push_back(a.text());
            return false;
        });
        return out;
    }

    void node(std::string_view n) { ASSERT_TRUE(db.create_node(at(n))); }
    void arc(std::string_view a) { ASSERT_TRUE(db.create_arc(at(a))); }
};

TEST_F(StructDbTest, FreshStoreAnswersNoQueryAndHoldsNoList) {
    EXPECT_EQ(db.empty_tree(at("root")), 48);
    for (const char* n : {"node00000", "node00001", "node65534"}) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(db.node_exists(at(n)));
        EXPECT_FALSE(db.find_parent(at(n)));
        EXPECT_FALSE(db.get_class(at(n)));
        EXPECT_FALSE(db.find_bbox(at(n)));
        EXPECT_FALSE(db.find_iext(at(n)));
        EXPECT_FALSE(db.find_centre(at(n)));
        EXPECT_FALSE(db.find_along(at(n)));
        EXPECT_FALSE(db.find_capt_off(at(n)));
        EXPECT_FALSE(db.is_hidden(at(n)));
        EXPECT_TRUE(children(n).empty());
        EXPECT_TRUE(arcs_to(n).empty());
        EXPECT_TRUE(arcs_from(n).empty());
    }
    for (const char* a : {"arc00000", "arc00001", "arc65534"}) {
        SCOPED_TRACE(a);
        EXPECT_FALSE(db.arc_exists(at(a)));
        EXPECT_FALSE(db.get_type(at(a)));
        EXPECT_FALSE(db.find_curve(at(a)));
        EXPECT_FALSE(db.find_capt_off(at(a)));
        EXPECT_FALSE(db.find_ends(at(a)));
        EXPECT_FALSE(db.find_prev(at(a)));
        EXPECT_TRUE(children(a).empty());
        EXPECT_TRUE(next_of(a).empty());
    }
    EXPECT_TRUE(children("root").empty());
}

TEST_F(StructDbTest, CreatedNodeHasNoClassNoGeometryNoParts) {
    node("node00007");
    EXPECT_TRUE(db.node_exists(at("node00007")));
    EXPECT_FALSE(db.get_class(at("node00007")));
    EXPECT_FALSE(db.find_bbox(at("node00007")));
    EXPECT_FALSE(db.find_iext(at("node00007")));
    EXPECT_FALSE(db.find_centre(at("node00007")));
    EXPECT_FALSE(db.find_along(at("node00007")));
    EXPECT_FALSE(db.find_capt_off(at("node00007")));
    EXPECT_FALSE(db.is_hidden(at("node00007")));
    EXPECT_FALSE(db.find_parent(at("node00007")));
    EXPECT_TRUE(children("node00007").empty());
}

// Every kind of list reads back newest first.
TEST_F(StructDbTest, EveryListReadsNewestFirst) {
    struct Case {
        const char* list;
        std::function<void(StructDbTest&, const char* item)> push;
        std::function<Strings(StructDbTest&)> read;
        const char* items[3];
    };
    const Case cases[] = {
        {"root list", [](StructDbTest& t, const char* n) { t.db.add_to_tree(at("root"), at(n)); },
         [](StructDbTest& t) { return t.children("root"); }, {"node00001", "node00002", "node00003"}},
        {"node child list", [](StructDbTest& t, const char* n) { t.db.add_to_tree(at("node00009"), at(n)); },
         [](StructDbTest& t) { return t.children("node00009"); }, {"node00001", "node00002", "node00003"}},
        {"arc child list", [](StructDbTest& t, const char* n) { t.db.add_to_tree(at("arc00009"), at(n)); },
         [](StructDbTest& t) { return t.children("arc00009"); }, {"node00001", "node00002", "node00003"}},
        {"in-list", [](StructDbTest& t, const char* a) { t.db.add_link(at("node00009"), at("node00008"), at(a)); },
         [](StructDbTest& t) { return t.arcs_to("node00009"); }, {"arc00001", "arc00002", "arc00003"}},
        {"out-list", [](StructDbTest& t, const char* a) { t.db.add_link(at("node00008"), at("node00009"), at(a)); },
         [](StructDbTest& t) { return t.arcs_from("node00009"); }, {"arc00001", "arc00002", "arc00003"}},
        {"next list", [](StructDbTest& t, const char* a) { t.db.add_continuation(at("arc00009"), at(a)); },
         [](StructDbTest& t) { return t.next_of("arc00009"); }, {"arc00001", "arc00002", "arc00003"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        SetUp();
        for (const char* n : {"node00001", "node00002", "node00003", "node00008", "node00009"}) node(n);
        for (const char* a : {"arc00001", "arc00002", "arc00003", "arc00009"}) arc(a);
        for (const char* item : c.items) c.push(*this, item);
        EXPECT_EQ(c.read(*this), (Strings{c.items[2], c.items[1], c.items[0]}));
    }
}

TEST_F(StructDbTest, DuplicateChildIsListedTwiceAndOneRemovalTakesBoth) {
    for (const char* n : {"node00001", "node00002"}) node(n);
    db.add_to_tree(at("root"), at("node00001"));
    db.add_to_tree(at("root"), at("node00002"));
    db.add_to_tree(at("root"), at("node00001"));
    EXPECT_EQ(children("root"), (Strings{"node00001", "node00002", "node00001"}));

    EXPECT_EQ(db.remove_from_tree(at("root"), at("node00001")), 2u);
    EXPECT_EQ(children("root"), (Strings{"node00002"}));

    EXPECT_EQ(db.remove_from_tree(at("root"), at("node00005")), 0u);
    EXPECT_EQ(children("root"), (Strings{"node00002"}));
}

std::string numbered(const char* kind, int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%s%05d", kind, n);
    return text;
}

// One kind of list, filled with numbered elements and read back.
struct ListCase {
    const char* name;
    const char* element;  // node or arc
    std::function<void(StructDbTest&, const std::string& item)> push;
    std::function<std::optional<std::size_t>(StructDbTest&, const std::string& item)> remove;
    std::function<Strings(StructDbTest&)> read;
};

const ListCase list_cases[] = {
    {"root list", "node", [](StructDbTest& t, const std::string& n) { t.db.add_to_tree(at("root"), at(n)); },
     [](StructDbTest& t, const std::string& n) { return t.db.remove_from_tree(at("root"), at(n)); },
     [](StructDbTest& t) { return t.children("root"); }},
    {"arc child list", "node", [](StructDbTest& t, const std::string& n) { t.db.add_to_tree(at("arc00999"), at(n)); },
     [](StructDbTest& t, const std::string& n) { return t.db.remove_from_tree(at("arc00999"), at(n)); },
     [](StructDbTest& t) { return t.children("arc00999"); }},
    {"in-list", "arc",
     [](StructDbTest& t, const std::string& a) { t.db.add_link(at("node00999"), at("node00998"), at(a)); },
     [](StructDbTest& t, const std::string& a) {
         t.db.remove_link(at("node00999"), at("node00998"), at(a));
         return std::optional<std::size_t>();
     },
     [](StructDbTest& t) { return t.arcs_to("node00999"); }},
    {"out-list", "arc",
     [](StructDbTest& t, const std::string& a) { t.db.add_link(at("node00998"), at("node00999"), at(a)); },
     [](StructDbTest& t, const std::string& a) {
         t.db.remove_link(at("node00998"), at("node00999"), at(a));
         return std::optional<std::size_t>();
     },
     [](StructDbTest& t) { return t.arcs_from("node00999"); }},
    {"next list", "arc", [](StructDbTest& t, const std::string& a) { t.db.add_continuation(at("arc00999"), at(a)); },
     [](StructDbTest& t, const std::string& a) {
         t.db.remove_continuation(at("arc00999"), at(a));
         return std::optional<std::size_t>();
     },
     [](StructDbTest& t) { return t.next_of("arc00999"); }},
};

// The orders in which a command's elements leave a list: newest first (a
// take-back), oldest first (File > new), and every other one, then the
// rest from the middle out.
std::vector<int> removal_order(const std::string& how, int count) {
    std::vector<int> order;
    for (int i = 1; i <= count; ++i) order.push_back(i);
    if (how == "newest first") std::reverse(order.begin(), order.end());
    if (how == "every other, then the middle out") {
        std::stable_partition(order.begin(), order.end(), [](int i) { return i % 2 == 0; });
        std::reverse(order.begin() + count / 2, order.begin() + 3 * count / 4);
    }
    return order;
}

// Whatever the order of removal, the list reads back the elements left,
// newest first, after every removal, a removal counts its one entry and a
// second removal of the same element finds none; a list emptied so takes
// new entries in order.
TEST_F(StructDbTest, RemovalInAnyOrderLeavesTheOthersInTheirOrder) {
    constexpr int count = 40;
    for (const ListCase& kind : list_cases)
        for (const char* how : {"newest first", "oldest first", "every other, then the middle out"}) {
            SCOPED_TRACE(std::string(kind.name) + ", " + how);
            SetUp();
            for (const char* n : {"node00998", "node00999"}) node(n);
            arc("arc00999");
            std::vector<std::string> held;  // oldest first
            for (int i = 1; i <= count; ++i) {
                const std::string item = numbered(kind.element, i);
                kind.element == std::string("node") ? node(item) : arc(item);
                kind.push(*this, item);
                held.push_back(item);
            }
            for (int i : removal_order(how, count)) {
                const std::string item = numbered(kind.element, i);
                const auto removed = kind.remove(*this, item);
                if (removed) {
                    EXPECT_EQ(*removed, 1u) << item;
                }
                if (const auto again = kind.remove(*this, item)) {
                    EXPECT_EQ(*again, 0u) << item;
                }
                held.erase(std::find(held.begin(), held.end(), item));
                ASSERT_EQ(kind.read(*this), Strings(held.rbegin(), held.rend())) << "after " << item;
            }
            for (int i : {3, 1, 2}) kind.push(*this, numbered(kind.element, i));
            EXPECT_EQ(kind.read(*this), (Strings{numbered(kind.element, 2), numbered(kind.element, 1),
                                                 numbered(kind.element, 3)}));
        }
}

// An element may have entries in several lists of one kind, and several in
// one: each removal counts and takes those of its own list alone, before
// and after the lists' dropped entries are cleared away.
TEST_F(StructDbTest, RemovalTakesAnElementsEntriesFromItsOwnListAlone) {
    for (const char* n : {"node00001", "node00002", "node00003", "node00008", "node00009"}) node(n);
    db.add_to_tree(at("node00008"), at("node00001"));
    db.add_to_tree(at("node00009"), at("node00001"));
    db.add_to_tree(at("node00009"), at("node00002"));
    db.add_to_tree(at("node00009"), at("node00001"));
    db.add_to_tree(at("node00008"), at("node00003"));
    EXPECT_EQ(db.remove_from_tree(at("node00009"), at("node00003")), 0u);
    EXPECT_EQ(db.remove_from_tree(at("node00009"), at("node00001")), 2u);
    EXPECT_EQ(children("node00009"), (Strings{"node00002"}));
    EXPECT_EQ(children("node00008"), (Strings{"node00003", "node00001"}));
    EXPECT_EQ(db.remove_from_tree(at("node00009"), at("node00001")), 0u);
    EXPECT_EQ(db.remove_from_tree(at("node00003"), at("node00001")), 0u);
    EXPECT_EQ(db.remove_from_tree(at("node00008"), at("node00001")), 1u);
    EXPECT_EQ(children("node00008"), (Strings{"node00003"}));
    EXPECT_EQ(db.remove_from_tree(at("node00008"), at("node00003")), 1u);
    EXPECT_TRUE(children("node00008").empty());

    // A parent made again starts with no parts: its old parts' entries go.
    db.add_to_tree(at("node00009"), at("node00003"));
    node("node00009");
    db.add_to_tree(at("root"), at("node00003"));
    EXPECT_EQ(db.remove_from_tree(at("node00009"), at("node00003")), 0u);
    EXPECT_EQ(db.remove_from_tree(at("root"), at("node00003")), 1u);
    EXPECT_TRUE(children("root").empty());
}

// Removals during walks keep every walk's place; once the walks end the
// list is whole in its order, and removals after them still find each
// entry wherever the walks left it.
TEST_F(StructDbTest, RemovalsDuringAndAfterNestedWalksKeepTheOrder) {
    constexpr int count = 30;
    Strings held;  // newest first
    for (int i = 1; i <= count; ++i) {
        node(numbered("node", i));
        db.add_to_tree(at("root"), at(numbered("node", i)));
        held.insert(held.begin(), numbered("node", i));
    }
    Strings outer, inner;
    db.find_child(at("root"), [&](Atom n) {
        outer.push_back(n.text());
        const int i = std::stoi(n.text().substr(4));
        if (i % 3 != 0) return false;
        // Every third answer removes itself from inside a second walk,
        // and the one below it.
        db.find_child(at("root"), [&](Atom m) {
            if (m != n) return false;
            inner.push_back(m.text());
            EXPECT_EQ(db.remove_from_tree(at("root"), m), 1u);
            EXPECT_EQ(db.remove_from_tree(at("root"), at(numbered("node", i - 1))), 1u);
            return true;
        });
        return false;
    });
    Strings expected_outer, left;
    for (int i = count; i >= 1; --i) {
        if (i % 3 != 2) expected_outer.push_back(numbered("node", i));
        if (i % 3 == 1) left.push_back(numbered("node", i));
    }
    EXPECT_EQ(outer, expected_outer);
    EXPECT_EQ(inner.size(), std::size_t{count / 3});
    EXPECT_EQ(children("root"), left);
    for (int i = 1; i <= count; i += 6) {
        EXPECT_EQ(db.remove_from_tree(at("root"), at(numbered("node", i))), 1u);
        left.erase(std::find(left.begin(), left.end(), numbered("node", i)));
        EXPECT_EQ(children("root"), left);
    }
}

// A part put back goes below as many of the newest parts as were above it,
// however the removals left the list; removals after it still find each
// entry where the insertion moved it.  While a walk runs nothing moves.
TEST_F(StructDbTest, PartPutBackGoesBelowTheNewerPartsItHad) {
    for (int i = 1; i <= 8; ++i) {
        node(numbered("node", i));
        db.add_to_tree(at("root"), at(numbered("node", i)));
    }
    for (int i : {7, 2, 5}) db.remove_from_tree(at("root"), at(numbered("node", i)));
    // Newest first: 8 6 4 3 1; the marked entries of 7, 5 and 2 lie between.
    const struct {
        int part;
        std::size_t newer;
        Strings after;
    } cases[] = {
        {5, 2, {"node00008", "node00006", "node00005", "node00004", "node00003", "node00001"}},
        {7, 1, {"node00008", "node00007", "node00006", "node00005", "node00004", "node00003", "node00001"}},
        {2, 6, {"node00008", "node00007", "node00006", "node00005", "node00004", "node00003", "node00002",
                "node00001"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(db.insert_in_tree(at("root"), at(numbered("node", c.part)), c.newer), std::optional<bool>(true));
        EXPECT_EQ(children("root"), c.after) << c.part;
        EXPECT_EQ(db.find_parent(at(numbered("node", c.part))), std::optional<Atom>(at("root")));
    }
    node("node00009");
    EXPECT_EQ(db.insert_in_tree(at("root"), at("node00009"), 20), std::optional<bool>(true));
    EXPECT_EQ(children("root").back(), "node00009") << "below every part it has";
    for (int i : {1, 8, 4, 9, 2, 6, 3, 7, 5}) EXPECT_EQ(db.remove_from_tree(at("root"), at(numbered("node", i))), 1u) << i;
    EXPECT_TRUE(children("root").empty());

    db.add_to_tree(at("root"), at("node00001"));
    db.find_child(at("root"), [&](Atom) {
        EXPECT_FALSE(db.insert_in_tree(at("root"), at("node00002"), 1).has_value());
        return true;
    });
    EXPECT_EQ(children("root"), (Strings{"node00001"}));
    EXPECT_EQ(db.insert_in_tree(at("root"), at("node65535"), 0), std::optional<bool>(false));
}

// Removal is a clean-up: it asks for no memory, in any order, in any list.
TEST_F(StructDbTest, RemovalAsksForNoMemory) {
    constexpr int count = 200;
    for (const char* n : {"node00998", "node00999"}) node(n);
    arc("arc00999");
    for (int i = 1; i <= count; ++i) {
        node(numbered("node", i));
        arc(numbered("arc", i));
        db.add_to_tree(at("root"), at(numbered("node", i)));
        db.add_link(at("node00999"), at("node00998"), at(numbered("arc", i)));
        db.add_continuation(at("arc00999"), at(numbered("arc", i)));
    }
    const std::vector<int> order = removal_order("every other, then the middle out", count);
    {
        MemoryWatch refuse_all(MemoryWatch::refuse);
        for (int i : order) {
            ASSERT_EQ(db.remove_from_tree(at("root"), at(numbered("node", i))), 1u);
            ASSERT_TRUE(db.remove_link(at("node00999"), at("node00998"), at(numbered("arc", i))));
            ASSERT_TRUE(db.remove_continuation(at("arc00999"), at(numbered("arc", i))));
        }
    }
    EXPECT_TRUE(children("root").empty());
    EXPECT_TRUE(arcs_to("node00999").empty());
    EXPECT_TRUE(arcs_from("node00998").empty());
    EXPECT_TRUE(next_of("arc00999").empty());
}

// centre and along share one field: the last one written wins, and
// removing either clears both.
TEST_F(StructDbTest, CentreAndAlongShareOneField) {
    struct Case {
        const char* steps;
        std::function<void(StructDb&, Atom)> run;
        std::optional<Pair> centre;
        std::optional<int32_t> along;
    };
    const Case cases[] = {
        {"along", [](StructDb& d, Atom n) { d.add_along(n, 250); }, std::nullopt, 250},
        {"centre", [](StructDb& d, Atom n) { d.add_centre(n, {10, 20}); }, Pair{10, 20}, std::nullopt},
        {"centre then along", [](StructDb& d, Atom n) { d.add_centre(n, {10, 20}), d.add_along(n, 250); },
         std::nullopt, 250},
        {"along then centre", [](StructDb& d, Atom n) { d.add_along(n, 250), d.add_centre(n, {10, 20}); },
         Pair{10, 20}, std::nullopt},
        {"centre, remove_along", [](StructDb& d, Atom n) { d.add_centre(n, {10, 20}), d.remove_along(n); },
         std::nullopt, std::nullopt},
        {"along, remove_centre", [](StructDb& d, Atom n) { d.add_along(n, 250), d.remove_centre(n); },
         std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        node("node00004");
        c.run(db, at("node00004"));
        EXPECT_EQ(db.find_centre(at("node00004")), c.centre);
        EXPECT_EQ(db.find_along(at("node00004")), c.along);
    }
}

TEST_F(StructDbTest, DesignatedMarkerMakesAGroupReadUnset) {
    node("node00001");
    arc("arc00001");
    db.add_bbox(at("node00001"), {1, 2, 3, unset_marker});
    db.add_iext(at("node00001"), {unset_marker, 2, 3, 4});
    db.add_capt_off(at("node00001"), {5, unset_marker});
    db.add_curve(at("arc00001"), {unset_marker, 7});
    EXPECT_FALSE(db.find_bbox(at("node00001")));
    EXPECT_EQ(db.find_iext(at("node00001")), (Quad{unset_marker, 2, 3, 4}));  // only the fourth decides
    EXPECT_FALSE(db.find_capt_off(at("node00001")));
    EXPECT_EQ(db.find_curve(at("arc00001")), (Pair{unset_marker, 7}));
}

TEST_F(StructDbTest, RemovedContainmentLeavesTheParentSlot) {
    for (const char* n : {"node00001", "node00002"}) node(n);
    db.add_to_tree(at("node00001"), at("node00002"));
    db.remove_from_tree(at("node00001"), at("node00002"));
    EXPECT_EQ(db.find_parent(at("node00002")), at("node00001"));
    EXPECT_TRUE(children("node00001").empty());
}

TEST_F(StructDbTest, RemovedLinkLeavesTheEndSlots) {
    for (const char* n : {"node00001", "node00002"}) node(n);
    arc("arc00005");
    db.add_link(at("node00002"), at("node00001"), at("arc00005"));
    db.remove_link(at("node00002"), at("node00001"), at("arc00005"));
    const auto ends = db.find_ends(at("arc00005"));
    ASSERT_TRUE(ends);
    EXPECT_EQ(ends->from, at("node00001"));
    EXPECT_EQ(ends->to, at("node00002"));
    EXPECT_TRUE(arcs_to("node00002").empty());
    EXPECT_TRUE(arcs_from("node00001").empty());
}

TEST_F(StructDbTest, RemovedContinuationClearsThePreviousArc) {
    for (const char* a : {"arc00001", "arc00002"}) arc(a);
    db.add_continuation(at("arc00001"), at("arc00002"));
    EXPECT_EQ(db.find_prev(at("arc00002")), at("arc00001"));
    db.remove_continuation(at("arc00001"), at("arc00002"));
    EXPECT_FALSE(db.find_prev(at("arc00002")));
    EXPECT_TRUE(next_of("arc00001").empty());
}

TEST_F(StructDbTest, RemovedContinuationKeepsAPreviousArcSetSince) {
    for (const char* a : {"arc00001", "arc00002", "arc00003"}) arc(a);
    db.add_continuation(at("arc00001"), at("arc00002"));
    db.add_continuation(at("arc00003"), at("arc00002"));
    db.remove_continuation(at("arc00001"), at("arc00002"));
    EXPECT_EQ(db.find_prev(at("arc00002")), at("arc00003"));
    EXPECT_TRUE(next_of("arc00001").empty());
}

TEST_F(StructDbTest, ArcNeverLinkedHasNoEnds) {
    arc("arc00003");
    EXPECT_FALSE(db.find_ends(at("arc00003")));
}

TEST_F(StructDbTest, DeletedNodeLosesItsFlagsButKeepsItsLists) {
    for (const char* n : {"node00001", "node00002"}) node(n);
    db.set_hidden(at("node00001"), true);
    db.add_to_tree(at("node00001"), at("node00002"));
    db.delete_node(at("node00001"));
    EXPECT_FALSE(db.node_exists(at("node00001")));
    EXPECT_FALSE(db.is_hidden(at("node00001")));
    EXPECT_EQ(children("node00001"), (Strings{"node00002"}));

    node("node00001");
    EXPECT_FALSE(db.is_hidden(at("node00001")));
    EXPECT_TRUE(children("node00001").empty());
}

TEST_F(StructDbTest, IdentifiersWithTheSameNumberShareASlot) {
    node("node00123");
    db.set_class(at("node00123"), at("variable"));
    EXPECT_EQ(db.get_class(at("node000123")), at("variable"));
    EXPECT_TRUE(db.node_exists(at("node123abc")));  // the number ends at the first non-digit
}

// An identifier that names no slot of the table an operation works on is
// refused before anything changes.
TEST_F(StructDbTest, IdentifiersWithoutASlotAreRefusedAndChangeNothing) {
    node("node00001");
    arc("arc00001");
    struct Case {
        const char* call;
        std::function<bool(StructDb&)> run;
    };
    const Case cases[] = {
        {"create_node(node65535)", [](StructDb& d) { return d.create_node(at("node65535")); }},
        {"create_node(node99999999999999999999)",
         [](StructDb& d) { return d.create_node(at("node99999999999999999999")); }},
        {"create_node(node)", [](StructDb& d) { return d.create_node(at("node")); }},
        {"create_node(nodeabc)", [](StructDb& d) { return d.create_node(at("nodeabc")); }},
        {"create_node(arc00001)", [](StructDb& d) { return d.create_node(at("arc00001")); }},
        {"create_arc(node00001)", [](StructDb& d) { return d.create_arc(at("node00001")); }},
        {"create_arc(arc65535)", [](StructDb& d) { return d.create_arc(at("arc65535")); }},
        {"set_class(arc00001, c)", [](StructDb& d) { return d.set_class(at("arc00001"), at("c")); }},
        {"add_bbox(arc00001, ...)", [](StructDb& d) { return d.add_bbox(at("arc00001"), {1, 2, 3, 4}); }},
        {"add_curve(node00001, ...)", [](StructDb& d) { return d.add_curve(at("node00001"), {1, 2}); }},
        {"add_capt_off(other, ...)", [](StructDb& d) { return d.add_capt_off(at("other"), {1, 2}); }},
        {"add_to_tree(elsewhere, node00001)",
         [](StructDb& d) { return d.add_to_tree(at("elsewhere"), at("node00001")); }},
        {"add_to_tree(root, arc00001)", [](StructDb& d) { return d.add_to_tree(at("root"), at("arc00001")); }},
        {"add_link(node00001, node00001, node00002)",
         [](StructDb& d) { return d.add_link(at("node00001"), at("node00001"), at("node00002")); }},
        {"add_link(node00001, arc00001, arc00001)",
         [](StructDb& d) { return d.add_link(at("node00001"), at("arc00001"), at("arc00001")); }},
        {"add_continuation(arc00001, node00001)",
         [](StructDb& d) { return d.add_continuation(at("arc00001"), at("node00001")); }},
        {"delete_node(arc00001)", [](StructDb& d) { return d.delete_node(at("arc00001")); }},
        {"delete_arc(node00001)", [](StructDb& d) { return d.delete_arc(at("node00001")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_FALSE(c.run(db));
        EXPECT_TRUE(db.node_exists(at("node00001")));
        EXPECT_TRUE(db.arc_exists(at("arc00001")));
        EXPECT_FALSE(db.get_class(at("node00001")));
        EXPECT_FALSE(db.find_bbox(at("node00001")));
        EXPECT_FALSE(db.find_curve(at("arc00001")));
        EXPECT_FALSE(db.find_ends(at("arc00001")));
        EXPECT_TRUE(children("root").empty());
        EXPECT_TRUE(arcs_to("node00001").empty());
        EXPECT_TRUE(next_of("arc00001").empty());
    }
    EXPECT_FALSE(db.find_parent(at("node00001")));
}

// A walk reads on from where it was, so removing the current answer (as a
// removal of every match does) does not disturb it; entries removed ahead
// of the walk are skipped, and entries added during it are not answered.
TEST_F(StructDbTest, ListWalkSurvivesChangesMadeByItsCaller) {
    for (const char* n : {"node00001", "node00002", "node00003", "node00004", "node00005"}) {
        node(n);
        db.add_to_tree(at("root"), at(n));
    }
    node("node00006");
    Strings seen;
    db.find_child(at("root"), [&](Atom n) {
        seen.push_back(n.text());
        if (n == at("node00005")) {
            db.remove_from_tree(at("root"), at("node00002"));  // ahead of the walk
            db.add_to_tree(at("root"), at("node00006"));
        } else {
            db.remove_from_tree(at("root"), n);  // the current answer
        }
        return false;
    });
    EXPECT_EQ(seen, (Strings{"node00005", "node00004", "node00003", "node00001"}));
    EXPECT_EQ(children("root"), (Strings{"node00006", "node00005"}));

    db.add_to_tree(at("root"), at("node00003"));  // the list is usable again after the walk
    EXPECT_EQ(children("root"), (Strings{"node00003", "node00006", "node00005"}));
}

TEST_F(StructDbTest, ListEntriesOfRecordsWithoutANameAreSkipped) {
    node("node00001");
    db.add_to_tree(at("root"), at("node00001"));
    db.add_to_tree(at("root"), at("node00002"));  // never created
    arc("arc00001");
    db.add_link(at("node00001"), at("node00003"), at("arc00001"));
    db.delete_arc(at("arc00001"));
    EXPECT_EQ(children("root"), (Strings{"node00001"}));
    EXPECT_TRUE(arcs_to("node00001").empty());
}

// descendent: the ancestor, each child newest first with what lies below
// it, then the nodes placed on the arcs that end at the ancestor.
TEST_F(StructDbTest, DescendentWalksChildrenThenNodesOnIncomingArcs) {
    for (const char* n : {"node00001", "node00002", "node00003", "node00004", "node00005", "node00006"}) node(n);
    arc("arc00001");
    db.add_to_tree(at("root"), at("node00001"));
    db.add_to_tree(at("node00001"), at("node00002"));
    db.add_to_tree(at("node00001"), at("node00003"));
    db.add_to_tree(at("node00003"), at("node00004"));
    db.add_link(at("node00002"), at("node00003"), at("arc00001"));
    db.add_to_tree(at("arc00001"), at("node00005"));  // placed on the line into node00002
    db.add_to_tree(at("node00005"), at("node00006"));
    EXPECT_EQ(below("root"), (Strings{"root", "node00001", "node00003", "node00004", "node00002", "node00005",
                                      "node00006"}));
    EXPECT_EQ(below("node00003"), (Strings{"node00003", "node00004"}));
}

TEST_F(StructDbTest, DescendentEndsOnAContainmentCycle) {
    for (const char* n : {"node00001", "node00002"}) node(n);
    db.add_to_tree(at("root"), at("node00001"));
    db.add_to_tree(at("node00001"), at("node00002"));
    db.add_to_tree(at("node00002"), at("node00001"));
    EXPECT_EQ(below("root"), (Strings{"root", "node00001", "node00002", "node00001"}));
}

TEST_F(StructDbTest, EmptyTreeForgetsEverything) {
    node("node00001");
    db.add_to_tree(at("root"), at("node00001"));
    db.set_class(at("node00001"), at("variable"));
    arc("arc00001");
    db.add_link(at("node00001"), at("node00001"), at("arc00001"));
    EXPECT_EQ(db.empty_tree(at("root")), 48);
    EXPECT_FALSE(db.node_exists(at("node00001")));
    EXPECT_FALSE(db.arc_exists(at("arc00001")));
    EXPECT_TRUE(children("root").empty());
    EXPECT_TRUE(arcs_to("node00001").empty());
    node("node00001");
    EXPECT_FALSE(db.find_parent(at("node00001")));
    EXPECT_FALSE(db.get_class(at("node00001")));
}

// Undo rings and logs name deleted elements: the store marks every slot
// that held a node or an arc past its deletion, until the marks are
// renewed from what is held or the store is emptied.
TEST_F(StructDbTest, AnElementOnceMadeStaysMarkedPastItsDeletionUntilTheMarksAreRenewed) {
    node("node00003");
    arc("arc00002");
    db.delete_node(at("node00003"));
    db.delete_arc(at("arc00002"));
    EXPECT_TRUE(db.node_marked(at("node00003")));
    EXPECT_TRUE(db.node_marked(at("node3"))) << "the same slot";
    EXPECT_TRUE(db.arc_marked(at("arc00002")));
    for (const char* never : {"node00002", "node00004", "node65535", "arc00002", "root"})
        EXPECT_FALSE(db.node_marked(at(never))) << never;
    for (const char* never : {"arc00001", "arc00003", "node00003"}) EXPECT_FALSE(db.arc_marked(at(never))) << never;
    db.empty_tree(at("root"));
    EXPECT_FALSE(db.node_marked(at("node00003")));
    EXPECT_FALSE(db.arc_marked(at("arc00002")));
}

// A record made again keeps the parent or end slots of the element its
// identifier named before, as the store always has; its placement count
// says that it has not been placed or linked since, until it is.
TEST_F(StructDbTest, AnElementMadeAgainCountsAsNeitherPlacedNorLinkedUntilItIs) {
    for (const char* n : {"node00001", "node00002", "node00003"}) node(n);
    arc("arc00001");
    ASSERT_TRUE(db.add_to_tree(at("node00001"), at("node00002")));
    ASSERT_TRUE(db.add_link(at("node00003"), at("node00002"), at("arc00001")));
    EXPECT_NE(db.placed_at(at("node00002")), 0u);
    EXPECT_NE(db.placed_at(at("arc00001")), 0u);
    db.remove_from_tree(at("node00001"), at("node00002"));
    db.remove_link(at("node00003"), at("node00002"), at("arc00001"));
    db.delete_node(at("node00002"));
    db.delete_arc(at("arc00001"));
    node("node00002");
    arc("arc00001");
    EXPECT_EQ(db.find_parent(at("node00002")), std::optional<Atom>(at("node00001")));
    EXPECT_TRUE(db.find_ends(at("arc00001")).has_value());
    EXPECT_EQ(db.placed_at(at("node00002")), 0u);
    EXPECT_EQ(db.placed_at(at("arc00001")), 0u);
    ASSERT_TRUE(db.add_to_tree(at("node00003"), at("node00002")));
    ASSERT_TRUE(db.add_link(at("node00001"), at("node00003"), at("arc00001")));
    EXPECT_NE(db.placed_at(at("node00002")), 0u);
    EXPECT_NE(db.placed_at(at("arc00001")), 0u);
}

// Renewing keeps the marks of the elements that exist and of the slots
// named as held, and takes off every other: a deleted element that
// nothing holds, and a reservation nothing holds any more.
TEST_F(StructDbTest, RenewedMarksAreTheLiveElementsAndTheHeldSlots) {
    for (const char* n : {"node00001", "node00002", "node00003"}) node(n);
    for (const char* a : {"arc00001", "arc00002"}) arc(a);
    db.delete_node(at("node00002"));
    db.delete_node(at("node00003"));
    db.delete_arc(at("arc00002"));
    db.reserve_identifier(at("node00009"));
    db.reserve_identifier(at("arc00009"));
    std::vector<bool> nodes(slot_count, false), arcs(slot_count, false);
    nodes[3] = arcs[9] = true;
    db.renew_marks(nodes, arcs);
    const std::pair<const char*, bool> expected[] = {
        {"node00001", true}, {"node00002", false}, {"node00003", true}, {"node00009", false},
        {"arc00001", true},  {"arc00002", false},  {"arc00009", true},
    };
    for (const auto& [id, marked] : expected)
        EXPECT_EQ(db.node_marked(at(id)) || db.arc_marked(at(id)), marked) << id;
    EXPECT_EQ(db.first_unmarked_node(1), std::optional<uint16_t>(2));
    EXPECT_EQ(db.first_unmarked_node(3), std::optional<uint16_t>(4));
    EXPECT_EQ(db.first_unmarked_arc(1), std::optional<uint16_t>(2));
}

}  // namespace
}  // namespace eng::testing
