// The model text reader: puts the records of a model text file into the
// model store under a target node.  Into node00000 of an otherwise empty
// store the file's identifiers are kept (copy mode) when nothing in the
// engine holds one of them; otherwise the records are merged and the id
// mapping pairs the file's identifiers with the store's, keeping those
// that are not withheld.  Records that a handler refuses are retried after the last one,
// in passes while their number falls; what no pass can place is reported
// once.  Then the upgrade chain runs and the file's version is compared
// with the running program's.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "modelfiles/id_mapping.h"
#include "text/reader.h"

namespace eng {

struct LoadResult {
    Term program_version;  // the file version less 4.0, or -1 without header
    Term mapping;          // `copy` or the Old-New pairs, newest first
};

// ryn_merge/5 (Target, File, ProgVersion, Flag, Mapping).  Empty (the load
// failed) when the file cannot be opened, when its node or arc records
// would take the store past 65,535 nodes or arcs (the warning
// store_full(Nodes, Arcs), nothing stored), when the text of a file of
// version 10.0 or more is not UTF-8, when a misparsed record is not
// answered with `more`, or when an upgrade step fails.  Errors of the term
// reader on the first term and the first record, of a header version that
// is no number, of a record without handler and of the handlers pass on,
// among them identifiers_used_up(Kind) when a record needs a fresh
// identifier the run has no longer (fresh_identifiers.h).
// The file's bytes are released on every path.  `restarts_ring`: the load
// gives Target a fresh undo ring once it stands (File > open), so what
// Target's ring names does not keep the file from its own identifiers.
std::optional<LoadResult> ryn_merge(const Term& target, const Term& file, const Term& flag,
                                    bool restarts_ring = false);

// The mode a load of `text` starts in: copy when the target is node00000,
// no other node is placed, the text names no identifier held in the
// engine (names_held_identifier, with the target's ring left out when the
// load restarts it) and no arc identifier twice (names_an_arc_twice), else
// merge.
IdMapping starting_mapping(const Term& target, std::string_view text, bool restarts_ring = false);

// Hands one record to its handler through the fixed table of the eight
// record forms.  Any other record F(A1..An) raises
// error(existence_error(procedure, F/N), F/N) with N = n + 3 and calls
// nothing.  A record that holds a variable is refused without calling its
// handler.  A refused record leaves the store, the change log, the mapping
// and the record's variables as they were.
bool dispatch_record(const Term& record, const Term& target, IdMapping& mode);

// read_skipping_junk/2: the next record.  A record that does not read asks
// declaration_misparse(Error) (icon error, parent top, button abort); on
// the reply `more` the reader goes on behind it, any other reply gives
// empty.
std::optional<Term> read_skipping_junk(TermReader& reader);

// store_term/6: places `record` and every record after it, then runs the
// deferred passes.  Empty when read_skipping_junk gives up.
std::optional<IdMapping> store_term(const Term& record, TermReader& reader, const Term& target, IdMapping mode);

// deal_with_rest/6: the deferred passes over `records` (the most recently
// refused first).  A pass refuses records again into the front of the next
// pass's list, so successive passes alternate direction; when a pass
// places nothing the records left are dropped.  Then the nodes below
// target that are placed but have no class (their own record never came)
// are removed with what hangs on them.  The records left and the removed
// nodes are reported once (lost_component with the first missing arc, else
// bad_model_format).
void deal_with_rest(std::vector<Term> records, const Term& target, IdMapping& mode);

}  // namespace eng
