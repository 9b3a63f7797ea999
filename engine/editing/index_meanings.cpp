/*
 * Lists what each index available at a node stands for, as ind_spec terms holding an owner text, a
 * dimension number, a size and an arc. The listing climbs from the node through the levels it is
 * drawn in, and at each level takes the submodel's own dimensions and then those reached through
 * its links. The link step calls the submodel step again for the submodels a link passes, and adds
 * the link's role to whatever comes back. A set of the submodels now being listed ends that mutual
 * recursion when links lead round in a circle.
 */
#include "editing/index_meanings.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "editing/compiler_services.h"
#include "editing/model_lookups.h"
#include "equations/submodel_dimensions.h"
#include "model/drawing_containment.h"
#include "model/graph_reading.h"
#include "model/link_chains.h"
#include "model/link_vocabulary.h"
#include "model/submodel_kinds.h"
#include "support/atom_helpers.h"
#include "terms/trail.h"
#include "terms/unify.h"
#include "text/code_lists.h"

namespace eng {

namespace {

const Atom ind_spec_a("ind_spec"), none_a("none"), pop_a("pop"), records_a("records"), submodel_a("submodel"),
    exits_a("exits"), root_a("root"), to_a("to"), from_a("from");

// The submodels whose meanings are being listed, outermost call first.
using Listing = std::unordered_set<Atom>;

// The last dimension comes first, while the numbers still count from the first. Sizes [3, 5] give
// ind_spec(Owner, 2, 5, none) and then ind_spec(Owner, 1, 3, none).
std::vector<Term> own_meanings(const Term& owner, const std::vector<Term>& sizes) {
    std::vector<Term> out;
    for (std::size_t n = sizes.size(); n > 0; --n)
        out.push_back(Term::compound(ind_spec_a, {owner, Term::integer(static_cast<int64_t>(n)), sizes[n - 1],
                                                  Term(none_a)}));
    return out;
}

// The text is added to the end of the owner and arc replaces the fourth argument. A meaning
// brought through several links thus gathers one role text per link, innermost first, and keeps
// just the outermost arc.
std::optional<Term> with_role(const Term& meaning, const Term& arc, const std::string& text) {
    const Term& m = meaning.deref();
    if (!m.is_compound(ind_spec_a, 4)) return std::nullopt;
    const auto owner = atomic_text(m.arg(0));
    if (!owner) return std::nullopt;
    return Term::compound(ind_spec_a, {Term::atom_from_internal(*owner + text), m.arg(1), m.arg(2), arc});
}

// A link captioned owns and an owner Farm give the text: in role "owns" for Farm, with a leading
// space so that it can be joined straight on to the owner text.
std::string role_text(const Term& link, const Term& owner) {
    return " in role \"" + lookups::caption_text(link) + "\" for " + atomic_text(owner).value_or("");
}

// The sizes of a submodel's own dimensions, first dimension first.
bool own_sizes(const Term& submodel, std::vector<Term>& sizes) {
    // Population and record-driven submodels give a single symbolic size, and their node size is
    // not consulted.
    if (is_population(submodel)) return sizes.emplace_back(pop_a), true;
    if (by_record(submodel) || from_value(submodel)) return sizes.emplace_back(records_a), true;
    const Term dims = Term::var();
    TrailScope undo;
    if (!get_node_size(submodel, dims)) return false;
    // The sizes are copied because the scope unbinds dims on return.
    for (const Term& d : lookups::list_items(dims)) sizes.push_back(copy_term(d));
    return true;
}

std::optional<Term> link_exits(const Term& arc);
bool link_meanings(const Term& owner, const std::vector<Term>& exits, Listing& listing, std::vector<Term>& out);

bool local_meanings(const Term& submodel, Listing& listing, std::vector<Term>& out) {
    const Term& s = submodel.deref();
    // A node that is no submodel adds nothing and still succeeds, so a climb can start from an
    // ordinary component.
    if (!s.is_atom() || !graph::has_class(s.as_atom(), submodel_a)) return true;
    // A submodel already on the current path adds nothing, which stops a link that leads back to
    // it from recursing without end.
    if (!listing.insert(s.as_atom()).second) return true;
    std::vector<Term> sizes;
    if (!own_sizes(s, sizes)) return false;
    const Term owner = Term::atom_from_internal(lookups::quoted_caption(s));
    for (Term& m : own_meanings(owner, sizes)) out.push_back(std::move(m));
    const Term links = Term::var();
    if (!list_links(s, links)) return false;
    std::vector<Term> exits;
    for (const Term& link : lookups::list_items(links))
        if (auto e = link_exits(link)) exits.push_back(*e);
    const bool done = link_meanings(owner, exits, listing, out);
    // Taken off the path again so that a second link may list the same submodel under its own
    // role. The early failures above skip this, but a failure ends the whole listing.
    listing.erase(s.as_atom());
    return done;
}

bool link_meanings(const Term& owner, const std::vector<Term>& exits, Listing& listing, std::vector<Term>& out) {
    for (const Term& e : exits) {
        const Term& x = e.deref();
        if (!x.is_compound(exits_a, 2)) return false;
        const Term arc = x.arg(0);
        const std::string text = role_text(arc, owner);
        for (const Term& submodel : lookups::list_items(x.arg(1))) {
            // A fresh list for each submodel keeps this link's role off the meanings already in
            // out.
            std::vector<Term> brought;
            if (!local_meanings(submodel, listing, brought)) return false;
            for (const Term& m : brought) {
                auto changed = with_role(m, arc, text);
                if (!changed) return false;
                out.push_back(*changed);
            }
        }
    }
    return true;
}

std::optional<Term> link_exits(const Term& arc) {
    if (!arc.deref().is_atom()) return std::nullopt;
    // The first solution is enough here: the start comes from the connector term to(from(S), _),
    // the end from the search forward along the chain.
    const auto start = lookups::first_value([&](const Term& s) {
        return is_connector(arc, Term::compound(to_a, {Term::compound(from_a, {s}), Term::var()}));
    });
    const auto end = lookups::first_value([&](const Term& e) { return terminates(arc, e); });
    if (!start || !end) return std::nullopt;
    const auto downs = lookups::first_value([&](const Term& d) {
        return get_chain(*start, *end, Term::var(), d, Term::var());
    });
    if (!downs) return std::nullopt;
    // When the chain passes down through no submodel, the start node itself is taken as the one
    // whose dimensions the link brings.
    const Term submodels = downs->deref().is_nil() ? Term::list({*start}) : *downs;
    return Term::compound(exits_a, {arc, submodels});
}

}  // namespace

bool list_index_meanings(const Term& node, const Term& meanings) {
    if (!node.deref().is_atom()) return false;
    std::vector<Term> out;
    std::unordered_set<Atom> climbed;
    for (std::optional<Term> level = node.deref(); level;) {
        const Term& l = level->deref();
        // The climb ends at the root, at a node that is no atom, or at one already visited, so it
        // finishes even if containment loops.
        if (!l.is_atom() || l.is_atom(root_a) || !climbed.insert(l.as_atom()).second) break;
        // The path set is new at each level, so a submodel listed lower down can be listed again
        // when an outer level links to it.
        Listing listing;
        if (!local_meanings(l, listing, out)) return false;
        std::optional<Term> next = lookups::drawn_in(l);
        // A level that counts as outside its container skips that container, whose indices are
        // then not listed, and the climb goes on from the one around it. If there is none, the
        // climb ends.
        if (next && hooks::counts_as_outside(l)) next = lookups::drawn_in(*next);
        level = next;
    }
    return unify(meanings, Term::list(out));
}

bool list_local_index_meanings(const Term& submodel, const Term& meanings) {
    Listing listing;
    std::vector<Term> out;
    return local_meanings(submodel, listing, out) && unify(meanings, Term::list(out));
}

bool get_link_exits(const Term& arc, const Term& exits) {
    const auto e = link_exits(arc);
    return e && unify(exits, *e);
}

bool list_link_index_meanings(const Term& owner, const Term& exits_list, const Term& meanings) {
    std::vector<Term> exits;
    if (!list_to_vector(exits_list, exits)) return false;
    Listing listing;
    std::vector<Term> out;
    return link_meanings(owner, exits, listing, out) && unify(meanings, Term::list(out));
}

// Arc_text must be a list of exactly two items, the arc and the text, the text being atomic or a
// code list. [a1, ' x'] turns ind_spec('S', 1, 3, none) into ind_spec('S x', 1, 3, a1).
bool append_base_role(const Term& meaning, const Term& arc_text, const Term& new_meaning) {
    std::vector<Term> pair;
    if (!list_to_vector(arc_text, pair) || pair.size() != 2) return false;
    auto text = atomic_text(pair[1]);
    if (!text) text = code_list_text(pair[1]);
    if (!text) return false;
    const auto changed = with_role(meaning, pair[0], *text);
    return changed && unify(new_meaning, *changed);
}

bool list_node_index_meanings(const Term& owner, const Term& sizes, const Term& meanings) {
    std::vector<Term> items;
    if (!list_to_vector(sizes, items)) return false;
    return unify(meanings, Term::list(own_meanings(owner, items)));
}

}  // namespace eng
