/*
 * Keeps a circle of change lists and three markers for each model, all in one process-wide table
 * that every function here reaches through ring_of or rings(). A finished move first calls
 * get_ring_point, which moves the markers on and gives the slot left behind, and then
 * record_changes, which fills that slot from the change log. Stepping back or forward moves only
 * `current`, so a slot keeps its entries until it is cleared or stored into again. The map and the
 * creation order must name the same models, so ensure_ring and forget_ring change both.
 */
#include "session/undo_ring.h"

#include <array>
#include <unordered_map>

#include "model/change_log.h"
#include "model/containment.h"
#include "session/abandoned_moves.h"
#include "session/session_state.h"
#include "session/slot_entries.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom first_a("first"), last_a("last"), current_a("current");

struct Ring {
    // Equal markers mean that there is nothing to undo or redo.
    RingMarkers markers{1, 1, 1};
    std::array<SlotEntries, backup_states> slots;  // slot S at S - 1
};

// Every ring by its model, and the models in the order their rings were
// first made, for the enumeration of saved_state/3.
struct Rings {
    std::unordered_map<uint32_t, Ring> by_model;
    std::vector<Atom> order;
};

Rings& rings() {
    static Rings all;
    return all;
}

Ring* ring_of(const Term& top) {
    const Term& t = top.deref();
    if (!t.is_atom()) return nullptr;
    auto it = rings().by_model.find(t.as_atom().index());
    return it == rings().by_model.end() ? nullptr : &it->second;
}

std::optional<int> slot_number(const Term& t) {
    const Term& d = t.deref();
    // The range is tested before the cast, so a large integer cannot be cut down to a valid slot
    // number.
    if (!d.is_int() || d.as_int() < 1 || d.as_int() > backup_states) return std::nullopt;
    return static_cast<int>(d.as_int());
}

// The answers of one ring, markers then slot entries, for a Key that is
// unbound, a marker or a slot number.
bool ring_answers(const Ring& ring, const Term& key, const Term& value, Cont k) {
    const Term& kd = key.deref();
    const std::pair<Atom, int> markers[] = {
        {first_a, ring.markers.first}, {last_a, ring.markers.last}, {current_a, ring.markers.current}};
    for (const auto& [name, slot] : markers) {
        // An unbound key passes for all three markers; a slot number matches none of them and
        // falls through to the slots below.
        if (!kd.is_var() && !kd.is_atom(name)) continue;
        if (offer([&, &name = name, &slot = slot] { return unify(key, Term(name)) && unify(value, Term::integer(slot)); },
                  k))
            return true;
    }
    auto answer_slot = [&](int slot) {
        const std::vector<Term> entries = ring.slots[slot - 1].entries();  // a snapshot: k may change the ring
        for (const Term& entry : entries)
            if (offer([&] { return unify(key, Term::integer(slot)) && unify(value, entry); }, k)) return true;
        return false;
    };
    if (kd.is_var()) {
        // All the slots answer, not just those from `first` to `last`, so entries of dropped redo
        // steps still show up here.
        for (int slot = 1; slot <= backup_states; ++slot)
            if (answer_slot(slot)) return true;
        return false;
    }
    const std::optional<int> slot = slot_number(kd);
    return slot && answer_slot(*slot);
}

SlotEntries* slot_of(const Term& top, int slot) {
    Ring* ring = ring_of(top);
    if (!ring || slot < 1 || slot > backup_states) return nullptr;
    return &ring->slots[slot - 1];
}

}  // namespace

int next_slot(int slot) { return slot == backup_states ? 1 : slot + 1; }
int previous_slot(int slot) { return slot == 1 ? backup_states : slot - 1; }

// Slot 32 gives Next 1, and Next 1 with Slot unbound gives Slot 32. With both unbound it fails, as
// there is nothing to count from.
bool wrap(const Term& slot, const Term& next) {
    if (std::optional<int> s = slot_number(slot)) return unify(next, Term::integer(next_slot(*s)));
    if (!slot.deref().is_var()) return false;
    const std::optional<int> n = slot_number(next);
    return n && unify(slot, Term::integer(previous_slot(*n)));
}

void initialize_ring(const Term& top) {
    // A session's steps are steps of the ring it began on.
    end_running_session(top);
    scrap_move(top);
    ensure_ring(top);
    // Assigning in place keeps the model's position in the creation order.
    if (Ring* ring = ring_of(top)) *ring = Ring{};
}

void ensure_ring(const Term& top) {
    const Term& t = top.deref();
    if (!t.is_atom()) return;
    if (rings().by_model.try_emplace(t.as_atom().index()).second) rings().order.push_back(t.as_atom());
}

bool get_ring_point(const Term& top, const Term& slot) {
    Ring* ring = ring_of(top);
    if (!ring) return false;
    RingMarkers& m = ring->markers;
    const int taken = m.current;
    // Unifying before any marker moves is what leaves the ring unchanged on failure.
    if (!unify(slot, Term::integer(taken))) return false;
    const int next = next_slot(taken);
    // With `first` 1 and `current` 32, next is 1, so `first` becomes 2 and the move in slot 1 can
    // no longer be undone. At most 31 moves stay reachable, because a full circle would make
    // `first` equal `last`, which reads as empty.
    if (next == m.first) m.first = next_slot(next);
    m.last = m.current = next;
    return true;
}

// The pending entries are gathered as an argument, hence before store_step takes them out of the
// change log.
void record_changes(const Term& top, const Term& slot) { store_step(top, slot, pending_step(top)); }

SlotEntries pending_step(const Term& top) {
    const Term& t = top.deref();
    SlotEntries entries;
    entries.assign(t.is_atom() ? pending_entries(t.as_atom()) : pending_entries());
    return entries;
}

void store_step(const Term& top, const Term& slot, SlotEntries entries) {
    scrap_move(top);
    Ring* ring = ring_of(top);
    const std::optional<int> s = slot_number(slot);
    if (ring && s) ring->slots[*s - 1] = std::move(entries);
}

void forget_ring(const Term& top) {
    end_running_session(top);
    const Term& t = top.deref();
    if (!t.is_atom() || rings().by_model.erase(t.as_atom().index()) == 0) return;
    // A name left behind here would be listed twice once the model got a new ring, and saved_state
    // would then give its answers twice.
    std::erase(rings().order, t.as_atom());
}

// Walks the live map, so `visit` must not create or forget rings.
void each_reachable_entry(const std::optional<Atom>& except, FunctionRef<void(const Term&)> visit) {
    for (const auto& [index, ring] : rings().by_model) {
        const Atom model = Atom::from_index(index);
        if ((except && *except == model) || !is_toplevel(Term(model))) continue;
        // The slot at `last` is left out, since no reachable move starts from that state. With
        // `first` 30 and `last` 2 the slots visited are 30, 31, 32 and 1.
        for (int slot = ring.markers.first; slot != ring.markers.last; slot = next_slot(slot))
            ring.slots[slot - 1].each(visit);
    }
}

std::optional<RingMarkers> ring_markers(const Term& top) {
    const Ring* ring = ring_of(top);
    if (!ring) return std::nullopt;
    return ring->markers;
}

std::vector<Term> slot_entries(const Term& top, int slot) {
    const Ring* ring = ring_of(top);
    if (!ring || slot < 1 || slot > backup_states) return {};
    return ring->slots[slot - 1].entries();
}

void clear_slot(const Term& top, int slot) {
    if (SlotEntries* entries = slot_of(top, slot)) entries->clear();
}

void add_slot_entry(const Term& top, int slot, const Term& entry) {
    if (SlotEntries* entries = slot_of(top, slot)) entries->add(entry);
}

bool take_slot_entry(const Term& top, int slot, const Term& entry) {
    SlotEntries* entries = slot_of(top, slot);
    return entries && entries->take(entry);
}

bool slot_holds_entry(const Term& top, int slot, const Term& entry) {
    SlotEntries* entries = slot_of(top, slot);
    return entries && entries->holds(entry);
}

void set_current_slot(const Term& top, int slot) {
    Ring* ring = ring_of(top);
    if (ring && slot >= 1 && slot <= backup_states) ring->markers.current = slot;
}

void set_ring_markers(const Term& top, const RingMarkers& markers) {
    Ring* ring = ring_of(top);
    const auto slot = [](int s) { return s >= 1 && s <= backup_states; };
    // One number out of range rejects all three, so the markers are never half restored.
    if (ring && slot(markers.first) && slot(markers.last) && slot(markers.current)) ring->markers = markers;
}

bool saved_state(const Term& top, const Term& key, const Term& value, Cont k) {
    if (top.deref().is_atom()) {
        const Ring* ring = ring_of(top);
        return ring && ring_answers(*ring, key, value, k);
    }
    if (!top.deref().is_var()) return false;
    // The names are copied because k may create or forget rings during the enumeration; a model
    // forgotten meanwhile is skipped below.
    const std::vector<Atom> models = rings().order;
    for (Atom model : models) {
        const Ring* ring = ring_of(Term(model));
        if (!ring) continue;
        const Ring snapshot = *ring;
        if (offer([&] { return unify(top, Term(model)); }, [&] { return ring_answers(snapshot, key, value, k); }))
            return true;
    }
    return false;
}

}  // namespace eng
