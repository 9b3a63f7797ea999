/*
 * Builds, for one submodel, a nested term for each link that crosses its border. The equivalence
 * pairs go to spec_from, which has spec_of_pair read the ends of both sections, settle the
 * direction and get a text for each far end from description. Each spec passes to a continuation,
 * and list_cross_border_specs collects them there before sorting. The code only reads the model,
 * and a pair with missing data is dropped without stopping the rest.
 */
#include "editing/cross_border_specs.h"

#include <vector>

#include "model/captions.h"
#include "model/class_catalogue.h"
#include "model/drawing_containment.h"
#include "model/graph_reading.h"
#include "model/link_chains.h"
#include "model/vocabulary_terms.h"
#include "terms/order.h"
#include "terms/unify.h"
#include "text/writer.h"

namespace eng {

using vocabulary::atom_of;

namespace {

const Atom submodel_a("submodel"), minus_a("-"), name_a("name");

Term minus(const Term& a, const Term& b) { return Term::compound(minus_a, {a, b}); }

Term code_list(const std::string& text) {
    std::vector<Term> codes;
    // Reading bytes as unsigned keeps codes in 0 to 255: byte 0xE9 gives 233, where a signed char
    // would give -23.
    for (unsigned char c : text) codes.push_back(Term::integer(c));
    return Term::list(codes);
}

// The caption shown for a node: caption_for/2; a node without a host (a
// free function node) is shown by its own name, else by a blank.
std::string shown_caption(Atom node) {
    std::optional<Term> caption = caption_of(node);
    if (!caption) caption = graph::class_refinement(node, name_a);
    return caption ? term_text(*caption, WriteOptions{}) : " ";
}

// Whether the section is one side of a link equivalence of the container.
bool equivalence_holds(Atom container, Atom section) {
    const Term pairs = Term::var();
    std::vector<Term> items;
    if (!has_link_equivalences(Term(container), pairs) || !list_to_vector(pairs, items)) return false;
    for (const Term& p : items)
        if (atom_of(p.deref().arg(0)) == section || atom_of(p.deref().arg(1)) == section) return true;
    return false;
}

std::optional<Term> spec_of_pair(Atom submodel, const Term& pair) {
    const Term& p = pair.deref();
    if (!p.is_compound(minus_a, 2)) return std::nullopt;
    auto prev = atom_of(p.arg(0)), next = atom_of(p.arg(1));
    auto prev_ends = prev ? graph::ends(*prev) : std::nullopt;
    auto next_ends = next ? graph::ends(*next) : std::nullopt;
    if (!prev_ends || !next_ends) return std::nullopt;
    int dir;
    Atom inner = *next, outer = *prev;
    // Prev is tested first, so a pair where Prev ends at the submodel and Next also starts there
    // counts as entering. With Prev running A to S and Next running N to B, S being the submodel,
    // Dir is 1 and Next is the inner section.
    if (prev_ends->to == submodel) {
        dir = 1;
    } else if (next_ends->from == submodel) {
        dir = 0;
        inner = *prev;
        outer = *next;
    } else {
        return std::nullopt;
    }
    auto type = graph::type_of(inner);
    auto from_text = description(prev_ends->from, submodel, inner);
    auto to_text = description(next_ends->to, submodel, outer);
    if (!type || !from_text || !to_text) return std::nullopt;
    return minus(minus(minus(minus(minus(Term(*type), Term(*prev)), code_list(*from_text)), Term::integer(dir)),
                       Term(*next)),
                 code_list(*to_text));
}

}  // namespace

std::optional<std::string> description(Atom node, Atom submodel, Atom section) {
    if (graph::has_class(node, submodel_a)) return "inside submodel " + shown_caption(node);
    for (Atom p : containers_of(node))
        if (p != submodel && equivalence_holds(p, section)) return "outside submodel " + shown_caption(p);
    // A link may end on a line, which has a type in place of a class.
    auto kind = kind_of(node);
    // Without a class there is no text, and spec_of_pair then gives no spec for the whole pair.
    if (!kind) return std::nullopt;
    // Kind "variable" with caption "Rate" reads "variable Rate"; with no caption or name the kind
    // is followed by two spaces.
    return kind->text() + " " + shown_caption(node);
}

bool describe(const Term& node, const Term& submodel, const Term& section, const Term& text) {
    auto n = atom_of(node), s = atom_of(submodel), a = atom_of(section);
    if (!n || !s || !a) return false;
    auto found = description(*n, *s, *a);
    return found && unify(text, code_list(*found));
}

bool spec_from(const Term& submodel, const Term& pairs, const Term& spec, Cont k) {
    auto s = atom_of(submodel);
    std::vector<Term> items;
    if (!s || !list_to_vector(pairs, items)) return false;
    for (const Term& pair : items) {
        auto found = spec_of_pair(*s, pair);
        if (found && offer([&] { return unify(spec, *found); }, k)) return true;
    }
    return false;
}

bool list_cross_border_specs(const Term& submodel, const Term& specs) {
    std::vector<Term> found;
    const Term pairs = Term::var(), spec = Term::var();
    {
        TrailScope scope;
        if (has_link_equivalences(submodel, pairs))
            spec_from(submodel, pairs, spec, [&] {
                // The copy outlives the binding of spec, which is undone before the next pair;
                // returning false makes spec_from go on to that pair.
                found.push_back(copy_term(spec));
                return false;
            });
    }
    // Standard order compares first arguments first, so the left nesting sorts by Type, then Prev,
    // with ToText last.
    sort_terms(found, true);
    return unify(specs, Term::list(found));
}

}  // namespace eng
