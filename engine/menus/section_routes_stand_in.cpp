/*
 * Checks that a list holds only elements with a type in the model graph, and offers that check to
 * model editing as its re-routing step.
 */
#include "menus/section_routes_stand_in.h"

#include <vector>

#include "editing/interface_services.h"
#include "model/graph_reading.h"
#include "model/vocabulary_terms.h"

namespace eng {

bool reroute_sections(const Term& sections) {
    std::vector<Term> items;
    if (!list_to_vector(sections, items)) return false;
    // An empty list passes.
    for (const Term& s : items) {
        auto a = vocabulary::atom_of(s);
        if (!a || !graph::type_of(*a)) return false;
    }
    return true;
}

void provide_section_routes_stand_in() {
    hooks::reroute_sections.fill([](const Term& sections) { return reroute_sections(sections); });
}

}  // namespace eng
