/*
 * Offers the arcs whose inputs an equation leaves unused for deletion, one question at a time.
 * Each round of check_param_usage takes the first such arc, asks about it, and on ok deletes it
 * and carries on with the remaining records. It ends when no unused arc is left, on cancel, or
 * with an empty result when a step fails.
 */
#include "dialog/input_usage.h"

#include <vector>

#include "editing/border_services.h"
#include "editing/stored_roles.h"
#include "frontend/messages.h"
#include "terms/order.h"

namespace eng {
namespace {

const Atom input_link_a("input_link"), id_a("id"), ok_a("ok"), cancel_a("cancel");

// A record counts as used when its third field, the parameter name, is identical to one of the
// used names.
bool name_used(const Term& record, const std::vector<Term>& used) {
    const Term& r = record.deref();
    if (!r.is_compound(input_link_a, 5)) return false;
    for (const Term& name : used)
        if (identical(r.arg(2), name)) return true;
    return false;
}

// The arc a record names: the first field of its id(Arc, RoleRef, Location).
std::optional<Term> arc_of(const Term& record) {
    const Term& r = record.deref();
    if (!r.is_compound(input_link_a, 5) || !r.arg(0).deref().is_compound(id_a, 3)) return std::nullopt;
    return r.arg(0).deref().arg(0).deref();
}

struct Split {
    Term mine, rest;
};

std::optional<Split> split_for(const Term& inputs, const Term& arc) {
    // The records themselves, not copies: their open parts stay shared.
    const Term mine = Term::var(), rest = Term::var();
    if (!sort_for_link(inputs, arc, mine, rest)) return std::nullopt;
    return Split{mine.deref(), rest.deref()};
}

struct Unused {
    Term record, arc;
    Split split;
};

// The first record whose arc is unused, with its arc's records split off.
std::optional<Unused> first_unused(const Term& inputs, const std::vector<Term>& used) {
    std::vector<Term> records;
    list_to_vector(inputs, records);
    for (const Term& record : records) {
        const auto arc = arc_of(record);
        if (!arc) continue;
        const auto split = split_for(inputs, *arc);
        if (!split) continue;
        std::vector<Term> mine;
        list_to_vector(split->mine, mine);
        bool any_used = false;
        for (const Term& m : mine) any_used = any_used || name_used(m, used);
        if (!any_used) return Unused{record, *arc, *split};
    }
    return std::nullopt;
}

// Allowed 0 gives unwanted_links and 1 gives extra_links; any other value gives no question, which
// makes the check fail.
std::optional<Term> question(const Term& allowed, const Term& record) {
    const Term& a = allowed.deref();
    if (!a.is_int() || (a.as_int() != 0 && a.as_int() != 1)) return std::nullopt;
    const Term& roles = record.deref().arg(1).deref();
    // The message names the first argument of the record's second field, or the whole field when
    // it has no arguments.
    const Term source = roles.is_compound() && roles.arity() > 0 ? roles.arg(0) : roles;
    return Term::compound(a.as_int() == 0 ? "unwanted_links" : "extra_links", {source});
}

}  // namespace

std::optional<InputUsage> check_param_usage(const Term& inputs, const Term& allowed, const Term& used) {
    std::vector<Term> used_names;
    list_to_vector(used, used_names);
    Term in_hand = inputs;
    for (;;) {
        const std::optional<Unused> unused = first_unused(in_hand, used_names);
        if (!unused) return InputUsage{in_hand, Term(atoms::nil)};
        // Tested only after an unused arc is found, so [] still succeeds when there is none.
        if (allowed.deref().is_nil()) return std::nullopt;
        const auto message = question(allowed, unused->record);
        if (!message) return std::nullopt;
        const Term answer = query(*message, "question", "fill_equation", Term::list({Term(ok_a), Term(cancel_a)}));
        // Arcs deleted in earlier rounds stay deleted, so the shortened list goes back with the
        // cancel.
        if (answer.deref().is_atom(cancel_a)) return InputUsage{in_hand, Term::atom("continue")};
        if (!answer.deref().is_atom(ok_a)) return std::nullopt;
        hooks::off(unused->arc);
        if (!hooks::delete_by_dlg(unused->arc)) return std::nullopt;
        // Going on with the rest drops the deleted arc's records, so the next round looks only at
        // what remains.
        in_hand = unused->split.rest;
    }
}

}  // namespace eng
