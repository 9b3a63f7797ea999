/*
 * Turns a dragged box into a submodel holding what lay inside it. Size checks come first and
 * change nothing; then the submodel is added, the components to wrap are chosen, and the links cut
 * by its border are stripped before the components move in. Only then is the inner frame set, and
 * relate_graphics carries the stored positions into it and reroutes the links. The order matters:
 * choosing needs positions still in the outer model's frame, and rerouting needs them already in
 * the inner one.
 */
#include "interaction/submodel_wrapping.h"

#include <cmath>
#include <optional>
#include <vector>

#include "diagram/caption_focus.h"
#include "diagram/component_boxes.h"
#include "diagram/drawing_styles.h"
#include "diagram/drawn_moves.h"
#include "diagram/hit_tests.h"
#include "diagram/unfinished_links.h"
#include "diagram/view_translations.h"
#include "diagram/window_drawing.h"
#include "editing/component_links.h"
#include "editing/encapsulation.h"
#include "editing/interface_services.h"
#include "editing/model_lookups.h"
#include "editing/parameters.h"
#include "frontend/canvas_editing.h"
#include "frontend/command_door.h"
#include "interaction/addition_checks.h"
#include "interaction/collected_answers.h"
#include "interaction/links_follow.h"
#include "interaction/selection_colours.h"
#include "interaction/snapping.h"
#include "model/class_catalogue.h"
#include "model/graph_reading.h"
#include "model/graphics_vocabulary.h"
#include "model/hosts_and_ghosts.h"
#include "model/vocabulary_terms.h"
#include "session/box_sizes.h"
#include "session/session_windows.h"
#include "terms/order.h"
#include "terms/unify.h"
#include "text/name_conversion.h"

namespace eng {

namespace {

// Integers and floats both become double; any other term, an unbound variable included, gives
// nothing, and the callers then fail.
std::optional<double> number(const Term& t) {
    const Term& d = t.deref();
    if (d.is_int()) return static_cast<double>(d.as_int());
    if (d.is_float()) return d.as_float();
    return std::nullopt;
}

// Needs exactly four numeric items: a list of another length or one non-number gives no corners at
// all.
std::optional<std::vector<double>> corners(const Term& box) {
    const std::vector<Term> items = lookups::list_items(box);
    if (items.size() != 4) return std::nullopt;
    std::vector<double> out;
    for (const Term& item : items) {
        const std::optional<double> n = number(item);
        if (!n) return std::nullopt;
        out.push_back(*n);
    }
    return out;
}

// The inner truncation drops any fraction of the stored size and the outer one that of the half,
// so a size of 75 gives 37. The comparison is strict: a box 37 wide is refused, one 37.5 wide
// passes. Without a stored numeric size no box is large enough.
bool large_enough(const Term& model, double width, double height) {
    const std::optional<Term> size =
        lookups::first_value([&](const Term& s) { return get_box_size(model, Term::atom("submodel"), s); });
    if (!size) return false;
    const std::optional<double> s = number(*size);
    if (!s) return false;
    const double half = std::trunc(std::trunc(*s) / 2);
    return width > half && height > half;
}

// A function node placed on a flow or squirt neither of whose ends is in
// the set: wrapping it would take the bow tie's node away from its flow.
bool stranded_bowtie(const Term& element, const Term& set) {
    if (!find_type(element, Term::atom("function"))) return false;
    const Term host = Term::var();
    TrailScope undo;
    if (!get_host(element, host) || !is_of_sort(host, Term::atom("line"))) return false;
    const std::optional<Atom> link = vocabulary::atom_of(host);
    const std::optional<graph::Ends> ends = link ? graph::ends(*link) : std::nullopt;
    // One end inside the set is enough to keep the node: its link then crosses the new border or
    // lies wholly inside. A link whose ends cannot be read leaves the node in the set too.
    return ends && !in_one_of(Term(ends->from), set) && !in_one_of(Term(ends->to), set);
}

// The submodel already stands in the model when this runs, so it is taken out of its own contents.
// Elements are copied because the bindings made by the search are undone on return.
std::vector<Term> components_to_wrap(const Term& model, const Term& box, const Term& submodel) {
    const Term found = Term::var();
    TrailScope undo;
    if (!get_inclusions(model, box, found)) return {};
    std::vector<Term> all;
    for (const Term& e : lookups::list_items(found))
        if (compare(e, submodel) != 0) all.push_back(copy_term(e));
    // Each node is judged against the full set, before any node is dropped, so the result does not
    // depend on the order of the elements.
    const Term set = Term::list(all);
    std::vector<Term> kept;
    for (const Term& e : all)
        if (!stranded_bowtie(e, set)) kept.push_back(e);
    return kept;
}

// The links cut by the new border lose their drawing and every graphical
// attribute: they are routed afresh once the components have moved.
void clear_cut_links(const Term& components) {
    // Links, and then each link's attribute keys, are collected in full before anything is
    // cleared, so the clearing does not alter a relation still being searched.
    const Term link = Term::var();
    for (const Term& cut : collected_answers(link, [&](Cont k) { return one_end_in(components, link, k); })) {
        off(cut);
        const Term key = Term::var(), pair = Term::compound("of", {key, Term::var()});
        const auto attribute = [&](Cont each) { return has_graphical_attribute(cut, pair, each); };
        for (const Term& k : collected_answers(key, attribute)) clear_shape(cut, k);
    }
}

// Exact halves go to the even neighbour under the default rounding mode, so a width of 100.5 is
// stored as 100. The origin is the inner frame's own corner, not the box's.
Term rounded_extent(double width, double height) {
    return Term::list({Term::integer(0), Term::integer(0), Term::integer(static_cast<int64_t>(std::nearbyint(width))),
                       Term::integer(static_cast<int64_t>(std::nearbyint(height)))});
}

// The links attached to the submodel and the inner sections its link
// equivalences pair with them, as a sorted set.
std::vector<Term> sections_to_reroute(const Term& submodel) {
    const Term link = Term::var(), inner = Term::var();
    const std::vector<Term> outer = collected_answers(link, [&](Cont k) { return find_all_links(submodel, link, k); });
    std::vector<Term> all = outer;
    for (const Term& o : outer)
        for (const Term& i : collected_answers(inner, [&](Cont k) { return has_outer_equiv(inner, submodel, o, k); }))
            all.push_back(i);
    // Sorting also drops repeats, so a section found more than once is rerouted only once.
    sort_terms(all, true);
    return all;
}

}  // namespace

// Positions move first because the rerouting works from them. All sections are rerouted in one
// call before the links attached to any of them follow, so followers meet sections already in
// their new place.
bool relate_graphics(const Term& submodel, const Term& translation) {
    move_boxes(submodel, translation);
    const std::vector<Term> sections = sections_to_reroute(submodel);
    if (!sections.empty()) {
        hooks::reroute_sections(Term::list(sections));
        for (const Term& section : sections) make_links_follow(section);
    }
    remove_old_incomplete();
    return true;
}

bool attempt_new_component(const Term& model, const Term& box) {
    const std::optional<std::vector<double>> c = corners(box);
    if (!c) return false;
    // Corners given the wrong way round make a negative width or height, which the size test
    // refuses for any non-negative box size.
    const double width = (*c)[2] - (*c)[0], height = (*c)[3] - (*c)[1];
    if (!large_enough(model, width, height)) return false;
    const Term sub = Term::var();
    // The last step that can make the wrapping fail. The results of the later calls are not turned
    // into a failure, so from here on the answer is true.
    if (!attempt_addition(Term::atom("submodel"), model, box, sub, Term::atom("yes"), Term::atom("yes"))) return false;
    const Term fill = name_to_term(safe_tcl_eval(Term::atom("CanvasDefBG")));
    add_parameter(sub, Term::integer(0), Term::atom("fill_colour"), fill);
    const Term components = Term::list(components_to_wrap(model, box, sub));
    clear_cut_links(components);
    encapsulate(model, components, sub);
    // Set before the translation is asked for, since the box maps onto this extent. A box [100,
    // 50, 300, 200] gives [0, 0, 200, 150]: the scale stays 1, and a point at (120, 70) comes to
    // (20, 20).
    set_shape(sub, Term::atom("internal_extent"), rounded_extent(width, height));
    const Term translation = Term::var();
    const Term identity = Term::list({Term::integer(0), Term::integer(0), Term::integer(1), Term::integer(1)});
    if (add_to_translation(identity, sub, translation)) relate_graphics(sub, translation);
    redisplay_border(sub);
    const Term window = Term::var();
    // The current window is looked up before focus and colours change; without one the submodel is
    // still focused and selected, and only the text selection is left out.
    const bool has_window = find_current(window);
    give_focus(sub);
    do_colours(sub, Term::atom("seln"));
    if (has_window) select_text(window, sub);
    return true;
}

}  // namespace eng
