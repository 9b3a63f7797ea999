// Where the autosave log of a model emptied in place starts from.  A
// restore replays a log into a new top-level model, so a log begun by a
// model that File > new emptied (or a load into it that failed) first
// turns a new model's own properties into the ones this model kept.
#pragma once

#include <vector>

#include "terms/term.h"

namespace eng {

// Where the log of Model, emptied in place, starts from.  First Model
// takes, through the logged vocabulary, each own property a new top-level
// model starts with (its fill colour) for which it holds no value, so that
// the move that empties it takes them and an Undo in a restored session
// takes them off again.  Then the entries that turn the own properties of
// a new top-level model into Model's: remove(Fact) for each one a new
// model has and Model lacks; add(Fact) and remove(Fact) for each one Model
// has and a new model lacks (kept by Model from before its log began); in
// standard order.  The name is left out: a restore keeps its own model's.
std::vector<Term> start_from_new_model(const Term& model);

// The first part of start_from_new_model: Model takes each own property a
// new top-level model starts with for which it holds no value.
void take_new_model_properties(const Term& model);

// Notes the own properties of Model (its name excepted) before a file is
// opened into it: a load merges the file's properties into them.
void note_properties_before_load(const Term& model);

// Where the log of Model, just opened from a file, starts from.  A restore
// opens the file into a new model, so the log's header turns what
// that gives into what this load left: add(Fact) and remove(Fact) for each
// property the load left as it was noted and a new model lacks, and
// remove(Fact) for each property of a new model that Model lacks where the
// file set no value of that key; in standard order.  Takes the note; empty
// without one.
std::vector<Term> kept_through_load(const Term& model);

// Drops the note of a load that did not happen.
void forget_properties_before_load(const Term& model);

}  // namespace eng
