// The input rename: one input of the dialog gets a new parameter name, in
// brackets that must fit the source's array layers, and optionally units
// of its own in which the equation sees it.
#include <vector>

#include "dialog/accepted_units.h"
#include "dialog/bracket_checks.h"
#include "dialog/reply_kinds.h"
#include "editing/unit_checks.h"
#include "frontend/messages.h"
#include "support/array_types.h"
#include "terms/error.h"

namespace eng {
namespace {

enum Field { number_text, name_text, units_text };

const Atom input_link_a("input_link"), empty_a("");

Term label(const char* key) { return *expand_message(Term::atom(key), Term(atoms::nil)); }

// The position of the input, counted from 0.  A position that is no whole
// number from 0 raises, as a count would.
int64_t input_number(const std::string& text) {
    const Term number = number_or_atom(text);
    if (!number.is_int()) throw_type_error("integer", number);
    if (number.as_int() < 0)
        raise_exception(error_term(Term::compound("domain_error", {Term::atom("not_less_than_zero"), number})));
    return number.as_int();
}

struct Renamed {
    Term use_type, error = Term(atoms::nil);
};

// Empty units keep the source's own type; other units keep its array
// layers around them, and must take a value in the source's base units.
Renamed use_type(const Term& name, const Term& units, const Term& source) {
    const Term bracket_error = Term::var();
    if (check_param_brackets(label("ip_name"), name, source, bracket_error)) return {Term::var(), bracket_error};
    if (units.is_atom(empty_a)) return {source};
    const ArrayLayers layers = analyze_array(source);
    return {build_array(units, layers.sizes), check_unit(layers.base, units, 2)};
}

}  // namespace

std::optional<Term> input_rename(const Term& inputs, const ReplyTexts& texts) {
    const int64_t number = input_number(texts[number_text]);
    std::vector<Term> links;
    if (!list_to_vector(inputs, links) || number >= static_cast<int64_t>(links.size())) return std::nullopt;
    const Term link = links[number].deref();
    if (!link.is_compound(input_link_a, 5)) return std::nullopt;
    const Term& source = link.arg(3);

    const FieldReading name = read_field(texts[name_text]);
    if (!name.read()) return advice(Term::compound("bad_syntax", {label("param"), name.message}));
    const FieldReading units = read_field(texts[units_text]);
    if (!units.read()) return advice(Term::compound("bad_syntax", {label("in_units"), units.message}));
    const Renamed renamed = use_type(name.term, units.term, source);
    if (!renamed.error.is_nil()) return advice(renamed.error);

    warn_dimless_scaler(units.term);
    links[number] = Term::compound(input_link_a, {link.arg(0), link.arg(1), name.term, source, renamed.use_type});
    return Term::compound("input_list_changed_to", {Term::list(links)});
}

}  // namespace eng
