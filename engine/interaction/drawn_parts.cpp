/*
 * Hands a callback the direct parts of a model whose drawing form overlaps a box, stopping at the
 * first true answer. Before a form is worked out, the part's centre is compared with the largest
 * box size, found once per call, so that distant parts cost little. That shortcut must never drop
 * a part that could overlap: wherever a number or a centre is missing, the part goes on to the
 * full test.
 */
#include "interaction/drawn_parts.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "diagram/component_boxes.h"
#include "diagram/drawing_depths.h"
#include "diagram/drawing_forms.h"
#include "editing/model_lookups.h"
#include "model/graph_reading.h"
#include "model/hosts_and_ghosts.h"
#include "session/box_sizes.h"

namespace eng {

namespace {

const Atom centre_a("centre"), bounding_box_a("bounding_box");
constexpr double unbounded = std::numeric_limits<double>::infinity();

std::optional<double> number(const Term& t) {
    const Term& d = t.deref();
    if (d.is_int()) return static_cast<double>(d.as_int());
    if (d.is_float()) return d.as_float();
    return std::nullopt;
}

std::optional<std::vector<double>> numbers(const Term& list, std::size_t n) {
    std::vector<double> out;
    for (const Term& item : lookups::list_items(list)) {
        const std::optional<double> v = number(item);
        if (!v) return std::nullopt;
        out.push_back(*v);
    }
    if (out.size() != n) return std::nullopt;
    return out;
}

// The largest box size of Model's top-level table: every form drawn round a
// centre lies within it of that centre on both axes.
double reach_of_forms(Atom model) {
    double reach = 0;
    const Term size = Term::var();
    bool all_numbers = true;
    get_box_size(Term(model), Term::var(), size, [&] {
        const std::optional<double> s = number(size);
        if (s) reach = std::max(reach, *s);
        all_numbers = all_numbers && s.has_value();
        return false;
    });
    // One size that is not a number makes the whole reach infinite, which turns the shortcut off
    // in out_of_reach.
    return all_numbers ? reach : unbounded;
}

// A part with a centre and no box of its own lying out of reach of Box.
bool out_of_reach(Atom part, const std::vector<double>& box, double reach) {
    // The reach bounds only forms drawn round a centre; a part with its own bounding box may
    // extend farther, so it is not ruled out here.
    if (reach == unbounded || graph::has_graphic(part, bounding_box_a)) return false;
    const std::optional<Term> centre =
        lookups::first_value([&](const Term& c) { return get_shape(Term(part), Term(centre_a), c); });
    if (!centre) return false;
    const std::optional<std::vector<double>> c = numbers(*centre, 2);
    if (!c) return false;
    const double x = (*c)[0], y = (*c)[1];
    // Touching counts as out of reach, matching the strict overlap wanted. With reach 30 and a box
    // from x 100 to 200, a centre at x 70 is dropped, since 70 + 30 <= 100, while one at 71 is
    // kept.
    return x - reach >= box[2] || x + reach <= box[0] || y - reach >= box[3] || y + reach <= box[1];
}

}  // namespace

bool overlapping_parts(Atom model, const Term& box, FunctionRef<bool(Atom part, const Term& form)> k) {
    const std::optional<std::vector<double>> b = numbers(box, 4);
    const double reach = b ? reach_of_forms(model) : unbounded;
    for (Atom part : graph::parts(model)) {
        if (b && out_of_reach(part, *b, reach)) continue;
        if (!appears(Term(part))) continue;
        const std::optional<Term> form =
            lookups::first_value([&](const Term& f) { return get_drawing_form(Term(part), Term::var(), f); });
        if (form && interferes(box, *form) && k(part, *form)) return true;
    }
    return false;
}

}  // namespace eng
