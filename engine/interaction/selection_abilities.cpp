/*
 * Works out which menu entries the selection allows, sends them through the update_ability hook,
 * and answers the window goals that touch selection, focus and highlights. Level 0 elements inside
 * the model are looked for first, level 1 ones only when there are none, and the model itself
 * stands in when both are empty. The search stops at two elements, enough to tell none, one and
 * several apart. embrace reaches the same computation through a window, and nothing is kept here
 * between calls.
 */
#include "interaction/selection_abilities.h"

#include <unordered_map>
#include <vector>

#include "diagram/caption_focus.h"
#include "diagram/highlights.h"
#include "diagram/window_titles.h"
#include "interaction/caption_commit.h"
#include "interaction/collected_answers.h"
#include "model/class_catalogue.h"
#include "model/drawing_containment.h"
#include "session/highlight.h"
#include "session/session_windows.h"
#include "terms/order.h"

namespace eng {

namespace {

// Up to two distinct elements inside Model, Model left out, lit at the
// level: the menus only ask whether there is none, one or more, so a large
// selection is not gathered whole.  An element lies inside Model when one
// of its containers does; the answer is kept per container, as the lit
// elements mostly share a few.
std::vector<Term> lit_inside(const Term& model, int64_t level) {
    std::unordered_map<Atom, bool> container_inside;
    auto inside = [&](const Term& element) {
        const Term& e = element.deref();
        if (!e.is_atom()) return contains(model, e);
        for (Atom c : containers_of(e.as_atom())) {
            // Each container is asked about once per search: a hundred lit elements sharing three
            // containers cost at most three calls of contains.
            auto [at, fresh] = container_inside.try_emplace(c, false);
            if (fresh) at->second = contains(model, Term(c));
            if (at->second) return true;
        }
        return false;
    };
    std::vector<Term> out;
    const Term object = Term::var();
    get_highlit_obj(Term::integer(level), object, [&] {
        const Term o = object.deref();
        // With at most two elements kept, comparing with the first is enough to bar repeats; the
        // containment test comes last, after the two simple ones.
        if (identical(o, model) || (!out.empty() && identical(o, out.front())) || !inside(o)) return false;
        out.push_back(o);
        return out.size() == 2;
    });
    return out;
}

void send(const Term& model, const char* item, const char* menu, const char* label, bool on) {
    hooks::update_ability(model, Term::atom(item), Term::atom(menu), Term::atom(label), Term::integer(on ? 1 : 0));
}

}  // namespace

void set_selection_abilities(const Term& model) {
    std::vector<Term> chosen = lit_inside(model, 0);
    bool a = false, b = false;
    if (!chosen.empty()) {
        a = b = true;
    } else if (!(chosen = lit_inside(model, 1)).empty()) {
        b = true;
    } else {
        chosen = {model};
    }
    // The cap of two keeps this exact: five lit elements arrive as two, so Properties... is off.
    const bool p = chosen.size() == 1 && !is_of_sort(chosen[0], Term::atom("no_properties"));
    send(model, "none", "file", "{Save selection as...}", a);
    send(model, "none", "edit", "Cut", a);
    send(model, "none", "edit", "Copy", a);
    send(model, "none", "edit", "Delete", b);
    send(model, "none", "edit", "{Reroute links}", b);
    send(model, "none", "edit", "{Align to grid}", b);
    send(model, "none", "edit", "Properties...", p);
}

void prioritize_window(const Term& window) { make_current(window); }

bool embrace(const Term& window, const Term& element) {
    const Term model = Term::var();
    TrailScope undo;
    if (!shows_model(window, model)) return false;
    set_selection_abilities(model);
    const Term& e = element.deref();
    // By now the entries have been sent; 0 only skips the caption.
    if (e.is_int() && e.as_int() == 0) return true;
    give_focus(e);
    return true;
}

bool abandon() { return finish_old_edit(Term::atom("none")); }

void abandon_eqn() {}

void remove_highlights() {
    const Term object = Term::var();
    // Gathered before the loop, since forget_highlit_obj changes the highlights this search reads.
    for (const Term& o : collected_answers(object, [&](Cont k) { return get_highlit_obj(Term::var(), object, k); })) {
        normalize(o);
        forget_highlit_obj(Term::var(), o);
    }
}

void run_settings_tweaked(const Term& model) { send(model, "save", "file", "Save", true); }

}  // namespace eng
