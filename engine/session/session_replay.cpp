#include "session/session_replay.h"

#include <new>
#include <optional>

#include "frontend/messages.h"
#include "session/autosave_records.h"
#include "session/autosave_restore.h"
#include "session/change_replay.h"
#include "session/identifier_remapping.h"
#include "session/log_headers.h"
#include "session/log_streams.h"
#include "session/step_settling.h"
#include "terms/error.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom pause_a("pause");

// Gives the pairs reached at a pause, `done` at the end of the file.
// Refuses (RecordFault) a record it cannot read or replay; a record this
// run has no memory to read raises the memory error, as the rest of the
// step would.
Term read_step(const Term& model, const Term& stream, int slot, IdPairs& pairs) {
    const PairsInUse in_use(pairs);
    StepChanges changes;
    for (;;) {
        const LogRead read = next_record(stream);
        if (read.kind == LogRead::Kind::fault) {
            if (identical(read.term, memory_error())) throw std::bad_alloc();
            refuse_record(read.term);
        }
        if (read.kind == LogRead::Kind::end) {
            if (log_tail_cut_off(stream))
                query(Term::compound("truncated_autosave", {log_file(stream).value_or(Term::atom(""))}), "warning",
                      "top", Term::list({Term::atom("ok")}));
            settle_replayed_step(model, slot, changes);
            return Term::atom("done");
        }
        const Term& record = read.term.deref();
        if (record.is_atom(pause_a)) {
            settle_replayed_step(model, slot, changes);
            return pairs.to_term();
        }
        // The header a log begins with is no move: the properties it
        // carries, which its model kept through its load, are part of the
        // load, as a restore has them, and begin the model's own log.
        if (is_log_header(record)) {
            const std::optional<std::vector<Term>> kept = header_entries(record, model);
            if (!kept) refuse_record(Term::atom("bad_log_header"));
            enact_list(*kept, Term::atom("forward"));
            if (!kept->empty()) begin_log_with(model, *kept);
            continue;
        }
        if (!record.is_cons() && !record.is_nil())
            refuse_record(Term::compound("unknown_record", {indicator_of(record)}));
        map_change_record(model, slot, record, pairs, &changes);
    }
}

}  // namespace

void tell_session_stopped(const Term& file, const Term& reason) {
    query(Term::compound("session_stopped", {file, reason}), "warning", "top", Term::list({Term::atom("ok")}));
}

bool run_move_from_file(const Term& model, const Term& stream, const Term& slot, const Term& id_pairs,
                        const Term& result) {
    // A stream not open is no file the person chose.
    if (!log_is_open(stream)) return false;
    std::optional<IdPairs> pairs = IdPairs::from_term(id_pairs);
    const Term& s = slot.deref();
    std::optional<Term> step;
    // The person told of the record the replay stopped at, and why.
    const auto tell = [&](const Term& reason) {
        tell_session_stopped(log_file(stream).value_or(Term::atom("")),
                             Term::compound("record", {Term::integer(records_read(stream)), reason}));
    };
    try {
        if (pairs && s.is_int()) step = read_step(model, stream, static_cast<int>(s.as_int()), *pairs);
    } catch (const RecordFault& f) {
        tell(f.reason);
    } catch (const std::bad_alloc&) {
        // The memory error goes on; the person hears of it first, once the
        // record that took the memory has given it back.
        try {
            tell(memory_error());
        } catch (...) {
        }
        close_log(stream);
        throw;
    } catch (...) {
        close_log(stream);
        throw;
    }
    if (!step || step->is_atom(Atom("done"))) close_log(stream);
    return step && unify(result, *step);
}

}  // namespace eng
