// The upgrade steps for model text written by program versions 5.0 to 6.0,
// with their helpers.  Each step is a fixed sequence of sweeps; a sweep
// takes its list of elements when it starts and tries its rewrite on each
// in turn.  A rewrite is a sequence of conditions and changes: the first
// condition that does not hold ends it, the changes already made staying.
// Every change goes through the logged model vocabulary.
#include "modelfiles/later_upgrades.h"

#include <cmath>
#include <optional>
#include <unordered_set>
#include <vector>

#include "editing/border_nodes.h"
#include "editing/input_links.h"
#include "editing/model_lookups.h"
#include "editing/new_components.h"
#include "editing/severed_links.h"
#include "equations/enum_types.h"
#include "equations/subexpression_rewrite.h"
#include "model/captions.h"
#include "model/class_catalogue.h"
#include "model/containment.h"
#include "model/database.h"
#include "model/drawing_containment.h"
#include "model/graph_reading.h"
#include "model/graphics_vocabulary.h"
#include "model/hosts_and_ghosts.h"
#include "model/identifiers.h"
#include "model/link_chains.h"
#include "model/link_vocabulary.h"
#include "model/node_vocabulary.h"
#include "model/submodel_kinds.h"
#include "modelfiles/service_hooks.h"
#include "modelfiles/upgrade_steps.h"
#include "support/array_types.h"
#include "terms/order.h"
#include "terms/trail.h"
#include "terms/unify.h"
#include "text/code_lists.h"
#include "text/lexer.h"
#include "text/name_conversion.h"
#include "text/text_relations.h"

namespace eng {

namespace {

Term A(std::string_view text) { return Term::atom_from_internal(text); }
Term of(std::string_view key, const Term& value) { return Term::compound("of", {A(key), value}); }
Term eq(std::string_view key, const Term& value) { return Term::compound("=", {A(key), value}); }

// The first stored value of a property, read through one of the vocabulary's
// reading words; its bindings are not kept.
template <class Read>
std::optional<Term> read_value(Read read, const Term& element, std::string_view key) {
    const Term value = Term::var();
    // The scope undoes the bindings of the read on return, so the value has to be copied out while
    // it is still bound.
    TrailScope undo;
    if (!read(element, of(key, value))) return std::nullopt;
    return copy_term(value);
}

std::optional<Term> refinement(const Term& node, std::string_view key) {
    return read_value([](const Term& e, const Term& p) { return has_class_refinement(e, p); }, node, key);
}
std::optional<Term> attribute(const Term& arc, std::string_view key) {
    return read_value([](const Term& e, const Term& p) { return has_attribute(e, p); }, arc, key);
}
std::optional<Term> graphic(const Term& element, std::string_view key) {
    return read_value([](const Term& e, const Term& p) { return has_graphical_attribute(e, p); }, element, key);
}

bool sort_of(const Term& element, std::string_view sort) { return is_of_sort(element, A(sort)); }

// Every answer of a one-argument enumeration, in its order.
template <class Enumerate>
std::vector<Term> answers(Enumerate enumerate) {
    std::vector<Term> out;
    const Term x = Term::var();
    // Returning false refuses the answer and so asks for the next one until the enumeration runs
    // out. Callers get a finished vector and may change the model while they go through it.
    enumerate(x, [&] {
        out.push_back(x.deref());
        return false;
    });
    return out;
}

std::vector<Term> hosts_of(const Term& element) {
    return answers([&](const Term& h, Cont k) { return get_host(element, h, k); });
}
std::vector<Term> valves_of(const Term& line) {
    return answers([&](const Term& fn, Cont k) { return implicit_function(line, fn, k); });
}

// Integers and floats both come back as double; any other term, an unbound variable included,
// gives nothing.
std::optional<double> number(const Term& t) {
    const Term d = t.deref();
    if (d.is_int()) return static_cast<double>(d.as_int());
    if (d.is_float()) return d.as_float();
    return std::nullopt;
}

Term pair_term(double a, double b) { return Term::list({Term::flt(a), Term::flt(b)}); }

// The elements a step visits ---------------------------------------------------

// In a merge the later steps visit only what this load placed, or what the
// chain made, of what Target contains: what Target held before stays as it
// was.  With the mapping `copy` they visit all of it.
struct LoadScope {
    bool everything = true;
    std::unordered_set<Atom> loaded;

    // A pair is Old-New, so the store identifier is its second argument. What earlier steps of the
    // chain made has no pair in the mapping and is added from made_by_upgrade(); without it a
    // merge would pass those elements over.
    explicit LoadScope(const Term& mapping) {
        const Term m = mapping.deref();
        if (m.is_atom(Atom("copy"))) return;
        everything = false;
        std::vector<Term> pairs;
        list_to_vector(m, pairs);
        for (const Term& pair : pairs)
            if (pair.is_compound(Atom("-"), 2) && pair.arg(1).deref().is_atom())
                loaded.insert(pair.arg(1).deref().as_atom());
        for (Atom made : made_by_upgrade()) loaded.insert(made);
    }
    bool covers(const Term& element) const {
        const Term e = element.deref();
        return everything || (e.is_atom() && loaded.count(e.as_atom()) > 0);
    }
};

// The whole list is collected before the caller changes anything, so a sweep neither disturbs the
// enumeration nor meets elements added while it runs. The price is that an element may be gone by
// the time its turn comes.
std::vector<Term> contained(const Term& target, const LoadScope& scope) {
    std::vector<Term> out;
    const Term e = Term::var();
    contains(target, e, [&] {
        if (scope.covers(e)) out.push_back(e.deref());
        return false;
    });
    return out;
}

bool still_contained(const Term& target, const Term& element) { return contains(target, element); }

// Step 6 ---------------------------------------------------------------------

const Term& copy_atom() {
    static const Term copy = A("copy");
    return copy;
}

// The nodes of the first sweep and the elements of the second.
struct LoadedElements {
    std::vector<Term> nodes, elements;
};

// With copy, the nodes are the descendants of root and the elements are the lines found from each
// node. In a merge, every mapped store identifier counts as an element, nodes among them, and
// those with a node number are nodes too; course_to_curve does nothing to an element without a
// course, so the extra nodes do no harm there.
LoadedElements loaded_for_step_6(const Term& mapping) {
    LoadedElements out;
    if (mapping.deref().is_atom(Atom("copy"))) {
        out.nodes = answers([](const Term& n, Cont k) { return descendent(A("root"), n, k); });
        for (const Term& node : out.nodes) {
            std::vector<Term> lines = answers([&](const Term& l, Cont k) { return chain_from_node(node, l, k); });
            out.elements.insert(out.elements.end(), lines.begin(), lines.end());
        }
        return out;
    }
    std::vector<Term> pairs;
    list_to_vector(mapping, pairs);
    for (const Term& pair : pairs) {
        if (!pair.is_compound(Atom("-"), 2) || !pair.arg(1).deref().is_atom()) continue;
        const Term id = pair.arg(1).deref();
        out.elements.push_back(id);
        if (node_number(id.as_atom())) out.nodes.push_back(id);
    }
    return out;
}

// A description or comment on a function node moves to its hosts: a line
// takes it as an arc attribute, a box as a class refinement, each only when
// it has none.  When no host takes it, it stays where it is.
void move_text_to_hosts(const Term& fn, std::string_view key) {
    const std::optional<Term> text = refinement(fn, key);
    if (!text) return;
    std::vector<std::pair<Term, bool>> takers;  // host, whether it is a line
    // All takers are chosen before the text is taken off the function node, because the removal
    // must not happen when nobody can receive it. The function node may be listed among its own
    // hosts and is skipped. Several hosts may each get the text.
    for (const Term& host : hosts_of(fn)) {
        if (identical(host, fn)) continue;
        if (sort_of(host, "line") && !attribute(host, key)) takers.emplace_back(host, true);
        else if (sort_of(host, "box") && !refinement(host, key)) takers.emplace_back(host, false);
    }
    if (takers.empty() || !no_longer_has_class_refinement(fn, of(key, *text))) return;
    for (const auto& [host, line] : takers) {
        if (line) has_new_attribute(host, of(key, *text));
        else has_new_class_refinement(host, of(key, *text));
    }
}

// Submodels keep their box, since it is their real extent on the drawing. For other nodes the box
// is replaced by its middle point, and a centre that is already stored wins over the computed one.
void old_box_to_centre(const Term& node) {
    const std::optional<Term> box = graphic(node, "bounding_box");
    if (!box || has_class(node, A("submodel"))) return;
    const std::optional<Term> centre = lookups::first_value([&](const Term& p) { return hooks::middle(*box, p); });
    if (!no_longer_has_graphical_attribute(node, of("bounding_box", *box)) || !centre) return;
    if (!graphic(node, "centre")) has_new_graphical_attribute(node, of("centre", *centre));
}

// The first number of a curve made from a course: where a right-angled
// route's middle segment lies, in thousandths of the way from the start.
// A route whose ends lie level on the measured axis would divide by zero:
// it takes the middle, 500.
std::optional<double> middle_segment_position(const std::vector<Point>& p) {
    // A straight line of two points has no middle segment and takes the fixed 550; besides that,
    // just the four-point route has a position to compute.
    if (p.size() == 2) return 550.0;
    if (p.size() != 4) return std::nullopt;
    // The course is stored from the line's end back to its start, so p4 is the start and p1 the
    // end. When p3 and p4 share an x, the middle segment is level and is measured on y: with p1.y
    // = 100, p3.y = 25 and p4.y = 0 the result is 1000 * 25 / 100 = 250.
    const Point p1 = p[0], p3 = p[2], p4 = p[3];
    if (p4.x == p3.x) return p1.y == p4.y ? 500.0 : 1000 * (p3.y - p4.y) / (p1.y - p4.y);
    if (p4.y == p3.y) return p1.x == p4.x ? 500.0 : 1000 * (p3.x - p4.x) / (p1.x - p4.x);
    return std::nullopt;
}

// The second number: where the bow tie lies along the route.  For the
// chain's bow-tie section the legacy bowtie box is taken off, and the
// middle of that box placed on the course.
std::optional<double> bowtie_position(const Term& line, const Term& course) {
    const std::optional<Term> base = lookups::first_value([&](const Term& b) { return find_base(line, b); });
    // A section that is not the base of its chain carries no bow tie of its own and takes the
    // fixed 550, with its graphics left alone.
    if (!base || !identical(*base, line)) return 550.0;
    const std::optional<Term> box = graphic(line, "bowtie");
    if (!box) return std::nullopt;
    // The box was copied out by graphic, so it can be taken off here and its middle still worked
    // out below.
    no_longer_has_graphical_attribute(line, of("bowtie", *box));
    const std::optional<Term> mid = lookups::first_value([&](const Term& p) { return hooks::middle(*box, p); });
    if (!mid) return std::nullopt;
    const std::optional<Term> along = lookups::first_value([&](const Term& a) {
        return hooks::closest_centre(*mid, course, Term::var(), Term::var(), a);
    });
    return along ? number(*along) : std::nullopt;
}

// Replaces a stored list of points by the two-part curve. The course is copied and taken off
// first, then its points are used for two things: to place end nodes that have no position yet,
// and to derive the curve. A list of fewer than two points, or with an element that is no point,
// gives no curve.
void course_to_curve(const Term& line) {
    const std::optional<Term> course = graphic(line, "course");
    if (!course || !no_longer_has_graphical_attribute(line, of("course", *course))) return;
    std::vector<Term> items;
    if (!list_to_vector(*course, items) || items.size() < 2) return;
    std::vector<Point> points;
    for (const Term& item : items) {
        const std::optional<Point> p = point_of(item);
        if (!p) return;
        points.push_back(*p);
    }
    const Term& p1 = items.front();
    const Term& p2 = items[1];
    const Term& pn = items.back();
    const Term from = Term::var(), to = Term::var();
    if (is_connector(line, Term::compound("to", {Term::compound("from", {from}), to}))) {
        // The course runs from the line's end to its start, so the from node takes the last point
        // and the to node the first.
        posn_if_needed(from, pn);
        posn_if_needed(to, p1);
    }
    std::optional<Term> curve;
    // A curved line has its second point expressed relative to its two ends, start before end; a
    // right-angled line gets the pair of segment position and bow-tie position instead.
    if (sort_of(line, "curved")) {
        curve = lookups::first_value([&](const Term& r) { return hooks::relativize_centre(pn, p1, p2, r); });
    } else {
        // The segment position is tested first because bowtie_position takes the bowtie box off
        // the line: a route of another shape stops here and keeps its box.
        const std::optional<double> a = middle_segment_position(points);
        if (!a) return;
        const std::optional<double> b = bowtie_position(line, *course);
        if (!b) return;
        curve = pair_term(*a, *b);
    }
    if (curve && !graphic(line, "curve")) has_new_graphical_attribute(line, of("curve", *curve));
}

// Step 8 ---------------------------------------------------------------------

void floatify_table(const Term& node) {
    const std::optional<Term> td = refinement(node, "table_data");
    std::vector<Term> entries;
    if (!td || !list_to_vector(*td, entries)) return;
    // The first entry of the form current = Value is the one converted; a table without one is
    // left untouched.
    std::optional<std::size_t> current;
    for (std::size_t i = 0; i < entries.size() && !current; ++i)
        if (entries[i].is_compound(Atom("="), 2) && entries[i].arg(0).deref().is_atom(Atom("current"))) current = i;
    if (!current) return;
    const Term c2 = Term::var(), flag = Term::var();
    floatify_large_ints(entries[*current].arg(1), c2, flag);
    // The flag stays unbound when no integer was out of range, and then nothing is written, so the
    // common table is not logged as a change.
    if (flag.deref().is_var()) return;
    std::vector<Term> rest;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (i != *current) rest.push_back(entries[i]);
    // The converted values go first, then the changed units if there are any, then the other
    // entries in their old order: [a=1, units=const_int, current=V] becomes [current=V2, units=1,
    // a=1], where V2 is V with its large integers as floats.
    std::vector<Term> rebuilt{eq("current", c2)};
    bool units_changed = false;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const Term& e = rest[i];
        if (e.is_compound(Atom("="), 2) && e.arg(0).deref().is_atom(Atom("units")) &&
            e.arg(1).deref().is_atom(Atom("const_int"))) {
            rebuilt.push_back(eq("units", Term::integer(1)));
            // The entry leaves rest so that it is not appended a second time below. The erase
            // makes the reference e invalid and shifts the later indices, so the loop has to end
            // right after it.
            rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
            units_changed = true;
            break;
        }
    }
    rebuilt.insert(rebuilt.end(), rest.begin(), rest.end());
    // Dimensions are spread to the hosts after the new table data is stored, and just when the
    // units changed; turning values into floats alone does not call for it.
    if (!has_changed_class_refinement(node, of("table_data", Term::list(rebuilt))) || !units_changed) return;
    for (const Term& host : hosts_of(node)) hooks::spread_dims(host);
}

// Step 9 ---------------------------------------------------------------------

// A flow's name is its bow-tie section's caption, and the bow tie's place
// along the route moves from the curve to the valve.
void flow_name_and_valve(const Term& line) {
    // Works for a line that has a bow-tie section with a caption; without either, name, curve and
    // valve all stay as they are.
    const std::optional<Term> section = lookups::first_value([&](const Term& s) { return bowtie_section(line, s); });
    if (!section) return;
    const std::optional<Term> caption = lookups::first_value([&](const Term& c) { return caption_for(*section, c); });
    if (!caption || !has_changed_attribute(line, Term::compound("to", {A("name"), *caption}))) return;
    for (const Term& valve : valves_of(line)) {
        // A valve that has a place of its own already keeps it, and the curve is not touched on
        // its account.
        if (graphic(valve, "along")) continue;
        const std::optional<Term> curve = graphic(line, "curve");
        std::vector<Term> ab;
        if (!curve || !list_to_vector(*curve, ab) || ab.size() != 2) continue;
        if (!no_longer_has_graphical_attribute(line, of("curve", *curve))) continue;
        // The first number stays with the line, the second moves to the valve, and 1000 takes its
        // place: a curve [250.0, 550.0] becomes [250.0, 1000] and the valve gets along 550.0. The
        // old curve was removed just before, since the new one is added as a new attribute and not
        // as a change.
        has_new_graphical_attribute(line, of("curve", Term::list({ab[0], Term::integer(1000)})));
        has_new_graphical_attribute(valve, of("along", ab[1]));
    }
}

void desc_to_description(const Term& node) {
    const std::optional<Term> d = refinement(node, "desc");
    // A node that has a description already keeps it, and its desc stays where it is, so neither
    // text is lost.
    if (!d || refinement(node, "description")) return;
    if (no_longer_has_class_refinement(node, of("desc", *d))) has_new_class_refinement(node, of("description", *d));
}

void dequote_count(const Term& node) {
    const std::optional<Term> ms = refinement(node, "multiplication_spec");
    std::vector<Term> entries;
    if (!ms || !list_to_vector(*ms, entries)) return;
    // Handles the first count entry and then returns. Its sizes are dequoted one by one, sizes
    // without quotes passing through unchanged, and the rebuilt entry moves to the front of the
    // list. A count that is no list ends the rewrite with nothing stored.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Term& e = entries[i];
        if (!e.is_compound(Atom("="), 2) || !e.arg(0).deref().is_atom(Atom("count"))) continue;
        std::vector<Term> sizes;
        if (!list_to_vector(e.arg(1), sizes)) return;
        for (Term& s : sizes) s = dequote_ET(s);
        std::vector<Term> rebuilt{eq("count", Term::list(sizes))};
        for (std::size_t j = 0; j < entries.size(); ++j)
            if (j != i) rebuilt.push_back(entries[j]);
        has_changed_class_refinement(node, of("multiplication_spec", Term::list(rebuilt)));
        return;
    }
}

void dequote_units(const Term& node) {
    const std::optional<Term> units = refinement(node, "units");
    // The old units are taken off before the new ones are added, also when dequoting changes
    // nothing; the value in hand is a copy and outlives the removal.
    if (!units || !no_longer_has_class_refinement(node, of("units", *units))) return;
    has_new_class_refinement(node, of("units", dequote_ET_units(*units)));
}

void influence_properties(const Term& influence) {
    if (const std::optional<Term> sofar = attribute(influence, "use_sofar")) {
        const std::optional<Term> host = lookups::first_value([&](const Term& h) { return find_name_host(influence, h); });
        // A name host that holds use_sofar already (the influence itself among
        // them) keeps its own; the influence's stays where it is.
        if (host && !identical(*host, influence) && !attribute(*host, "use_sofar") &&
            no_longer_has_attribute(influence, of("use_sofar", *sofar)))
            has_new_attribute(*host, of("use_sofar", *sofar));
    }
    if (const std::optional<Term> role = attribute(influence, "role")) {
        std::vector<Term> entries;
        if (!list_to_vector(*role, entries)) return;
        // An entry that is no use/4 term stays as it is rather than losing
        // the whole role.
        for (Term& e : entries) {
            // A fresh variable is needed for each entry, because dequote_role_ETs binds it to that
            // entry's result.
            const Term dequoted = Term::var();
            if (dequote_role_ETs(e, dequoted)) e = dequoted.deref();
        }
        if (no_longer_has_attribute(influence, of("role", *role)))
            has_new_attribute(influence, of("role", Term::list(entries)));
    }
}

// Turns the centre of each border part into a position along the submodel's edge, measured against
// its internal extent. Such centres are what posn_if_needed gives the nodes it turns into borders,
// so this has to run after step 6.
void border_positions(const Term& submodel) {
    const std::optional<Term> extent = graphic(submodel, "internal_extent");
    if (!extent) return;
    const std::vector<Term> parts = answers([&](const Term& p, Cont k) { return has_part(submodel, p, k); });
    for (const Term& border : parts) {
        if (!has_class(border, A("border"))) continue;
        const std::optional<Term> centre = graphic(border, "centre");
        if (!centre) continue;
        // The position is worked out from the centre before the centre is removed; a border that
        // has an along value already keeps it.
        const std::optional<Term> along =
            lookups::first_value([&](const Term& a) { return hooks::get_posn_around(*centre, *extent, a); });
        if (!no_longer_has_graphical_attribute(border, of("centre", *centre)) || !along) continue;
        if (!graphic(border, "along")) has_new_graphical_attribute(border, of("along", *along));
    }
}

// The per-record bracket style ---------------------------------------------

// The arcs L1 that a per-record submodel's arc L0 stands for: those that
// start at the ghost L0 ends at, when L0 is a ghost link, then L0 itself.
std::vector<Term> first_sections(const Term& l0) {
    std::vector<Term> out;
    const std::vector<Term> ghosts = answers([&](const Term& g, Cont k) { return ghost_link(l0, Term::var(), g, k); });
    for (const Term& ghost : ghosts) {
        const std::vector<Term> leaving = answers([&](const Term& a, Cont k) {
            return is_connector(a, Term::compound("to", {Term::compound("from", {ghost}), Term::var()}), k);
        });
        out.insert(out.end(), leaving.begin(), leaving.end());
    }
    out.push_back(l0);
    return out;
}

// The text of a name as the equation text spells it.
std::string name_text(const Term& name) { return sys_write_to_chars(name); }

// Gives the input that arrives over the influence L2 the name its link now reports. The new name
// is written in three places in turn: the role entry on L2, the value of the node it ends at, and
// that node's spec text. Each write depends on the one before, so a node without a value does not
// have its spec looked at.
void rename_input(const Term& l2) {
    const Term d = Term::var();
    if (!is_connector(l2, Term::compound("to", {Term::compound("from", {Term::var()}), d}))) return;
    const Term role_ref = Term::var(), location = Term::var(), pname = Term::var(), use_type = Term::var();
    const Term link =
        Term::compound("input_link", {Term::compound("id", {l2, role_ref, location}), Term::var(), pname, Term::var(), use_type});
    std::optional<Term> found;
    // Returning true takes the first link offered and ends the search. The four parts are copied
    // together so that variables they share stay shared.
    get_all_links(d, A("continuous"), Term::var(), link, [&] {
        found = copy_term(Term::list({role_ref, location, pname, use_type}));
        return true;
    });
    std::vector<Term> got;
    // A name that is still unbound means the link reports none, so there is nothing to rename to.
    if (!found || !list_to_vector(*found, got) || got[2].deref().is_var()) return;
    const Term& name = got[2];
    const std::optional<Term> role = attribute(l2, "role");
    std::vector<Term> entries;
    if (!role || !list_to_vector(*role, entries)) return;
    std::optional<std::size_t> at;
    // The entry is found by its first two arguments, compared for identity and not unified, so
    // that an unbound part cannot match some other input's entry.
    for (std::size_t i = 0; i < entries.size() && !at; ++i)
        if (entries[i].is_compound(Atom("use"), 4) && identical(entries[i].arg(0), got[0]) &&
            identical(entries[i].arg(1), got[1]))
            at = i;
    if (!at) return;
    const Term old = entries[*at].arg(2).deref();
    const bool usr = old.is_compound(Atom("usr"), 1);
    const Term bare = usr ? old.arg(0).deref() : old;
    // The usr wrapper is kept around the new name: use(R, L, usr(x), T) with the name y becomes
    // use(R, L, usr(y), T2), T2 being the type the link reports. The rewritten entry moves to the
    // front, the others keep their order.
    std::vector<Term> rebuilt{Term::compound("use", {got[0], got[1], usr ? Term::compound("usr", {name}) : name, got[3]})};
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (i != *at) rebuilt.push_back(entries[i]);
    if (!has_changed_attribute(l2, Term::compound("to", {A("role"), Term::list(rebuilt)}))) return;
    const std::optional<Term> value = refinement(d, "value");
    if (!value) return;
    const std::optional<Term> renamed = replace_subexps(*value, swap_vars, Term::compound("switch", {bare, name}));
    // When the rewrite has no result the old value is stored again, so the spec below is still
    // brought in line with the role.
    if (!has_changed_class_refinement(d, of("value", renamed.value_or(*value)))) return;
    const std::optional<Term> spec = refinement(d, "spec");
    if (!spec) return;
    // An atom's text is taken as it stands; writing it out like the other terms could put quotes
    // around it that would then become part of the spec.
    const std::string text = spec->deref().is_atom() ? std::string(spec->deref().as_atom().text()) : name_text(*spec);
    has_changed_class_refinement(d, of("spec", name_to_term(replace_substrings(name_text(bare), text, name_text(name)))));
}

void bracket_style_of_submodel(const Term& submodel) {
    const std::vector<Term> leaving = answers([&](const Term& a, Cont k) {
        return is_connector(a, Term::compound("to", {Term::compound("from", {submodel}), Term::var()}), k);
    });
    for (const Term& l0 : leaving) {
        // A ghost link leads to the arcs leaving its ghost, so those are followed as well as L0
        // itself.
        for (const Term& l1 : first_sections(l0)) {
            if (!has_type(l1, A("influence"))) continue;
            std::vector<Term> chain{l1};
            const std::vector<Term> later = answers([&](const Term& s, Cont k) { return sequence(l1, s, k); });
            chain.insert(chain.end(), later.begin(), later.end());
            // The chain is L1 followed by its later sections. A section with a successor is passed
            // over, since the input is named where the chain arrives, at its last section.
            for (const Term& l2 : chain)
                if (l2.is_atom() && !graph::has_successor(l2.as_atom())) rename_input(l2);
        }
    }
}

// Every per-record submodel of Target in the scope.
void bracket_style_sweep(const Term& target, const LoadScope& scope) {
    // The submodels are collected before the first one is rewritten, so the changes to roles and
    // values cannot disturb the walk.
    for (const Term& s : contained(target, scope))
        if (has_class(s, A("submodel")) && by_record(s)) bracket_style_of_submodel(s);
}

// replace_substrings ------------------------------------------------------------

bool identifier_char(char c) { return is_alnum_char(static_cast<unsigned char>(c)); }

}  // namespace

// A node counts as placed when it has a bounding box, for a submodel, or a centre, for a variable
// or cloud. One without takes the line's end point as its centre and changes class to border;
// nodes of other types, and nodes already placed, are left alone and give false.
bool posn_if_needed(const Term& node, const Term& point) {
    const std::optional<Term> type = lookups::first_value([&](const Term& t) { return find_type(node, t); });
    if (!type || !type->is_atom()) return false;
    const Atom ty = type->as_atom();
    if (ty == Atom("submodel")) {
        if (graphic(node, "bounding_box")) return false;
    } else if (ty == Atom("variable") || ty == Atom("cloud")) {
        if (graphic(node, "centre")) return false;
    } else {
        return false;
    }
    has_new_graphical_attribute(node, of("centre", point));
    return change_class(node, *type, A("border"));
}

// Walks the list cells, heads as well as tails, so nested lists are covered, while other compound
// terms are returned whole. An integer equal to the limit stays; the next one beyond it, on either
// side of zero, becomes a float. The flag is bound to 1 if something turned and is otherwise left
// unbound, which is how floatify_table learns whether to store.
bool floatify_large_ints(const Term& term, const Term& new_term, const Term& flag) {
    bool turned = false;
    auto walk = [&](auto& self, const Term& t) -> Term {
        const Term d = t.deref();
        if (d.is_compound(atoms::dot, 2)) return Term::cons(self(self, d.arg(0)), self(self, d.arg(1)));
        if (d.is_int() && (d.as_int() > largest_table_int || d.as_int() < -largest_table_int)) {
            turned = true;
            return Term::flt(static_cast<double>(d.as_int()));
        }
        return d;
    };
    const Term result = walk(walk, term);
    // Both results are bound or neither: the scope takes back the binding of new_term when the
    // flag does not unify.
    TrailScope undo;
    if (!unify(new_term, result) || (turned && !unify(flag, Term::integer(1)))) return false;
    undo.keep();
    return true;
}

Term dequote_ET(const Term& name) { return dequoted(name).value_or(name.deref()); }

Term dequote_ET_units(const Term& type) {
    ArrayLayers layers = analyze_array(type);
    Term base = layers.base.deref();
    // The base type is touched just in the form a(Name); other bases come back as they were. Among
    // the sizes the atom var is kept, and the array is then put together again with its layers in
    // the same order.
    if (base.is_compound(Atom("a"), 1)) base = Term::compound("a", {dequote_ET(base.arg(0))});
    for (Term& size : layers.sizes)
        if (!size.deref().is_atom(Atom("var"))) size = dequote_ET(size);
    return build_array(base, layers.sizes);
}

bool dequote_role_ETs(const Term& use, const Term& new_use) {
    const Term u = use.deref();
    if (!u.is_compound(Atom("use"), 4)) return false;
    return unify(new_use, Term::compound("use", {u.arg(0), u.arg(1), u.arg(2), dequote_ET_units(u.arg(3))}));
}

bool update_per_record_bracket_style(const Term& target) {
    // The mapping copy makes the scope cover everything in Target. The result is false whatever
    // the sweep changed, so it says nothing about success.
    bracket_style_sweep(target, LoadScope(copy_atom()));
    return false;
}

std::string replace_substrings(const std::string& old_text, const std::string& text, const std::string& new_text) {
    if (old_text.empty()) return text;
    // An end of the old text is guarded when it is an identifier character, so that a name is not
    // replaced inside a longer one: replacing a by b in "a + ab" gives "b + ab", because the
    // second a is followed by b. An end that is some other character, such as a bracket, matches
    // anywhere.
    const bool guard_front = identifier_char(old_text.front());
    const bool guard_back = identifier_char(old_text.back());
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const bool here = text.compare(i, old_text.size(), old_text) == 0;
        // The look back is at the original text and not at the output, and i moves past the whole
        // match, so inserted text is neither searched again nor used as a boundary.
        const bool front_ok = !guard_front || i == 0 || !identifier_char(text[i - 1]);
        const std::size_t end = i + old_text.size();
        const bool back_ok = !guard_back || end >= text.size() || !identifier_char(text[end]);
        if (here && front_ok && back_ok) {
            out += new_text;
            i = end;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// The steps ------------------------------------------------------------------

bool adjust_to_9(const Term& mapping) {
    const LoadedElements loaded = loaded_for_step_6(mapping);
    for (const Term& node : loaded.nodes) {
        if (has_class(node, A("function"))) {
            move_text_to_hosts(node, "description");
            move_text_to_hosts(node, "comment");
        }
        old_box_to_centre(node);
    }
    // The lines come after all nodes: old_box_to_centre has by then given boxed variables and
    // clouds a centre. Earlier, posn_if_needed would take them for unplaced nodes and turn them
    // into borders.
    for (const Term& element : loaded.elements) course_to_curve(element);
    return true;
}

bool adjust_to_9_5(const Term& target) { return adjust_to_9_5(target, copy_atom()); }
bool adjust_to_9_5(const Term& target, const Term& mapping) {
    // Removing one floater may take others in the collected list with it, so each element is
    // checked again before it is handled.
    for (const Term& element : contained(target, LoadScope(mapping)))
        if (still_contained(target, element)) remove_floater(element);
    return true;
}

bool adjust_to_9_8(const Term& target) { return adjust_to_9_8(target, copy_atom()); }
bool adjust_to_9_8(const Term& target, const Term& mapping) {
    for (const Term& element : contained(target, LoadScope(mapping))) floatify_table(element);
    return true;
}

bool adjust_to_10(const Term& target) { return adjust_to_10(target, copy_atom()); }
bool adjust_to_10(const Term& target, const Term& mapping) {
    // Each sweep below collects its elements anew, so it sees the model as the sweep before left
    // it, while the scope itself is fixed once at the start.
    const LoadScope scope(mapping);
    for (const Term& e : contained(target, scope))
        if (sort_of(e, "has_bowtie")) flow_name_and_valve(e);
    for (const Term& e : contained(target, scope)) desc_to_description(e);
    for (const Term& e : contained(target, scope)) dequote_count(e);
    for (const Term& e : contained(target, scope)) dequote_units(e);
    // Comes before the influence sweep, so that the types rename_input writes into role entries
    // are dequoted with the rest.
    bracket_style_sweep(target, scope);
    for (const Term& e : contained(target, scope))
        if (find_type(e, A("influence"))) influence_properties(e);
    for (const Term& e : contained(target, scope)) border_positions(e);
    return true;
}

bool adjust_to_10_1(const Term& target) { return adjust_to_10_1(target, copy_atom()); }
bool adjust_to_10_1(const Term& target, const Term& mapping) {
    const Term one_per_day = Term::compound("/", {Term::integer(1), A("day")});
    for (const Term& line : contained(target, LoadScope(mapping))) {
        if (!sort_of(line, "has_bowtie")) continue;
        for (const Term& valve : valves_of(line)) {
            const std::optional<Term> units = refinement(valve, "units");
            // Just the integer 1 is taken as the old default and becomes 1/day; a valve with other
            // units, a float 1.0 among them, or with none is left as it is.
            if (units && units->deref().is_int() && units->deref().as_int() == 1)
                has_changed_class_refinement(
                    valve, Term::compound("from", {A("units"), Term::compound("to", {Term::integer(1), one_per_day})}));
        }
    }
    return true;
}

}  // namespace eng
