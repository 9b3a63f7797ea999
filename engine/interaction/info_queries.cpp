/*
 * Answers the front end's questions about an element by trying a fixed series of special requests
 * and then a plain property lookup. tk_get_info calls get_info, which asks special_rows first; a
 * row there can answer, fail the request, or pass it on until property_holder chooses where the
 * attribute is read. The context request gathers caption, main part, units and link ends through
 * context_text, whose helpers also serve other rows. get_params and get_triggers skip this chain
 * and send their lists straight to the front end. Nothing is remembered here between calls.
 */
#include "interaction/info_queries.h"

#include <array>

#include "diagram/window_titles.h"
#include "dialog/equation_texts.h"
#include "editing/inherited_settings.h"
#include "editing/input_links.h"
#include "editing/link_paths.h"
#include "editing/parameter_names.h"
#include "editing/parameters.h"
#include "equations/unit_names.h"
#include "frontend/command_parts.h"
#include "frontend/equation_dialog.h"
#include "frontend/front_lists.h"
#include "frontend/frontend_wrappers.h"
#include "interaction/value_propagation.h"
#include "model/captions.h"
#include "model/class_catalogue.h"
#include "model/drawing_containment.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_chains.h"
#include "model/parameter_kinds.h"
#include "session/session_windows.h"
#include "support/array_types.h"
#include "terms/order.h"
#include "terms/unify.h"
#include "text/format.h"

namespace eng {

namespace {

const Atom enum_type_defns_a("enum_type_defns"), colour_a("colour"), selection_a("selection"), eqn_a("eqn"),
    type_a("type"), context_a("context"), units_a("units"), is_unit_a("is_unit"), submodel_a("submodel"),
    fill_colour_a("fill_colour"), white_a("white"), none_a("none"), none_text_a("<none>"), limit_a("limit"),
    discrete_a("discrete"), relation_a("relation"), min_val_a("min_val"), max_val_a("max_val"),
    captionless_a("captionless"), cloud_a("cloud"), multiplication_spec_a("multiplication_spec"), count_a("count"),
    eq_a("="), yes_a("yes"), in_a("in"), out_a("out"), any_a("any");

// ~w writes without quotes, so these texts are meant for display and not for reading back as
// terms.
std::string written(const Term& t) {
    const std::array<Term, 1> args{t};
    return format_to_chars("~w", args);
}

Term text_atom(const std::string& text) { return Term::atom_from_internal(text); }

std::optional<Term> type_of(const Term& element) {
    const Term type = Term::var();
    if (!find_type(element, type)) return std::nullopt;
    return type.deref();
}

// With the type already bound, find_type works as a test and not as a lookup.
bool has_type(const Term& element, Atom type) { return find_type(element, Term(type)); }

// Only level 0 is asked for, so a value held at another level counts as absent here.
std::optional<Term> level0(const Term& element, Atom key) {
    const Term value = Term::var();
    if (!get_av_pair(element, Term::integer(0), Term(key), value)) return std::nullopt;
    return copy_term(value);
}

Term data_node(const Term& element) {
    const Term base = Term::var(), holder = Term::var();
    find_node_with_data(element, base, holder);
    return holder.deref();
}

Term base_of(const Term& element) {
    const Term base = Term::var();
    find_base(element, base);
    return base.deref();
}

// An event whose parameter code is 1: its text shows its bounds.
bool is_limit_event(const Term& element) {
    // Shared by type_row and main_part, so an element reported as limit is also one whose context
    // text shows bounds.
    return is_of_sort(element, Term(discrete_a)) && is_parameter(element, Term::integer(1));
}

bool is_direction(const Term& kind) {
    const Term& d = kind.deref();
    return d.is_atom(in_a) || d.is_atom(out_a) || d.is_atom(none_a) || d.is_atom(any_a);
}

// The answer of a row, or why there is none.
enum class Outcome { Answer, PassOn, Fail };
// PassOn and Fail must stay distinct: PassOn lets the request go on to the property lookup, while
// Fail ends it there. Returning the wrong one would either hide a stored property or answer from
// one after a row had committed.
struct Row {
    Outcome outcome;
    Term answer{};
};
Row answer(Term t) { return {Outcome::Answer, std::move(t)}; }
const Row pass_on{Outcome::PassOn};
const Row fail_request{Outcome::Fail};

Row enum_types_row(const Term& element) {
    const Term types = Term::var();
    if (has_type(element, submodel_a))
        return enum_types_for(element, types, Term(yes_a)) ? answer(copy_term(types)) : fail_request;
    const Term container = Term::var();
    // An element drawn in no container is passed on, and so is one whose container yields no
    // types; the request then ends as a lookup of a property called enum_type_defns.
    if (!find_all_comps(container, element)) return pass_on;
    return get_all_enum_types(container, types) ? answer(copy_term(types)) : pass_on;
}

Row selection_row(const Term& direction) {
    std::vector<Term> found;
    const Term element = Term::var();
    // The callback returns false to ask for the next answer, so the walk runs to its end. Each
    // element is copied because its binding lasts only for that answer.
    follow_seln_infs(direction, element, [&] {
        found.push_back(copy_term(element));
        return false;
    });
    if (found.empty()) return answer(Term(atoms::empty));
    sort_terms(found, true);
    return answer(Term::list(found));
}

Row type_row(const Term& element) {
    const std::optional<Term> type = type_of(element);
    if (!type) return pass_on;
    return answer(is_limit_event(element) ? Term(limit_a) : *type);
}

Row context_row(const Term& window, const Term& element) {
    const ContextText c = context_text(window, element);
    if (!c.committed) return pass_on;
    return c.text ? answer(text_atom(*c.text)) : fail_request;
}

Row units_row(const Term& element) {
    const std::optional<std::string> text = units_for(element);
    return text ? answer(text_atom(*text)) : pass_on;
}

Row is_unit_row(const Term& name) {
    std::optional<Term> meaning;
    // Only an atom is looked up; any other term gets none at once. Returning true from the
    // callback stops at the first meaning.
    if (name.deref().is_atom())
        defined_as_unit(name, [&](const Term& m) {
            meaning = copy_term(m);
            return true;
        });
    return answer(meaning.value_or(Term(none_a)));
}

// The first eight rows; the property row comes last.
Row special_rows(const Term& window, const Term& element, const Term& kind) {
    const Term& k = kind.deref();
    if (k.is_atom(enum_type_defns_a))
        if (Row r = enum_types_row(element); r.outcome != Outcome::PassOn) return r;
    if (k.is_atom(colour_a)) return answer(level0(element, fill_colour_a).value_or(Term(white_a)));
    // Both parts are needed: a direction asked of an ordinary element, or another kind asked of
    // selection, goes on to the later rows.
    if (element.deref().is_atom(selection_a) && is_direction(k)) return selection_row(k);
    if (k.is_atom(eqn_a)) return answer(pick_equation(element).value_or(Term(none_text_a)));
    if (k.is_atom(type_a))
        if (Row r = type_row(element); r.outcome != Outcome::PassOn) return r;
    if (k.is_atom(context_a))
        if (Row r = context_row(window, element); r.outcome != Outcome::PassOn) return r;
    if (k.is_atom(units_a))
        if (Row r = units_row(element); r.outcome != Outcome::PassOn) return r;
    if (k.is_atom(is_unit_a)) return is_unit_row(element);
    return pass_on;
}

// Where a property is read: a relation's name host for every key (also
// min_val and max_val, for which a relation has no data node); the data
// node for min_val and max_val; the base for every other key.
std::optional<Term> property_holder(const Term& element, const Term& kind) {
    if (has_type(element, relation_a)) {
        const Term host = Term::var();
        if (!find_name_host(element, host)) return std::nullopt;
        return host.deref();
    }
    const Term& k = kind.deref();
    if (k.is_atom(min_val_a) || k.is_atom(max_val_a)) return data_node(element);
    return base_of(element);
}

// The main part of a context text: the file of a submodel, the equation
// text (with the bounds of a limit event), "ghost link", or the type.
std::optional<std::string> main_part(const Term& element, const Term& type) {
    if (type.is_atom(submodel_a)) return quick_file(element);
    const Term holder = data_node(element);
    if (const std::optional<Term> eqn = eqn_for(holder)) {
        // An equation x with min_val 3 and max_val 10 gives "x below 3 above 10"; a bound that is
        // not set adds nothing.
        std::string text = written(*eqn);
        if (is_limit_event(element)) {
            if (auto low = level0(holder, min_val_a)) text += " below " + written(*low);
            if (auto high = level0(holder, max_val_a)) text += " above " + written(*high);
        }
        return text;
    }
    // Tried only after the equation, so a link whose data node has an equation shows that text
    // instead.
    if (ghost_link(element, Term::var(), Term::var())) return std::string("ghost link");
    return written(type);
}

std::optional<std::string> path_from(const Term& node, const Term& model) {
    const Term path = Term::var();
    if (!abs_path_name(node, model, path)) return std::nullopt;
    return written(path);
}

struct LinkParts {
    bool ok = true;
    std::string from, to;
};

// The from and to parts of a section of a link chain; both empty for any
// other element.  A start without a path fails; an end without one only
// leaves the to part empty.
LinkParts link_parts(const Term& element, const Term& model) {
    LinkParts parts;
    std::optional<Term> start;
    std::vector<Term> ends;
    const Term from = Term::var(), to = Term::var();
    // One link may have several ends. Answers (a, b) and (a, c) keep a as the start, taken from
    // the first answer, and collect b and c as ends.
    connects(element, from, to, [&] {
        if (!start) start = copy_term(from);
        ends.push_back(copy_term(to));
        return false;
    });
    if (!start) return parts;
    sort_terms(ends, true);
    if (!has_type(*start, cloud_a)) {
        const std::optional<std::string> path = path_from(*start, model);
        if (!path) return {false, "", ""};
        parts.from = "from " + *path;
    }
    // The to part is dropped early only when every end is a cloud. In a mix of clouds and other
    // ends, each cloud needs a path too, and one without a path leaves the part empty.
    bool all_clouds = true;
    for (const Term& e : ends) all_clouds = all_clouds && has_type(e, cloud_a);
    if (all_clouds) return parts;
    std::vector<Term> paths;
    for (const Term& e : ends) {
        const std::optional<std::string> path = path_from(e, model);
        if (!path) return parts;
        paths.push_back(text_atom(*path));
    }
    // A single end is written bare, as "to b"; several are written as a list, as "to [b,c]".
    parts.to = "to " + (paths.size() == 1 ? written(paths[0]) : written(Term::list(paths)));
    return parts;
}

}  // namespace

ContextText context_text(const Term& window, const Term& element) {
    ContextText result;
    const std::optional<Term> type = type_of(element);
    if (!type) return result;
    // From here on, an early return leaves committed set and text empty, which context_row turns
    // into a failed request. Setting it later would let the request fall through to a property
    // named context.
    result.committed = true;
    std::string caption;
    if (!is_class_of_sort(*type, Term(captionless_a))) {
        const Term c = Term::var();
        if (caption_for(element, c)) caption = written(c);
        // The separator is added whether or not a caption was found; only captionless classes
        // start directly with the main part.
        caption += " . ";
    }
    const std::optional<std::string> main = main_part(element, *type);
    if (!main) return result;
    const std::string units = units_for(element).value_or("");
    const Term model = Term::var();
    if (!shows_model(window, model)) return result;
    const LinkParts links = link_parts(element, model.deref());
    if (!links.ok) return result;
    // Caption birth, main part 0.1*n, units real and a link from a to b give "birth . 0.1*n (real
    // from a to b)". With all three parts empty the brackets are left out too.
    const std::string suffix = build_suffix({units, links.from, links.to});
    result.text = suffix.empty() ? caption + *main : caption + *main + " (" + suffix + ")";
    return result;
}

std::optional<std::string> to_text_prefix(const Term& sizes) {
    std::vector<Term> items;
    if (!list_to_vector(sizes, items)) return std::nullopt;
    if (items.empty()) return std::string();
    std::string text = written(items.back()) + " of ";
    // Built from the back: [3, 4] starts as "4 of " and becomes "3x4 of ". The index is unsigned,
    // so it is tested before it is decreased and the loop ends after item 0.
    for (std::size_t i = items.size() - 1; i-- > 0;) text = written(items[i]) + "x" + text;
    return text;
}

std::string build_suffix(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& t : texts) {
        if (t.empty()) continue;
        if (!joined.empty()) joined += ' ';
        joined += t;
    }
    return joined;
}

std::optional<std::string> units_for(const Term& element) {
    if (const std::optional<Term> units = level0(data_node(element), units_a)) {
        const ArrayLayers layers = analyze_array(*units);
        // Units of base 1 with sizes 3 and 4 read "3x4 of real", and without sizes just "real".
        // The list built here is a proper one, so the prefix has a value to take.
        const std::string prefix = *to_text_prefix(Term::list(layers.sizes));
        const Term& base = layers.base.deref();
        return prefix + (base.is_int() && base.as_int() == 1 ? std::string("real") : written(base));
    }
    // Reached only when the data node has no level-0 units, so units given to a submodel win over
    // its count.
    if (!has_type(element, submodel_a)) return std::nullopt;
    std::optional<Term> sizes;
    if (const std::optional<Term> spec = level0(element, multiplication_spec_a)) {
        std::vector<Term> entries;
        list_to_vector(*spec, entries);
        for (const Term& e : entries) {
            const Term& d = e.deref();
            // The first count entry decides and later ones are ignored: count = [5] gives "5 of
            // submodel", no count gives "submodel". A count that is not a list gives no text at
            // all.
            if (d.is_compound(eq_a, 2) && d.arg(0).deref().is_atom(count_a)) {
                sizes = d.arg(1);
                break;
            }
        }
    }
    const std::optional<std::string> prefix = sizes ? to_text_prefix(*sizes) : std::string();
    if (!prefix) return std::nullopt;
    return *prefix + "submodel";
}

bool get_info(const Term& window, const Term& element, const Term& kind, const Term& result, Cont k) {
    const Row row = special_rows(window, element, kind);
    // A special row's answer is offered once. If k refuses it, the request ends without trying the
    // property lookup.
    if (row.outcome == Outcome::Answer) return offer([&] { return unify(result, row.answer); }, k);
    if (row.outcome == Outcome::Fail) return false;
    const std::optional<Term> holder = property_holder(element, kind);
    // Each special row tests for a particular atom, so an unbound kind arrives here. It must be
    // refused, or the lookup below would run with no property named.
    if (!holder || !kind.deref().is_atom()) return false;
    std::vector<Term> values;
    const Term value = Term::var();
    // The level is left unbound so that every level can answer. Values are copied and gathered
    // before the first is offered, so k runs only after the walk over the attributes has finished.
    get_av_pair(*holder, Term::var(), kind, value, [&] {
        values.push_back(copy_term(value));
        return false;
    });
    for (const Term& v : values)
        if (offer([&] { return unify(result, v); }, k)) return true;
    return false;
}

bool get_info(const Term& window, const Term& element, const Term& kind, const Term& result) {
    return get_info(window, element, kind, result, [] { return true; });
}

bool get_params(const Term&, const Term& element) {
    const Term links = Term::var();
    get_input_info(data_node(element), links);
    const std::optional<std::vector<Term>> items = get_from_list(links);
    // When the links do not read as a list, an empty one is sent, so the front end still gets a
    // reply.
    return tk_callback(braced(Term::list(items.value_or(std::vector<Term>{}))));
}

bool get_triggers(const Term&, const Term& element) {
    const Term choices = Term::var();
    list_evt_captions(data_node(element), choices);
    return tk_callback(safe_list(choices));
}

bool tk_get_info(const Term& window, const Term& element, const Term& kind) {
    const Term result = Term::var();
    // This overload accepts the first answer and keeps its binding, which is what safe_list reads
    // from result.
    if (!get_info(window, element, kind, result)) return false;
    return tk_callback(safe_list(result));
}

}  // namespace eng
