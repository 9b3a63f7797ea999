/*
 * Turns an initial value into target text, either as one braced argument or as Tcl set commands.
 * For an array, assign_initial_values has make_tcl_array_set flatten the nested lists into a
 * single list of keys and values, which swap_squares_for_curlies then writes as the argument of
 * array set. The flattening is a mutual recursion over value_pairs and elements_pairs, which share
 * one index path that grows and shrinks with the nesting depth.
 */
#include "codegen/initial_values.h"

#include <vector>

#include "codegen/line_breaking.h"
#include "codegen/lists_and_calls.h"
#include "codegen/statement_text.h"
#include "codegen/statement_writer.h"
#include "support/comma_separate.h"

namespace eng {
namespace {

const Atom null_atom("NULL");
const Atom assignment_atom("assignment");
const Atom equals_atom("=");

// Declared ahead because the two functions call each other: a value opens a list, and each element
// is again a value.
bool elements_pairs(std::vector<Term>& prefix, int64_t first, const std::vector<Term>& elements,
                    std::vector<Term>& pairs);

// The key of an element: its indices joined by commas, one index a number.
Term key_of(const std::vector<Term>& prefix) {
    const auto text = comma_separate(Term::list(prefix));
    return text ? text_term(*text) : Term(atoms::empty);
}

bool value_pairs(std::vector<Term>& prefix, const Term& value, std::vector<Term>& pairs) {
    const Term& v = value.deref();
    if (v.is_atomic()) {
        pairs.push_back(key_of(prefix));
        pairs.push_back(v);
        return true;
    }
    std::vector<Term> elements;
    if (!v.is_cons() || !list_to_vector(v, elements)) return false;
    // A cons that converts has at least one element, so elements[0] exists. Each nesting level
    // chooses its own base: [NULL, 5] gives 0, NULL, 1, 5, while [[3, 4], [5, 6]] gives 1,1 3 1,2
    // 4 2,1 5 2,2 6.
    return elements_pairs(prefix, elements[0].is_atom(null_atom) ? 0 : 1, elements, pairs);
}

bool elements_pairs(std::vector<Term>& prefix, int64_t first, const std::vector<Term>& elements,
                    std::vector<Term>& pairs) {
    int64_t index = first;
    for (const Term& element : elements) {
        prefix.push_back(Term::integer(index++));
        const bool made = value_pairs(prefix, element, pairs);
        // Popped before the result is tested, so the shared path is restored on failure too.
        prefix.pop_back();
        if (!made) return false;
    }
    return true;
}

bool prefix_indices(const Term& prefix, std::vector<Term>& out) { return list_to_vector(prefix, out); }

}  // namespace

bool swap_squares_for_curlies(Language language, const Term& value, OutputStream& stream) {
    const auto text = make_arg_string(language, Term::list({value}));
    if (!text) return false;
    split_lines(language, *text, stream);
    return true;
}

bool assign_initial_values(const Term& name, const Term& value, int64_t indent, OutputStream& stream) {
    if (value.is_atomic()) {
        excrete(Language::tcl, Term(assignment_atom), Term::compound(equals_atom, {name, value}), indent, stream);
        return true;
    }
    const auto pairs = make_tcl_array_set(Term(atoms::nil), value);
    if (!pairs) return false;
    // Built in memory because the conversion can still fail after the opening words are written,
    // and the stream must then be untouched.
    MemoryOutput text;
    text.write("array set " + atom_directive(name) + " ");
    if (!swap_squares_for_curlies(Language::tcl, *pairs, text)) return false;
    text.write("\n");
    stream.write(text.text());
    return true;
}

std::optional<Term> make_tcl_array_set(const Term& prefix, const Term& value) {
    std::vector<Term> indices, pairs;
    if (!prefix_indices(prefix, indices) || !value_pairs(indices, value, pairs)) return std::nullopt;
    return Term::list(pairs);
}

std::optional<Term> make_tcl_array_elts(const Term& prefix, int64_t first, const Term& elements) {
    std::vector<Term> indices, list, pairs;
    if (!prefix_indices(prefix, indices) || !list_to_vector(elements, list)) return std::nullopt;
    if (!elements_pairs(indices, first, list, pairs)) return std::nullopt;
    return Term::list(pairs);
}

}  // namespace eng
