#include "interaction/caption_commit.h"

#include <optional>
#include <string>
#include <vector>

#include "diagram/caption_focus.h"
#include "diagram/window_titles.h"
#include "editing/edit_effects.h"
#include "editing/parameters.h"
#include "frontend/canvas_editing.h"
#include "frontend/command_door.h"
#include "frontend/front_lists.h"
#include "frontend/messages.h"
#include "interaction/default_references.h"
#include "model/captions.h"
#include "model/class_catalogue.h"
#include "model/drawing_containment.h"
#include "model/hosts_and_ghosts.h"
#include "session/abandoned_moves.h"
#include "session/move_end.h"
#include "session/session_windows.h"
#include "support/atom_helpers.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom name_a("name"), relation_a("relation"), no_caption_a("/no_caption/"), blank_a(" ");

void warn(const Term& message) { query(message, "warning", "top", Term::list({Term::atom("ok")})); }

// The first answer of a relation, as a term; empty when it has none.
template <class Relation>
std::optional<Term> first_of(Relation&& relation) {
    const Term out = Term::var();
    std::optional<Term> found;
    relation(out, [&] {
        found = copy_term(out);
        return true;
    });
    return found;
}

// Each answer once, in the order first given, as a snapshot: the callers
// change the model while they walk the answers.
template <class Relation>
std::vector<Term> distinct_answers(Relation&& relation) {
    std::vector<Term> out;
    const Term answer = Term::var();
    relation(answer, [&] {
        const Term a = answer.deref();
        for (const Term& seen : out)
            if (identical(seen, a)) return false;
        out.push_back(copy_term(a));
        return false;
    });
    return out;
}

bool is_blank_text(const Term& text) {
    return safe_tcl_eval(Term::list({Term::atom("string is space"), safe_list(text)}), "1");
}

// The first of backslash, full stop and slash that the text holds.
std::optional<char> forbidden_char(const Term& text) {
    const std::optional<std::string> t = atomic_text(text);
    if (!t) return std::nullopt;
    for (char c : {'\\', '.', '/'})
        if (t->find(c) != std::string::npos) return c;
    return std::nullopt;
}

// The checks in order; the first that refuses the text warns and gives
// true.
bool refused(const Term& base, const Term& model, const Term& old_caption, const Term& text) {
    if (is_blank_text(text)) {
        warn(Term::compound("invisible_caption", {old_caption}));
        return true;
    }
    if (cannot_call_in(base, model, text)) {
        warn(Term::compound("caption_clash", {old_caption, text}));
        return true;
    }
    if (is_of_sort(base, Term::atom("no_properties"))) return false;
    if (auto c = forbidden_char(text)) {
        warn(Term::compound("dodgy_chars", {old_caption, text, Term::atom_from_internal(std::string(1, *c))}));
        return true;
    }
    return false;
}

bool names_match(const Term& element, const Term& name) {
    const Term own = Term::var();
    if (get_av_pair(element, Term::integer(0), Term(name_a), own) && identical(own, name)) return true;
    const Term caption = Term::var();
    return caption_for(element, caption) && identical(caption, name);
}

}  // namespace

bool finish_old_edit(const Term& pressed) {
    if (suspend_display()) return true;
    const std::optional<Term> focus = first_of([](const Term& f, Cont k) { return has_focus(f, k); });
    if (!focus || focus->deref().is_atom(Atom("{}"))) return true;
    const Term base = Term::var(), window = Term::var();
    if (!find_base(*focus, base)) return false;
    // The text is read from the current window; none is current once that
    // window was closed, and a closed window is asked for nothing.
    if (!find_current(window)) return true;
    const Term text = get_text(window, base);
    if (identical(pressed, *focus) || text.is_atom(no_caption_a)) return true;
    const Term typed = text.is_atom(Atom("")) ? Term(blank_a) : text;
    const Term old_caption = Term::var();
    // An element without a name shows a blank, a relation too.
    if (!caption_for(base, old_caption)) unify(old_caption, Term(blank_a));
    const std::optional<Term> model = first_of([&](const Term& m, Cont k) { return find_all_comps(m, base, k); });
    if (!model) return false;
    if (identical(typed, old_caption)) return true;
    if (refused(base, *model, old_caption, typed)) {
        update_captions(*focus);
        return false;
    }
    // The new name stands only with its move end: raising before it, the
    // name goes back with the error and the windows are drawn again.
    OwnChanges renaming(changes_owner_of(*model));
    if (!change_name(base, typed)) return false;
    finish_own_move(renaming, *model, Term::integer(1));
    return true;
}

bool cannot_call_in(const Term& component, const Term& model, const Term& name, Cont k) {
    const Term captionless = Term::atom("captionless");
    for (const Term& c : distinct_answers([&](const Term& e, Cont kk) { return find_all_comps(model, e, kk); })) {
        if (!appears(c) || is_of_sort(c, captionless) || identical(c, component) || !names_match(c, name)) continue;
        if (k()) return true;
    }
    return false;
}

bool cannot_call_in(const Term& component, const Term& model, const Term& name) {
    return cannot_call_in(component, model, name, [] { return true; });
}

bool change_name(const Term& component, const Term& name) {
    const Term zero = Term::integer(0), two = Term::integer(2), key(name_a);
    if (!add_parameter(component, zero, key, name)) {
        Term host = component;
        if (find_type(component, Term(relation_a))) {
            const Term found = Term::var();
            if (!find_name_host(component, found)) return false;
            host = found.deref();
        }
        if (!add_parameter(host, two, key, name)) return false;
    }
    for (const Term& affected :
         distinct_answers([&](const Term& x, Cont k) { return status_affects(component, x, k); })) {
        update_captions(affected);
        update_default_refs_in_eqns(affected);
    }
    update_captions(component);
    return true;
}

}  // namespace eng
