/*
 * Applies what a user enters for a submodel: a whole properties reply, or new members for one
 * enumerated type. A reply goes through a check of its interpretation, the storing of plain
 * values, the reading of the dimensions, a possible rescale and the redrawing, and the move is
 * ended last. Later steps compare the reply with the values the dialog was given, to redraw no
 * more than the change needs. Dimensions whose sizes cannot be used leave the multiplication
 * settings as they were, while the other values are still stored.
 */
#include "menus/submodel_properties.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "diagram/component_boxes.h"
#include "diagram/drawn_moves.h"
#include "diagram/window_titles.h"
#include "dialog/element_dialogs.h"
#include "dialog/progress_messages.h"
#include "dialog/reply_texts.h"
#include "editing/parameters.h"
#include "editing/submodel_settings.h"
#include "equations/dimension_specs.h"
#include "equations/equation_reader.h"
#include "frontend/front_lists.h"
#include "frontend/messages.h"
#include "frontend/progress_box.h"
#include "interaction/menu_hooks.h"
#include "interaction/double_clicks.h"
#include "interaction/propagation.h"
#include "menus/interface_files.h"
#include "menus/rescaling.h"
#include "model/drawing_containment.h"
#include "model/link_vocabulary.h"
#include "session/abandoned_moves.h"
#include "session/move_end.h"
#include "session/session_windows.h"
#include "terms/error.h"
#include "terms/order.h"
#include "terms/unify.h"
#include "text/code_lists.h"
#include "text/writer.h"

namespace eng {

namespace {

// Both the reply and the values offered must have this length before they are indexed. The two
// lists do not match position for position: reply 11 answers value 15, and reply 12 answers value
// 16.
constexpr std::size_t dialog_values = 17;

Term A(const char* text) { return Term::atom(text); }

bool same(const Term& a, const Term& b) { return identical(a.deref(), b.deref()); }

bool is(const Term& t, const char* atom) { return t.deref().is_atom(Atom(atom)); }

bool is_zero(const Term& t) { return t.deref().is_int() && t.deref().as_int() == 0; }

// The 0 has to agree with the one change_enum_type uses to read enum_types back.
void store(const Term& submodel, const char* key, const Term& value) {
    add_parameter(submodel, Term::integer(0), A(key), value);
}

// A reply value as the text the user typed: an atom's own text, a number
// as written.
std::string typed_text(const Term& value) {
    // The result is parsed again by get_term, so an atom gives its bare text, without quotes the
    // writer might add.
    const Term v = value.deref();
    if (v.is_atom()) return v.as_atom().text();
    return term_text(v, WriteOptions{});
}

std::optional<double> number_of(const Term& t) {
    const Term v = t.deref();
    if (v.is_int()) return static_cast<double>(v.as_int());
    if (v.is_float()) return v.as_float();
    return std::nullopt;
}

// Tells the user and returns; the caller then hands back a Multiplication without settings, so the
// old specification stays.
void dimension_error(const Term& message) {
    query(message, "error", "model_dims", Term::list({A("ok")}));
}

// A size the submodel can be multiplied by: a whole number above 1, or
// one known only at run time.
bool good_size(const Term& size) {
    // Refuses 1, 0 and negative numbers, and floats too, even whole ones.
    const Term s = size.deref();
    return (s.is_int() && s.as_int() > 1) || s.is_compound(Atom("value"), 1);
}

// Separates three outcomes together with the optional around it: no value at all fails the
// command, a value without settings keeps the stored specification, and a value with settings
// replaces it.
struct Multiplication {
    std::optional<Term> settings;  // the new multiplication_spec, if any
    bool dims_unchanged = false;   // the dimensions read equal the old ones
};

// The reply's multiplication type and interpretation, read before any of
// the reply is stored, so that a refused reply changes nothing: false for
// a type the dialog does not offer or an interpretation that does not
// read as a term.  The interpretation read, if the settings take one.
struct Interpretation {
    bool accepted = false;
    std::optional<Term> term;
};

// An empty result means refused, while accepted without a term means there is nothing to store.
// For population and records the interpretation field is not even read.
Interpretation read_interpretation(const std::vector<Term>& r) {
    if (is(r[3], "population") || is(r[3], "records")) return {true, std::nullopt};
    if (!is(r[3], "generated")) return {};
    if (is(r[4], "none")) return {true, std::nullopt};
    const std::optional<EquationReading> read = get_term(typed_text(r[4]));
    if (!read || !read->error.deref().is_nil()) return {};
    return {true, read->term};
}

// The multiplication step, the reply's type and interpretation accepted:
// empty when the command must fail here.
std::optional<Multiplication> multiplication(const Term& submodel, const std::vector<Term>& r,
                                             const std::vector<Term>& p, const std::optional<Term>& interpretation) {
    Multiplication m;
    // The dimensions field does not apply to these types, so it counts as unchanged and is not
    // parsed.
    if (!is(r[3], "generated")) {
        m.settings = Term::list({Term::compound("=", {A("type"), r[3].deref()})});
        m.dims_unchanged = true;
        return m;
    }
    // The brackets turn what was typed into one list: 3,4 is read as [3,4], and a single 5 as [5].
    const std::optional<EquationReading> read = get_term("[" + typed_text(r[6]) + "]");
    if (!read) return std::nullopt;
    if (!read->error.deref().is_nil()) {
        dimension_error(Term::compound("bad_syntax", {A("dimensions"), read->error}));
        return m;
    }
    const Term dims = read->term.deref();
    // Set before the sizes are checked, so a refusal further down still reports whether the
    // dimensions differ. After a syntax error it stays false, which leads to a redraw.
    m.dims_unchanged = same(dims, p[6]);
    std::vector<Term> sizes;
    // An error raised while the sizes are worked out is shown to the user like any other dimension
    // problem, and does not abandon the rest of the reply.
    try {
        const Term s = Term::var();
        if (!get_actual_sizes(submodel, dims, Quoting::bare, s, Term::var(), Term::var()) ||
            !list_to_vector(s.deref(), sizes))
            return m;
    } catch (const EngineError& e) {
        dimension_error(e.term());
        return m;
    }
    for (const Term& size : sizes)
        if (!good_size(size)) {
            dimension_error(Term::compound("bad_sm_dim", {size.deref()}));
            return m;
        }
    // Count keeps the dimensions as they were read, not the sizes worked out from them, which
    // serve only for checking and for the type below.
    std::vector<Term> settings{Term::compound("=", {A("count"), dims})};
    if (interpretation) settings.push_back(Term::compound("=", {A("interpretation"), *interpretation}));
    // One size known only at run time makes the whole submodel derived, and the break keeps the
    // entry from being added twice. Sizes 3 and value(V) give a count, the interpretation if there
    // is one, and a single type=derived.
    for (const Term& size : sizes)
        if (size.deref().is_compound(Atom("value"), 1)) {
            settings.push_back(Term::compound("=", {A("type"), A("derived")}));
            break;
        }
    m.settings = Term::list(settings);
    return m;
}

// The fatness step: true when the contents were rescaled.  A requested
// fatness that is not a positive number rescales nothing.
bool refit(const Term& window, const Term& submodel, const Term& current, const Term& requested) {
    const std::optional<double> now = number_of(current), wanted = number_of(requested);
    if (!now || !wanted || *wanted <= 0) return false;
    // Two cases are left alone: a change of at most 0.005, and a submodel already drawn above 1
    // for which more than 0.995 is requested. From 1.2, a request for 1.5 does nothing, but 0.9
    // rescales.
    if (std::fabs(*wanted - *now) <= 0.005 || (*now > 1 && *wanted > 0.995)) return false;
    ProgressBoxOpen box(window);
    reassure_user(A("pl_refatten"), Term(atoms::nil));
    // Fatness falls as the contents grow, so the ratio is current over wanted: going from 0.5 to
    // 0.8 multiplies the contents by 0.625.
    refatten(submodel, Term::flt(*now / *wanted));
    box.close();
    return true;
}

// Steps that store what needs no reading: colours, texts, flags, external
// code and enumerated types.
void store_plain_values(const Term& submodel, const std::vector<Term>& r, const std::vector<Term>& p) {
    if (is(r[0], "clear"))
        store(submodel, "fill_colour", A(""));
    else if (!same(r[0], p[0]))
        store(submodel, "fill_colour", r[0]);
    if (!same(r[1], p[1])) store(submodel, "fill_image", r[1]);
    store(submodel, "image_posn", r[2]);
    store(submodel, "step", is(r[7], "Default") ? A("") : r[7]);
    store(submodel, "description", r[8]);
    store(submodel, "comment", r[9]);
    store(submodel, "eqn_units", is(r[10], "Default") ? A("") : r[10]);
    store(submodel, "separate", r[12]);
    const Term libraries = is(r[15], "") ? Term(atoms::nil) : r[15].deref();
    store(submodel, "external_code",
          Term::list({Term::compound("=", {A("procedure"), r[13]}), Term::compound("=", {A("include"), r[14]}),
                      Term::compound("=", {A("libraries"), libraries})}));
    std::vector<Term> types, pairs;
    if (!is(r[16], "")) list_to_vector(r[16].deref(), types);
    // Each type arrives as a list with its name first, and [colour, red, blue] is stored as
    // colour-[red, blue]. An entry that cannot be split so, such as an empty list, is dropped.
    for (const Term& type : types) {
        const Term pair = Term::var();
        if (separate_type_from_mems(type, pair)) pairs.push_back(pair.deref());
    }
    store(submodel, "enum_types", Term::list(pairs));
    // Zero is represented by having no hide_contents shape at all. The old one is removed first,
    // then a nonzero reply sets it afresh.
    if (!is_zero(p[15])) clear_shape(submodel, A("hide_contents"));
    if (!is_zero(r[11])) set_shape(submodel, A("hide_contents"), r[11]);
}

// The submodel and everything in it (contains/2 gives the submodel first).
void refresh_captions(const Term& submodel) {
    // The walk is completed before the first caption is updated, so updating cannot disturb it.
    // Elements that no window shows are skipped.
    std::vector<Term> elements;
    const Term e = Term::var();
    contains(submodel, e, [&] {
        elements.push_back(e.deref());
        return false;
    });
    for (const Term& element : elements)
        if (!windows_showing(element).empty()) update_captions(element);
}

}  // namespace

// The order of the steps matters. The interpretation is checked before the first store, because a
// refusal there must leave the submodel as it was, and the rescale comes before the redraw so that
// the submodel is drawn at its new scale.
bool set_properties(const Term& window, const Term& submodel) {
    const Term values = Term::var();
    if (!get_disag_params(submodel, values)) return false;
    const std::optional<Term> reply = do_disag_dialog(window, submodel, values);
    if (!reply) return false;
    if (is(*reply, "")) return true;
    // The reply's changes stand only with their move end: raising before
    // it, they go back with the error and the windows are drawn again.
    OwnChanges reply_changes(toplevel_holding(submodel));
    // Checked before anything is stored, as the helpers index both vectors without testing their
    // length.
    std::vector<Term> r, p;
    if (!list_to_vector(*reply, r) || !list_to_vector(values.deref(), p) || r.size() != dialog_values ||
        p.size() != dialog_values)
        return false;
    const Interpretation interpretation = read_interpretation(r);
    if (!interpretation.accepted) return false;
    store_plain_values(submodel, r, p);
    const std::optional<Multiplication> m = multiplication(submodel, r, p, interpretation.term);
    if (!m) return false;
    if (m->settings) store(submodel, "multiplication_spec", *m->settings);
    const bool rescaled = refit(window, submodel, p[5], r[5]);
    const bool same_look = same(r[0], p[0]) && same(r[1], p[1]) && same(r[2], p[2]) && same(r[3], p[3]);
    const bool same_hiding = same(r[11], p[15]);
    // A change of hiding alters what is seen inside the box, so the whole submodel is displayed
    // again; for the other changes the border is enough.
    if (!(same_look && !rescaled && m->dims_unchanged && same_hiding)) {
        if (same_hiding)
            redisplay_border(submodel);
        else
            redisplay(submodel);
    }
    // Switching separate on or off also concerns the level above, whose c_new is set to 0. A
    // submodel without a parent has no such level.
    if (!same(r[12], p[16]))
        if (const std::optional<Atom> parent = parent_of(submodel.deref().as_atom()))
            add_parameter(Term(*parent), Term::integer(1), A("c_new"), Term::integer(0));
    refresh_captions(submodel);
    // Also runs when the typed dimensions had a syntax error, since they then count as changed.
    if (!(same(r[3], p[3]) && m->dims_unchanged)) spread_colour(submodel, A("dims"));
    finish_own_move(reply_changes, submodel, Term::integer(1));
    return true;
}

// Takes the first word as the name of an existing type and the rest as its new members. With
// colour-[blue] stored, the words colour, red and green give colour-[red, green]. A name that is
// not stored yet is refused, not added.
bool change_enum_type(const Term& submodel, const Term& text) {
    const Term t = text.deref();
    std::optional<std::string> typed;
    if (t.is_atom())
        typed = t.as_atom().text();
    else
        typed = code_list_text(t);
    if (!typed) return false;
    const std::optional<std::vector<std::string>> words = chop_list(*typed);
    if (!words || words->empty()) return false;
    std::vector<Term> texts;
    for (const std::string& w : *words) texts.push_back(code_list(w));
    const Term converted = strings_to_atoms(Term::list(texts));
    std::vector<Term> parts;
    if (!list_to_vector(converted, parts) || parts.empty()) return false;
    const Term type = parts.front().deref();
    const Term current = Term::var();
    if (!get_av_pair(submodel, Term::integer(0), A("enum_types"), current)) return false;
    std::vector<Term> entries;
    if (!list_to_vector(current.deref(), entries)) return false;
    // Taken by reference so that the match is replaced in its place and the other types keep their
    // order. Storing and ending the move happen only on a match, so a failure changes nothing.
    for (Term& entry : entries) {
        const Term e = entry.deref();
        if (e.is_compound(Atom("-"), 2) && identical(e.arg(0).deref(), type)) {
            entry = Term::compound("-", {type, Term::list(std::vector<Term>(parts.begin() + 1, parts.end()))});
            store(submodel, "enum_types", Term::list(entries));
            finish_move(submodel, Term::integer(1));
            return true;
        }
    }
    return false;
}

// Works by unification, so a known pair can also give the list. A list with one element, [colour],
// gives colour-[], and an empty list fails.
bool separate_type_from_mems(const Term& list, const Term& pair) {
    const Term type = Term::var(), members = Term::var();
    return unify(list, Term::cons(type, members)) && unify(pair, Term::compound("-", {type, members}));
}

// Start-up: until this has run, the interaction code cannot reach these two commands through its
// hooks.
void provide_submodel_properties() {
    hooks::set_properties.fill([](const Term& window, const Term& submodel) { return set_properties(window, submodel); });
    hooks::change_enum_type.fill(
        [](const Term& submodel, const Term& text) { return change_enum_type(submodel, text); });
}

}  // namespace eng
