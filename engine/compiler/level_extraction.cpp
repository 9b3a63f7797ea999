#include "compiler/level_extraction.h"

#include <vector>

#include "compiler/converted_blocks.h"
#include "terms/error.h"
#include "terms/order.h"
#include "terms/trail.h"

namespace eng {
namespace {

const Atom none("none");
const Atom instance_atom("instance");
const Atom internal_atom("internal");
const Atom constant_atom("constant");
const Atom inter_atom("inter");
const Atom model_atom("model");
const Atom submodel_atom("submodel");
const Atom xrefs_atom("xrefs");
const Atom sm_atom("sm");

bool is_intermediate(const Term& t) {
    return t.is_compound(instance_atom, 5) && t.arg(0).deref().is_atom(internal_atom) &&
           t.arg(1).deref().is_compound(inter_atom, 3) && t.arg(4).deref().is_compound(atoms::minus, 2);
}
bool is_constant(const Term& t) {
    return t.is_compound(instance_atom, 5) && t.arg(0).deref().is_atom(constant_atom) &&
           t.arg(4).deref().is_compound(atoms::minus, 2);
}
bool is_child_level(const Term& t) {
    return t.is_compound(instance_atom, 5) && t.arg(0).deref().is_atom(submodel_atom) &&
           t.arg(2).deref().is_compound(xrefs_atom, 3) && t.arg(2).deref().arg(0).deref().is_compound(model_atom, 2);
}

// The model with the intermediate placed at it or below it; empty when the
// tree cannot be read.
std::optional<Term> place(const Term& model, const Term& inter) {
    const Term m = model.deref();
    std::vector<Term> instances, children, path;
    if (!m.is_compound(model_atom, 2) || !list_to_vector(m.arg(0), instances) ||
        !list_to_vector(m.arg(1), children) || !list_to_vector(inter.arg(1).deref().arg(0), path))
        return std::nullopt;
    for (std::size_t k = 0; k < path.size(); ++k) {
        const Term entry = path[k].deref();
        if (!entry.is_compound(sm_atom, 4)) continue;
        for (Term& child : children) {
            const Term c = child.deref();
            if (!is_child_level(c) || !identical(c.arg(3), entry.arg(0))) continue;
            const Term inner_path = Term::list(std::span<const Term>(path.data(), k));
            const Term relative = Term::compound(
                instance_atom, {Term(internal_atom), Term::compound(inter_atom, {inner_path, Term::var(), Term::var()}),
                                Term::var(), inter.arg(3), inter.arg(4)});
            const Term x = c.arg(2).deref();
            const auto child_model = place(x.arg(0), relative);
            if (!child_model) return std::nullopt;
            child = Term::compound(instance_atom,
                                   {c.arg(0), c.arg(1), Term::compound(xrefs_atom, {*child_model, x.arg(1), x.arg(2)}),
                                    c.arg(3), c.arg(4)});
            return Term::compound(model_atom, {m.arg(0), Term::list(children)});
        }
    }
    instances.push_back(inter);
    return Term::compound(model_atom, {Term::list(instances), m.arg(1)});
}

}  // namespace

Term extract_action(const Term& block) {
    if (!is_block(block)) {
        if (block.is_var()) throw_instantiation_error();
        throw_type_error("make_block", block.deref());
    }
    const Term b = block.deref();
    if (b.arg(0).is_var()) bind(b.arg(0), Term(none));
    const Term& deps = b.arg(1);
    if (deps.is_var())
        bind(deps, Term::compound(atoms::minus, {Term(atoms::nil), Term::var()}));
    else if (deps.is_compound(atoms::minus, 2) && deps.arg(0).is_var())
        bind(deps.arg(0), Term(atoms::nil));
    return b.arg(4);
}

std::optional<Term> biggest(const Term& a, const Term& b) {
    const Term x = a.deref(), y = b.deref();
    if (!x.is_number() || !y.is_number()) return std::nullopt;
    if (x.is_int() && y.is_int()) return x.as_int() < y.as_int() ? y : x;
    const double dx = x.is_int() ? double(x.as_int()) : x.as_float();
    const double dy = y.is_int() ? double(y.as_int()) : y.as_float();
    return dx < dy ? y : x;
}

std::optional<MergedInters> merge_inters(const Term& new_instances, const Term& model) {
    std::vector<Term> items, constants;
    if (!list_to_vector(new_instances, items)) return std::nullopt;
    Term tree = model.deref();
    if (!tree.is_compound(model_atom, 2)) return std::nullopt;
    for (const Term& item : items) {
        const Term i = item.deref();
        if (is_constant(i)) {
            const Term ud = i.arg(4).deref();
            constants.push_back(Term::list({ud.arg(0), i.arg(3), ud.arg(1), i.arg(2)}));
        } else if (is_intermediate(i)) {
            const auto placed = place(tree, i);
            if (!placed) return std::nullopt;
            tree = *placed;
        } else {
            return std::nullopt;
        }
    }
    return MergedInters{tree, Term::list(constants)};
}

}  // namespace eng
