#include "interaction/links_follow_stand_in.h"

#include <vector>

#include "diagram/drawn_moves.h"
#include "diagram/follow_hooks.h"
#include "editing/component_links.h"
#include "terms/unify.h"

namespace eng {
namespace {

// The links attached to an element, as a snapshot: redrawing one sends
// commands, which may change the store.
std::vector<Term> links_of(const Term& element) {
    std::vector<Term> links;
    const Term link = Term::var();
    TrailScope undo;
    find_all_links(element, link, [&] {
        links.push_back(copy_term(link));
        return false;
    });
    return links;
}

}  // namespace

bool make_links_follow(const Term& element) {
    for (const Term& link : links_of(element)) {
        update_link_route(link);
        for (const Term& next : links_of(link)) update_link_route(next);
    }
    return true;
}

void provide_links_follow_stand_in() {
    hooks::make_links_follow.fill([](const Term& element) { make_links_follow(element); });
}

}  // namespace eng
