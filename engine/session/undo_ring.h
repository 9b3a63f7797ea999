// The undo ring of each top-level model: 32 slots, slot 1 following slot
// 32.  A slot number names a state of the model between moves; the
// entries stored under slot S are the changes of the move that took the
// model from state S to the state after it.  Three markers name the
// oldest state undo can reach (`first`), the present one (`current`) and
// the newest redo can reach (`last`).  Only top-level models have rings;
// a move made in a submodel is stored in its top-level model's ring.
//
// Rings are held here, not as facts, so that reading one slot touches no
// other slot and no other model; saved_state/3 reads them as facts.
#pragma once

#include <optional>
#include <vector>

#include "session/slot_entries.h"
#include "terms/trail.h"

namespace eng {

// backup_states/1: the number of slots of every ring.
constexpr int backup_states = 32;

// wrap/2 (Slot, Next): Next is the slot after Slot; with Slot unbound and
// Next given, Slot is the slot before Next.  Fails for numbers that are no
// slot.
bool wrap(const Term& slot, const Term& next);

// initialize_ring/1 (Top): a fresh ring for Top, every marker at slot 1
// and no entry stored; Top's pending changes become part of the starting
// state (scrap_move/1); other models' stay pending.  A session replayed
// into Top ends, its file closed.
void initialize_ring(const Term& top);

// A fresh ring for Top unless it has one; the change log is left alone.
void ensure_ring(const Term& top);

// get_ring_point/2 (Top, Slot): steps Top's ring by one move and gives the
// slot that takes it, the current state before the step.  `current` and
// `last` become the slot after it, dropping any redo steps; when that slot
// is `first`, the ring is full and `first` moves on one slot.  A given
// Slot must equal the current state.  Fails, changing nothing, for a model
// without a ring or a Slot that is not the current state.
bool get_ring_point(const Term& top, const Term& slot);

// record_changes/2 (Top, Slot): empties the slot, then takes every pending
// change-log entry of Top into it in the order fetch_update hands them out
// (change_log.h: with those that belong to no model yet).  Always
// succeeds; without a ring for Top, or for a Slot that is no slot, the
// entries are dropped.  It is made of the two halves below.
void record_changes(const Term& top, const Term& slot);

// The pending entries of Top (of every model when Top is no model) as
// one slot holds them, the change log left as it is: all the memory
// record_changes/2 takes.
SlotEntries pending_step(const Term& top);
// Top's pending entries leave the change log, and the entries become
// Slot's.  Only looking again for the model of entries that had none asks
// for memory, before anything changes.
void store_step(const Term& top, const Term& slot, SlotEntries entries);

// Forgets Top's ring and the entries it holds, and ends a session replayed
// into Top: the model is gone.
void forget_ring(const Term& top);

// Calls `visit` with each entry of every step that Undo or Redo can still
// reach (the slots from `first` up to `last`) in the ring of each model
// that is a top-level model now, the ring of `except` left out.
void each_reachable_entry(const std::optional<Atom>& except, FunctionRef<void(const Term&)> visit);

// The markers of Top's ring, when it has one.
struct RingMarkers {
    int first, last, current;
};
std::optional<RingMarkers> ring_markers(const Term& top);

// The entries stored under one slot of Top's ring, as stored; empty
// without a ring.
std::vector<Term> slot_entries(const Term& top, int slot);

// Changing one slot of Top's ring (nothing without a ring or for a number
// that is no slot): emptying it, adding an entry after the others, and
// taking out the oldest entry identical to one given (false when the slot
// holds none), found through the slot's index, not by walking it; and
// asking, the same way, whether the slot holds an entry.
void clear_slot(const Term& top, int slot);
void add_slot_entry(const Term& top, int slot, const Term& entry);
bool take_slot_entry(const Term& top, int slot, const Term& entry);
bool slot_holds_entry(const Term& top, int slot, const Term& entry);

// Moves the `current` marker of Top's ring to Slot; the other markers
// stay.  Nothing without a ring or for a number that is no slot.
void set_current_slot(const Term& top, int slot);
// Puts all three markers of Top's ring back as given (a step that failed
// part way); nothing without a ring or for a number that is no slot.
void set_ring_markers(const Term& top, const RingMarkers& markers);

// The slot after and before a slot number (1 follows 32).
int next_slot(int slot);
int previous_slot(int slot);

// saved_state/3 (Top, Key, Value): the ring as facts.  Key `first`,
// `last` or `current` with its slot; Key a slot number with each entry
// stored there.  Unbound, each ring in the order the rings were made: its
// markers (first, last, current), then the entries of slot 1 to 32.
bool saved_state(const Term& top, const Term& key, const Term& value, Cont k);

}  // namespace eng
