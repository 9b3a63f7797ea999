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
        const std::vector<Term> entries = pending_entries(top.deref().as_atom());
        for (const bool records : {false, true})
            for (const Term& e : entries)
                if (e.is_compound(add_a, 1) && exist_pred(e.arg(0)) == records && my_retract(copy_term(e.arg(0))))
                    reversed_.push_back(e);
        for (const bool records : {true, false})
            for (const Term& e : entries)
                if (e.is_compound(remove_a, 1) && exist_pred(e.arg(0)) == records && my_assert(e.arg(0)))
                    reversed_.push_back(e);
    }
    ~AsLastRecorded() {
        for (auto it = reversed_.rbegin(); it != reversed_.rend(); ++it) {
            const Term& fact = it->arg(0);
            if (it->is_compound(add_a, 1)) my_assert(fact);
            else my_retract(copy_term(fact));
        }
    }
    AsLastRecorded(const AsLastRecorded&) = delete;
    AsLastRecorded& operator=(const AsLastRecorded&) = delete;

private:
    const Atom add_a{"add"}, remove_a{"remove"};
    std::vector<Term> reversed_;  // in the order reversed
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
