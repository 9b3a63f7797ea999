#include "interaction/placement_stand_in.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "editing/border_nodes.h"
#include "editing/border_services.h"
#include "editing/edit_scope.h"
#include "editing/model_lookups.h"
#include "model/graph_reading.h"
#include "model/graphics_vocabulary.h"
#include "model/hosts_and_ghosts.h"
#include "model/vocabulary_terms.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom centre_a("centre"), bounding_box_a("bounding_box"), internal_extent_a("internal_extent"),
    submodel_a("submodel"), compartment_a("compartment"), of_a("of");

constexpr double grid = 10;

struct Size {
    double width, height;
};

// The box each class is drawn in, until the session's box sizes serve.
Size size_of(std::optional<Atom> cls) {
    if (cls == submodel_a) return {100, 80};
    if (cls == compartment_a) return {60, 40};
    return {30, 30};
}

std::optional<Box> stored_box(Atom element, Atom key) {
    const Term value = Term::var();
    TrailScope undo;
    if (!has_graphical_attribute(Term(element), Term::compound(of_a, {Term(key), value}))) return std::nullopt;
    return box_of(value);
}

Box box_around(double x, double y, Size size) {
    return {x - size.width / 2, y - size.height / 2, x + size.width / 2, y + size.height / 2};
}

// The boxes of the components drawn in the level, the node itself left
// out.
std::vector<Box> drawn_boxes(Atom level, Atom node) {
    std::vector<Box> boxes;
    for (Atom part : graph::parts(level)) {
        if (part == node || !appears(Term(part))) continue;
        if (const std::optional<Box> box = stored_box(part, bounding_box_a)) {
            boxes.push_back(*box);
            continue;
        }
        const Term centre = Term::var();
        TrailScope undo;
        if (!has_graphical_attribute(Term(part), Term::compound(of_a, {Term(centre_a), centre}))) continue;
        const std::vector<Term> xy = lookups::list_items(centre);
        if (xy.size() != 2 || !xy[0].deref().is_int() || !xy[1].deref().is_int()) continue;
        boxes.push_back(box_around(static_cast<double>(xy[0].deref().as_int()),
                                   static_cast<double>(xy[1].deref().as_int()), size_of(graph::class_of(part))));
    }
    return boxes;
}

bool overlaps(const Box& a, const Box& b) { return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3]; }

bool inside(const Box& inner, const Box& outer) {
    return inner[0] >= outer[0] && inner[1] >= outer[1] && inner[2] <= outer[2] && inner[3] <= outer[3];
}

std::optional<double> number(const Term& t) {
    const Term& v = t.deref();
    if (v.is_int()) return static_cast<double>(v.as_int());
    if (v.is_float() && std::isfinite(v.as_float())) return v.as_float();
    return std::nullopt;
}

struct Offset {
    int64_t i, j;
};

// The grid offsets at ring r, nearest first, then by Y, then by X.
std::vector<Offset> ring(int64_t r) {
    std::vector<Offset> out;
    for (int64_t j = -r; j <= r; ++j)
        for (int64_t i = -r; i <= r; ++i)
            if (std::max(std::abs(i), std::abs(j)) == r) out.push_back({i, j});
    std::stable_sort(out.begin(), out.end(),
                     [](const Offset& a, const Offset& b) { return a.i * a.i + a.j * a.j < b.i * b.i + b.j * b.j; });
    return out;
}

bool place(Atom node, Atom key, const Term& value) {
    return as_one_edit([&] {
        no_longer_has_graphical_attribute(Term(node), Term(key));
        return has_new_graphical_attribute(Term(node), Term::compound(of_a, {Term(key), value}));
    });
}

}  // namespace

bool place_on_fixed_grid(const Term& level, const Term& x, const Term& y, const Term& cls, const Term& node) {
    const std::optional<Atom> l = vocabulary::atom_of(level), n = vocabulary::atom_of(node);
    const std::optional<double> px = number(x), py = number(y);
    if (!l || !n || !px || !py || !cls.deref().is_atom()) return false;
    const std::optional<Box> area = stored_box(*l, internal_extent_a);
    if (!area) return false;
    const Atom c = cls.deref().as_atom();
    const Size size = size_of(c);
    const std::vector<Box> taken = drawn_boxes(*l, *n);
    const double reach = std::max({*px - (*area)[0], (*area)[2] - *px, *py - (*area)[1], (*area)[3] - *py});
    const auto rings = static_cast<int64_t>(std::ceil(std::max(reach, 0.0) / grid));
    for (int64_t r = 0; r <= rings; ++r) {
        for (const Offset& o : ring(r)) {
            const double cx = *px + static_cast<double>(o.i) * grid, cy = *py + static_cast<double>(o.j) * grid;
            const Box box = box_around(cx, cy, size);
            if (!inside(box, *area)) continue;
            if (std::any_of(taken.begin(), taken.end(), [&](const Box& t) { return overlaps(box, t); })) continue;
            if (c == submodel_a)
                return place(*n, bounding_box_a,
                             Term::list({Term::flt(box[0]), Term::flt(box[1]), Term::flt(box[2]), Term::flt(box[3])}));
            return place(*n, centre_a, Term::list({Term::flt(cx), Term::flt(cy)}));
        }
    }
    return false;
}

bool move_link(const Term&) { return true; }
bool spread_colour(const Term&, const Term&) { return true; }

void provide_placement_stand_in() {
    hooks::insert_variable.fill([](const Term& level, const Term& x, const Term& y, const Term& cls,
                                   const Term& node) { return place_on_fixed_grid(level, x, y, cls, node); });
    hooks::move_link.fill([](const Term& arc) { move_link(arc); });
    hooks::spread_colour.fill([](const Term& element, const Term& mode) { spread_colour(element, mode); });
}

}  // namespace eng
