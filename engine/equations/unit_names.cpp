/*
 * Decides what a single unit name can mean by looking it up in the fact store, with answers going
 * to callbacks that return true to stop the search. In defined_as_unit a name is first exchanged
 * for its synonym, then tried as a base unit, then as a definition, and only without a definition
 * as a prefix followed by a unit. Names are held in the internal encoding, where an X can open an
 * escape, so folding has to step over whole escapes.
 */
#include "equations/unit_names.h"

#include <string>
#include <string_view>

#include "terms/fact_store.h"
#include "text/internal_encoding.h"

namespace eng {
namespace {

const Atom baseline_a("baseline");
const Atom unit_definition_a("unit_definition");
const Atom longhand_a("longhand");
const Atom times_a("*");

UnitPrefix row(Term factor, std::string_view prefix, std::string_view symbol) {
    return {std::move(factor), Atom::from_internal(prefix), Atom::from_internal(symbol)};
}

// The length of the escape that starts at text[pos] (an X and its digit
// run), or 1 when no complete run follows the X.
std::size_t escape_length(std::string_view text, std::size_t pos) {
    // A character whose index in atom_heart() is below 32 continues the run, and one at 32 or
    // above closes it: X followed by characters of index 5 and 40 gives length 3.
    const std::string_view digits = atom_heart();
    const std::size_t final_start = 32;
    for (std::size_t i = pos + 1; i < text.size(); ++i) {
        const std::size_t at = digits.find(text[i]);
        if (at == std::string_view::npos) return 1;
        if (at >= final_start) return i + 1 - pos;
    }
    return 1;
}

// Capitals A to Z lowered, X among them although the internal encoding
// holds it as an escape; every other unit of the text is kept.
std::string fold_case(std::string_view text) {
    static const std::string escaped_x = unicode_to_ttfn('X');
    std::string folded;
    folded.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != 'X') {
            folded.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
            ++i;
            continue;
        }
        // The escape is compared and copied as one unit, because lowering a capital inside it
        // would change the character it encodes.
        const std::size_t length = escape_length(text, i);
        const std::string_view unit = text.substr(i, length);
        if (unit == escaped_x)
            folded.push_back('x');
        else
            folded.append(unit);
        i += length;
    }
    return folded;
}

}  // namespace

const std::vector<UnitPrefix>& unit_prefixes() {
    // The order decides which reading comes first: dam is tried as deca with the rest m before
    // deci with the rest am.
    static const std::vector<UnitPrefix> rows = {
        row(Term::integer(10), "deca", "da"),
        row(Term::flt(0.1), "deci", "d"),
        row(Term::integer(100), "hecto", "h"),
        row(Term::flt(0.01), "centi", "c"),
        row(Term::integer(1000), "kilo", "k"),
        row(Term::flt(0.001), "milli", "m"),
        row(Term::flt(1.0e6), "mega", "M"),
        row(Term::flt(1.0e-6), "micro", unicode_to_ttfn(181)),
        row(Term::flt(1.0e-6), "micro", unicode_to_ttfn(956)),
        row(Term::flt(1.0e9), "giga", "G"),
        row(Term::flt(1.0e-9), "nano", "n"),
        row(Term::flt(1.0e12), "tera", "T"),
        row(Term::flt(1.0e-12), "pico", "p"),
        row(Term::flt(1.0e15), "peta", "P"),
        row(Term::flt(1.0e-15), "femto", "f"),
        row(Term::flt(1.0e18), "exa", "E"),
        row(Term::flt(1.0e-18), "atto", "a"),
        row(Term::flt(1.0e21), "zetta", "Z"),
        row(Term::flt(1.0e-21), "zepto", "z"),
        row(Term::flt(1.0e24), "yotta", "Y"),
        row(Term::flt(1.0e-24), "yocto", "y"),
    };
    return rows;
}

std::vector<Term> unit_facts(Atom relation, const Term& key) {
    std::vector<Term> values;
    const Term value = Term::var();
    facts().enumerate(Term::compound(relation, {key, value}), [&] {
        // The value is read while the fact's binding holds; returning false asks for the next
        // fact.
        values.push_back(value.deref());
        return false;
    });
    return values;
}

Term standard_name(const Term& unit) {
    const Term u = unit.deref();
    if (!u.is_atom()) return u;
    const std::vector<Term> names = unit_facts(longhand_a, Term::atom_from_internal(fold_case(u.as_atom().text())));
    // Folding serves the lookup alone. Without a synonym the name keeps its case, which the prefix
    // table needs to tell m from M.
    return names.empty() ? u : names.front();
}

bool stands_for(const Term& name, TermAnswer k) {
    // Enumerated with the name as the pattern, so that an unbound name is
    // bound to each fact's name in turn.
    if (facts().enumerate(Term::compound(baseline_a, {name, Term::var()}), [&] { return k(name.deref()); }))
        return true;
    const Term definition = Term::var();
    return facts().enumerate(Term::compound(unit_definition_a, {name, definition}),
                             [&] { return k(definition.deref()); });
}

bool unit_expansion(const Term& name, TermAnswer k) {
    const Term n = name.deref();
    if (!n.is_atom()) return false;
    const std::vector<Term> definitions = unit_facts(unit_definition_a, n);
    // A definition shuts out the prefix readings even if k declines it, so a defined min is never
    // read as milli with the rest in.
    if (!definitions.empty()) return k(definitions.front());
    const std::string& text = n.as_atom().text();
    for (const UnitPrefix& prefix : unit_prefixes()) {
        const std::string& symbol = prefix.symbol.text();
        if (!text.starts_with(symbol)) continue;
        const Term rest = Term::atom_from_internal(std::string_view(text).substr(symbol.size()));
        // With m a base unit, km matches the symbol k, leaves m and is offered as 1000*m. If k
        // declines, the later rows are still tried.
        if (stands_for(rest, [&](const Term& meaning) {
                return k(Term::compound(times_a, {prefix.factor, meaning}));
            }))
            return true;
    }
    return false;
}

bool defined_as_unit(const Term& name, TermAnswer k) {
    const Term standard = standard_name(name);
    if (facts().enumerate(Term::compound(baseline_a, {standard, Term::var()}), [&] { return k(standard.deref()); }))
        return true;
    return unit_expansion(standard, k);
}

}  // namespace eng
