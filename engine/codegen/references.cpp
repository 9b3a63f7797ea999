/*
 * Builds the target text that names, reads or passes on a stored value. make_struct_reference
 * forms the path to a member and make_indexed_reference adds the indices; refer_value then turns
 * such a path into a read, and refer into an argument the callee can write. In C++ the path is
 * already readable, so most of the case work is for Tcl.
 */
#include "codegen/references.h"

#include <vector>

#include "codegen/expression_syntax.h"
#include "codegen/lists_and_calls.h"
#include "support/comma_separate.h"

namespace eng {
namespace {

const Atom pop_atom("pop");
const Atom ptr_atom("ptr");
const Atom list_atom("list");

}  // namespace

Term refer_value(Language language, const Term& ref) {
    if (language == Language::c) return ref;
    if (ref.is_atomic()) {
        const std::string text = plain_text(ref);
        // Names that cannot follow a $ drop through to the [set ...] form below, as compound terms
        // do.
        if (!cannot_be_dollared(text)) return text_term("$" + text);
    }
    return text_term("[set " + plain_text(make_expr(language, ref)) + "]");
}

Term refer(Language language, const Term& ref) { return make_pointer(language, ref); }

Term make_struct_reference(Language language, const Term& pointer, const Term& field) {
    if (pointer.is_atom(atoms::empty)) return field;
    const std::string p = plain_text(pointer);
    const std::string f = plain_text(field);
    // In C++ -> binds tighter than *, so pointer *p needs the parentheses: *p->x would dereference
    // the member instead of p.
    if (language == Language::c) return text_term(p.starts_with('*') ? "(" + p + ")->" + f : p + "->" + f);
    if (cannot_be_dollared(p)) return text_term("[set " + p + "]::" + f);
    // The braces end the variable name at p; without them Tcl would take p::x as the name to read.
    return text_term("${" + p + "}::" + f);
}

std::pair<Term, Term> make_struct_reference_and_value(Language language, const Term& pointer, const Term& field) {
    Term ref = make_struct_reference(language, pointer, field);
    Term value = refer_value(language, ref);
    return {std::move(ref), std::move(value)};
}

Term msr_with_ptrs(Language language, const Term& pointer, const Term& field) {
    if (field.is_compound(ptr_atom, 1)) return refer(language, make_struct_reference(language, pointer, field.arg(0)));
    return make_struct_reference(language, pointer, field);
}

std::optional<Term> make_indexed_reference(Language language, const Term& base, const Term& indices) {
    std::vector<Term> list;
    if (!list_to_vector(indices, list)) return std::nullopt;
    // Tested before the language split, so an empty index list never yields x() in Tcl.
    if (list.empty()) return base;
    // A Tcl array has a single string key, so the indices are joined into one instead of being
    // chained as in C++.
    if (language == Language::tcl) return text_term(plain_text(base) + "(" + *comma_separate(indices) + ")");
    std::string ref = plain_text(base);
    for (const Term& index : list) ref += "[" + plain_text(index) + "]";
    return text_term(ref);
}

Term get_element_ref(Language language, const Term& list_ref, const Term& index) {
    if (language == Language::c) {
        const Term position = index.is_atom(pop_atom) ? Term::integer(0) : index;
        // A one-element list is always a proper list, so the result can be dereferenced unchecked.
        return *make_indexed_reference(language, list_ref, Term::list({position}));
    }
    const Term value = refer_value(language, list_ref);
    if (index.is_atom(pop_atom)) return value;
    return text_term("[lindex " + plain_text(value) + " " + plain_text(index) + "]");
}

std::optional<Term> make_list_context_id(Language language, const Term& ids) {
    std::vector<Term> list;
    if (!list_to_vector(ids, list)) return std::nullopt;
    if (list.empty()) return Term(atoms::empty);
    // A single id is handed back as the term it was, without conversion to text.
    if (list.size() == 1) return list[0];
    const auto text = language == Language::c ? make_arg_string(language, ids)
                                              : make_procedure_call_chars(language, Term::cons(Term(list_atom), ids));
    if (!text) return std::nullopt;
    return text_term(*text);
}

}  // namespace eng
