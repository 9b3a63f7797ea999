/*
 * Turns one statement, given as a kind and its data, into finished lines. render_kind picks a
 * function by kind; that function checks the shape of the data, has other modules make the
 * expressions, and joins the pieces behind the indentation. An empty result means that the kind or
 * the shape has no rule, and it passes straight up to render, which then takes back the bindings
 * made while matching. Kinds that open a block write just its opening brace, so a later end(K)
 * statement must close it.
 */
#include "codegen/line_renderer.h"

#include <array>

#include "codegen/class_heads.h"
#include "codegen/expression_syntax.h"
#include "codegen/language_fragments.h"
#include "codegen/lists_and_calls.h"
#include "codegen/references.h"
#include "codegen/statement_text.h"
#include "support/arithmetic.h"
#include "terms/trail.h"
#include "text/code_lists.h"
#include "text/format.h"

namespace eng {
namespace {

const Atom comment_atom("comment");
const Atom for_start_atom("for_start");
const Atom procedure_start_atom("procedure_start");
const Atom end_atom("end");
const Atom procedure_call_atom("procedure_call");
const Atom function_atom("function");
const Atom break_atom("break");
const Atom release_memory_atom("release_memory");
const Atom assign_space_atom("assign_space");
const Atom release_space_atom("release_space");
const Atom class_declaration_atom("class_declaration");
const Atom public_cons_dest_atom("public_cons_dest");
const Atom call_atom("call");
const Atom at_least_atom(">=");

using Lines = std::vector<Term>;

Lines one_line(const std::string& text) { return {Term::atom_from_internal(text)}; }

// Step > 0, compared arithmetically; a step that is no number raises.
bool counts_up(const Term& step) {
    const Term value = evaluate(step);
    return value.is_int() ? value.as_int() > 0 : value.as_float() > 0;
}

// The loop variable starts at 1 and the limit is included. Limit 10 with step 2 tests 10 >= value
// and runs for 1, 3, 5, 7 and 9; limit 0 with step -1 tests value >= 0 and runs for 1 and 0. The
// direction is settled here, while the code is generated, which is why the step must evaluate to a
// number.
std::optional<Lines> for_start(Language language, const Term& data, int64_t indent) {
    std::vector<Term> parts;
    if (!match_list(data, 3, parts)) return std::nullopt;
    const Term &var = parts[0], &limit = parts[1], &step = parts[2];
    const Term value = refer_value(language, var);
    const Term condition = counts_up(step) ? Term::compound(at_least_atom, {limit, value})
                                           : Term::compound(at_least_atom, {value, limit});
    // The order of these arguments follows the directives in the format: ~s takes a list of codes,
    // ~w a term.
    const Term args[] = {code_list(make_assignment(language, var, Term::integer(1))), condition,
                         code_list(make_increment_expr(language, var, step))};
    // Tcl needs the test in braces: unbraced, its variables would be substituted once before the
    // loop starts and the test would not change.
    const char* format = language == Language::c ? "for ( ~s; ~w; ~s ) {" : "for {~s} {~w} {~s} {";
    return one_line(format_indented(indent, format, args));
}

std::optional<Lines> procedure_start(Language language, const Term& data, int64_t indent) {
    const Term& head = data.deref();
    if (!head.is_compound() || head.name() != call_atom || head.arity() < 2) return std::nullopt;
    std::vector<Term> params;
    // Arguments 0 and 1 are the return type and the name, so parameters begin at 2; a head without
    // parameters gives an empty list.
    for (unsigned i = 2; i < head.arity(); ++i) params.push_back(head.arg(i));
    const auto text = make_param_string(language, Term::list(params));
    if (!text) return std::nullopt;
    if (language == Language::c) {
        const Term args[] = {head.arg(0), head.arg(1), code_list(*text)};
        return one_line(format_indented(indent, "~w ~w (~s) {", args));
    }
    // A Tcl proc declares no return type, so argument 0 is dropped.
    const Term args[] = {head.arg(1), code_list(*text)};
    return one_line(format_indented(indent, "proc ~w  {~s} {", args));
}

std::optional<Lines> end_of_block(Language language, const Term& k, const Term& label, int64_t indent) {
    if (!is_closing_word(k)) return std::nullopt;
    // The comment is made with indent 0 because it follows the brace on the same line, which has
    // its blanks already.
    const std::string comment = comment_statement(language, Term::compound(end_atom, {k, label}), 0);
    // C++ requires the semicolon after a class; the same ending is used for the other closing
    // words.
    return one_line(blanks(indent) + (language == Language::c ? "}; " : "} ") + comment);
}

// call_words brings the data into the [Name | Args] form that make_procedure_call takes. The
// finished text then goes through function_statement, as it does for the kind function.
std::optional<Lines> procedure_call(Language language, const Term& data, int64_t indent) {
    const auto words = call_words(data);
    if (!words) return std::nullopt;
    const auto text = make_procedure_call(language, *words);
    if (!text) return std::nullopt;
    return one_line(function_statement(language, *text, indent));
}

std::optional<Lines> function(Language language, const Term& data, int64_t indent) {
    const auto text = code_list_text(data);
    // [] stands for the empty text, so it is accepted even if code_list_text gives nothing for it.
    if (!text && !data.is_nil()) return std::nullopt;
    return one_line(function_statement(language, text ? *text : "", indent));
}

std::optional<Lines> release_memory(Language language, const Term& pointer, int64_t indent) {
    if (language == Language::c) return one_line(blanks(indent) + "delete " + atom_directive(pointer) + ";");
    // namespace delete takes the name of a namespace, hence the pointer is resolved first instead
    // of being named as a variable.
    return one_line(blanks(indent) + "namespace delete " + atom_directive(resolve_pointer(language, pointer)));
}

std::optional<Lines> assign_space(const Term& data, int64_t indent) {
    Term pointer, spec;
    std::vector<Term> parts;
    // The list must have five parts, though just the type name (1) and the dimensions (4) are
    // used. p = [s, node, i, u, [10, 3]] gives p = new nodetype[10][3];
    if (!match_equation(data, pointer, spec) || !match_list(spec, 5, parts)) return std::nullopt;
    const auto sizes = squarify_dims(parts[4]);
    if (!sizes) return std::nullopt;
    return one_line(blanks(indent) + atom_directive(pointer) + " = new " + atom_directive(parts[1]) + "type" +
                    atom_directive(*sizes) + ";");
}

std::optional<Lines> release_space(const Term& data, int64_t indent) {
    std::vector<Term> parts;
    if (!match_list(data, 2, parts)) return std::nullopt;
    // Memory from the new with brackets in assign_space has to be released with delete []. The
    // second part of the data is required but not written.
    return one_line(blanks(indent) + "delete [] " + atom_directive(parts[0]) + ";");
}

std::optional<Lines> render_kind(Language language, const Term& kind, const Term& data, int64_t indent) {
    // end(K) is the one kind that is a compound, so it is handled before the kind is read as an
    // atom.
    const Term& k = kind.deref();
    if (k.is_compound(end_atom, 1)) return end_of_block(language, k.arg(0), data, indent);
    if (!k.is_atom()) return std::nullopt;
    const Atom name = k.as_atom();
    if (name == comment_atom) return one_line(comment_statement(language, data, indent));
    if (name == for_start_atom) return for_start(language, data, indent);
    if (name == procedure_start_atom) return procedure_start(language, data, indent);
    if (name == procedure_call_atom) return procedure_call(language, data, indent);
    if (name == function_atom) return function(language, data, indent);
    if (name == break_atom) return one_line(blanks(indent) + (language == Language::c ? "break;" : "break"));
    if (name == release_memory_atom) return release_memory(language, data, indent);
    // In Tcl the two space kinds match nothing below either and end in the empty result.
    if (language == Language::c && name == assign_space_atom) return assign_space(data, indent);
    if (language == Language::c && name == release_space_atom) return release_space(data, indent);
    if (name == class_declaration_atom) return class_declaration_lines(language, data, indent);
    if (name == public_cons_dest_atom) return public_cons_dest_lines(language, data, indent);
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<Term>> render(Language language, const Term& kind, const Term& data, int64_t indent) {
    // Must be opened before the rules run, since matching may bind variables in the caller's data.
    // The bindings are kept just on success, so after a failure the caller can try the same data
    // elsewhere.
    TrailScope bindings;
    auto lines = render_kind(language, kind, data, indent);
    if (lines) bindings.keep();
    return lines;
}

std::string format_indented(int64_t indent, std::string_view format, std::span<const Term> args) {
    // The blanks go in as the argument of an extra ~s in front, so the directives of the caller's
    // format still meet their own arguments in order.
    std::vector<Term> all{code_list(blanks(indent))};
    all.insert(all.end(), args.begin(), args.end());
    return format_to_chars("~s" + std::string(format), all);
}

std::optional<Term> squarify_dims(const Term& sizes) {
    std::vector<Term> list;
    if (!list_to_vector(sizes, list)) return std::nullopt;
    std::string text;
    for (const Term& size : list) text += "[" + plain_text(size) + "]";
    return Term::atom_from_internal(text);
}

bool is_closing_word(const Term& k) {
    // Static, so the atoms are made once, at the first call.
    static const std::array<Atom, 11> words{Atom("for"),       Atom("while"),       Atom("switch"),    Atom("case"),
                                            Atom("class"),     Atom("cond"),        Atom("procedure"), Atom("declaration"),
                                            Atom("namespace"), Atom("catch"),       Atom("if")};
    for (Atom w : words)
        if (k.is_atom(w)) return true;
    return false;
}

}  // namespace eng
