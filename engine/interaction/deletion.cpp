#include "interaction/deletion.h"

#include <functional>
#include <optional>
#include <vector>

#include "diagram/drawing_styles.h"
#include "diagram/highlights.h"
#include "diagram/window_drawing.h"
#include "diagram/window_titles.h"
#include "editing/border_services.h"
#include "editing/component_links.h"
#include "editing/deletion.h"
#include "editing/edit_effects.h"
#include "editing/edit_scope.h"
#include "editing/parameters.h"
#include "frontend/frontend_wrappers.h"
#include "interaction/collected_answers.h"
#include "interaction/dissolving.h"
#include "interaction/selection_abilities.h"
#include "model/class_catalogue.h"
#include "model/drawing_containment.h"
#include "model/graph_reading.h"
#include "model/link_chains.h"
#include "model/vocabulary_terms.h"
#include "session/highlight.h"
#include "session/session_windows.h"
#include "session/step_settling.h"
#include "terms/error.h"
#include "terms/order.h"

namespace eng {

namespace {

const Atom influence_a("influence"), flow_a("flow"), squirt_a("squirt"), relation_a("relation"),
    submodel_a("submodel");

DeletionMode read_mode() { return deletion_mode(tk_get_pref(Term::atom("deleteEndToEnd"))); }

std::optional<Atom> type_of(const Term& element) {
    const std::optional<Atom> e = vocabulary::atom_of(element);
    return e ? graph::type_of(*e) : std::nullopt;
}

bool of_class(const Term& element, Atom cls) {
    const std::optional<Atom> e = vocabulary::atom_of(element);
    return e && graph::has_class(*e, cls);
}

// Still a node placed in the model or an arc with its ends.
bool still_there(const Term& element) {
    const std::optional<Atom> e = vocabulary::atom_of(element);
    return e && (graph::container(*e) || graph::ends(*e));
}

bool lit_below_3(const Term& element) {
    const std::optional<Term> level = recorded_level(element);
    return level && level->is_int() && level->as_int() < 3;
}

std::vector<Term> sorted_set(std::vector<Term> terms) {
    sort_terms(terms, true);
    return terms;
}

// The doomed elements other than the model, in the order their levels
// were set.  A snapshot: marking and deleting change the records.
std::vector<Term> doomed_besides(const Term& model) {
    std::vector<Term> marked;
    const Term element = Term::var();
    doomed(element, [&] {
        const Term e = element.deref();
        if (!identical(e, model)) marked.push_back(e);
        return false;
    });
    return marked;
}

std::vector<Term> victims_in(const Term& model, DeletionMode mode) {
    std::vector<Term> admitted;
    for (const Term& v : sorted_set(doomed_besides(model)))
        if (deletable(model, mode, v)) admitted.push_back(v);
    return admitted;
}

// The marking was made when the selection was: a link joined to a doomed
// element since would otherwise go only as a part of its end's removal,
// leaving the cloud or border node at its other end without links and a
// chain across a border without its repair.
void renew_marking(const Term& model, DeletionMode mode) {
    for (const Term& e : doomed_besides(model))
        if (deletable(model, mode, e)) renew_deletes(e, mode);
}

std::vector<Term> affected_by(const std::vector<Term>& victims) {
    std::vector<Term> affected;
    for (const Term& v : victims) {
        const Term other = Term::var();
        presence_affects(v, other, [&] {
            affected.push_back(other.deref());
            return false;
        });
    }
    std::vector<Term> out;
    for (const Term& s : sorted_set(affected)) {
        bool victim = false;
        for (const Term& v : victims) victim = victim || identical(s, v);
        if (!victim) out.push_back(s);
    }
    return out;
}

// A top influence makes the generated program of every model holding it
// out of date.
void mark_holders_out_of_date(const Term& influence) {
    if (!is_top_arc(influence)) return;
    const Term holder = Term::var();
    for (const Term& h : collected_answers(holder, [&](Cont k) { return find_all_comps(holder, influence, k); }))
        add_parameter(h, Term::integer(1), Term::atom("c_new"), Term::integer(0));
}

// The partner sections inside the submodel of the links at its border,
// erased before the submodel dissolves.
void erase_partner_sections(const Term& submodel) {
    const Term link = Term::var(), partner = Term::var();
    for (const Term& l : collected_answers(link, [&](Cont k) { return find_all_links(submodel, link, k); }))
        for (const Term& p :
             collected_answers(partner, [&](Cont k) { return has_outer_equiv(partner, submodel, l, k); }))
            off(p);
}

void pass(const std::vector<Term>& victims, const std::function<bool(const Term&)>& fits,
          const std::function<void(const Term&)>& kill) {
    for (const Term& v : victims)
        if (still_there(v) && fits(v)) kill(v);
}

bool delete_marked(const Term& model) {
    const DeletionMode mode = read_mode();
    renew_marking(model, mode);
    const std::vector<Term> victims = victims_in(model, mode);
    if (victims.empty()) return false;
    const std::vector<Term> affected = affected_by(victims);
    const auto kill = [&](const Term& v) { kill_primitive(v, mode); };

    pass(victims, [](const Term& v) { return type_of(v) == influence_a; },
         [&](const Term& v) {
             mark_holders_out_of_date(v);
             kill(v);
         });
    pass(victims,
         [](const Term& v) {
             const std::optional<Atom> t = type_of(v);
             return t == flow_a || t == squirt_a || t == relation_a;
         },
         kill);
    pass(victims, [](const Term& v) { return is_of_sort(v, Term::atom("box")) && !of_class(v, submodel_a); }, kill);
    pass(victims, [](const Term& v) { return of_class(v, submodel_a); },
         [&](const Term& v) {
             erase_partner_sections(v);
             dissolve_component(v);
             kill(v);
         });
    // A victim that went with another one leaves no drawing or highlight.
    for (const Term& v : victims)
        if (!still_there(v)) {
            off(v);
            forget_highlit_obj(Term::var(), v);
        }

    for (const Term& s : affected) {
        if (!still_there(s)) continue;
        hooks::spread_colour(s, Term::atom("dims"));
        update_captions(s);
    }
    set_selection_abilities(model);
    return true;
}

// A submodel a replayed step takes away, as a deletion here takes it: in
// the section mode each section at its box that is carried on inside goes
// first, with its partner inside, as the marking of the submodel takes
// them; then what the submodel holds is dissolved.
bool delete_as_dissolved(const Term& submodel) {
    if (read_mode() == DeletionMode::sections) {
        const Term link = Term::var(), partner = Term::var();
        for (const Term& l : collected_answers(link, [&](Cont k) { return find_all_links(submodel, link, k); })) {
            const std::vector<Term> partners =
                collected_answers(partner, [&](Cont k) { return has_outer_equiv(partner, submodel, l, k); });
            if (partners.empty()) continue;
            for (const Term& section : partners)
                if (still_there(section)) {
                    mark_holders_out_of_date(section);
                    do_delete(section);
                }
            if (still_there(l)) {
                mark_holders_out_of_date(l);
                do_delete(l);
            }
        }
    }
    return dissolve_component(submodel);
}

}  // namespace

bool deletable(const Term& model, DeletionMode mode, const Term& element) {
    if (contains(model, element)) return true;
    if (mode != DeletionMode::end_to_end) return false;
    const std::optional<Atom> e = vocabulary::atom_of(element);
    if (!e || !graph::ends(*e)) return false;
    std::vector<Atom> chain = sections_before(*e);
    chain.push_back(*e);
    for (Atom later : sections_after(*e)) chain.push_back(later);
    for (Atom section : chain)
        if (lit_below_3(Term(section)) && contains(model, Term(section))) return true;
    return false;
}

void kill_primitive(const Term& element, DeletionMode mode) {
    off(element);
    forget_highlit_obj(Term::var(), element);
    if (mode == DeletionMode::end_to_end)
        fast_delete(element);
    else
        do_delete(element);
}

bool delete_net(const Term& model) {
    const std::optional<Atom> m = vocabulary::atom_of(model);
    const std::optional<Atom> top = m ? toplevel_model(*m) : std::nullopt;
    try {
        return as_one_edit([&] { return delete_marked(model); });
    } catch (...) {
        // The model is as it was before the deletion, or as far back as
        // the memory allowed; the windows are drawn again from it, over
        // what the deletion had erased or moved, each as far as it can be:
        // the deletion's own error is the one reported.
        if (top) redraw_windows_within(*top);
        throw;
    }
}

bool delete_by_dlg(const Term& element) {
    remove_highlights();
    recursive_highlight(element, WalkDirection::from, Reference::base, read_mode());
    const std::optional<Atom> e = vocabulary::atom_of(element);
    if (!e) return false;
    const std::optional<Atom> top = toplevel_model(*e);
    return top && delete_net(Term(*top));
}

void provide_deletion() {
    hooks::delete_by_dlg.fill([](const Term& element) { return delete_by_dlg(element); });
    // A replayed step that takes a submodel away deletes and dissolves what
    // the person has put into it since, as a deletion here does.
    hooks::dissolve_component.fill([](const Term& submodel) { return delete_as_dissolved(submodel); });
}

}  // namespace eng
