#include "menus/insertion_space.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

#include "diagram/box_bounds.h"
#include "diagram/coordinates.h"
#include "diagram/canvas_growth.h"
#include "diagram/component_boxes.h"
#include "diagram/drawing_depths.h"
#include "diagram/drawing_forms.h"
#include "model/containment.h"
#include "model/drawing_containment.h"
#include "model/hosts_and_ghosts.h"
#include "terms/fact_store.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {
namespace {

constexpr double grid = 10;
constexpr double margin = 10;

using Box = std::array<double, 4>;

double value_of(const Term& v) { return v.is_int() ? static_cast<double>(v.as_int()) : v.as_float(); }

// A list of exactly N numbers.
template <std::size_t N>
std::optional<std::array<double, N>> numbers_of(const Term& t) {
    std::vector<Term> items;
    if (!list_to_vector(t.deref(), items) || items.size() != N) return std::nullopt;
    std::array<double, N> values{};
    for (std::size_t i = 0; i < N; ++i) {
        const Term& v = items[i].deref();
        if (!v.is_number()) return std::nullopt;
        values[i] = value_of(v);
    }
    return values;
}

std::optional<Box> box_of(const Term& t) { return numbers_of<4>(t); }

// A whole value as an integer, as the grid gives it; anything else as a
// float.
Term number(double v) {
    if (std::nearbyint(v) == v && std::fabs(v) < 9.0e15) return Term::integer(static_cast<int64_t>(v));
    return Term::flt(v);
}

Term box_term(const Box& b) { return Term::list({number(b[0]), number(b[1]), number(b[2]), number(b[3])}); }

// The drawing forms of what Model draws itself, appears and is not part
// of the material, as a sorted set.
std::vector<Term> obstacles(const Term& model, const Term& material) {
    std::vector<Term> moved;
    list_to_vector(material.deref(), moved);
    // Sorted, so that a large insertion is not a scan per component.
    const auto before = [](const Term& a, const Term& b) { return compare(a, b) < 0; };
    std::sort(moved.begin(), moved.end(), before);
    std::vector<Term> forms;
    const Term x = Term::var();
    find_all_comps(model, x, [&] {
        const Term element = x.deref();
        if (std::binary_search(moved.begin(), moved.end(), element, before) || !appears(element)) return false;
        const Term form = Term::var();
        TrailScope scope;
        if (get_drawing_form(element, Term::var(), form)) forms.push_back(copy_term(form));
        return false;
    });
    sort_terms(forms, true);
    return forms;
}

// The obstacles' boxes filed by the cells of a coarse grid that they
// cover, so that a candidate is tried against the obstacles near it, not
// against every one the model draws: a search over a large model tries
// many candidates.  A box overlaps another with positive area, as
// interferes/2 has it; a form that is no box stands in nobody's way.
class ObstacleIndex {
public:
    explicit ObstacleIndex(const std::vector<Term>& forms) {
        for (const Term& form : forms) {
            const std::optional<std::vector<Term>> c = geometry::coordinates(form, 4);
            if (!c) continue;
            Box b{};
            for (std::size_t i = 0; i < 4; ++i) b[i] = value_of((*c)[i].deref());
            const auto at = static_cast<uint32_t>(boxes_.size());
            boxes_.push_back(b);
            const Span s = span(b);
            if (s.cells() > max_cells) {
                wide_.push_back(at);
                continue;
            }
            for (int64_t x = s.x1; x <= s.x2; ++x)
                for (int64_t y = s.y1; y <= s.y2; ++y) cells_[key(x, y)].push_back(at);
        }
    }

    // Whether some obstacle overlaps Box with positive area.
    bool hit(const Box& b) const {
        const auto overlaps = [&](uint32_t at) {
            const Box& o = boxes_[at];
            return b[0] < o[2] && o[0] < b[2] && b[1] < o[3] && o[1] < b[3];
        };
        for (uint32_t at : wide_)
            if (overlaps(at)) return true;
        const Span s = span(b);
        if (s.cells() > cells_.size()) {
            for (const Box& o : boxes_)
                if (b[0] < o[2] && o[0] < b[2] && b[1] < o[3] && o[1] < b[3]) return true;
            return false;
        }
        for (int64_t x = s.x1; x <= s.x2; ++x)
            for (int64_t y = s.y1; y <= s.y2; ++y)
                if (const auto it = cells_.find(key(x, y)); it != cells_.end())
                    for (uint32_t at : it->second)
                        if (overlaps(at)) return true;
        return false;
    }

private:
    static constexpr double cell = 100;
    static constexpr double max_cells = 4096;
    struct Span {
        int64_t x1, y1, x2, y2;
        double cells() const { return (double(x2) - double(x1) + 1) * (double(y2) - double(y1) + 1); }
    };
    static int64_t cell_of(double v) {
        return static_cast<int64_t>(std::floor(std::clamp(v / cell, -1.0e12, 1.0e12)));
    }
    static Span span(const Box& b) {
        return {cell_of(std::min(b[0], b[2])), cell_of(std::min(b[1], b[3])), cell_of(std::max(b[0], b[2])),
                cell_of(std::max(b[1], b[3]))};
    }
    static uint64_t key(int64_t x, int64_t y) {
        return (static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull) ^ static_cast<uint64_t>(y);
    }

    std::vector<Box> boxes_;
    std::vector<uint32_t> wide_;
    std::unordered_map<uint64_t, std::vector<uint32_t>> cells_;
};

}  // namespace

bool merge_box(const Term& box) {
    const Term old = Term::var();
    const Term pattern = Term::compound("combined_box_is", {old});
    const auto fresh = box_of(box);
    TrailScope scope;
    if (fresh && facts().first(pattern)) {
        if (const auto have = box_of(old)) {
            facts().retract(pattern);
            const Box merged{std::min((*fresh)[0], (*have)[0]), std::min((*fresh)[1], (*have)[1]),
                             std::max((*fresh)[2], (*have)[2]), std::max((*fresh)[3], (*have)[3])};
            facts().assertz(Term::compound("combined_box_is", {box_term(merged)}));
            return true;
        }
    }
    facts().retractall(Term::compound("combined_box_is", {Term::var()}));
    facts().assertz(Term::compound("combined_box_is", {copy_term(box)}));
    return true;
}

bool find_space_for(const Term& box, const Term& model, const Term& material, const Term& point, const Term& offset,
                    Cont k) {
    const auto b = box_of(box);
    const Term extent = Term::var();
    if (!b || !get_shape(model, Term::atom("internal_extent"), extent)) return false;
    const auto area = box_of(extent);
    if (!area) return false;
    const auto [x1, y1, x2, y2] = *b;
    const auto [l, t, r, bottom] = *area;
    const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    const auto wanted = numbers_of<2>(point);
    const double px = wanted ? (*wanted)[0] : cx, py = wanted ? (*wanted)[1] : cy;
    const double min_dx = l - x1, max_dx = r - x2, min_dy = t - y1, max_dy = bottom - y2;
    const double lx = std::ceil(min_dx / grid), hx = std::floor(max_dx / grid);
    const double ly = std::ceil(min_dy / grid), hy = std::floor(max_dy / grid);
    const bool on_grid = hx >= lx && hy >= ly;
    double d0x, d0y;
    if (on_grid) {
        d0x = grid * std::max(lx, std::min(hx, std::nearbyint((px - cx) / grid)));
        d0y = grid * std::max(ly, std::min(hy, std::nearbyint((py - cy) / grid)));
    } else {
        d0x = std::max(min_dx, std::min(max_dx, px - cx));
        d0y = std::max(min_dy, std::min(max_dy, py - cy));
    }
    const double room_left = d0x - min_dx, room_right = max_dx - d0x;
    const double room_up = d0y - min_dy, room_down = max_dy - d0y;
    const double limit = std::max(std::max(room_left, room_right), std::max(room_up, room_down));
    const ObstacleIndex blocks(obstacles(model, material));

    auto try_offset = [&, x1 = x1, y1 = y1, x2 = x2, y2 = y2](double dx, double dy) {
        if (blocks.hit({x1 + dx, y1 + dy, x2 + dx, y2 + dy})) return false;
        return offer([&] { return unify(offset, Term::list({number(dx), number(dy)})); }, k);
    };
    // One candidate: a move by `across` to the left (or right) and by
    // `vertical` upwards (or downwards), each taken only when it leaves
    // room to spare on its side; a zero move counts as a move to its side.
    auto tried = [&](double across, double vertical, bool rightwards, bool downwards) {
        const bool fits_across = across < (rightwards ? room_right : room_left);
        const bool fits_vertical = vertical < (downwards ? room_down : room_up);
        return fits_across && fits_vertical &&
               try_offset(d0x + (rightwards ? across : -across), d0y + (downwards ? vertical : -vertical));
    };
    if (!on_grid)
        return tried(0, 0, false, false) || tried(0, 0, false, true) || tried(0, 0, true, false) ||
               tried(0, 0, true, true);
    for (double ring = 0;; ring += grid) {
        for (double p = 0; p <= ring; p += grid) {
            if (tried(ring, p, false, false) || tried(ring, p, false, true)) return true;
            if (tried(ring, p, true, false) || tried(ring, p, true, true)) return true;
            if (tried(p, ring, false, false) || tried(p, ring, true, false)) return true;
            if (tried(p, ring, false, true) || tried(p, ring, true, true)) return true;
        }
        if (ring >= limit) return false;
    }
}

bool find_space_for(const Term& box, const Term& model, const Term& material, const Term& point, const Term& offset) {
    return find_space_for(box, model, material, point, offset, [] { return true; });
}

bool resize_canvas_for(const Term& model) {
    const Term own = Term::var();
    const bool toplevel = is_toplevel(model) && get_shape(model, Term::atom("bounding_box"), own);
    // With nothing drawn inside, the bounds are only the starts the
    // contents would widen, which may meet or cross: a top-level model
    // takes its window's box, a submodel keeps the area it has.
    if (!contains_box(model, Term::var())) return !toplevel || expand_canvas(model, own);
    std::array<double, 4> bound{};
    const char* sides[] = {"l", "t", "r", "b"};
    TrailScope scope;
    for (std::size_t i = 0; i < 4; ++i) {
        const Term v = Term::var();
        if (!get_inner_bound(model, Term::atom(sides[i]), v) || !v.deref().is_number()) return false;
        bound[i] = value_of(v.deref());
    }
    Box wanted{bound[0] - margin, bound[1] - margin, bound[2] + margin, bound[3] + margin};
    if (toplevel) {
        if (const auto b = box_of(own))
            wanted = {std::min(wanted[0], (*b)[0]), std::min(wanted[1], (*b)[1]), std::max(wanted[2], (*b)[2]),
                      std::max(wanted[3], (*b)[3])};
    }
    return expand_canvas(model, box_term(wanted));
}

}  // namespace eng
