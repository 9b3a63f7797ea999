/*
 * Collects what the equation dialog shows for one holder into a DialogContents and hands it to the
 * front end as one batch of commands. Two elements are read side by side: the holder gives the
 * caption, index texts, units and bounds, while its host gives the dialog kind, equation,
 * description, comment and parameter kind. If gather comes back empty, do_equation_dialog returns
 * false before anything is sent. While the batch is out, a counter is raised, which the equation
 * exchange reads through equation_dialog_commands_running to decide who closes the move.
 */
#include "dialog/dialog_opening.h"

#include <string>
#include <vector>

#include "dialog/equation_texts.h"
#include "dialog/index_names.h"
#include "dialog/table_page.h"
#include "editing/index_meanings.h"
#include "editing/inherited_settings.h"
#include "editing/input_links.h"
#include "editing/model_lookups.h"
#include "editing/parameters.h"
#include "frontend/equation_dialog.h"
#include "model/captions.h"
#include "model/class_catalogue.h"
#include "model/drawing_containment.h"
#include "model/hosts_and_ghosts.h"
#include "model/parameter_kinds.h"
#include "support/array_types.h"
#include "terms/error.h"
#include "terms/trail.h"
#include "terms/unify.h"
#include "text/reader.h"
#include "text/text_relations.h"

namespace eng {
namespace {

const Atom a_a("a"), minus_a("-"), state_a("state"), discrete_a("discrete"), init_eval_a("init_eval"),
    line_a("line"), rules_for_a("rules_for");

// Empty when get_av_pair yields no value for the key at this level, so each caller chooses its own
// default.
std::optional<Term> property(const Term& element, int64_t level, const char* key) {
    return lookups::first_value([&](const Term& v) { return get_av_pair(element, Term::integer(level), Term::atom(key), v); });
}

// The order of the tests matters: a state gets rules_for even if it is also of sort discrete or
// init_eval, and discrete wins over init_eval.
Atom dialog_kind(Atom host) {
    if (kind_of(host) == state_a) return rules_for_a;
    if (element_has_sort(host, discrete_a)) return Atom("cause_for");
    if (element_has_sort(host, init_eval_a)) return Atom("init_val_for");
    return Atom("equation_for");
}

// All or nothing: one meaning without a name and size empties the whole result, and gather then
// gives up. A holder whose meanings are the empty list still succeeds, with an empty list of
// texts.
std::optional<Term> index_texts(const Term& holder) {
    const auto meanings = lookups::first_value([&](const Term& m) { return list_index_meanings(holder, m); });
    std::vector<Term> items, texts;
    if (!meanings || !list_to_vector(*meanings, items)) return std::nullopt;
    for (const Term& meaning : items) {
        const auto named = index_names_and_sizes(meaning);
        if (!named) return std::nullopt;
        texts.push_back(named->first);
    }
    return Term::list(texts);
}

struct UnitsAndSizes {
    Term units, sizes;
};

UnitsAndSizes units_and_sizes(const Term& holder) {
    const auto units = property(holder, 0, "units");
    // No stored units is a normal case, shown as '' with no sizes, and does not stop the dialog.
    if (!units) return {Term::atom(""), Term(atoms::nil)};
    const ArrayLayers layers = analyze_array(*units);
    // single_enquote_et_if_dubious is empty for a base that is not of the form a(Name), and such a
    // base is then shown as it stands.
    return {single_enquote_et_if_dubious(layers.base).value_or(layers.base), Term::list(layers.sizes)};
}

// The enumeration types of the first model holding the holder that yields
// them, each definition [Name | Members] as the term Name-Members.
std::optional<Term> enumeration_types(Atom holder) {
    for (Atom model : containers_of(holder)) {
        const auto types = lookups::first_value([&](const Term& t) { return get_all_enum_types(Term(model), t); });
        std::vector<Term> definitions;
        // A model that yields no proper list is passed over for the next container. An empty list
        // does count as an answer and ends the search.
        if (!types || !list_to_vector(*types, definitions)) continue;
        // A definition [colour, red, blue] is a cons of colour and [red, blue], so it becomes
        // colour-[red, blue]. An item that is no cons stays as it is.
        for (Term& d : definitions)
            if (d.deref().is_cons()) d = Term::compound(minus_a, {d.deref().arg(0), d.deref().arg(1)});
        return Term::list(definitions);
    }
    return std::nullopt;
}

// For a state: each event choice followed by the effect of its rule.
Term rules_argument(const Term& holder, const Term& pairs) {
    const auto choices = lookups::first_value([&](const Term& c) { return list_evt_captions(holder, c); });
    std::vector<Term> events, flat;
    if (choices) list_to_vector(*choices, events);
    for (const Term& event : events) {
        // The entry holds the event first and, second, a term whose first argument is the effect.
        // Two events E1 and E2 thus give the flat list [E1, effect of E1, E2, effect of E2], which
        // the receiver must take two by two.
        const Term entry = list_evt_efct_pairs(pairs, event).deref();
        flat.push_back(entry.arg(0));
        flat.push_back(entry.arg(1).deref().arg(0));
    }
    return Term::list(flat);
}

struct DialogContents {
    Term kind, caption, index_texts, enum_types;
    Term equation, units, sizes, param_kind, description, comment, min, max;
    TablePage table;
};

std::optional<DialogContents> gather(const Term& holder_term) {
    const Term holder = holder_term.deref();
    // The holder must be an atom, since enumeration_types below takes it as one.
    if (!holder.is_atom()) return std::nullopt;
    const auto caption = lookups::first_value([&](const Term& c) { return caption_for(holder, c); });
    const auto host_term = lookups::first_value([&](const Term& h) { return get_host(holder, h); });
    if (!caption || !host_term || !host_term->is_atom()) return std::nullopt;
    const Atom host = host_term->as_atom();
    const Atom kind = dialog_kind(host);
    const auto texts = index_texts(holder);
    const auto equation = pick_equation(*host_term);
    if (!texts || !equation) return std::nullopt;
    const UnitsAndSizes units = units_and_sizes(holder);
    TablePage table = table_page(holder, *host_term);
    // A line's description and comment are attributes at level 2, any other host's at level 0. The
    // holder's units and bounds are at level 0 in either case.
    const int64_t level = element_has_sort(host, line_a) ? 2 : 0;
    const Term description = property(*host_term, level, "description").value_or(Term::atom(""));
    const Term comment = property(*host_term, level, "comment").value_or(Term::atom(""));
    const Term min = property(holder, 0, "min_val").value_or(get_default_lower_limit(holder));
    const Term max = property(holder, 0, "max_val").value_or(get_default_upper_limit(holder));
    const auto enum_types = enumeration_types(holder.as_atom());
    const auto param_kind = lookups::first_value([&](const Term& k) { return is_parameter(*host_term, k); });
    if (!enum_types || !param_kind) return std::nullopt;
    // Only a state's equation is reshaped, by pairing its rules with the events; for the other
    // kinds the picked equation goes out unchanged.
    const Term argument = kind == rules_for_a ? rules_argument(holder, *equation) : *equation;
    return DialogContents{Term(kind),   *caption,  *texts,       *enum_types,       argument,
                          units.units,  units.sizes, *param_kind, description,      comment,
                          min,          max,       std::move(table)};
}

// For example it's becomes 'it''s', and a backslash inside the name is doubled in the same way.
std::string quoted_name(const std::string& name) {
    std::string out = "'";
    for (char c : name) {
        if (c == '\'' || c == '\\') out += c;
        out += c;
    }
    return out + "'";
}

// Whether the whole text reads as one term that unifies with name.
bool reads_back(const std::string& text, const Term& name) {
    // Unifying may bind variables in name; the scope takes those bindings back, so the test leaves
    // no trace on the caller's term.
    TrailScope undo;
    try {
        return unify(read_term_from_text(text, ReadOptions{.full_stop = false}).term, name);
    } catch (const EngineError&) {
        // Text that the reader rejects is an ordinary "no" here, not an error for the caller.
        return false;
    }
}

}  // namespace

namespace {

// A count and not a flag, so that when one dialog is opened while another's commands are running,
// the end of the inner one does not make the outer one look finished.
int dialog_commands_running = 0;

}  // namespace

bool equation_dialog_commands_running() { return dialog_commands_running > 0; }

bool do_equation_dialog(const Term& window, const Term& holder) {
    const std::optional<DialogContents> d = gather(holder);
    if (!d) return false;
    // The destructor lowers the count even when a front end error raises out of send_whole.
    // Otherwise the count would stay above zero and later exchanges would leave their move for a
    // caller that does not exist.
    struct Running {
        Running() { ++dialog_commands_running; }
        ~Running() { --dialog_commands_running; }
    } running;
    // Made before the first goes out: the dialog opens whole or not at all.
    send_whole({create_equation_command(window, d->kind, d->caption, d->index_texts, d->enum_types),
                fill_equation_command(d->equation, d->units, d->sizes, d->param_kind, d->description, d->comment,
                                      d->min, d->max),
                fill_table_command(holder, d->table.items, d->table.text), destroy_equation_command()});
    return true;
}

std::optional<Term> single_enquote_et_if_dubious(const Term& units) {
    const Term& u = units.deref();
    if (!u.is_compound(a_a, 1)) return std::nullopt;
    const Term name = u.arg(0).deref();
    // A name that is no atom, such as a number, is tested by its written form.
    const std::string text = name.is_atom() ? name.as_atom().text() : sys_write_to_chars(name);
    if (reads_back(text, name)) return u;
    // The quotes become part of the new atom's own text: the name it's turns into an atom of seven
    // characters, 'it''s'.
    return Term::compound(a_a, {Term::atom_from_internal(quoted_name(text))});
}

Term get_default_lower_limit(const Term&) { return Term::atom(""); }
Term get_default_upper_limit(const Term&) { return Term::atom(""); }

}  // namespace eng
