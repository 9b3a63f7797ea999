#include "menus/clipboard_commands.h"

#include <vector>

#include "dialog/progress_messages.h"
#include "frontend/canvas_description.h"
#include "frontend/file_commands.h"
#include "frontend/messages.h"
#include "frontend/progress_box.h"
#include "interaction/selection_abilities.h"
#include "menus/edit_commands.h"
#include "menus/isolated_saves.h"
#include "menus/model_loading.h"
#include "model/database.h"
#include "model/drawing_containment.h"
#include "model/hosts_and_ghosts.h"
#include "session/highlight.h"
#include "support/spare_room.h"
#include "terms/error.h"
#include "terms/fact_store.h"
#include "terms/order.h"
#include "terms/unify.h"
#include "text/file_streams.h"

namespace eng {
namespace {

const Atom cut_a("cut"), copy_a("copy"), lost_ghost_a("lost_ghost_in_seln");

bool cut_or_copy(const Term& window, bool cutting, const Term& progress) {
    const Term model = Term::var();
    if (!get_edit_model(window, model, Term::var())) return false;
    const std::optional<Term> clip = clipboard_file();
    if (!clip) return false;
    const Term date = date_is();
    facts().retractall(Term::compound(lost_ghost_a, {Term::var(), Term::var()}));
    record_lost_ghosts(model);
    // A copy killed midway left its temporary file beside the clipboard.
    // Engines that share the preferences folder may be writing theirs right
    // now, so only those whose writer has ended go.  The folder is the one
    // the front end named at start, already the system's path.
    remove_stale_temporaries(clip->as_atom().text(), StaleTemporaries::of_ended_writers);
    if (!save_isolated(*clip, model, date, Term::atom("yes"), Term::atom("no"))) return false;
    if (!cutting) return true;
    reassure_user(Term::atom("pl_action"), progress);
    return delete_as_one_move(model);
}

// Whether some element drawn inside Model stands for another (a ghost, or
// a section of a chain with a bow tie elsewhere).  Each such element is a
// node of the model's tree or a line ending at one, so the store's own
// walk of that tree finds it far more cheaply than the drawing walk, and
// a model without one is passed over at once.
bool stands_for_another(const Term& model) {
    auto differs = [](Atom e) {
        const std::optional<Atom> base = base_of(e);
        return base && *base != e;
    };
    const Term node = Term::var();
    return descendent(model, node, [&] {
        const Atom n = node.deref().as_atom();
        if (differs(n)) return true;
        for (Atom line : structure::arcs_into(n))
            if (differs(line)) return true;
        return false;
    });
}

}  // namespace

std::optional<Term> clipboard_file() {
    const Term dir = Term::var();
    if (!facts().first(Term::compound("use_pref_dir", {dir})) || !dir.deref().is_atom()) return std::nullopt;
    return Term::atom_from_internal(dir.deref().as_atom().text() + "/clipboard.pl");
}

void record_lost_ghosts(const Term& model) {
    if (!stands_for_another(model)) return;
    std::vector<Term> elements;
    const Term e = Term::var();
    contains(model, e, [&] {
        elements.push_back(e.deref());
        return false;
    });
    for (const Term& element : elements) {
        TrailScope scope;
        const Term base = Term::var();
        if (!find_base(element, base) || identical(base.deref(), element)) continue;
        if (get_highlit_obj(Term::integer(0), base.deref()) && contains(model, base.deref())) continue;
        facts().assertz(Term::compound(lost_ghost_a, {element, base.deref()}));
    }
}

bool edit_cut_or_copy(const Term& window, const Term& item) {
    const Term& it = item.deref();
    if (!it.is_atom(cut_a) && !it.is_atom(copy_a)) return false;
    const Term progress = Term::list({Term::atom_from_internal(expand_message(it))});
    // A model text that could not be written closes the box as it tells
    // the person so.
    ProgressBoxOpen box(window);
    reassure_user(Term::atom("pl_action"), progress);
    const bool done = cut_or_copy(window, it.is_atom(cut_a), progress);
    box.close();
    return done;
}

bool edit_paste(const Term& window) {
    const Term model = Term::var(), point = Term::var();
    if (!get_edit_model(window, model, point)) return false;
    // No target recorded: the menu bar's Edit menu, placed from where the
    // material was written.
    if (point.deref().is_var()) unify(point, model);
    const std::optional<Term> clip = clipboard_file();
    if (!clip || !my_file_exists(*clip)) return false;
    if (!stick_model_in(window, model, *clip, Term::compound("insert", {point.deref()}))) return false;
    // The paste stands as one move: its menu entries follow on the room
    // kept aside, so that no error is answered for it.
    run_on_spare_room([&] { set_selection_abilities(model); });
    return true;
}

}  // namespace eng
