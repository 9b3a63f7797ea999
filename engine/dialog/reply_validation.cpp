/*
 * Routes a reply to its page by the number of its texts alone, and gives the page code its shared
 * readings: a field as a term with its error, a text as a number or atom, and the exchange's
 * defaults. The page functions do the judging, and an unlisted count gives no outcome.
 */
#include "dialog/reply_validation.h"

#include <algorithm>

#include "dialog/reply_kinds.h"
#include "equations/equation_reader.h"
#include "terms/fact_store.h"
#include "text/name_conversion.h"

namespace eng {

FieldReading read_field(std::string_view text) {
    const std::optional<EquationReading> reading = get_term(text);
    // A read error whose place no message can show is still a read error:
    // the text itself stands in for the message.
    if (!reading) return {Term::atom_from_internal(text), Term::atom_from_internal(text)};
    return {reading->term, reading->error};
}

Term number_or_atom(std::string_view text) { return name_to_term(text); }

Term atom_without_backslashes(std::string_view text) {
    std::string kept(text);
    // Every backslash goes, doubled ones too, so a\\b becomes ab.
    std::erase(kept, '\\');
    return Term::atom_from_internal(kept);
}

std::optional<ExchangeDefaults> exchange_defaults() {
    const Term units = Term::var(), dims = Term::var(), index_types = Term::var();
    const Term fact = Term::compound("def_unit_and_index_type_list_are",
                                     {Term::compound("-", {units, dims}), index_types});
    // The match binds the three variables, which are then handed out as the defaults; without the
    // fact the pages have nothing to compile against.
    if (!facts().first(fact)) return std::nullopt;
    return ExchangeDefaults{units, dims, index_types};
}

std::optional<Term> update_equation(const Term& holder, const Term& inputs, const std::vector<std::string>& reply) {
    switch (reply.size()) {
        case 2: return table_page_reply(holder, reply);
        case 3: return input_rename(inputs, reply);
        case 5: return rule_outcome(holder, inputs, reply);
        case 7: return equation_reply(holder, inputs, reply);
        case 8: return rule_entry(holder, inputs, reply);
        default: return std::nullopt;
    }
}

}  // namespace eng
