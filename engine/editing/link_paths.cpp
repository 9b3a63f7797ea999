/*
 * Turns the position of one node relative to a submodel into text. The node is first replaced by
 * its host, then get_chain, asked about the host's container and the reference, gives the levels
 * to climb and to descend, which become "../" steps and caption steps. Role texts wrap such a path
 * with captions for the relation crossed. Lookups run inside undone trail scopes, so a caller sees
 * bindings only from the final unify.
 */
#include "editing/link_paths.h"

#include <string>
#include <vector>

#include "editing/model_lookups.h"
#include "model/drawing_containment.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_chains.h"
#include "model/link_vocabulary.h"
#include "support/atom_helpers.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom none_a("none"), relation_a("relation"), role_texts_a("role_texts");

// The list comes innermost first but a path reads outermost first, hence the reverse walk:
// submodels captioned B, A give "A/B/".
std::string downs_text(const std::vector<Term>& innermost_first) {
    std::string out;
    for (auto s = innermost_first.rbegin(); s != innermost_first.rend(); ++s) out += lookups::caption_text(*s) + "/";
    return out;
}

std::string ups_text(std::size_t levels) {
    std::string out;
    for (std::size_t i = 0; i < levels; ++i) out += "../";
    return out;
}

// The scope drops whatever has_type binds; an unbound or compound relation counts as no arc.
bool is_relation_arc(const Term& relation) {
    if (!relation.deref().is_atom()) return false;
    TrailScope undo;
    return has_type(relation, Term(relation_a));
}

}  // namespace

bool abs_path_name(const Term& node, const Term& reference, const Term& path) {
    if (!node.deref().is_atom() || !reference.deref().is_atom()) return false;
    const auto host = lookups::first_value([&](const Term& h) { return get_host(node, h); });
    if (!host) return false;
    const auto home = lookups::drawn_in(*host);
    if (!home) return false;
    std::string text;
    {
        // The text is built while the chain lists are still bound and outlives the scope as a
        // plain string. One level up, downs captioned B, A and a host captioned X give "../A/B/X".
        const Term common = Term::var(), downs = Term::var(), ups = Term::var();
        TrailScope undo;
        if (!get_chain(*home, reference, common, downs, ups)) return false;
        text = ups_text(lookups::list_items(ups).size()) + downs_text(lookups::list_items(downs)) +
               lookups::caption_text(*host);
    }
    return unify(path, Term::atom_from_internal(text));
}

bool rel_path_name(const Term& source, const Term& comp, const Term& relation, const Term& location,
                   const Term& role_texts) {
    const Term path = Term::var();
    if (!abs_path_name(source, comp, path)) return false;
    Term source_caption = Term::var(), relation_caption;
    // `none` is itself an atom, so it is settled before the arc test and the plain word case.
    if (relation.deref().is_atom(none_a)) {
        source_caption = Term::atom("/none/");
        relation_caption = Term::atom("/none/");
    } else if (is_relation_arc(relation)) {
        const auto start = lookups::first_value([&](const Term& n) { return initiates(relation, n); });
        source_caption = Term::atom_from_internal(start ? lookups::caption_text(*start) : " ");
        relation_caption = Term::atom_from_internal(lookups::caption_text(relation));
    } else {
        const auto word = atomic_text(relation);
        if (!word) return false;
        // Here source_caption is still the fresh variable from above, so it goes out open; a
        // relation `self` would give '/self/'.
        relation_caption = Term::atom_from_internal("/" + *word + "/");
    }
    return unify(role_texts, Term::compound(role_texts_a, {path, source_caption, location, relation_caption}));
}

bool list_downs(const Term& submodels, const Term& text) {
    std::vector<Term> items;
    // Unlike lookups::list_items, which turns a bad list into an empty one, this fails.
    if (!list_to_vector(submodels, items)) return false;
    return unify(text, Term::atom_from_internal(downs_text(items)));
}

bool list_ups(const Term& submodels, const Term& text) {
    std::vector<Term> items;
    if (!list_to_vector(submodels, items)) return false;
    return unify(text, Term::atom_from_internal(ups_text(items.size())));
}

}  // namespace eng
