/*
 * Moves an equation to the node its new parameter kind calls for and records the kind there. The
 * host, its function node, the current kind and the new kind's row are all read first, so a
 * refusal at that stage leaves the model as it was; the changes then run as one edit.
 */
#include "dialog/parameter_kind_changes.h"

#include "editing/deletion.h"
#include "editing/edit_scope.h"
#include "editing/implicit_functions.h"
#include "editing/parameters.h"
#include "model/hosts_and_ghosts.h"
#include "model/parameter_kinds.h"
#include "terms/order.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom yes_a("yes"), param_type_a("param_type");

struct HostAndFunction {
    Term host;
    std::optional<Term> function;
};

HostAndFunction host_and_function(const Term& holder) {
    const Term fn = Term::var(), host = Term::var();
    TrailScope undo;
    // The answer is copied because the trail scope unbinds the variable on return. The holder is
    // tried as a host first, then as a function node.
    if (implicit_function(holder, fn)) return {holder.deref(), copy_term(fn)};
    if (implicit_function(host, holder)) return {copy_term(host), holder.deref()};
    return {holder.deref(), std::nullopt};
}

std::optional<Term> current_kind(const Term& host) {
    const Term kind = Term::var();
    TrailScope undo;
    if (!is_parameter(host, kind)) return std::nullopt;
    return kind.deref();
}

struct Row {
    Term param_type;
    bool has_function;
};

std::optional<Row> row_of(const Term& host, const Term& kind) {
    const Term param_type = Term::var(), has_fn = Term::var();
    TrailScope undo;
    if (!paramness_setup(host, kind, param_type, has_fn) || !param_type.deref().is_atomic()) return std::nullopt;
    // Anything but the atom yes, an unbound answer included, counts as needing no function node.
    return Row{param_type.deref(), has_fn.deref().is_atom(yes_a)};
}

// The node that holds the equation once the row is set up; empty when a
// needed function node cannot be made.
std::optional<Term> set_up(const Term& holder, const HostAndFunction& found, const Row& row) {
    if (found.function && row.has_function) return found.function;
    if (found.function) {
        // The row wants no function node, so the equation goes back to the host.
        delete_implicit_node(found.host);
        return found.host;
    }
    if (!row.has_function) return holder.deref();
    const Term fn = Term::var();
    if (!add_implicit_function(holder, fn) || fn.deref().is_var()) return std::nullopt;
    return fn.deref();
}

}  // namespace

std::optional<Term> update_parameterhood(const Term& holder, const Term& kind) {
    const HostAndFunction found = host_and_function(holder);
    const std::optional<Term> current = current_kind(found.host);
    if (!current) return std::nullopt;
    if (identical(*current, kind) || identical(*current, Term::integer(-1))) return holder.deref();
    const std::optional<Row> row = row_of(found.host, kind);
    if (!row) return std::nullopt;
    std::optional<Term> new_holder;
    const bool done = as_one_edit([&] {
        new_holder = set_up(holder, found, *row);
        return new_holder &&
               add_parameter(*new_holder, Term::integer(0), Term(param_type_a), row->param_type);
    });
    // Test done, not new_holder: the node may already be set when add_parameter fails.
    if (!done) return std::nullopt;
    return new_holder;
}

}  // namespace eng
