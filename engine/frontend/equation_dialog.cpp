/*
 * Builds and sends the commands that open, fill, run and close the equation dialog. Each *_command
 * function only makes a term, and its bool partner sends that term at once; send_whole takes a
 * batch of such terms instead. Input records are checked and turned into braced items before
 * fill_inputs sends them. Replies that are lists go back through chop_list, so reading one costs
 * further exchanges with the front end.
 */
#include "frontend/equation_dialog.h"

#include "support/array_types.h"
#include "support/comma_separate.h"
#include "frontend/command_door.h"
#include "frontend/command_parts.h"
#include "frontend/front_lists.h"
#include "frontend/protocol.h"
#include "text/name_conversion.h"
#include "text/text_relations.h"

namespace eng {
namespace {

const Atom input_link_atom("input_link");
const Atom role_texts_atom("role_texts");

// Reads three of the record's five arguments, counted from 0: the role texts (1), the parameter
// name (2) and the use type (4). The Id and the source type do not affect the item.
std::optional<Term> input_item(const Term& record) {
    const Term& r = record.deref();
    if (!r.is_compound(input_link_atom, 5)) return std::nullopt;
    const Term& role_texts = r.arg(1).deref();
    // The kind is tested before name() is asked for. A bare role_texts atom passes too: its arity
    // is 0, so the role list comes out as {}.
    if (!(role_texts.is_atom() || role_texts.is_compound()) || role_texts.name() != role_texts_atom)
        return std::nullopt;
    std::vector<Term> roles;
    for (unsigned i = 0; i < role_texts.arity(); ++i) roles.push_back(role_texts.arg(i));
    const Term parameter = name_to_term(sys_write_to_chars(r.arg(2)));
    // An array type is taken apart into its base units and its sizes, which travel as separate
    // words. Sizes 3 and 4 go as the one word 3,4.
    const ArrayLayers layers = analyze_array(r.arg(4));
    // With no joined text the word is still sent, as an empty one, so that the item keeps its four
    // places.
    const std::string sizes = comma_separate(Term::list(layers.sizes)).value_or(std::string());
    return braced(Term::list(
        {safe_list(Term::list(roles)), printed_word(parameter), printed_word(layers.base), text_word(sizes)}));
}

}  // namespace

bool prepare_equation(const Term& defs) {
    return send_command(Term::list({Term::atom("AttackGlobalVariable equation (fnDefs)"), bracketize(defs)}));
}

// The window goes as it stands, while the kind is printed as one word and the other three are
// escaped element by element, keeping nested lists nested.
Term create_equation_command(const Term& window, const Term& kind, const Term& caption, const Term& index_names,
                             const Term& enum_types) {
    return Term::list({Term::atom("create_equation"), window, printed_word(kind), safe_list(caption),
                       safe_list(index_names), safe_list(enum_types)});
}

bool create_equation(const Term& window, const Term& kind, const Term& caption, const Term& index_names,
                     const Term& enum_types) {
    return send_command(create_equation_command(window, kind, caption, index_names, enum_types));
}

Term fill_equation_command(const Term& equation, const Term& units, const Term& dims, const Term& param_kind,
                           const Term& description, const Term& comment, const Term& min, const Term& max) {
    return Term::list({Term::atom("fill_equation"), safe_list(equation), safe_list(units), safe_list(dims),
                       printed_word(param_kind), safe_list(description), safe_list(comment), printed_word(min),
                       printed_word(max)});
}

bool fill_equation(const Term& equation, const Term& units, const Term& dims, const Term& param_kind,
                   const Term& description, const Term& comment, const Term& min, const Term& max) {
    return send_command(fill_equation_command(equation, units, dims, param_kind, description, comment, min, max));
}

std::optional<std::vector<Term>> get_from_list(const Term& inputs) {
    std::vector<Term> records;
    if (!list_to_vector(inputs, records)) return std::nullopt;
    std::vector<Term> items;
    // One bad record discards the whole result, so a caller never gets a partial list.
    for (const Term& record : records) {
        auto item = input_item(record);
        if (!item) return std::nullopt;
        items.push_back(std::move(*item));
    }
    return items;
}

bool fill_inputs(const Term& inputs) {
    const auto items = get_from_list(inputs);
    if (!items) return false;
    // The items are braced already; the outer pair makes them one argument of fill_inputs.
    return send_command(Term::list({Term::atom("fill_inputs"), braced(Term::list(*items))}));
}

// The text may come from a model file, so it goes through plain_value_word, which keeps it to one
// word.
Term fill_table_command(const Term& holder, const Term& items, const Term& text) {
    return Term::list({Term::atom("fill_table"), holder, bracketize(items), plain_value_word(text)});
}

bool fill_table(const Term& holder, const Term& items, const Term& text) {
    return send_command(fill_table_command(holder, items, text));
}

std::optional<std::vector<std::string>> interact_equation() {
    return chop_list(safe_tcl_eval(Term::list({Term::atom("interact_equation")})));
}

bool redo_change_of_cause(const Term& units, const Term& dims) {
    return send_command(Term::list({Term::atom("RedoChangeOfCause"), printed_word(units), safe_list(dims)}));
}

Term destroy_equation_command() { return Term::list({Term::atom("destroy_equation")}); }

bool destroy_equation() { return send_command(destroy_equation_command()); }

void send_whole(const std::vector<Term>& commands) {
    // Both loops are needed: the first does the work of building every line, and merging them
    // would let a failure in a later line leave earlier commands already sent.
    std::vector<std::string> lines;
    lines.reserve(commands.size());
    for (const Term& command : commands) lines.push_back(command_line_of(command));
    for (const std::string& line : lines) send_command_line(line);
}

}  // namespace eng
