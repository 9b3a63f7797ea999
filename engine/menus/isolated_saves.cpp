#include "menus/isolated_saves.h"

#include <new>
#include <optional>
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
#include "session/autosave_records.h"
#include "session/change_replay.h"
#include "session/session_windows.h"
#include "support/spare_room.h"
#include "terms/error.h"

namespace eng {
namespace {

// The model as the write sees it, for the length of a write: nothing is
// drawn; the pending changes of its top-level model are reversed in the
// store without logging (as Undo enacts a step: additions before removals,
// records of nodes and arcs last), so that the write sees the model its
// last recorded move left; and every model change made meanwhile is
// journalled.  end() takes those changes back, brings the reversed facts
// back and resumes the display, on every way out; the change log is not
// touched.  Only what was reversed is brought back.
//
// Bringing back asks for memory (a fact put back into the store), so it
// is done with the spare room let go of, and fact by fact: where memory
// still gives out, the rest is brought back all the same, and the model's
// autosave stops with no_autosave shown, since its log no longer gives
// back the model in the store.  Nothing of this raises, so that the
// destructor, which ends a write left by an exception, cannot end the
// engine.
class IsolatedModel {
public:
    explicit IsolatedModel(const Term& model) : top_(toplevel_holding(model).deref()) {
        try {
            assert_suspend_display();
            suspended_ = true;
            reverse_pending();
            journal_ = open_edit_journal();
        } catch (...) {
            // Begun but not made: the destructor will not run.
            end();
            throw;
        }
    }
    ~IsolatedModel() { end(); }
    IsolatedModel(const IsolatedModel&) = delete;
    IsolatedModel& operator=(const IsolatedModel&) = delete;

    // Puts the model back as it was; false when memory kept some of it
    // from coming back (no_autosave has then been shown, as far as memory
    // allowed).
    bool end() noexcept {
        if (ended_) return whole_;
        ended_ = true;
        {
            const SpareRoomInUse room;
            if (journal_) whole_ &= guarded([&] { take_back_edit_journal(*journal_); });
            // Newest first.
            for (auto it = reversed_.rbegin(); it != reversed_.rend(); ++it)
                whole_ &= guarded([&] { it->taken_out ? my_assert(it->fact) : my_retract(it->copy); });
            if (suspended_) whole_ &= guarded([] { retract_suspend_display(); });
        }
        if (!whole_ && top_.is_atom()) guarded([&] { give_up_autosave(top_, memory_error()); });
        return whole_;
    }

private:
    // One reversed pending fact: an addition taken out, or a removal put
    // in (with a copy to take it out again by, made before any change).
    struct Reversed {
        Term fact;
        Term copy;
        bool taken_out;
    };

    template <class Act>
    static bool guarded(Act act) noexcept {
        try {
            act();
            return true;
        } catch (...) {
            return false;
        }
    }

    void reverse_pending() {
        if (!top_.is_atom()) return;
        // The pending facts by kind (removed, added) and by whether they
        // are records, each in the order of the log.
        std::vector<Reversed> passes[2][2];
        std::size_t count = 0;
        some_pending_entry(top_.as_atom(), [&](bool added, const Term& fact) {
            passes[added][exist_pred(fact)].push_back({fact, added ? Term() : copy_term(fact), added});
            ++count;
            return false;
        });
        // Room to note every reversal, taken before the first, so that
        // noting one cannot fail after the store has changed.
        reversed_.reserve(count);
        const auto reverse = [&](std::vector<Reversed>& pass) {
            for (Reversed& r : pass)
                if (r.taken_out ? my_retract(copy_term(r.fact)) : my_assert(r.fact)) reversed_.push_back(std::move(r));
        };
        for (const bool records : {false, true}) reverse(passes[true][records]);
        for (const bool records : {true, false}) reverse(passes[false][records]);
    }

    Term top_;
    std::vector<Reversed> reversed_;
    std::optional<std::size_t> journal_;
    bool suspended_ = false;
    bool ended_ = false;
    bool whole_ = true;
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

// Flag is not used, as ryn_save/5 does not use it.
bool save_isolated(const Term& file, const Term& model, const Term& date, const Term& selection, const Term&) {
    keep_spare_room();
    std::optional<Term> unwritten;  // why the model text was not made
    ModelTextWrite outcome = ModelTextWrite::not_opened;
    try {
        IsolatedModel isolated(model);
        cutout(model, selection);
        outcome = write_model_text(file, model, date, selection);
        if (outcome == ModelTextWrite::unwritable)
            unwritten = Term::compound("domain_error", {Term::atom("model_text"), model.deref()});
        isolated.end();
    } catch (const std::bad_alloc&) {
        unwritten = memory_error();
    } catch (const EngineError& e) {
        if (!is_io_error(e.term())) throw;
        finish_progress_dialogue();
        warn_bad_access(e.term());
        return false;
    }
    if (outcome == ModelTextWrite::written && !unwritten) return true;
    finish_progress_dialogue();
    if (unwritten) warn_model_text_unwritten(file, *unwritten);
    return false;
}

}  // namespace eng
