/*
 * Keeps the model graph in two tables of records, nodes and arcs, addressed by the number in an
 * element's atom. Records refer to each other through lists of such numbers, and a Place per
 * element and list kind remembers where a sole entry stands, so that taking it out needs no
 * search. Pushes go to the end and walks start there, newest entry first; removal leaves a dead
 * cell for a later compaction, which waits while a walk runs. Changes to elements are noted
 * through wrote, which also raises the version.
 */
#include "struct_db.h"

#include <algorithm>
#include <new>
#include <utility>

namespace eng {
namespace {

constexpr uint8_t exists_flag = 128;
constexpr uint8_t hidden_flag = 1;

const Atom none;  // handle 0: no name, class, parent or type

}  // namespace

// Counts a walk for as long as the guard lives, also when the visitor stops early or throws. While
// the count is above 0, compact and clear leave the cells where they are, so the positions held in
// cursors stay good. Nested walks add up.
class StructDb::WalkGuard {
public:
    explicit WalkGuard(StructDb& db) : db_(db) { ++db_.walks_; }
    ~WalkGuard() { --db_.walks_; }
    WalkGuard(const WalkGuard&) = delete;
    WalkGuard& operator=(const WalkGuard&) = delete;

private:
    StructDb& db_;
};

// The tables get their full size here: a Place points at lists inside the records and would dangle
// if the vectors were reallocated.
StructDb::StructDb()
    : nodes_(slot_count), arcs_(slot_count), nodes_made_(slot_count, false), arcs_made_(slot_count, false) {}

namespace detail {

// Never destroyed, like the atoms its records name.
constinit StructDb* the_struct_db = nullptr;

// The pointer is null before any dynamic initialisation runs, so a call from another file's static
// initialiser makes the store correctly.
StructDb& make_struct_db() {
    if (!the_struct_db) the_struct_db = new StructDb;
    return *the_struct_db;
}

}  // namespace detail

// What was written is noted as too much to list, since all records change. placements_ is not
// reset, so later placings still get higher numbers than earlier ones.
int StructDb::empty_tree(Atom root) {
    ++version_;
    written_ = Written{{}, true};
    std::fill(nodes_.begin(), nodes_.end(), NodeRecord{});
    std::fill(arcs_.begin(), arcs_.end(), ArcRecord{});
    std::fill(nodes_made_.begin(), nodes_made_.end(), false);
    std::fill(arcs_made_.begin(), arcs_made_.end(), false);
    roots_ = IdList{ListKind::parts};
    root_ = root;
    return 48;
}

// Called before the arguments are checked, so the version rises even when the change is then
// refused. Once overflowed, the note stays so until take_written hands it over.
void StructDb::wrote(std::initializer_list<Atom> elements) {
    ++version_;
    if (written_.overflowed) return;
    if (written_.elements.size() + elements.size() > written_bound) {
        written_ = Written{{}, true};
        return;
    }
    try {
        written_.elements.insert(written_.elements.end(), elements.begin(), elements.end());
    } catch (const std::bad_alloc&) {
        // Noted as too much written, which asks for nothing: a change to
        // the store never fails for want of room to note it.
        written_ = Written{{}, true};
    }
}

StructDb::Written StructDb::take_written() { return std::exchange(written_, Written{}); }

// ---- records ---------------------------------------------------------------

StructDb::NodeRecord* StructDb::node_at(Atom node) {
    const auto n = node_number(node);
    return n ? &nodes_[*n] : nullptr;
}

const StructDb::NodeRecord* StructDb::node_at(Atom node) const {
    const auto n = node_number(node);
    return n ? &nodes_[*n] : nullptr;
}

const StructDb::NodeRecord* StructDb::existing_node(Atom node) const {
    const NodeRecord* r = node_at(node);
    return r && (r->flags & exists_flag) ? r : nullptr;
}

StructDb::ArcRecord* StructDb::arc_at(Atom arc) {
    const auto n = arc_number(arc);
    return n ? &arcs_[*n] : nullptr;
}

// An arc exists while it has a name, a node while its flag is set. The change methods do not ask
// for either and write to any slot with a valid number.
const StructDb::ArcRecord* StructDb::existing_arc(Atom arc) const {
    const auto n = arc_number(arc);
    return n && arcs_[*n].name != none ? &arcs_[*n] : nullptr;
}

// The root is tested first, because its parts are kept in roots_ and not in a record. An arc can
// be a parent as well as a node.
StructDb::IdList* StructDb::child_list(Atom parent) {
    if (parent == root_) return &roots_;
    if (ArcRecord* a = arc_at(parent)) return &a->children;
    if (NodeRecord* n = node_at(parent)) return &n->children;
    return nullptr;
}

// Nodes and arcs draw their numbers from one counter, so they can be compared by order of placing.
// Creating an element sets its number back to 0.
uint64_t StructDb::placed_at(Atom element) const {
    if (const auto a = arc_number(element)) return arcs_[*a].placed;
    const NodeRecord* r = node_at(element);
    return r ? r->placed : 0;
}

bool StructDb::node_exists(Atom node) const { return existing_node(node) != nullptr; }

bool StructDb::node_marked(Atom node) const {
    const auto n = node_number(node);
    return n && nodes_made_[*n];
}

bool StructDb::arc_marked(Atom arc) const {
    const auto n = arc_number(arc);
    return n && arcs_made_[*n];
}

// The assignment's own value, true, is the answer. The number then counts as taken although no
// element need exist.
bool StructDb::reserve_identifier(Atom id) {
    if (const auto n = node_number(id)) return nodes_made_[*n] = true;
    if (const auto n = arc_number(id)) return arcs_made_[*n] = true;
    return false;
}

// A number is marked if its element exists now or the given marks hold it; a vector that ends
// early counts as unmarked from there on. Other marks are dropped.
void StructDb::renew_marks(const std::vector<bool>& nodes, const std::vector<bool>& arcs) {
    for (uint32_t n = 0; n < slot_count; ++n) {
        nodes_made_[n] = (nodes_[n].flags & exists_flag) || (n < nodes.size() && nodes[n]);
        arcs_made_[n] = arcs_[n].name != none || (n < arcs.size() && arcs[n]);
    }
}

namespace {

// Finds the lowest free number at or after from. With marks 1 1 0 1, from 0 gives 2 and from 3
// gives none, as does a start past the end.
std::optional<uint16_t> first_unmarked(const std::vector<bool>& marks, uint32_t from) {
    for (uint32_t n = from; n < marks.size(); ++n)
        if (!marks[n]) return static_cast<uint16_t>(n);
    return std::nullopt;
}

}  // namespace

std::optional<uint16_t> StructDb::first_unmarked_node(uint32_t from) const { return first_unmarked(nodes_made_, from); }

std::optional<uint16_t> StructDb::first_unmarked_arc(uint32_t from) const { return first_unmarked(arcs_made_, from); }

bool StructDb::arc_exists(Atom arc) const { return existing_arc(arc) != nullptr; }

// ---- lists -----------------------------------------------------------------

void StructDb::make_room(IdList& list) {
    // A full list grows to twice its size, with 4 as the least: 0 cells become room for 4, 4 for
    // 8. The next push_back then needs no memory.
    if (list.cells.size() == list.cells.capacity()) list.cells.reserve(std::max<std::size_t>(4, 2 * list.cells.size()));
}

// An arc can stand in an in, an out and a next list at once, so it has a Place for each kind. The
// number must name a node for parts and an arc otherwise.
StructDb::Place& StructDb::place_of(const IdList& list, uint16_t number) {
    switch (list.kind) {
    case ListKind::parts: return nodes_[number].among_parts;
    case ListKind::in: return arcs_[number].in_place;
    case ListKind::out: return arcs_[number].out_place;
    case ListKind::next: break;
    }
    return arcs_[number].next_place;
}

// Compaction comes first, so that the position noted is the final one. The place is changed after
// push_back, so it stays as it was if memory runs out. A Place holds one position: an element with
// a second entry of the same kind loses it and has to be searched for.
void StructDb::push(IdList& list, uint16_t number) {
    compact(list);
    list.cells.push_back(number);
    Place& p = place_of(list, number);
    p = ++p.entries == 1 ? Place{&list, static_cast<uint32_t>(list.cells.size() - 1), 1}
                         : Place{nullptr, 0, p.entries};
}

// Gives the number of entries taken out. The cell is marked dead and not erased, so the positions
// of the other elements still hold.
std::size_t StructDb::remove_all(IdList& list, uint16_t number) {
    Place& p = place_of(list, number);
    if (p.entries == 0) return 0;
    if (p.entries > 1 || !p.list) return search_and_remove(list, number);
    // Its one entry is in another list.
    if (p.list != &list) return 0;
    list.cells[p.at] = no_slot;
    p = Place{};
    ++list.dead;
    compact(list);
    return 1;
}

// For an element with several entries, or one whose entry has moved
// unseen: every entry of it in the list is marked.
std::size_t StructDb::search_and_remove(IdList& list, uint16_t number) {
    std::size_t count = 0;
    for (uint16_t& cell : list.cells)
        if (cell == number) {
            cell = no_slot;
            ++count;
        }
    if (count == 0) return 0;
    Place& p = place_of(list, number);
    // Entries left over stand in other lists of this kind, and which is not known, so the position
    // stays empty even at a count of 1. Of 3 entries with 2 in this list, the place becomes null,
    // 0, 1; compacting the list that holds the last one fills it in again.
    p = Place{nullptr, 0, p.entries - static_cast<uint32_t>(count)};
    list.dead += static_cast<uint32_t>(count);
    compact(list);
    return count;
}

void StructDb::clear(IdList& list) {
    for (uint16_t& cell : list.cells) {
        if (cell == no_slot) continue;
        Place& p = place_of(list, cell);
        p = Place{nullptr, 0, p.entries - 1};
        cell = no_slot;
        ++list.dead;
    }
    // A running walk may have a cursor in this list, so the dead cells stay for a later
    // compaction. Otherwise the swap gives the memory back too, which clearing the vector would
    // not.
    if (walks_ != 0) return;
    std::vector<uint16_t>().swap(list.cells);
    list.dead = 0;
}

// Drops the dead cells once they are more than half: of 4 cells, 2 dead ones stay, 3 dead ones go.
// The living keep their order, and an element with a single entry gets its new position, also when
// it had lost the old one.
void StructDb::compact(IdList& list) {
    if (walks_ != 0 || list.dead == 0 || 2 * list.dead <= list.cells.size()) return;
    std::size_t kept = 0;
    for (const uint16_t number : list.cells) {
        if (number == no_slot) continue;
        Place& p = place_of(list, number);
        if (p.entries == 1) p = Place{&list, static_cast<uint32_t>(kept), 1};
        list.cells[kept++] = number;
    }
    list.cells.resize(kept);
    list.dead = 0;
}

// Steps toward the front, so entries pushed after the walk began are not met; those taken out
// meanwhile show as no_slot and are skipped.
bool StructDb::next(Cursor& c, uint16_t& number) {
    while (c.pos > 0) {
        --c.pos;
        // A list emptied while the walk ran may be shorter than its place.
        if (c.pos < c.list->cells.size() && c.list->cells[c.pos] != no_slot) {
            number = c.list->cells[c.pos];
            return true;
        }
    }
    return false;
}

// True from the visitor ends the walk and is passed on. The test is on the name, which delete_node
// leaves in place, so a deleted node is still visited while it stands in the list.
bool StructDb::walk_nodes(const IdList& list, NameVisitor visit) {
    WalkGuard guard(*this);
    Cursor c = cursor(list);
    uint16_t n;
    while (next(c, n))
        if (nodes_[n].name != none && visit(nodes_[n].name)) return true;
    return false;
}

bool StructDb::walk_arcs(const IdList& list, NameVisitor visit) {
    WalkGuard guard(*this);
    Cursor c = cursor(list);
    uint16_t n;
    while (next(c, n))
        if (arcs_[n].name != none && visit(arcs_[n].name)) return true;
    return false;
}

bool StructDb::find_child(Atom parent, NameVisitor visit) {
    const IdList* list = child_list(parent);
    return list && walk_nodes(*list, visit);
}

bool StructDb::find_arc_to(Atom node, NameVisitor visit) {
    const NodeRecord* r = node_at(node);
    return r && walk_arcs(r->in, visit);
}

bool StructDb::find_arc_from(Atom node, NameVisitor visit) {
    const NodeRecord* r = node_at(node);
    return r && walk_arcs(r->out, visit);
}

bool StructDb::find_next(Atom arc, NameVisitor visit) {
    const ArcRecord* r = existing_arc(arc);
    return r && walk_arcs(r->next, visit);
}

// Visits the ancestor, then goes depth first, each node before its parts. With B and then C placed
// in A, and D on an arc into A, the order is A, C, B, D. The explicit stack keeps deep nesting
// from using up the call stack.
bool StructDb::descendent(Atom ancestor, NameVisitor visit) {
    WalkGuard guard(*this);
    if (visit(ancestor)) return true;

    // One frame per node whose parts are being walked: first its child
    // list, then, arc by arc, the nodes placed on the arcs of its in-list.
    struct Frame {
        Cursor children, arcs, on_arc;
        uint16_t node;  // no_slot for the root atom or an arc
    };
    auto frame_of = [&](const IdList* children, const IdList* in, uint16_t node) {
        Frame f{};
        if (children) f.children = cursor(*children);
        if (in) f.arcs = cursor(*in);
        f.node = node;
        return f;
    };
    // Resumes where the frame stopped: the children first, then the arcs into the node one by one,
    // with on_arc holding the place among an arc's nodes. A deleted arc gets an empty cursor, so
    // the nodes on it are passed over.
    auto next_part = [&](Frame& f, uint16_t& part) {
        if (next(f.children, part)) return true;
        for (;;) {
            if (f.on_arc.list && next(f.on_arc, part)) return true;
            uint16_t arc;
            if (!next(f.arcs, arc)) return false;
            f.on_arc = arcs_[arc].name != none ? cursor(arcs_[arc].children) : Cursor{};
        }
    };

    // Holds the nodes whose frames are on the stack. One that contains itself is visited again but
    // not entered, which ends the cycle; one reachable by two separate ways is walked both times,
    // as its mark goes when its frame does.
    std::vector<bool> on_path(slot_count);
    std::vector<Frame> stack;
    const auto first = node_number(ancestor);
    const NodeRecord* top = arc_number(ancestor) || ancestor == root_ || !first ? nullptr : &nodes_[*first];
    stack.push_back(frame_of(child_list(ancestor), top ? &top->in : nullptr, top ? *first : no_slot));
    if (top) on_path[*first] = true;

    while (!stack.empty()) {
        uint16_t part;
        if (!next_part(stack.back(), part)) {
            if (stack.back().node != no_slot) on_path[stack.back().node] = false;
            stack.pop_back();
            continue;
        }
        const NodeRecord& r = nodes_[part];
        if (r.name == none) continue;
        if (visit(r.name)) return true;
        if (on_path[part]) continue;
        on_path[part] = true;
        stack.push_back(frame_of(&r.children, &r.in, part));
    }
    return false;
}

// ---- nodes -----------------------------------------------------------------

bool StructDb::create_node(Atom node) {
    wrote({node});
    const auto n = node_number(node);
    if (!n) return false;
    nodes_made_[*n] = true;
    NodeRecord* r = &nodes_[*n];
    r->name = node;
    r->cls = none;
    // These go through clear because each entry is counted in its element's Place; emptying the
    // vectors alone would leave the counts too high.
    clear(r->children);
    clear(r->in);
    clear(r->out);
    r->flags = exists_flag;
    r->placed = 0;
    // The readers test one component to see whether a value is set, so marking that one is enough;
    // the other numbers are leftovers that are not given out.
    r->bbox[3] = unset_marker;
    r->iext[3] = unset_marker;
    r->capt[1] = unset_marker;
    r->centre = {unset_marker, unset_marker};
    return true;
}

bool StructDb::add_to_tree(Atom parent, Atom child) {
    wrote({parent, child});
    const auto c = node_number(child);
    IdList* list = c ? child_list(parent) : nullptr;
    if (!list) return false;
    // The list grows first: should that run out of memory, the child is
    // placed nowhere, as before.
    push(*list, *c);
    nodes_[*c].parent = parent;
    nodes_[*c].placed = ++placements_;
    return true;
}

// Places the child so that `newer` living entries come after it. With cells 5, dead, 7, 9 and
// newer 1 it goes between 7 and 9, and a walk meets 9, the child, 7, 5. A count beyond the living
// entries puts it at the front.
std::optional<bool> StructDb::insert_in_tree(Atom parent, Atom child, std::size_t newer) {
    // Inserting would shift cells under the cursor of a running walk, so it is refused before
    // anything is noted or changed. The empty answer differs from false, which means a parent or
    // child that cannot be used.
    if (walks_ != 0) return std::nullopt;
    wrote({parent, child});
    const auto c = node_number(child);
    IdList* list = c ? child_list(parent) : nullptr;
    if (!list) return false;
    compact(*list);
    std::vector<uint16_t>& cells = list->cells;
    std::size_t at = cells.size();
    for (std::size_t living = 0; at > 0 && living < newer;)
        if (cells[--at] != no_slot) ++living;
    cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(at), *c);
    // The entries after it have moved up by one.
    for (std::size_t i = at + 1; i < cells.size(); ++i) {
        if (cells[i] == no_slot) continue;
        Place& p = place_of(*list, cells[i]);
        if (p.list == list) p.at = static_cast<uint32_t>(i);
    }
    Place& p = place_of(*list, *c);
    p = ++p.entries == 1 ? Place{list, static_cast<uint32_t>(at), 1} : Place{nullptr, 0, p.entries};
    nodes_[*c].parent = parent;
    nodes_[*c].placed = ++placements_;
    return true;
}

bool StructDb::set_class(Atom node, Atom cls) {
    wrote({node});
    NodeRecord* r = node_at(node);
    if (!r) return false;
    r->cls = cls;
    return true;
}

bool StructDb::add_bbox(Atom node, const Quad& box) {
    wrote({node});
    NodeRecord* r = node_at(node);
    if (!r) return false;
    r->bbox = box;
    return true;
}

bool StructDb::add_iext(Atom node, const Quad& box) {
    wrote({node});
    NodeRecord* r = node_at(node);
    if (!r) return false;
    r->iext = box;
    return true;
}

bool StructDb::add_capt_off(Atom element, const Pair& offset) {
    wrote({element});
    if (ArcRecord* a = arc_at(element)) {
        a->capt = offset;
        return true;
    }
    NodeRecord* r = node_at(element);
    if (!r) return false;
    r->capt = offset;
    return true;
}

bool StructDb::add_centre(Atom node, const Pair& centre) {
    wrote({node});
    NodeRecord* r = node_at(node);
    if (!r) return false;
    r->centre = centre;
    return true;
}

// Shares the field of the centre: 40 is stored as 40 and unset_marker. It therefore replaces a
// centre, and add_centre replaces it; the second component tells the two apart.
bool StructDb::add_along(Atom node, int32_t along) {
    wrote({node});
    NodeRecord* r = node_at(node);
    if (!r) return false;
    r->centre = {along, unset_marker};
    return true;
}

bool StructDb::set_hidden(Atom node, bool hidden) {
    wrote({node});
    NodeRecord* r = node_at(node);
    if (!r) return false;
    r->flags = hidden ? (r->flags | hidden_flag) : (r->flags & ~hidden_flag);
    return true;
}

bool StructDb::delete_node(Atom node) {
    wrote({node});
    NodeRecord* r = node_at(node);
    if (!r) return false;
    // Only the flags go, the hidden one included. Name, class and lists stay; tree entries and
    // links are taken out by remove_from_tree and remove_link.
    r->flags = 0;
    return true;
}

std::optional<std::size_t> StructDb::remove_from_tree(Atom parent, Atom child) {
    wrote({parent, child});
    const auto c = node_number(child);
    IdList* list = c ? child_list(parent) : nullptr;
    if (!list) return std::nullopt;
    return remove_all(*list, *c);
}

bool StructDb::unset_class(Atom node) { return set_class(node, none); }

bool StructDb::remove_bbox(Atom node) {
    wrote({node});
    NodeRecord* r = node_at(node);
    if (!r) return false;
    r->bbox[3] = unset_marker;
    return true;
}

bool StructDb::remove_iext(Atom node) {
    wrote({node});
    NodeRecord* r = node_at(node);
    if (!r) return false;
    r->iext[3] = unset_marker;
    return true;
}

// Both components are cleared, so this drops an along value as well, and remove_along relies on
// that.
bool StructDb::remove_centre(Atom node) { return add_centre(node, {unset_marker, unset_marker}); }

bool StructDb::remove_along(Atom node) { return remove_centre(node); }

bool StructDb::remove_capt_off(Atom element) {
    wrote({element});
    if (ArcRecord* a = arc_at(element)) {
        a->capt[1] = unset_marker;
        return true;
    }
    NodeRecord* r = node_at(element);
    if (!r) return false;
    r->capt[1] = unset_marker;
    return true;
}

std::optional<Atom> StructDb::find_parent(Atom node) const {
    const NodeRecord* r = existing_node(node);
    if (!r || r->parent == none) return std::nullopt;
    return r->parent;
}

std::optional<Atom> StructDb::get_class(Atom node) const {
    const NodeRecord* r = existing_node(node);
    if (!r || r->cls == none) return std::nullopt;
    return r->cls;
}

std::optional<Quad> StructDb::find_bbox(Atom node) const {
    const NodeRecord* r = existing_node(node);
    if (!r || r->bbox[3] == unset_marker) return std::nullopt;
    return r->bbox;
}

std::optional<Quad> StructDb::find_iext(Atom node) const {
    const NodeRecord* r = existing_node(node);
    if (!r || r->iext[3] == unset_marker) return std::nullopt;
    return r->iext;
}

std::optional<Pair> StructDb::find_centre(Atom node) const {
    const NodeRecord* r = existing_node(node);
    if (!r || r->centre[1] == unset_marker) return std::nullopt;
    return r->centre;
}

std::optional<int32_t> StructDb::find_along(Atom node) const {
    const NodeRecord* r = existing_node(node);
    if (!r || r->centre[0] == unset_marker || r->centre[1] != unset_marker) return std::nullopt;
    return r->centre[0];
}

bool StructDb::is_hidden(Atom node) const {
    const NodeRecord* r = existing_node(node);
    return r && (r->flags & hidden_flag);
}

std::optional<Pair> StructDb::find_capt_off(Atom element) const {
    const Pair* capt = nullptr;
    // An atom with an arc number is judged as an arc alone: a deleted arc gives no offset and is
    // not looked up as a node.
    if (arc_number(element)) {
        if (const ArcRecord* a = existing_arc(element)) capt = &a->capt;
    } else if (const NodeRecord* r = existing_node(element)) {
        capt = &r->capt;
    }
    if (!capt || (*capt)[1] == unset_marker) return std::nullopt;
    return *capt;
}

// ---- arcs ------------------------------------------------------------------

bool StructDb::create_arc(Atom arc) {
    wrote({arc});
    const auto n = arc_number(arc);
    if (!n) return false;
    arcs_made_[*n] = true;
    ArcRecord* a = &arcs_[*n];
    a->name = arc;
    a->type = none;
    a->prev = no_slot;
    a->placed = 0;
    clear(a->children);
    clear(a->next);
    a->capt[1] = unset_marker;
    a->curve[1] = unset_marker;
    return true;
}

bool StructDb::add_link(Atom to, Atom from, Atom arc) {
    wrote({to, from, arc});
    const auto t = node_number(to), f = node_number(from), a = arc_number(arc);
    if (!t || !f || !a) return false;
    ArcRecord& r = arcs_[*a];
    // Room at both ends first: the arc is linked at both or at neither.
    make_room(nodes_[*t].in);
    make_room(nodes_[*f].out);
    r.to = *t;
    push(nodes_[*t].in, *a);
    r.from = *f;
    push(nodes_[*f].out, *a);
    r.linked = true;
    r.placed = ++placements_;
    return true;
}

bool StructDb::add_continuation(Atom prev, Atom next) {
    wrote({prev, next});
    const auto p = arc_number(prev), n = arc_number(next);
    if (!p || !n) return false;
    // The push comes first, so prev is not set if memory runs out. An arc can have several next
    // arcs but one prev, the last added.
    push(arcs_[*p].next, *n);
    arcs_[*n].prev = *p;
    return true;
}

bool StructDb::set_type(Atom arc, Atom type) {
    wrote({arc});
    ArcRecord* a = arc_at(arc);
    if (!a) return false;
    a->type = type;
    return true;
}

bool StructDb::add_curve(Atom arc, const Pair& curve) {
    wrote({arc});
    ArcRecord* a = arc_at(arc);
    if (!a) return false;
    a->curve = curve;
    return true;
}

bool StructDb::delete_arc(Atom arc) {
    wrote({arc});
    ArcRecord* a = arc_at(arc);
    if (!a) return false;
    // Without its name the arc drops out of walks and readers at once, even while lists still hold
    // its number.
    a->name = none;
    return true;
}

bool StructDb::remove_link(Atom to, Atom from, Atom arc) {
    wrote({to, from, arc});
    const auto t = node_number(to), f = node_number(from), a = arc_number(arc);
    if (!t || !f || !a) return false;
    // The counts are not looked at: true says that the three atoms have numbers, even if the arc
    // was in neither list.
    remove_all(nodes_[*t].in, *a);
    remove_all(nodes_[*f].out, *a);
    return true;
}

bool StructDb::unset_type(Atom arc) { return set_type(arc, none); }

bool StructDb::remove_continuation(Atom prev, Atom next) {
    wrote({prev, next});
    const auto p = arc_number(prev), n = arc_number(next);
    if (!p || !n) return false;
    // Only the link back to prev is cut; a previous arc set since by
    // another continuation stays.
    if (arcs_[*n].prev == *p) arcs_[*n].prev = no_slot;
    remove_all(arcs_[*p].next, *n);
    return true;
}

bool StructDb::remove_curve(Atom arc) {
    wrote({arc});
    ArcRecord* a = arc_at(arc);
    if (!a) return false;
    a->curve[1] = unset_marker;
    return true;
}

std::optional<Atom> StructDb::get_type(Atom arc) const {
    const ArcRecord* a = existing_arc(arc);
    if (!a || a->type == none) return std::nullopt;
    return a->type;
}

std::optional<Pair> StructDb::find_curve(Atom arc) const {
    const ArcRecord* a = existing_arc(arc);
    if (!a || a->curve[1] == unset_marker) return std::nullopt;
    return a->curve;
}

std::optional<StructDb::Ends> StructDb::find_ends(Atom arc) const {
    const ArcRecord* a = existing_arc(arc);
    if (!a || !a->linked) return std::nullopt;
    // The ends are kept as slot numbers and read as names here, so there is no answer while either
    // slot is nameless.
    const Atom from = nodes_[a->from].name, to = nodes_[a->to].name;
    if (from == none || to == none) return std::nullopt;
    return Ends{from, to};
}

std::optional<Atom> StructDb::find_prev(Atom arc) const {
    const ArcRecord* a = existing_arc(arc);
    if (!a || a->prev == no_slot || arcs_[a->prev].name == none) return std::nullopt;
    return arcs_[a->prev].name;
}

}  // namespace eng
