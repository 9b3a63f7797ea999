/*
 * Re-routes the links attached to an object, then those attached to each of these links, by a
 * recursion between follow and follow_all. Every public entry starts with an empty Followed set
 * and passes it down the whole walk, which is what ends the walk on a cycle. Link lists are
 * gathered in full before the loop over them redraws anything.
 */
#include "interaction/links_follow.h"

#include <set>
#include <vector>

#include "diagram/drawn_moves.h"
#include "diagram/follow_hooks.h"
#include "editing/border_services.h"
#include "editing/component_links.h"
#include "interaction/collected_answers.h"
#include "model/drawing_containment.h"
#include "model/link_chains.h"
#include "session/step_drawing_hooks.h"
#include "terms/order.h"

namespace eng {
namespace {

using Followed = std::set<Term, TermLess>;

// A snapshot: redrawing sends commands, which may run goals that change
// the store.
std::vector<Term> links_of(const Term& object) {
    const Term link = Term::var();
    return collected_answers(link, [&](Cont k) { return find_all_links(object, link, k); });
}

bool follow_all(const Term& object, Followed& followed);

// A link already followed in this call counts as followed again.
bool follow(const Term& link, Followed& followed) {
    // The link enters the set before it is redrawn, so a path leading back to it stops here: with
    // A and B attached to each other, following A goes on to B, meets A again and returns. A link
    // whose redraw failed stays in the set too and is not tried again.
    if (!followed.insert(link.deref()).second) return true;
    if (!update_link_route(link)) return false;
    follow_all(link, followed);
    return true;
}

bool follow_all(const Term& object, Followed& followed) {
    for (const Term& link : links_of(object)) follow(link, followed);
    return true;
}

// The sections paired with Link across the border of Container.
std::vector<Term> partners_across(const Term& container, const Term& link) {
    std::vector<Term> partners;
    const Term pairs = Term::var();
    // The bindings made by the lookup are undone when this scope ends, so the partners are copied
    // out.
    TrailScope undo;
    std::vector<Term> listed;
    if (!has_link_equivalences(container, pairs) || !list_to_vector(pairs, listed)) return partners;
    for (const Term& pair : listed) {
        const Term& p = pair.deref();
        // A pair may name the link on either side: for a pair of L and M, L yields M and M yields
        // L.
        if (!p.is_compound() || p.arity() != 2) continue;
        if (identical(p.arg(0), link)) partners.push_back(copy_term(p.arg(1)));
        else if (identical(p.arg(1), link)) partners.push_back(copy_term(p.arg(0)));
    }
    return partners;
}

}  // namespace

bool move_link(const Term& link) {
    Followed followed;
    return follow(link, followed);
}

bool make_links_follow(const Term& object) {
    Followed followed;
    return follow_all(object, followed);
}

bool make_any_links_follow(const Term& object) {
    Followed followed;
    const Term container = Term::var();
    const std::vector<Term> containers =
        collected_answers(container, [&](Cont k) { return find_all_comps(container, object, k); });
    const std::vector<Term> links = links_of(object);
    for (const Term& c : containers) {
        for (const Term& link : links) {
            // A link met again under a second container returns true without a redraw, so its
            // partners across that border are still reached.
            if (!follow(link, followed)) continue;
            for (const Term& partner : partners_across(c, link)) follow(partner, followed);
        }
    }
    return true;
}

void provide_links_follow() {
    // The lambdas drop the results, so a caller through a hook does not learn that move_link
    // failed.
    hooks::make_links_follow.fill([](const Term& object) { make_links_follow(object); });
    hooks::move_link.fill([](const Term& link) { move_link(link); });
    hooks::make_any_links_follow.fill([](const Term& object) { make_any_links_follow(object); });
}

}  // namespace eng
