/*
 * Chooses what a double click on an element opens, by the element's type, and carries the dialog's
 * reply back into the model. Submodels get a new window, links a relation dialog, texts a placing
 * dialog, and classes with a function an equation dialog. The dialog branches share one course:
 * read the stored values, run the dialog, write the accepted reply, redraw or recolour, then end
 * the move on the model the element is drawn in. Role rows go through role_ref_to_stat in both
 * directions, first to show the stored lists and later to rebuild them.
 */
#include "interaction/element_double_click.h"

#include <optional>
#include <vector>

#include "dialog/dialog_opening.h"
#include "dialog/element_dialogs.h"
#include "diagram/component_boxes.h"
#include "diagram/drawn_moves.h"
#include "diagram/window_drawing.h"
#include "editing/input_links.h"
#include "editing/location_kinds.h"
#include "editing/model_lookups.h"
#include "editing/parameters.h"
#include "editing/stored_roles.h"
#include "interaction/caption_commit.h"
#include "interaction/collected_answers.h"
#include "interaction/model_windows.h"
#include "interaction/propagation.h"
#include "model/captions.h"
#include "model/class_catalogue.h"
#include "model/containment.h"
#include "model/link_chains.h"
#include "model/parameter_kinds.h"
#include "session/abandoned_moves.h"
#include "session/move_end.h"
#include "session/session_windows.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom none_a("none"), minus_a("-"), empty_a(""), comment_a("comment"), can_lookup_a("can_lookup");

// The order matters: open_submodel_window pairs each depth with its key by index and passes the
// depths to new_window_for as a plain list in this order.
const char* const depth_keys[] = {"ghost_link", "influence", "variable", "flow",    "compartment",
                                  "submodel",   "caption",   "text",     "sections"};

Term level(int64_t n) { return Term::integer(n); }

std::optional<Term> first_answer(FunctionRef<bool(const Term& out)> relation) { return lookups::first_value(relation); }

// Branch 1 -------------------------------------------------------------------

std::optional<Term> top_model_above(const Term& element) {
    // Climbs from the element itself, so a top-level element is its own answer; a climb that runs
    // out of containers gives nothing.
    std::optional<Term> at = element.deref();
    while (at) {
        if (is_toplevel(*at)) return at;
        at = lookups::drawn_in(*at);
    }
    return std::nullopt;
}

bool open_submodel_window(const Term& window, const Term& submodel) {
    // An edit still in progress is finished first, and if that fails no window is opened.
    if (!finish_old_edit(Term(none_a))) return false;
    std::vector<Term> depths;
    for (const char* key : depth_keys) {
        const std::optional<Term> depth =
            first_answer([&](const Term& d) { return get_display_depth(window, Term::atom(key), d); });
        // All depths are read before the new window is made, so a missing one leaves no
        // half-prepared window behind.
        if (!depth) return false;
        depths.push_back(*depth);
    }
    const std::optional<Term> top = top_model_above(submodel);
    const Term made = Term::var();
    if (!top || !new_window_for(submodel, *top, made, Term::list(depths), Term::integer(0))) return false;
    // The depths go in before the redraw, so that it draws the submodel to the same depths as the
    // window clicked in.
    for (std::size_t i = 0; i < depths.size(); ++i) set_display_depth(made, Term::atom(depth_keys[i]), depths[i]);
    redraw_window(made);
    return true;
}

// Branch 2 -------------------------------------------------------------------

struct RelationDialog {
    // The element the reply is stored on. The keys are single values and the pairs are role rows;
    // the dialog lists show the keys first, and store_relation_reply splits the reply by that
    // order.
    Term host;
    std::vector<Term> keys, pairs;
};

std::optional<Term> only_name_host(const Term& object) {
    const Term h = Term::var();
    std::vector<Term> hosts = collected_answers(h, [&](Cont k) { return find_name_host(object, h, k); });
    sort_terms(hosts, true);
    // An object with no name host, or with several, gets no relation dialog, and doubleclick_on
    // goes on to its later cases.
    if (hosts.size() != 1) return std::nullopt;
    return hosts.front();
}

std::vector<Term> role_pairs(const Term& host) {
    // The roles are looked up from the link's destination; without one there are no rows.
    const std::optional<Term> dest = first_answer([&](const Term& d) { return terminates(host, d); });
    if (!dest) return {};
    const Term holder = Term::var(), ref = Term::var();
    const Term pair = Term::compound(minus_a, {holder, ref});
    std::vector<Term> pairs = collected_answers(pair, [&](Cont k) {
        return get_link_source_data(host, *dest, Term::var(), Term::var(), holder, ref, Term::var(), k);
    });
    sort_terms(pairs, true);
    return pairs;
}

std::optional<RelationDialog> relation_dialog_for(const Term& object, const Term& kind) {
    const std::optional<Term> host = only_name_host(object);
    if (!host) return std::nullopt;
    if (kind.deref().is_atom(Atom("relation")))
        return RelationDialog{*host, {Term::atom("exclusive"), Term(can_lookup_a)}, {}};
    if (!kind.deref().is_atom(Atom("influence"))) return std::nullopt;
    std::vector<Term> pairs = role_pairs(*host);
    if (pairs.empty()) return std::nullopt;
    // A single role leaves nothing to choose between, so the dialog opens without rows. No roles
    // at all means no dialog, one means the use_sofar key alone, and two give two rows.
    if (pairs.size() < 2) pairs.clear();
    return RelationDialog{*host, {Term::atom("use_sofar")}, pairs};
}

Term level2_or(const Term& element, const char* key, const Term& otherwise) {
    return first_answer([&](const Term& v) { return get_av_pair(element, level(2), Term::atom(key), v); })
        .value_or(otherwise);
}

// The role rows' replies back into the two stored lists; '' for an empty
// one.  Empty when the replies do not match the rows.
std::optional<std::pair<Term, Term>> role_lists(const std::vector<Term>& pairs, const std::vector<Term>& replies) {
    // Both lists start as unbound variables and grow at their open tails as role_ref_to_stat adds
    // entries. For references 4 and -2 with replies 0 and 1, suppressed ends as [4] and enabled as
    // [-2].
    const Term suppressed = Term::var(), enabled = Term::var();
    if (!replies.empty()) {
        if (replies.size() != pairs.size()) return std::nullopt;
        for (std::size_t i = 0; i < pairs.size(); ++i)
            if (!role_ref_to_stat(pairs[i], suppressed, enabled, replies[i])) return std::nullopt;
    }
    // Ends an open list by binding its tail to nil. A list that received no entry is itself that
    // tail, so it turns into nil and is caught by the test below.
    const auto closed = [](const Term& open) {
        Term tail = open.deref();
        while (tail.is_cons()) tail = tail.arg(1).deref();
        if (tail.is_var()) unify(tail, Term(atoms::nil));
        return open.deref().is_nil() ? Term(empty_a) : copy_term(open);
    };
    return std::pair{closed(suppressed), closed(enabled)};
}

bool store_relation_reply(const RelationDialog& d, const std::vector<Term>& values, const Term& comment) {
    // Guards the split that follows, which would otherwise start past the end of the values. An
    // influence with two roles has one key, so of three values the first belongs to the key and
    // the last two are replies.
    if (values.size() < d.keys.size()) return false;
    const std::vector<Term> replies(values.begin() + static_cast<std::ptrdiff_t>(d.keys.size()), values.end());
    const std::optional<std::pair<Term, Term>> lists = role_lists(d.pairs, replies);
    // The replies are matched to their rows before anything is stored, so a mismatch leaves the
    // host as it was.
    if (!lists) return false;
    add_parameter(d.host, level(2), Term::atom("suppressed_roles"), lists->first);
    add_parameter(d.host, level(2), Term::atom("enabled_roles"), lists->second);
    for (std::size_t i = 0; i < d.keys.size(); ++i) add_parameter(d.host, level(2), d.keys[i], values[i]);
    // Runs after all keys are stored, so make_role_first finds the new values in place. Only the
    // integer 1 counts as switched on.
    for (std::size_t i = 0; i < d.keys.size(); ++i)
        if (d.keys[i].is_atom(can_lookup_a) && identical(values[i], Term::integer(1))) make_role_first(d.host);
    add_parameter(d.host, level(2), Term(comment_a), comment);
    const Atom host = d.host.deref().as_atom();
    // Redraws the whole chain from its first section to its last, with the host in its place
    // between them, not just the section that holds the values.
    std::vector<Atom> chain = sections_before(host);
    chain.push_back(host);
    for (Atom a : sections_after(host)) chain.push_back(a);
    for (Atom a : chain) redisplay(Term(a));
    if (const std::optional<Term> model = lookups::drawn_in(d.host)) finish_move(*model, Term::integer(1));
    return true;
}

bool run_relation_dialog(const Term& window, const Term& kind, const RelationDialog& d) {
    // Keys and values are built side by side and must stay equal in length: each entry added to
    // one has its partner added to the other.
    std::vector<Term> keys = d.keys, values;
    for (const Term& key : d.keys) {
        const Term v = Term::var();
        get_refinement_or_0(d.host, level(2), key, v);
        values.push_back(v.deref());
    }
    for (const Term& pair : d.pairs) {
        const Term label = Term::var(), status = Term::var();
        const Term suppressed = level2_or(d.host, "suppressed_roles", Term(atoms::nil));
        const Term enabled = level2_or(d.host, "enabled_roles", Term(atoms::nil));
        // A row whose label or status cannot be worked out stops the dialog from opening at all,
        // which keeps the rows in step with the pairs.
        if (!role_ref_to_msg(pair, label) || !role_ref_to_stat(pair, suppressed, enabled, status)) return false;
        keys.push_back(label.deref());
        values.push_back(status.deref());
    }
    const Term comment = level2_or(d.host, "comment", Term(empty_a));
    const std::optional<RelationChoices> reply =
        do_relation_dialog(window, d.host, kind, Term::list(keys), Term::list(values), comment);
    if (!reply) return false;
    const Term& outcome = reply->first.deref();
    // The outcome 0 counts as handled with nothing changed, 1 stores the reply, and anything else
    // fails.
    if (outcome.is_int() && outcome.as_int() == 0) return true;
    if (!outcome.is_int() || outcome.as_int() != 1) return false;
    std::vector<Term> new_values;
    if (!reply->rest.deref().is_atom(empty_a) && !list_to_vector(reply->rest, new_values)) return false;
    return store_relation_reply(d, new_values, reply->second);
}

// Branch 3 -------------------------------------------------------------------

const Atom caption_offset_a("caption_offset");

bool run_text_dialog(const Term& window, const Term& text) {
    const std::optional<Term> stored = first_answer([&](const Term& o) { return get_shape(text, Term(caption_offset_a), o); });
    // A text without a stored offset opens the dialog at [100, 0]; nothing is stored unless the
    // reply is accepted.
    const Term offset = stored.value_or(Term::list({Term::integer(100), Term::integer(0)}));
    const std::optional<TextItemChoices> reply = do_text_item_dialog(window, text, offset);
    if (!reply) return false;
    const Term& outcome = reply->first.deref();
    if (outcome.is_int() && outcome.as_int() == 0) return true;
    if (!outcome.is_int() || outcome.as_int() != 1) return false;
    // The old offset goes only now, so that a cancelled dialog keeps it;
    // raising before the move end, the reply goes back with the error.
    OwnChanges reply_changes(changes_owner_of(text));
    if (stored) clear_shape(text, Term(caption_offset_a));
    if (!set_shape(text, Term(caption_offset_a), reply->rest)) return false;
    redisplay(text);
    if (const std::optional<Term> model = lookups::drawn_in(text))
        finish_own_move(reply_changes, *model, Term::integer(1));
    return true;
}

// Branch 4 -------------------------------------------------------------------

struct HolderState {
    // What the equation dialog may alter that matters for colouring; an empty value means the
    // holder has none, and two empty ones compare as the same.
    std::optional<Term> kind, units;
};

HolderState holder_state(const Term& holder) {
    return HolderState{first_answer([&](const Term& k) { return is_parameter(holder, k); }),
                       first_answer([&](const Term& u) { return get_av_pair(holder, level(0), Term::atom("units"), u); })};
}

bool same(const std::optional<Term>& a, const std::optional<Term>& b) {
    return a.has_value() == b.has_value() && (!a || identical(*a, *b));
}

bool run_equation_dialog(const Term& window, const Term& object) {
    const Term host = Term::var(), holder = Term::var();
    if (!find_node_with_data(object, host, holder)) return false;
    // The host is kept as a copy so that the search can start from it again after the dialog, and
    // the holder is the one the dialog is opened on.
    const Term base = copy_term(host), before = copy_term(holder);
    const HolderState was = holder_state(before);
    // The reply's changes stand only with their move end: raising before
    // it, they go back with the error and the windows are drawn again.
    OwnChanges reply_changes(changes_owner_of(base));
    if (!do_equation_dialog(window, before)) return false;
    const Term again = Term::var();
    // The node with the data is looked up afresh, since the one found before the dialog need not
    // be the one that holds it afterwards.
    const bool found = find_node_with_data(base, Term::var(), again);
    const HolderState now = found ? holder_state(again) : HolderState{};
    // The units must have been there before: a holder without units spreads dims even if nothing
    // else changed. With the same kind, units of m that stay m spread none, while m changed to km
    // spreads dims.
    const bool unchanged = found && was.units && same(was.kind, now.kind) && same(was.units, now.units);
    spread_colour(base, Term::atom(unchanged ? "none" : "dims"));
    const std::optional<Term> model = lookups::drawn_in(base);
    if (!model) return false;
    finish_own_move(reply_changes, *model, Term::integer(1));
    return true;
}

bool has_equation(const Term& kind) {
    TrailScope undo;
    return is_class_of_sort(kind, Term::atom("has_function"));
}

}  // namespace

// The order of the tests matters. An influence without roles, or a link without a single name
// host, gets no relation dialog and falls through to the text and equation cases; the click fails
// if none of them fits.
bool doubleclick_on(const Term& object) {
    const std::optional<Term> kind = first_answer([&](const Term& k) { return find_type(object, k); });
    const std::optional<Term> window = first_answer([](const Term& w) { return find_current(w); });
    if (!kind || !window) return false;
    if (kind->deref().is_atom(Atom("submodel"))) return open_submodel_window(*window, object);
    if (const std::optional<RelationDialog> dialog = relation_dialog_for(object, *kind))
        return run_relation_dialog(*window, *kind, *dialog);
    if (kind->deref().is_atom(Atom("text"))) return run_text_dialog(*window, object);
    if (has_equation(*kind)) return run_equation_dialog(*window, object);
    return false;
}

// The pair is Holder-Ref, and Ref chooses the label: none gives a fixed text, a negative integer
// is a code named by source_locn_name, and any other integer uses the caption of the holder.
bool role_ref_to_msg(const Term& pair, const Term& label) {
    const Term& p = pair.deref();
    if (!p.is_compound(minus_a, 2)) return false;
    const Term& ref = p.arg(1).deref();
    if (ref.is_atom(none_a)) return unify(label, Term::atom("without_role"));
    if (!ref.is_int()) return false;
    if (ref.as_int() < 0) return source_locn_name(ref, label);
    const Term caption = Term::var();
    TrailScope undo;
    if (!caption_for(p.arg(0), caption) || !unify(label, Term::list({Term::atom("with_role"), caption}))) return false;
    // Without this the scope would undo the label's binding on success too; on failure it is left
    // to undo whatever was bound.
    undo.keep();
    return true;
}

namespace {

// Compares by identity and binds nothing. A term that is not a list cell, such as an atom or an
// unbound tail, simply has no members.
bool member(const Term& x, const Term& list) {
    for (Term at = list.deref(); at.is_cons(); at = at.arg(1).deref())
        if (identical(at.arg(0), x)) return true;
    return false;
}

// x at the end of an open-ended list unless it is there already.
bool add_to_open(const Term& list, const Term& x) {
    Term at = list.deref();
    while (at.is_cons()) {
        if (identical(at.arg(0), x)) return true;
        at = at.arg(1).deref();
    }
    const std::vector<Term> item{x};
    // Binds the open tail to the new item followed by a fresh tail, so [4|T] with 7 added becomes
    // [4, 7|T2]. A closed list that lacks the item cannot grow, and the call fails.
    return at.is_var() && unify(at, Term::list(item, Term::var()));
}

}  // namespace

// An unbound status is read from the lists; a status of 0 or 1 is written into them. Negative
// references are off unless listed in enabled, and all others, none included, are on unless listed
// in suppressed.
bool role_ref_to_stat(const Term& pair, const Term& suppressed, const Term& enabled, const Term& status) {
    const Term& p = pair.deref();
    if (!p.is_compound(minus_a, 2)) return false;
    const Term& ref = p.arg(1).deref();
    const bool code = ref.is_int() && ref.as_int() < 0;
    const Term& s = status.deref();
    if (s.is_var()) {
        const bool on = code ? member(ref, enabled) : !member(ref, suppressed);
        return unify(status, Term::integer(on ? 1 : 0));
    }
    if (!s.is_int() || (s.as_int() != 0 && s.as_int() != 1)) return false;
    if (code && s.as_int() == 1) return add_to_open(enabled, ref);
    if (!code && s.as_int() == 0) return add_to_open(suppressed, ref);
    // What remains is the default state, which needs no entry: a negative reference switched off,
    // or another one switched on.
    return true;
}

bool get_refinement_or_0(const Term& element, const Term& lvl, const Term& key, const Term& value) {
    const std::optional<Term> found = first_answer([&](const Term& v) { return get_av_pair(element, lvl, key, v); });
    // A missing value reads as 0, so a key that was never stored appears in the dialog as switched
    // off.
    return unify(value, found.value_or(Term::integer(0)));
}

}  // namespace eng
