#include "menus/isolated_saves.h"

#include <vector>

#include "dialog/progress_messages.h"
#include "editing/component_links.h"
#include "editing/severed_links.h"
#include "interaction/deletion_marking.h"
#include "menus/interface_files.h"
#include "menus/write_failures.h"
#include "model/change_log.h"
#include "model/database.h"
#include "model/edit_journal.h"
#include "modelfiles/model_text_writer.h"
#include "session/change_replay.h"
#include "session/session_windows.h"
#include "terms/error.h"

namespace eng {
namespace {

// Resumes the display and takes back every model change made since the
// journal was opened, on every way out of the write.
class IsolationScope {
public:
    IsolationScope() : mark_(open_edit_journal()) { assert_suspend_display(); }
    ~IsolationScope() {
        take_back_edit_journal(mark_);
        retract_suspend_display();
    }
    IsolationScope(const IsolationScope&) = delete;
    IsolationScope& operator=(const IsolationScope&) = delete;

private:
    std::size_t mark_;
};

// Model's top-level model as its last recorded move left it, for the
// length of a write: the model's pending changes are reversed in the store
// without logging (as Undo enacts a step: additions before removals,
// records of nodes and arcs last), and brought back the same way when the
// write is over; the change log is not touched.  Only what was reversed
// is brought back.
class AsLastRecorded {
public:
    explicit AsLastRecorded(const Term& model) {
        const Term top = toplevel_holding(model);
        if (!top.deref().is_atom()) return;
        some_pending_entry(top.deref().as_atom(), [&](bool added, const Term& fact) {
            pass(added, exist_pred(fact)).push_back(fact);
            return false;
        });
        // Each pass keeps the facts it reversed.
        const auto reverse = [](std::vector<Term>& facts, bool (*change)(const Term&)) {
            std::size_t kept = 0;
            for (Term& fact : facts)
                if (change(fact)) facts[kept++] = std::move(fact);
            facts.resize(kept);
        };
        for (const bool records : {false, true}) reverse(pass(true, records), take_out);
        for (const bool records : {true, false}) reverse(pass(false, records), put_in);
    }
    ~AsLastRecorded() {
        for (const bool records : {false, true})
            for (auto it = pass(false, records).rbegin(); it != pass(false, records).rend(); ++it) take_out(*it);
        for (const bool records : {true, false})
            for (auto it = pass(true, records).rbegin(); it != pass(true, records).rend(); ++it) put_in(*it);
    }
    AsLastRecorded(const AsLastRecorded&) = delete;
    AsLastRecorded& operator=(const AsLastRecorded&) = delete;

private:
    static bool take_out(const Term& fact) { return my_retract(copy_term(fact)); }
    static bool put_in(const Term& fact) { return my_assert(fact); }
    std::vector<Term>& pass(bool added, bool records) { return passes_[added][records]; }

    // The pending facts by kind (removed, added) and by whether they are
    // records, each in the order of the log.
    std::vector<Term> passes_[2][2];
};

}  // namespace

bool cutout(const Term& model, const Term& selection) {
    const bool selected_only = selection.deref().is_atom(Atom("yes"));
    std::vector<Term> links;
    const Term link = Term::var();
    find_all_links(model, link, [&] {
        links.push_back(link.deref());
        return false;
    });
    for (const Term& l : links)
        if (!selected_only || doomed(l)) sever_links(l, model);
    return false;
}

bool save_isolated(const Term& file, const Term& model, const Term& date, const Term& selection,
                   const Term& flag) {
    bool written = false;
    try {
        const AsLastRecorded recorded(model);
        IsolationScope scope;
        cutout(model, selection);
        written = ryn_save(file, model, date, selection, flag);
    } catch (const EngineError& e) {
        if (!is_io_error(e.term())) throw;
        finish_progress_dialogue();
        warn_bad_access(e.term());
        return false;
    }
    if (!written) finish_progress_dialogue();
    return written;
}

}  // namespace eng
