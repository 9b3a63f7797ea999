/*
 * Reads a submodel's settings from its class refinements and its graphical attributes, fills the
 * gaps with defaults and unifies the result with one list. Some refinements are themselves lists
 * of Key = Value entries, which are picked apart one key at a time. Fatness and external code are
 * checked first because either can make the whole reading fail; the remaining values fall back on
 * a default when absent.
 */
#include "editing/submodel_settings.h"

#include <vector>

#include "editing/inherited_settings.h"
#include "equations/enum_types.h"
#include "model/graph_reading.h"
#include "model/graphics_vocabulary.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom fill_colour("fill_colour"), fill_image("fill_image"), image_posn("image_posn"),
    multiplication_spec("multiplication_spec"), type_key("type"), interpretation("interpretation"), count("count"),
    description("description"), comment("comment"), external_code("external_code"), procedure("procedure"),
    include("include"), libraries("libraries"), eqn_units("eqn_units"), separate("separate"),
    hide_contents("hide_contents"), bounding_box("bounding_box"), internal_extent("internal_extent"), step("step"),
    equals("="), of("of"), clear("clear"), white("white"), none("none"), derived("derived"), generated("generated"),
    default_setting("Default"), no("no");

// A submodel term that is not an atom counts as having no setting, so setting_or then gives its
// fallback.
std::optional<Term> own_setting(const Term& submodel, Atom key) {
    const Term& s = submodel.deref();
    if (!s.is_atom()) return std::nullopt;
    return graph::class_refinement(s.as_atom(), key);
}

Term setting_or(const Term& submodel, Atom key, const Term& fallback) {
    const auto value = own_setting(submodel, key);
    return value ? *value : fallback;
}

// The value of the first Key = Value entry of a settings list.
std::optional<Term> entry(const std::optional<Term>& settings, Atom key) {
    if (!settings) return std::nullopt;
    // The walk ends at the first cell that is no cons, so a value that is not a list simply has no
    // entries. Elements of another shape than Key = Value are skipped.
    for (const Term* cell = &settings->deref(); cell->is_cons(); cell = &cell->arg(1).deref()) {
        const Term& e = cell->arg(0).deref();
        if (e.is_compound(equals, 2) && e.arg(0).deref().is_atom(key)) return e.arg(1);
    }
    return std::nullopt;
}

std::optional<Term> graphic(const Term& submodel, Atom key) {
    const Term value = Term::var();
    TrailScope undo;
    if (!has_graphical_attribute(submodel, Term::compound(of, {Term(key), value}))) return std::nullopt;
    // The value is copied before the scope undoes the binding; otherwise the caller would receive
    // an unbound variable.
    return copy_term(value);
}

double number_value(const Term& n) { return n.is_int() ? static_cast<double>(n.as_int()) : n.as_float(); }

// The width X2 - X1 of a box [X1, Y1, X2, Y2] of numbers.
std::optional<double> width(const std::optional<Term>& box) {
    std::vector<Term> corners;
    if (!box || !list_to_vector(*box, corners) || corners.size() != 4) return std::nullopt;
    const Term &x1 = corners[0].deref(), &x2 = corners[2].deref();
    // Only the two horizontal corners must be numbers, as the vertical ones play no part. A box
    // [10, 0, 60, 40] has width 50.
    if (!x1.is_number() || !x2.is_number()) return std::nullopt;
    return number_value(x2) - number_value(x1);
}

// A list is dequoted element by element, while a single value is dequoted and returned bare, not
// wrapped in a list. A missing count gives the empty list.
Term dequoted_count(const std::optional<Term>& count_value) {
    if (!count_value) return Term(atoms::nil);
    std::vector<Term> sizes;
    if (!list_to_vector(*count_value, sizes)) return dequote_atom(*count_value);
    for (Term& size : sizes) size = dequote_atom(size);
    return Term::list(sizes);
}

}  // namespace

std::optional<double> fatness_for(const Term& submodel) {
    const auto box = width(graphic(submodel, bounding_box));
    const auto extent = width(graphic(submodel, internal_extent));
    // A zero extent is refused here because it is the divisor below. A box width of 50 over an
    // extent width of 200 gives 0.25.
    if (!box || !extent || *extent == 0) return std::nullopt;
    return 1.0 * *box / *extent;
}

Term dequote_atom(const Term& text) {
    const auto plain = dequoted(text);
    return plain ? *plain : text;
}

bool time_step_for(const Term& submodel, const Term& fallback, const Term& step_out) {
    return unify(step_out, setting_or(submodel, step, fallback));
}

bool get_disag_params(const Term& submodel, const Term& values) {
    const auto fatness = fatness_for(submodel);
    if (!fatness) return false;

    const auto code = own_setting(submodel, external_code);
    const auto proc = entry(code, procedure), inc = entry(code, include), libs = entry(code, libraries);
    // A submodel without external code passes, but one that has it must name all three parts. The
    // defaults for these parts further down therefore apply only when there is no external code at
    // all.
    if (code && (!proc || !inc || !libs)) return false;

    const Term colour = setting_or(submodel, fill_colour, Term(white));
    const auto spec = own_setting(submodel, multiplication_spec);
    const auto kind = entry(spec, type_key);
    const Term step_value = Term::var(), types = Term::var();
    // The result can be ignored: step_value is a fresh variable, so unifying it with the step or
    // the default succeeds.
    time_step_for(submodel, Term(default_setting), step_value);
    const bool has_types = enum_types_for(submodel, types, Term(no));

    // The values carry no keys, so their order is the contract with whoever takes the list apart;
    // inserting or moving one shifts the meaning of those after it.
    const std::vector<Term> all{
        colour.deref().is_atom(clear) ? Term(white) : colour,
        setting_or(submodel, fill_image, Term(none)),
        setting_or(submodel, image_posn, Term(none)),
        !kind || kind->deref().is_atom(derived) ? Term(generated) : *kind,
        entry(spec, interpretation).value_or(Term(none)),
        Term::flt(*fatness),
        dequoted_count(entry(spec, count)),
        step_value,
        setting_or(submodel, description, Term(atoms::empty)),
        setting_or(submodel, comment, Term(atoms::empty)),
        has_types ? types.deref() : Term(atoms::nil),
        proc.value_or(Term(none)),
        inc.value_or(Term(none)),
        libs.value_or(Term(atoms::nil)),
        setting_or(submodel, eqn_units, Term(default_setting)),
        graphic(submodel, hide_contents).value_or(Term::integer(0)),
        setting_or(submodel, separate, Term::integer(0)),
    };
    return unify(values, Term::list(all));
}

}  // namespace eng
