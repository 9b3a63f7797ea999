// Probe goals over the statement writer: excrete/5 and its two sets of
// rules, the line renderer, initial values, array loops and namespace
// frames, local declarations and array indices.  Writers write into a
// stream of output_of/3.
#include "codegen/array_frames.h"
#include "codegen/declarations.h"
#include "codegen/initial_values.h"
#include "codegen/line_renderer.h"
#include "codegen/memory_statements.h"
#include "codegen/statement_writer.h"
#include "terms/error.h"
#include "terms/goals.h"
#include "terms/unify.h"
#include "text/code_lists.h"
#include "probe.h"
#include "probe_output.h"

namespace eng::probe {
namespace {

// An indent: an integer of 0 or more.
int64_t indent_arg(const Term& t) {
    // The indent is read before the check, so int_arg decides what happens to a term that holds no
    // integer.
    const int64_t indent = int_arg(t);
    // Zero passes through unchanged, while -1 raises domain_error(not_less_than_zero, -1). The
    // error carries the goal's own term, so the caller sees the value it gave.
    if (indent < 0)
        raise_exception(error_term(Term::compound("domain_error", {Term::atom("not_less_than_zero"), t})));
    return indent;
}

// Registers a goal whose first argument is the target language; the goal
// fails for any language but c and tcl.
void register_in_language(std::string_view name, unsigned arity, std::function<bool(Language, const Term&)> fn) {
    // The closure takes over fn by move, because the registered goal is run long after this
    // function has returned and its parameter is gone.
    register_probe_goal(name, arity, [fn = std::move(fn)](const Term& g) {
        const auto language = language_named(g.arg(0));
        // An unknown language ends the goal here with plain failure, and fn is not run. Since fn
        // still gets the whole goal, its own arguments start at index 1; index 0 is the language
        // term.
        return language && fn(*language, g);
    });
}

void register_writer_goals() {
    // excrete hands back nothing that is tested, so the goal succeeds whenever the call returns.
    // The language goes in as an unchecked term, unlike in the goals made by register_in_language.
    register_probe_goal("excrete", 5, [](const Term& g) {
        excrete(g.arg(0), g.arg(1), g.arg(2), indent_arg(g.arg(3)), probe_output_stream(g.arg(4)));
        return true;
    });
    register_in_language("strings_direct", 5, [](Language l, const Term& g) {
        return strings_direct(l, g.arg(1), g.arg(2), indent_arg(g.arg(3)), probe_output_stream(g.arg(4)));
    });
    // Registered directly and not through register_in_language, because an unknown language has to
    // raise here and not just fail.
    register_probe_goal("do_obsolete_thing", 5, [](const Term& g) {
        const auto language = language_named(g.arg(0));
        // This call must not return, since the next line dereferences language.
        if (!language) raise_failed_to_do(g.arg(1), g.arg(2));
        do_obsolete_thing(*language, g.arg(1), g.arg(2), indent_arg(g.arg(3)), probe_output_stream(g.arg(4)));
        return true;
    });
    register_in_language("render", 5, [](Language l, const Term& g) {
        const auto lines = render(l, g.arg(1), g.arg(2), indent_arg(g.arg(3)));
        // An empty result fails the goal; otherwise the lines become one list term that is unified
        // with the last argument.
        return lines && unify(g.arg(4), Term::list(*lines));
    });
    register_probe_goal("format_indented", 4, [](const Term& g) {
        std::vector<Term> args;
        // The format arguments must form a proper list. Anything list_to_vector refuses raises a
        // type error, so a malformed call is not mistaken for a mismatch in the result.
        if (!list_to_vector(g.arg(2), args)) throw_type_error("list", g.arg(2));
        return unify(g.arg(3), code_list(format_indented(indent_arg(g.arg(0)), text_arg(g.arg(1)), args)));
    });
    register_probe_goal("squarify_dims", 2, [](const Term& g) {
        const auto text = squarify_dims(g.arg(0));
        return text && unify(g.arg(1), *text);
    });
}

void register_initial_value_goals() {
    register_in_language("swap_squares_for_curlies", 3, [](Language l, const Term& g) {
        return swap_squares_for_curlies(l, g.arg(1), probe_output_stream(g.arg(2)));
    });
    register_probe_goal("assign_initial_values", 4, [](const Term& g) {
        return assign_initial_values(g.arg(0), g.arg(1), indent_arg(g.arg(2)), probe_output_stream(g.arg(3)));
    });
    register_probe_goal("make_tcl_array_set", 3, [](const Term& g) {
        const auto pairs = make_tcl_array_set(g.arg(0), g.arg(1));
        return pairs && unify(g.arg(2), *pairs);
    });
    // The second argument is read with int_arg and not indent_arg, so a negative number is passed
    // on and raises no domain error here.
    register_probe_goal("make_tcl_array_elts", 4, [](const Term& g) {
        const auto pairs = make_tcl_array_elts(g.arg(0), int_arg(g.arg(1)), g.arg(2));
        return pairs && unify(g.arg(3), *pairs);
    });
}

void register_frame_goals() {
    register_in_language("make_array_assignment", 9, [](Language l, const Term& g) {
        const auto loops = make_array_assignment(l, indent_arg(g.arg(1)), g.arg(2), g.arg(3));
        // The five results are unified from left to right and the chain stops at the first
        // mismatch: inner indent, temporaries, index references, opening lines, closing lines.
        return loops && unify(g.arg(4), Term::integer(loops->inner_indent)) && unify(g.arg(5), loops->temps) &&
               unify(g.arg(6), Term::list(loops->index_refs)) && unify(g.arg(7), Term::list(loops->open)) &&
               unify(g.arg(8), Term::list(loops->close));
    });
    register_probe_goal("add_temps", 5, [](const Term& g) {
        const auto temps = add_temps(g.arg(0), g.arg(1), g.arg(2), g.arg(3));
        return temps && unify(g.arg(4), *temps);
    });
    register_probe_goal("declare_namespace", 3, [](const Term& g) {
        return unify(g.arg(2), Term::list(declare_namespace(g.arg(0), indent_arg(g.arg(1)))));
    });
    register_in_language("declare", 7, [](Language l, const Term& g) {
        declare(l, g.arg(1), g.arg(2), g.arg(3), g.arg(4), indent_arg(g.arg(5)), probe_output_stream(g.arg(6)));
        return true;
    });
    register_in_language("aim_at_array", 3,
                         [](Language l, const Term& g) { return unify(g.arg(2), aim_at_array(l, g.arg(1))); });
}

void register_statement_writer_probe_goals() {
    register_writer_goals();
    register_initial_value_goals();
    register_frame_goals();
}

// Built during static initialization, which is how the goals get into the program without a call
// from elsewhere. The order between source files is unspecified, so registration here must not
// count on another area having come first.
const ProbeArea area(&register_statement_writer_probe_goals);

}  // namespace
}  // namespace eng::probe
