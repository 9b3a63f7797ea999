/*
 * Stores per-model drawing sizes as facts and answers queries about them. Setting the initial
 * sizes or one kind's values writes the facts under the model given. A query first climbs from its
 * node to the top-level model, then enumerates that model's facts and hands each to a small answer
 * function, which unifies the result with the caller's terms. Kind factors are applied only on
 * reading, so the stored facts keep the unscaled base size.
 */
#include "session/box_sizes.h"

#include <optional>

#include "diagram/coordinates.h"
#include "editing/session_services.h"
#include "model/drawing_containment.h"
#include "session/session_facts.h"
#include "terms/fact_store.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom box_size_is("box_size_is");

// Plain strings keep the table constexpr; they become atoms only when the facts are stored.
struct DefaultSize {
    const char* kind;
    const char* anchor;
};

constexpr int64_t default_base_size = 50;

// In the order they are stored.
constexpr DefaultSize defaults[] = {
    {"compartment", "s"}, {"state", "s"},     {"function", "c"},   {"variable", "s"},
    {"cloud", "c"},       {"submodel", "nw"}, {"channel", "s"},    {"flow", "s"},
    {"influence", "c"},   {"ghost_link", "c"}, {"relation", "c"}, {"text", "c"},
};

struct SizeFactor {
    Atom kind;
    double factor;
};

// The kinds drawn smaller than their base size; every other kind is drawn
// at the base size itself.  Interned once: every drawn box asks for its size.
const SizeFactor factors[] = {
    {Atom("compartment"), 0.6}, {Atom("state"), 0.8}, {Atom("function"), 0.3},
    {Atom("variable"), 0.3},    {Atom("cloud"), 0.5}, {Atom("channel"), 0.6},
};

// The top-level model whose values serve Node: the first of Node and the
// containers above it that is a part of `root`.
std::optional<Atom> top_model_of(const Term& node) {
    // A node that is no atom has no top-level model, so the queries built on this fail for it.
    const Term& n = node.deref();
    return n.is_atom() ? toplevel_model(n.as_atom()) : std::nullopt;
}

Term box_size(const Term& kind, const Term& base) {
    // The kind is dereferenced here, after the fact has matched, so a kind the caller left unbound
    // is scaled by the factor of the fact found. With the default base of 50, `state` gives 0.8 *
    // 50 = 40.0, while `text` has no factor and keeps the integer 50.
    for (const SizeFactor& f : factors)
        if (kind.deref().is_atom(f.kind)) return geometry::times(Term::flt(f.factor), base);
    return base;
}

// Each box_size_is fact of Node's top-level model for Kind, in order.
template <class Answer>
bool each_box_size(const Term& node, const Term& kind, Answer&& answer, Cont k) {
    const std::optional<Atom> top = top_model_of(node);
    if (!top) return false;
    // Fresh variables that each matching fact binds in turn; the answer function reads them while
    // those bindings hold.
    const Term base = Term::var(), anchor = Term::var(), offset = Term::var();
    return facts().enumerate(Term::compound(box_size_is, {Term(*top), kind, base, anchor, offset}),
                             [&] { return offer([&] { return answer(base, anchor, offset); }, k); });
}

}  // namespace

void set_initial_box_sizes(const Term& model) {
    // Without this removal, a second call would leave two facts for a kind, and queries would
    // answer twice.
    facts().retractall(Term::compound(box_size_is, {model, Term::var(), Term::var(), Term::var(), Term::var()}));
    for (const DefaultSize& d : defaults)
        facts().assertz(Term::compound(box_size_is, {model, Term::atom(d.kind), Term::integer(default_base_size),
                                                     Term::atom(d.anchor), Term::integer(0)}));
}

void forget_box_sizes(const Term& model) {
    facts().retractall(Term::compound(box_size_is, {model, Term::var(), Term::var(), Term::var(), Term::var()}));
}

void set_box_size(const Term& model, const Term& kind, const Term& size, const Term& anchor, const Term& offset) {
    // The 2 makes the model and kind, the leading arguments, the key under which the old fact is
    // replaced.
    set_keyed_fact(box_size_is, 2, {model, kind, size, anchor, offset});
}

bool get_box_size(const Term& node, const Term& kind, const Term& size, Cont k) {
    return each_box_size(
        node, kind, [&](const Term& base, const Term&, const Term&) { return unify(size, box_size(kind, base)); }, k);
}

bool get_box_size(const Term& node, const Term& kind, const Term& size) {
    // A continuation that returns true accepts the first answer and ends the enumeration.
    return get_box_size(node, kind, size, [] { return true; });
}

bool get_text_offset(const Term& node, const Term& kind, const Term& anchor, const Term& offset, Cont k) {
    return each_box_size(
        node, kind,
        [&](const Term&, const Term& stored_anchor, const Term& stored_offset) {
            // The offset is returned as stored: the kind's factor applies to the box size alone.
            return unify(anchor, stored_anchor) && unify(offset, stored_offset);
        },
        k);
}

bool get_text_offset(const Term& node, const Term& kind, const Term& anchor, const Term& offset) {
    return get_text_offset(node, kind, anchor, offset, [] { return true; });
}

void provide_box_sizes() {
    // Has to run before model editing calls the hook.
    hooks::set_initial_box_sizes.fill([](const Term& model) { set_initial_box_sizes(model); });
}

}  // namespace eng
