#include "menus/isolated_saves.h"

#include <vector>

#include "dialog/progress_messages.h"
#include "editing/component_links.h"
#include "editing/severed_links.h"
#include "interaction/deletion_marking.h"
#include "menus/write_failures.h"
#include "model/edit_journal.h"
#include "modelfiles/model_text_writer.h"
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
