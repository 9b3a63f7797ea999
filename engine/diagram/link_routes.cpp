/*
 * Works out the path of a link between the components it joins, and the bow tie box that sits on
 * that path. Each end is first reduced to a centre, a box and an outline kind; the link's rank
 * among its parallels then gives a warp that spreads them apart, and the link's sort and the
 * routing preference choose a curved, straight, single-line or right-angled shape. Routes list
 * their points from finish to start. An end may itself be placed by another link's route, so the
 * links in progress are kept in a shared list that stops endless recursion. Other code can reach
 * the route through a hook filled here.
 */
#include "diagram/link_routes.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "diagram/component_boxes.h"
#include "diagram/coordinates.h"
#include "diagram/drawing_forms.h"
#include "diagram/outline_crossings.h"
#include "diagram/route_shapes.h"
#include "diagram/session_access.h"
#include "editing/border_services.h"
#include "editing/model_lookups.h"
#include "frontend/frontend_wrappers.h"
#include "model/class_catalogue.h"
#include "model/containment.h"
#include "model/graph_reading.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_chains.h"
#include "model/vocabulary_terms.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

using namespace geometry;
using lookups::first_value;

const Atom start_a("start"), finish_a("finish"), submodel_a("submodel"), squirt_a("squirt"),
    variable_a("variable"), curved_a("curved"), has_bowtie_a("has_bowtie"), curve_a("curve"), along_a("along"),
    flow_a("flow"), flow_routing_a("flowRouting"), sign_a("sign"), out_a("out");

Term I(int64_t i) { return Term::integer(i); }

// One end of a link: its style (open for a border point), its centre and
// its box, and these as coordinate values where they are such, worked out
// once for the route.
struct End {
    std::optional<Term> kind;
    Term centre, box;
    // Left empty when the terms are not plain coordinates; route_ends refuses such an end, so the
    // route shapes can use the values unchecked.
    std::optional<std::vector<Term>> at, corners;
};

// The links whose ends are being found: a route asked for again inside
// its own ends fails rather than recurse.
class RouteGuard {
public:
    // A link already in the list is not entered again, and the destructor then leaves the list
    // alone, since the entry belongs to the outer guard. For example, if link A ends on B and B on
    // A, A's route asks for B's, which asks for A's, and that last request fails. Copies are
    // forbidden because each would remove an entry.
    explicit RouteGuard(Atom link) : entered_(!within(link)) {
        if (entered_) in_progress().push_back(link);
    }
    ~RouteGuard() {
        if (entered_) in_progress().pop_back();
    }
    RouteGuard(const RouteGuard&) = delete;
    RouteGuard& operator=(const RouteGuard&) = delete;
    bool entered() const { return entered_; }

private:
    // Nested, so the innermost is always the last.
    static std::vector<Atom>& in_progress() {
        // One list serves all routes, so nested requests see each other's entries; it also means
        // routes have to be found on one thread.
        static std::vector<Atom> links;
        return links;
    }
    static bool within(Atom link) {
        return std::find(in_progress().begin(), in_progress().end(), link) != in_progress().end();
    }
    bool entered_;
};

std::optional<Term> shape_of(const Term& element, Atom key) {
    return first_value([&](const Term& v) { return get_shape(element, Term(key), v); });
}

// Where the chain goes on through a submodel at this end: the point of
// its outer outline at the border node of the neighbouring section.
std::optional<End> border_end(Atom end, const Term& submodel, Atom neighbour) {
    const std::optional<graph::Ends> across = graph::ends(neighbour);
    if (!across) return std::nullopt;
    // The border node is the one the two sections share: the neighbour's finish when it comes
    // before this link, its start when it comes after. Its along value says where on the outline
    // the point lies.
    const std::optional<Term> along = shape_of(Term(end == start_a ? across->to : across->from), along_a);
    if (!along) return std::nullopt;
    const std::optional<Term> p =
        first_value([&](const Term& q) { return around_border(submodel, Term(out_a), *along, q); });
    if (!p) return std::nullopt;
    const auto xy = elements(*p, 2);
    // The box is shrunk to the point itself, low and high corners equal, so that a border end has
    // the same form as a component end.
    const Term point_box = box((*xy)[0], (*xy)[1], (*xy)[0], (*xy)[1]);
    return End{std::nullopt, *p, point_box, coordinates(*p, 2), coordinates(point_box, 4)};
}

// The section that carries the chain on through this end, if any.
std::optional<Atom> neighbour_at(Atom link, Atom end) {
    const std::optional<Term> other = first_value([&](const Term& s) {
        // follows takes the later section first, so the link is the first argument when looking
        // back from its start and the second when looking on from its finish.
        return end == start_a ? follows(Term(link), s) : follows(s, Term(link));
    });
    return other ? vocabulary::atom_of(*other) : std::nullopt;
}

// The end is placed on the host of the link's node. A submodel host counts as a passage when
// another section carries on from it; otherwise the link really ends on the submodel and uses its
// drawing form like any other component.
std::optional<End> end_of(Atom link, Atom end) {
    const std::optional<graph::Ends> ends = graph::ends(link);
    if (!ends) return std::nullopt;
    const Term node(end == start_a ? ends->from : ends->to);
    const std::optional<Term> host = first_value([&](const Term& h) { return get_host(node, h); });
    const std::optional<Atom> h = host ? vocabulary::atom_of(*host) : std::nullopt;
    if (!h) return std::nullopt;
    // Once a neighbour is found the border point is final: if it can't be worked out, the end
    // fails rather than fall back on the submodel's box.
    if (kind_of(*h) == submodel_a)
        if (const std::optional<Atom> neighbour = neighbour_at(link, end))
            return border_end(end, *host, *neighbour);
    const Term style = Term::var(), form = Term::var();
    TrailScope undo;
    if (!get_drawing_form(*host, style, form)) return std::nullopt;
    // The centre as middle/2 gives it, from the box taken apart once.
    const auto b = coordinates(form, 4);
    if (!b) return std::nullopt;
    const Term two = I(2);
    const std::vector<Term> c{divided(plus((*b)[0], (*b)[2]), two), divided(plus((*b)[1], (*b)[3]), two)};
    // A squirt is crossed as though it were a variable, whatever its drawing style. Style and form
    // are copied because the scope frees their variables on return.
    const Term kind = graph::has_type(*h, squirt_a) ? Term(variable_a) : copy_term(style);
    return End{kind, point(c[0], c[1]), copy_term(form), c, b};
}

// Spreads parallel links over values above -1 and up to 1, changing sides often so that the first
// few are well apart: rank 1 gives about 0.23, rank 2 about -0.54, rank 3 about 0.69.
double warp_for_rank(std::size_t rank) {
    const double x = static_cast<double>(rank) / 2.6;
    return 1 - 2 * (x - std::trunc(x));
}

// Both ends of a route, with their centres and boxes as coordinate values.
struct RouteEnds {
    End start, finish;
    std::vector<Term> s, f, box_s, box_f;
};

// The pieces every case needs: the model the link is drawn in (whose box
// sizes the crossings take) and its warp.
struct Setting {
    Term model, warp;
};

Term sign_of(const Term& x) { return value(Term::compound(sign_a, {x})); }

// A border end passes a fresh variable, leaving its outline kind open to the crossing test.
Term kind_term(const End& e) { return e.kind ? *e.kind : Term::var(); }

// From and To are coordinate values and Corners the end's box taken apart,
// as the route ends already hold them.
std::optional<Term> cross(const Setting& at, const std::vector<Term>& from, const std::vector<Term>& to, const End& e,
                          const std::vector<Term>& corners, const Term& warp) {
    return first_value(
        [&](const Term& p) { return crossing_point(at.model, from, to, kind_term(e), e.box, corners, warp, p); });
}

Term negated(const Term& x) { return minus(I(0), x); }

// The curve attribute is an offset from the midpoint of the two centres. For centres (0,0) and
// (100,0) and a curve of (0,20) the middle point is (50,20), and both crossings are aimed at it
// rather than at the other end. Without a valid curve there is no route.
std::optional<Term> curved_route(Atom link, const RouteEnds& e, const Setting& at) {
    const std::optional<Term> curve = shape_of(Term(link), curve_a);
    const auto offset = curve ? coordinates(*curve, 2) : std::nullopt;
    if (!offset) return std::nullopt;
    const Term two = I(2);
    const std::vector<Term> m{plus((*offset)[0], divided(plus(e.s[0], e.f[0]), two)),
                              plus((*offset)[1], divided(plus(e.s[1], e.f[1]), two))};
    // The middle point already bends the link, so a quarter of the warp is used at the ends.
    const Term quarter = divided(at.warp, I(4));
    const std::optional<Term> ps = cross(at, e.s, m, e.start, e.box_s, quarter);
    const std::optional<Term> pf = ps ? cross(at, e.f, m, e.finish, e.box_f, negated(quarter)) : std::nullopt;
    if (!pf) return std::nullopt;
    return Term::list({*pf, point(m[0], m[1]), *ps});
}

// Start and finish crossings aimed at each other, each moved aside by the
// warp.
std::optional<std::pair<Term, Term>> warped_crossings(const RouteEnds& e, const Setting& at) {
    const std::optional<Term> ps = cross(at, e.s, e.f, e.start, e.box_s, at.warp);
    // The finish is aimed the opposite way from the start, so its warp changes sign.
    const std::optional<Term> pf = ps ? cross(at, e.f, e.s, e.finish, e.box_f, negated(at.warp)) : std::nullopt;
    if (!pf) return std::nullopt;
    return std::make_pair(*ps, *pf);
}

std::optional<Term> straight_route(const RouteEnds& e, const Setting& at) {
    const auto c = warped_crossings(e, at);
    if (!c) return std::nullopt;
    // The pair holds start before finish, and the route wants the finish first, hence the swap.
    return Term::list({c->second, c->first});
}

// A case of the route of a flow or squirt: whether it applies, and then
// its route, empty when a crossing point is missing.
struct Case {
    // Kept apart from the route so that a case which applies but lacks a crossing ends the search
    // instead of letting the next shape be tried.
    bool applies;
    std::optional<Term> route;
};

// A line across the overlap of the two boxes' extents, horizontal or
// vertical.  Applies when the extents, narrowed by the warp, overlap.
Case parallel_route(const RouteEnds& e, const Setting& at, bool vertical) {
    // A vertical line needs an x shared by both boxes, so it compares elements 0 and 2; a
    // horizontal one compares the y extents, 1 and 3.
    const std::size_t low = vertical ? 0 : 1, high = vertical ? 2 : 3;
    // The sign depends on the link's direction. A link and one running back between the same
    // components can have the same warp, as ranks count one direction only; the sign puts them on
    // different lines. With equal extents 0 to 100, warps 0.2 and -0.2 give lines at 60 and 40.
    const Term sense = vertical ? sign_of(minus(e.s[1], e.f[1])) : sign_of(minus(e.f[0], e.s[0]));
    const std::optional<Term> line = first_value([&](const Term& m) {
        return parallel(e.box_s[low], e.box_s[high], e.box_f[low], e.box_f[high], times(at.warp, sense), m);
    });
    if (!line) return {false, std::nullopt};
    const Term across = value(*line);
    const auto on_line = [&](const std::vector<Term>& p) {
        return vertical ? std::vector<Term>{across, p[1]} : std::vector<Term>{p[0], across};
    };
    // Both centres are moved onto the line, so aiming one at the other runs exactly along it. The
    // crossings take no warp because the line's position already includes it.
    const std::vector<Term> from_s = on_line(e.s), from_f = on_line(e.f);
    const std::optional<Term> ps = cross(at, from_s, from_f, e.start, e.box_s, I(0));
    const std::optional<Term> pf = ps ? cross(at, from_f, from_s, e.finish, e.box_f, I(0)) : std::nullopt;
    if (!pf) return {true, std::nullopt};
    return {true, Term::list({*pf, *ps})};
}

// The first item of the curve attribute places the bend, in thousandths of the way from start to
// finish; a missing or empty curve means no route.
std::optional<Term> right_angled_route(Atom link, const RouteEnds& e, const Setting& at) {
    const auto c = warped_crossings(e, at);
    const std::optional<Term> curve = c ? shape_of(Term(link), curve_a) : std::nullopt;
    std::vector<Term> items;
    if (!curve || !list_to_vector(*curve, items) || items.empty()) return std::nullopt;
    const Term& k = items[0];
    const auto ps = coordinates(c->first, 2), pf = coordinates(c->second, 2);
    const Term thousand = I(1000);
    // The larger distance decides which way the link leaves its ends; when both are equal the
    // horizontal form below is used.
    if (above(value(Term::compound("abs", {minus((*pf)[1], (*ps)[1])})),
              value(Term::compound("abs", {minus((*pf)[0], (*ps)[0])})))) {
        // With k = 500, start (0,0) and finish (40,100), the crossbar is at y = 50 and the route
        // is (40,100), (40,50), (0,50), (0,0).
        const Term my = plus((*ps)[1], divided(times(k, minus((*pf)[1], (*ps)[1])), thousand));
        return Term::list({c->second, point((*pf)[0], my), point((*ps)[0], my), c->first});
    }
    const Term mx = plus((*ps)[0], divided(times(k, minus((*pf)[0], (*ps)[0])), thousand));
    return Term::list({c->second, point(mx, (*pf)[1]), point(mx, (*ps)[1]), c->first});
}

// Flows and squirts: straight when the preference says 0, else along the
// overlap of the boxes' extents, else right-angled.  The first case that
// applies is final.
std::optional<Term> transfer_route(Atom link, const RouteEnds& e, const Setting& at) {
    // The preference is not asked for while the display is suspended, so the shape then follows
    // from the boxes alone, even where the preference would say straight.
    if (!hooks::display_suspended()) {
        const Term routing = tk_get_pref(Term(flow_routing_a));
        if (routing.deref().is_int() && routing.deref().as_int() == 0) return straight_route(e, at);
    }
    // Horizontal is tried before vertical, so boxes whose extents overlap on both axes are joined
    // by a horizontal line.
    for (const bool vertical : {false, true})
        if (const Case line = parallel_route(e, at, vertical); line.applies) return line.route;
    return right_angled_route(link, e, at);
}

std::optional<RouteEnds> route_ends(Atom link) {
    // Held while both ends are found and released on return: only requests made from within the
    // ends are refused, and a later request for the same link works as usual.
    RouteGuard guard(link);
    if (!guard.entered()) return std::nullopt;
    const std::optional<End> s = end_of(link, start_a);
    const std::optional<End> f = s ? end_of(link, finish_a) : std::nullopt;
    if (!f) return std::nullopt;
    if (!s->at || !f->at || !s->corners || !f->corners) return std::nullopt;
    return RouteEnds{*s, *f, *s->at, *f->at, *s->corners, *f->corners};
}

}  // namespace

// An unbound end yields the start and then the finish; a bound one selects its own end. An end
// that can't be placed is skipped, so the other is still offered.
bool get_end_pt(const Term& link, const Term& end, const Term& kind, const Term& centre, const Term& box, Cont k) {
    const std::optional<Atom> a = vocabulary::atom_of(link);
    if (!a || !graph::ends(*a)) return false;
    const Term& wanted = end.deref();
    for (const Atom which : {start_a, finish_a}) {
        if (!wanted.is_var() && !wanted.is_atom(which)) continue;
        const std::optional<End> e = end_of(*a, which);
        if (!e) continue;
        if (offer([&] {
                // For a border end the kind is left as the caller passed it, so a caller who needs
                // to tell the two apart must pass an unbound variable.
                return unify(end, Term(which)) && (!e->kind || unify(kind, *e->kind)) && unify(centre, e->centre) &&
                       unify(box, e->box);
            },
                  k))
            return true;
    }
    return false;
}

bool get_end_pt(const Term& link, const Term& end, const Term& kind, const Term& centre, const Term& box) {
    return get_end_pt(link, end, kind, centre, box, [] { return true; });
}

// The warp comes from the link's place among all links with the same start and finish nodes. Links
// running the other way are not counted, and adding or removing a parallel link can change the
// warp of the others.
bool warp_factor_for(const Term& link, const Term& warp) {
    const std::optional<Atom> a = vocabulary::atom_of(link);
    const std::optional<graph::Ends> ends = a ? graph::ends(*a) : std::nullopt;
    if (!ends) return false;
    std::vector<Term> parallels;
    for (const Atom arc : graph::arcs_from(ends->from))
        if (const auto e = graph::ends(arc); e && e->to == ends->to) parallels.push_back(Term(arc));
    // Sorting makes the rank depend on the links' term order and not on the order in which the
    // graph lists its arcs.
    sort_terms(parallels, true);
    const auto at = std::find_if(parallels.begin(), parallels.end(), [&](const Term& t) { return t.is_atom(*a); });
    if (at == parallels.end()) return false;
    return unify(warp, Term::flt(warp_for_rank(static_cast<std::size_t>(at - parallels.begin()) + 1)));
}

// A positive warp raises both low sides by that share of each extent, a negative one lowers both
// high sides, and zero leaves the extents whole. For 0 to 100 and 50 to 150 with warp 0.2 the low
// sides become 20 and 70, the common stretch is 70 to 100, and the middle is 85.
bool parallel(const Term& a1, const Term& a2, const Term& b1, const Term& b2, const Term& warp, const Term& middle) {
    const Term zero = I(0);
    const bool in_low = above(warp, zero), in_high = below(warp, zero);
    const Term lo_a = in_low ? plus(a1, times(warp, minus(a2, a1))) : value(a1);
    const Term lo_b = in_low ? plus(b1, times(warp, minus(b2, b1))) : value(b1);
    const Term hi_a = in_high ? plus(a2, times(warp, minus(a2, a1))) : value(a2);
    const Term hi_b = in_high ? plus(b2, times(warp, minus(b2, b1))) : value(b2);
    // The comparison is strict: extents that merely touch, such as 0 to 100 and 100 to 200, do not
    // overlap.
    if (!below(lo_a, hi_b) || !below(lo_b, hi_a)) return false;
    return unify(middle, divided(plus(larger(lo_a, lo_b), smaller(hi_a, hi_b)), I(2)));
}

bool get_link_route(const Term& link, const Term& route) {
    const std::optional<Atom> a = vocabulary::atom_of(link);
    if (!a) return false;
    const std::optional<RouteEnds> e = route_ends(*a);
    // Coinciding centres give no direction to aim a crossing in, so such a link has no route.
    if (!e || (same_value(e->s[0], e->f[0]) && same_value(e->s[1], e->f[1]))) return false;
    const std::optional<Term> model = lookups::drawn_in(Term(*a));
    const std::optional<Term> warp = first_value([&](const Term& w) { return warp_factor_for(Term(*a), w); });
    if (!model || !warp) return false;
    const Setting at{*model, *warp};
    const std::optional<Term> found =
        element_has_sort(*a, curved_a) ? curved_route(*a, *e, at) : transfer_route(*a, *e, at);
    return found && unify(route, *found);
}

// Each step runs only if the one before it gave a value. The valve is the first part of the link,
// and its along value places the box on the middle segment of the route, so the box moves with the
// route and is not stored.
bool get_bowtie(const Term& link, const Term& box) {
    const std::optional<Atom> a = vocabulary::atom_of(link);
    const std::optional<Atom> type = a ? kind_of(*a) : std::nullopt;
    if (!type || !class_has_sort(*type, has_bowtie_a)) return false;
    const std::optional<Term> route = first_value([&](const Term& r) { return get_link_route(link, r); });
    const std::optional<Term> half =
        route ? first_value([&](const Term& h) { return get_bowtie_size(link, h); }) : std::nullopt;
    const std::optional<Term> valve =
        half ? first_value([&](const Term& f) { return has_part(link, f); }) : std::nullopt;
    const std::optional<Term> along = valve ? shape_of(*valve, along_a) : std::nullopt;
    return along && get_middle_segment(Term(*type), *route, *half, *along, box);
}

// The flow box size is asked for at the link's start node and halved, so a size of 20 gives 10 on
// either side of the centre.
bool get_bowtie_size(const Term& link, const Term& half) {
    const std::optional<Atom> a = vocabulary::atom_of(link);
    const std::optional<graph::Ends> ends = a ? graph::ends(*a) : std::nullopt;
    const std::optional<Term> size =
        ends ? first_value([&](const Term& s) { return hooks::get_box_size(Term(ends->from), Term(flow_a), s); })
             : std::nullopt;
    return size && unify(half, divided(*size, I(2)));
}

// Has to run before any code asks for a route through the hook; direct callers of get_link_route
// don't depend on it.
void provide_link_routes() {
    hooks::get_link_route.fill([](const Term& link, const Term& route) { return get_link_route(link, route); });
}

}  // namespace eng
