// Probe goals over the checks of the equation dialog's fields: bound
// fields, the units of an accepted equation, and table and graph data.
// Texts are code lists (or atoms); table_ref/4 is also reached by
// replace_subexps/7 through the goal table.
#include <string>
#include <vector>

#include "dialog/accepted_units.h"
#include "dialog/bound_checks.h"
#include "dialog/table_data.h"
#include "dialog/table_references.h"
#include "dialog/table_text.h"
#include "terms/unify.h"
#include "probe.h"

namespace eng::probe {
namespace {

// Turns the dialog's field checks into goals, converting texts and integers on the way in and
// unifying the parts of a returned record on the way out. Three registration functions cover
// bounds, units and table data, and one function runs them for the area object. Lists of texts are
// read leniently: a term that is not a list counts as no texts, while the items of a real list go
// through text_arg in order.
std::vector<std::string> texts_arg(const Term& list) {
    std::vector<Term> items;
    if (!list_to_vector(list, items)) return {};
    std::vector<std::string> texts;
    for (const Term& item : items) texts.push_back(text_arg(item));
    return texts;
}

// A field's text: a code list, where [] is the empty text.
std::string field_text(const Term& t) { return t.is_nil() ? std::string() : text_arg(t); }

void register_bound_goals() {
    // Arguments 0 to 4 go in and 5 to 8 come out. An error does not by itself fail the goal: it is
    // unified with argument 8 alongside the other fields.
    register_probe_goal("check_bound", 9, [](const Term& g) {
        const BoundField f = check_bound(field_text(g.arg(0)), g.arg(1), g.arg(2), int_arg(g.arg(3)), g.arg(4));
        return unify(g.arg(5), f.expr) && unify(g.arg(6), f.value) && unify(g.arg(7), f.type) &&
               unify(g.arg(8), f.error);
    });
}

void register_units_goals() {
    // No accepted units means failure; otherwise the units and the error must both unify.
    register_probe_goal("appropriate_units", 6, [](const Term& g) {
        const auto accepted = appropriate_units(g.arg(0), g.arg(1), g.arg(2), int_arg(g.arg(3)));
        return accepted && unify(g.arg(4), accepted->units) && unify(g.arg(5), accepted->error);
    });
    register_probe_goal("warn_dimless_scaler", 1, [](const Term& g) {
        warn_dimless_scaler(g.arg(0));
        return true;
    });
}

void register_table_goals() {
    register_probe_goal("table_ref", 4,
                        [](const Term& g) { return table_ref(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    // Error and data exclude one another. With an error, argument 6 alone is unified and 2 to 5
    // keep what they had; without one, 2 to 5 are unified and 6 is not touched.
    register_probe_goal("get_table_data", 7, [](const Term& g) {
        const TableData t = get_table_data(g.arg(0), field_text(g.arg(1)));
        if (t.error) return unify(g.arg(6), *t.error);
        return unify(g.arg(2), t.current) && unify(g.arg(3), t.units) && unify(g.arg(4), t.bounds) &&
               unify(g.arg(5), t.dims);
    });
    // The goal succeeds once the call returns, so success says nothing about what the text held.
    register_probe_goal("get_table_part", 6, [](const Term& g) {
        get_table_part(g.arg(0), field_text(g.arg(1)), g.arg(2), g.arg(3), g.arg(4), g.arg(5));
        return true;
    });
    register_probe_goal("feed_items", 6, [](const Term& g) {
        return feed_items(g.arg(0), texts_arg(g.arg(1)), g.arg(2), g.arg(3), g.arg(4), g.arg(5));
    });
    register_probe_goal("max_all", 3, [](const Term& g) { return unify_found(g.arg(2), max_all(g.arg(0), g.arg(1))); });
    register_probe_goal("zero_empties", 2, [](const Term& g) { return zero_empties(g.arg(0), g.arg(1)); });
    register_probe_goal("reverse_engineer", 4, [](const Term& g) {
        return unify(g.arg(3), reverse_engineer(g.arg(0), g.arg(1), int_arg(g.arg(2))));
    });
    register_probe_goal("make_e_t", 3, [](const Term& g) { return unify(g.arg(2), make_e_t(g.arg(0), g.arg(1))); });
}

void register_field_check_goals() {
    register_bound_goals();
    register_units_goals();
    register_table_goals();
}

const ProbeArea area(&register_field_check_goals);

}  // namespace
}  // namespace eng::probe
