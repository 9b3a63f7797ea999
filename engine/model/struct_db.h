// The node and arc store: the structural part of every open model, held in
// two tables of fixed size with direct access by identifier number.  It
// keeps the facts is_node, subsystem, node_class, is_arc, connection,
// arc_type, continues and the seven store-held graphical keys; the routing
// of model facts (database.h) is its only caller.
//
// The store checks arguments only so far as to reach the right record: an
// identifier that names no slot of the table an operation works on is
// refused (false, or an empty answer) before anything changes.  It does
// not check that a record exists before writing to it.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "terms/atom.h"
#include "terms/function_ref.h"
#include "identifiers.h"

namespace eng {

// A group of geometry integers is unset when its designated integer holds
// this value.
inline constexpr int32_t unset_marker = INT32_MIN;

using Pair = std::array<int32_t, 2>;
using Quad = std::array<int32_t, 4>;

// Called once per name that a list walk answers; returns true when the
// caller is satisfied and the walk stops.
using NameVisitor = FunctionRef<bool(Atom)>;

class StructDb {
public:
    StructDb();
    StructDb(const StructDb&) = delete;
    StructDb& operator=(const StructDb&) = delete;

    // Puts every record back in its start-up state, records `root` as the
    // root atom and gives 48.
    int empty_tree(Atom root);
    Atom root() const { return root_; }

    // Counts the calls of the writing and removing operations below, so
    // that a reader may keep what it worked out from the store for as long
    // as the count stays the same.
    uint64_t version() const { return version_; }

    // The elements that the writing and removing operations named since
    // the last take, in the order written (an element may come more than
    // once), so that a reader keeping what it worked out per element
    // renews only those.  Past a bound, and after empty_tree, only the
    // fact that too much was written is kept: the reader starts afresh.
    struct Written {
        std::vector<Atom> elements;
        bool overflowed = false;
    };
    Written take_written();

    // Writing.
    bool create_node(Atom node);  // exists, not hidden, nothing set; keeps the parent slot
    bool add_to_tree(Atom parent, Atom child);  // parent: the root atom, an arc or a node
    // add_to_tree with the child placed below the `newer` newest parts of
    // the parent (the oldest when it has fewer), as a part taken out from
    // there is put back.  Empty, and nothing changed, while a walk runs:
    // the walk's place would move.
    std::optional<bool> insert_in_tree(Atom parent, Atom child, std::size_t newer);
    bool set_class(Atom node, Atom cls);
    bool add_bbox(Atom node, const Quad& box);
    bool add_iext(Atom node, const Quad& box);
    bool add_capt_off(Atom element, const Pair& offset);  // an arc's, else a node's
    bool add_centre(Atom node, const Pair& centre);
    bool add_along(Atom node, int32_t along);  // shares the centre field
    bool set_hidden(Atom node, bool hidden);
    bool create_arc(Atom arc);  // in use, nothing set; keeps the end slots
    bool add_link(Atom to, Atom from, Atom arc);
    bool add_continuation(Atom prev, Atom next);
    bool set_type(Atom arc, Atom type);
    bool add_curve(Atom arc, const Pair& curve);

    // Removing; removing what is not there changes nothing.
    bool delete_node(Atom node);  // clears the flags, keeps every other field
    // Takes every entry of child out of parent's child list; gives how many
    // there were.  The child's parent slot keeps its value.
    std::optional<std::size_t> remove_from_tree(Atom parent, Atom child);
    bool unset_class(Atom node);
    bool remove_bbox(Atom node);
    bool remove_iext(Atom node);
    bool remove_centre(Atom node);  // clears a centre and an along position alike
    bool remove_along(Atom node);
    bool remove_capt_off(Atom element);
    bool delete_arc(Atom arc);  // the slot goes out of use, keeps every other field
    // Takes the arc out of to's in-list and from's out-list; the arc's end
    // slots keep their values.
    bool remove_link(Atom to, Atom from, Atom arc);
    bool unset_type(Atom arc);
    bool remove_continuation(Atom prev, Atom next);
    bool remove_curve(Atom arc);

    // Whether the identifier's slot is marked as held: a node (an arc) of
    // it was made, or it was reserved, since the marks were last renewed.
    // A mark is set as an element is made, so the marks always cover every
    // identifier an undo ring, a log or a restore may still name; only
    // renew_marks takes marks off.
    bool node_marked(Atom node) const;
    bool arc_marked(Atom arc) const;
    // Marks the identifier's slot without making an element: a ring slot
    // or a restore names it.  False for an identifier that names no slot.
    bool reserve_identifier(Atom id);
    // Puts the marks back to what is held now: the slots of the nodes that
    // exist and the arcs in use, and those `nodes` and `arcs` (by slot)
    // name.
    void renew_marks(const std::vector<bool>& nodes, const std::vector<bool>& arcs);
    // The first slot from `from` on whose node (arc) slot is unmarked.
    std::optional<uint16_t> first_unmarked_node(uint32_t from) const;
    std::optional<uint16_t> first_unmarked_arc(uint32_t from) const;

    // Reading: empty unless the node exists (the arc is in use) and the
    // field is set.
    bool node_exists(Atom node) const;
    bool arc_exists(Atom arc) const;
    std::optional<Atom> find_parent(Atom node) const;
    // The count of placements (add_to_tree, add_link) when the node was
    // last placed or the arc last linked; 0 for an element not placed or
    // linked since its record was made (the parent and end slots may still
    // hold those of the element its identifier named before).
    uint64_t placed_at(Atom element) const;
    std::optional<Atom> get_class(Atom node) const;
    std::optional<Quad> find_bbox(Atom node) const;
    std::optional<Quad> find_iext(Atom node) const;
    std::optional<Pair> find_centre(Atom node) const;
    std::optional<int32_t> find_along(Atom node) const;
    bool is_hidden(Atom node) const;
    std::optional<Pair> find_capt_off(Atom element) const;
    std::optional<Atom> get_type(Atom arc) const;
    std::optional<Pair> find_curve(Atom arc) const;
    struct Ends {
        Atom from, to;
    };
    std::optional<Ends> find_ends(Atom arc) const;  // empty for an arc never linked
    std::optional<Atom> find_prev(Atom arc) const;

    // List walks, newest first.  Each answers the name held in the record
    // that an entry numbers (entries whose record carries no name are
    // passed over), reads on from where it was after each answer, and so
    // survives the removal of the current answer; entries removed or added
    // during the walk are not answered.
    bool find_child(Atom parent, NameVisitor visit);  // parent as for add_to_tree
    bool find_arc_to(Atom node, NameVisitor visit);    // the node's in-list
    bool find_arc_from(Atom node, NameVisitor visit);  // the node's out-list
    bool find_next(Atom arc, NameVisitor visit);       // only for an arc in use
    // The ancestor itself, then for each child (newest first) everything
    // below it, then for each arc ending at the ancestor and each node
    // placed on that arc, everything below that node.  A node met again
    // below itself is answered but not walked again, so a containment
    // cycle cannot make the walk endless.
    bool descendent(Atom ancestor, NameVisitor visit);

private:
    // What a list holds: node numbers (the parts of the root, a node or an
    // arc) or arc numbers (a node's in- or out-list, an arc's successors).
    enum class ListKind : uint8_t { parts, in, out, next };
    // A list of identifier numbers, newest last.  Removal marks entries
    // with no_slot, so that every walk's place stays valid and no removal
    // moves the others; marked entries are dropped, in place, once they
    // outnumber the living and no walk runs.
    struct IdList {
        explicit IdList(ListKind k) : kind(k) {}
        std::vector<uint16_t> cells;
        uint32_t dead = 0;
        ListKind kind;
    };
    // Where the entries of one element in the lists of one kind are: how
    // many there are, and, while there is one alone, its list and position
    // (no list: it is to be looked for).  Removal finds an entry from it
    // without a search; an element entered twice is searched for.
    struct Place {
        const IdList* list = nullptr;
        uint32_t at = 0;
        uint32_t entries = 0;
    };
    struct NodeRecord {
        Atom name, cls, parent;
        uint64_t placed = 0;
        IdList children{ListKind::parts}, in{ListKind::in}, out{ListKind::out};
        Place among_parts;  // of this node, as a part
        Quad bbox{}, iext{};
        uint8_t flags = 0;
        Pair capt{}, centre{};
    };
    struct ArcRecord {
        Atom name, type;
        IdList children{ListKind::parts};
        uint16_t to = 0, from = 0, prev = 0;
        bool linked = false;  // add_link has set the end slots
        uint64_t placed = 0;
        IdList next{ListKind::next};
        Place in_place, out_place, next_place;  // of this arc, in such lists
        Pair capt{}, curve{};
    };
    struct Cursor {
        const IdList* list = nullptr;
        std::size_t pos = 0;
    };
    class WalkGuard;

    NodeRecord* node_at(Atom node);
    const NodeRecord* node_at(Atom node) const;
    const NodeRecord* existing_node(Atom node) const;
    ArcRecord* arc_at(Atom arc);
    const ArcRecord* existing_arc(Atom arc) const;
    IdList* child_list(Atom parent);

    // Room for one more number, so that the push after it asks for no memory.
    static void make_room(IdList& list);
    Place& place_of(const IdList& list, uint16_t number);
    void push(IdList& list, uint16_t number);
    std::size_t remove_all(IdList& list, uint16_t number);
    std::size_t search_and_remove(IdList& list, uint16_t number);
    void clear(IdList& list);
    // Drops the marked entries when they outnumber the living and no walk
    // runs, renewing the places of those that move; asks for no memory.
    void compact(IdList& list);
    static Cursor cursor(const IdList& list) { return {&list, list.cells.size()}; }
    static bool next(Cursor& c, uint16_t& number);
    bool walk_nodes(const IdList& list, NameVisitor visit);
    bool walk_arcs(const IdList& list, NameVisitor visit);

    std::vector<NodeRecord> nodes_;
    std::vector<ArcRecord> arcs_;
    // By slot: marked as held (node_marked).
    std::vector<bool> nodes_made_, arcs_made_;
    IdList roots_{ListKind::parts};
    Atom root_;
    // One write: the count goes up and the elements named are noted.
    void wrote(std::initializer_list<Atom> elements);
    static constexpr std::size_t written_bound = std::size_t{1} << 16;

    int walks_ = 0;  // walks running now
    uint64_t version_ = 0;
    uint64_t placements_ = 0;
    Written written_{{}, true};  // nobody has read the store yet
};

// The engine's one node and arc store.
namespace detail {
extern constinit StructDb* the_struct_db;  // made at the first use
StructDb& make_struct_db();
}  // namespace detail

inline StructDb& struct_db() {
    StructDb* db = detail::the_struct_db;
    return db ? *db : detail::make_struct_db();
}

}  // namespace eng
