/*
 * Builds short pieces of C++ or Tcl, choosing the form by the language argument and keeping no
 * state between calls. Most functions return a string or a term for the caller to place in a
 * statement, while the two comment functions write to the stream at once and have to be used as a
 * pair.
 */
#include "codegen/language_fragments.h"

#include "codegen/expression_syntax.h"
#include "codegen/lists_and_calls.h"
#include "codegen/references.h"
#include "terms/error.h"

namespace eng {
namespace {

const Atom not_equal_atom("!=");

// The type is tested before the value, so a float 1.0 is not taken for the step 1 and gets the
// general form.
bool is_integer(const Term& t, int64_t value) { return t.is_int() && t.as_int() == value; }

}  // namespace

std::string make_assignment(Language language, const Term& target, const Term& value) {
    // Tested before the atom check, so that an unbound target raises an instantiation error and
    // not a type error.
    if (target.is_var()) throw_instantiation_error();
    if (!target.is_atom()) throw_type_error("atom", target);
    const std::string& name = target.as_atom().text();
    const std::string text = print_form(value);
    return language == Language::c ? name + " = " + text : "set " + name + " " + text;
}

std::string make_increment_expr(Language language, const Term& variable, const Term& step) {
    const std::string v = plain_text(variable);
    // Tcl has no separate decrement command, so -1 takes the general form: incr i -1.
    if (language == Language::tcl) return is_integer(step, 1) ? "incr " + v : "incr " + v + " " + plain_text(step);
    if (is_integer(step, 1)) return "++" + v;
    if (is_integer(step, -1)) return "--" + v;
    return v + " += " + plain_text(step);
}

Term resolve_pointer(Language language, const Term& pointer) {
    if (language == Language::tcl) return refer_value(language, pointer);
    if (pointer.is_atom()) return text_term("*" + pointer.as_atom().text());
    // The parentheses make the star apply to the whole expression: without them *dims-1 would
    // subtract from the pointed-to value.
    if (pointer.is_compound()) return text_term("*(" + plain_text(pointer) + ")");
    if (pointer.is_var()) throw_instantiation_error();
    throw_type_error("atom", pointer);
}

Term declare_pointer(Language language, const Term& name) {
    return language == Language::c ? resolve_pointer(language, name) : name;
}

std::optional<Term> make_indexed_namespace(Language language, const Term& base, const Term& indices) {
    if (language == Language::c) return make_indexed_reference(language, base, indices);
    const auto id = make_list_context_id(language, indices);
    if (!id) return std::nullopt;
    return text_term(plain_text(base) + "<" + plain_text(*id) + ">");
}

Term ptr_compare(Language language, const Term& pointer, const Term& other) {
    if (language == Language::c) return Term::compound(not_equal_atom, {pointer, other});
    const Term words = Term::list({Term::atom("string"), Term::atom("compare"), pointer, other});
    // string compare gives 0 for equal strings and a nonzero number otherwise, so the result
    // serves directly as a test for difference.
    return text_term(*make_procedure_call_chars(language, words));
}

// In Tcl a # starts a comment only where a command could begin; the semicolon ends the command
// before it, so the comment can share its line.
void start_comment(Language language, OutputStream& stream) { stream.write(language == Language::c ? "/* " : ";# "); }

// A Tcl comment runs to the end of its line, so the line feed alone closes it.
void end_comment(Language language, OutputStream& stream) { stream.write(language == Language::c ? " */\n" : "\n"); }

}  // namespace eng
