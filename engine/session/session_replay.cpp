#include "session/session_replay.h"

#include <optional>

#include "frontend/messages.h"
#include "session/autosave_records.h"
#include "session/autosave_restore.h"
#include "session/change_replay.h"
#include "session/identifier_remapping.h"
#include "session/log_headers.h"
#include "session/log_streams.h"
#include "terms/error.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom pause_a("pause");

// Gives the pairs reached at a pause, `done` at the end of the file, and
// nothing (the record refused) otherwise.
std::optional<Term> read_step(const Term& model, const Term& stream, int slot, IdPairs& pairs) {
    const PairsInUse in_use(pairs);
    for (;;) {
        const LogRead read = next_record(stream);
        if (read.kind == LogRead::Kind::fault) return std::nullopt;
        if (read.kind == LogRead::Kind::end) {
            if (log_tail_cut_off(stream))
                query(Term::compound("truncated_autosave", {log_file(stream).value_or(Term::atom(""))}), "warning",
                      "top", Term::list({Term::atom("ok")}));
            return Term::atom("done");
        }
        const Term& record = read.term.deref();
        if (record.is_atom(pause_a)) return pairs.to_term();
        // The header a log begins with is no move: the properties it
        // carries, which its model kept through its load, are part of the
        // load, as a restore has them, and begin the model's own log.
        if (is_log_header(record)) {
            const std::optional<std::vector<Term>> kept = header_entries(record, model);
            if (!kept) return std::nullopt;
            enact_list(*kept, Term::atom("forward"));
            if (!kept->empty()) begin_log_with(model, *kept);
            continue;
        }
        if (!record.is_cons() && !record.is_nil()) return std::nullopt;
        try {
            map_change_record(model, slot, record, pairs, true);
        } catch (const RecordFault&) {
            return std::nullopt;
        }
    }
}

}  // namespace

bool run_move_from_file(const Term& model, const Term& stream, const Term& slot, const Term& id_pairs,
                        const Term& result) {
    std::optional<IdPairs> pairs = IdPairs::from_term(id_pairs);
    const Term& s = slot.deref();
    std::optional<Term> step;
    try {
        if (pairs && s.is_int()) step = read_step(model, stream, static_cast<int>(s.as_int()), *pairs);
    } catch (...) {
        close_log(stream);
        throw;
    }
    if (!step || step->is_atom(Atom("done"))) close_log(stream);
    return step && unify(result, *step);
}

}  // namespace eng
