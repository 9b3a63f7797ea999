/*
 * Lists the dimensions of a submodel by a depth-first walk: its own sizes first, then the result
 * of the same walk on the start of each relation link listed for it. On the way back each level
 * rewrites the records it was brought, so the owner text grows link by link. One set shared by the
 * whole walk holds the submodels now being listed and ends cycles. A separate test reads the
 * exclusive mark from a role's name host.
 */
#include "editing/index_meanings_stand_in.h"

#include <unordered_set>
#include <vector>

#include "equations/submodel_dimensions.h"
#include "model/captions.h"
#include "model/link_chains.h"
#include "model/link_vocabulary.h"
#include "model/node_vocabulary.h"
#include "model/submodel_kinds.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom submodel_class("submodel");
const Atom ind_spec("ind_spec");
const Atom none("none");
const Atom pop("pop");
const Atom records("records");
const Atom of("of");
const Atom exclusive("exclusive");

std::string caption_text(const Term& element) {
    const Term caption = Term::var();
    if (!caption_for(element, caption) || !caption.is_atom()) return " ";
    return caption.as_atom().text();
}

std::string quoted_caption(const Term& element) { return "\"" + caption_text(element) + "\""; }

// The sizes of the submodel's own dimensions, first dimension first.
bool own_sizes(const Term& submodel, std::vector<Term>& sizes) {
    if (is_population(submodel)) return sizes.emplace_back(pop), true;
    if (by_record(submodel) || from_value(submodel)) return sizes.emplace_back(records), true;
    const Term specs = Term::var();
    return get_node_size(submodel, specs) && list_to_vector(specs, sizes);
}

bool meanings_of(const Term& submodel, std::unordered_set<Atom>& listing, std::vector<Term>& out) {
    if (!submodel.is_atom() || !has_class(submodel, Term(submodel_class))) return true;
    // A submodel already on the current path adds nothing but still succeeds, so a cycle ends here
    // without failing the whole listing.
    if (!listing.insert(submodel.as_atom()).second) return true;
    std::vector<Term> sizes;
    if (!own_sizes(submodel, sizes)) return false;
    const Term owner = Term::atom(quoted_caption(submodel));
    // Counting down puts the last size first while Number keeps its place from 1: sizes [3, 4]
    // give Number 2 with 4, then Number 1 with 3.
    for (std::size_t n = sizes.size(); n > 0; --n)
        out.push_back(Term::compound(ind_spec, {owner, Term::integer(static_cast<int64_t>(n)), sizes[n - 1],
                                                Term(none)}));
    const Term links = Term::var();
    std::vector<Term> link_list;
    if (!list_links(submodel, links) || !list_to_vector(links, link_list)) return false;
    for (const Term& link : link_list) {
        const Term start = Term::var();
        if (!initiates(link, start)) continue;
        std::vector<Term> brought;
        if (!meanings_of(start, listing, brought)) return false;
        const std::string role = " in role \"" + caption_text(link) + "\" for " + quoted_caption(submodel);
        // With a link s from C to B and a link r from B to A, listing A gives C's records the
        // owner "C" in role "s" for "B" in role "r" for "A". The last argument is replaced at each
        // return, so r is the link that remains.
        for (const Term& m : brought) {
            const Term o = m.arg(0);
            out.push_back(Term::compound(ind_spec, {Term::atom(o.as_atom().text() + role), m.arg(1), m.arg(2), link}));
        }
    }
    // Only the current path is guarded: a submodel reached again through another link must be
    // listed again, with that link's role.
    listing.erase(submodel.as_atom());
    return true;
}

}  // namespace

bool list_local_index_meanings(const Term& submodel, const Term& records_out) {
    std::unordered_set<Atom> listing;
    std::vector<Term> out;
    if (!meanings_of(submodel.deref(), listing, out)) return false;
    return unify(records_out, Term::list(out));
}

// A role that is no atom or has no name host counts as not exclusive.
bool is_exclusive_role(const Term& role) {
    if (!role.is_atom()) return false;
    const Term host = Term::var();
    if (!find_name_host(role, host)) return false;
    return has_attribute(host, Term::compound(of, {Term(exclusive), Term::integer(1)}));
}

}  // namespace eng
