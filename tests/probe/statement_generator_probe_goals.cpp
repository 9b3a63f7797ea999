// Probe goals over the statement generator: the walk of an instruction
// list, the level and base pointer helpers, the section conditions and the
// expression code.  Writers write into a stream of output_of/3.
#include "codegen/expression_code.h"
#include "codegen/instruction_walk.h"
#include "codegen/level_helpers.h"
#include "terms/error.h"
#include "terms/goals.h"
#include "terms/unify.h"
#include "probe.h"
#include "probe_output.h"

namespace eng::probe {
namespace {

// Lets probe scripts run the statement generator's routines on terms, with the target language,
// indent and output stream given as goal arguments. Most goals that need a language go through
// register_in_language, which resolves it before the body runs. The bodies convert the remaining
// arguments, then write to the stream, unify a computed term with an argument, or do both.
// indent_arg accepts 0 and upwards; for -1 it raises a domain error that carries the original
// term.
int64_t indent_arg(const Term& t) {
    const int64_t indent = int_arg(t);
    if (indent < 0)
        raise_exception(error_term(Term::compound("domain_error", {Term::atom("not_less_than_zero"), t})));
    return indent;
}

// A goal whose first argument is the target language; it fails for any
// language but c and tcl.
void register_in_language(std::string_view name, unsigned arity, std::function<bool(Language, const Term&)> fn) {
    // The language is tested first, so with an unknown one the goal fails before any other
    // argument is converted, and a bad indent then raises nothing. The body receives the whole
    // goal, so its own arguments start at position 1.
    register_probe_goal(name, arity, [fn = std::move(fn)](const Term& g) {
        const auto language = language_named(g.arg(0));
        return language && fn(*language, g);
    });
}

void register_walk_goals() {
    register_in_language("do_assign_list", 5, [](Language l, const Term& g) {
        do_assign_list(l, g.arg(1), indent_arg(g.arg(2)), g.arg(3), probe_output_stream(g.arg(4)));
        return true;
    });
    register_in_language("do_assignment", 5, [](Language l, const Term& g) {
        return do_assignment(l, g.arg(1), indent_arg(g.arg(2)), g.arg(3), probe_output_stream(g.arg(4)));
    });
    register_in_language("fill_instance_ids", 6, [](Language l, const Term& g) {
        // Only the indent goes through the check for negative numbers; the integer in argument 1
        // is passed on as it is.
        return fill_instance_ids(l, int_arg(g.arg(1)), g.arg(2), g.arg(3), indent_arg(g.arg(4)),
                                 probe_output_stream(g.arg(5)));
    });
}

void register_level_goals() {
    register_probe_goal("starts_a_level", 1, [](const Term& g) { return starts_a_level(g.arg(0)); });
    register_probe_goal("copy_to_exit", 3, [](const Term& g) {
        const auto rest = copy_to_exit(g.arg(0), int_arg(g.arg(1)));
        return unify_found(g.arg(2), rest);
    });
    register_probe_goal("get_rest_of_my_loop", 3, [](const Term& g) {
        const auto cut = get_rest_of_my_loop(g.arg(0));
        // An absent cut fails before it is dereferenced. Otherwise both parts must unify, the body
        // first and then the rest.
        return cut && unify(g.arg(1), cut->body) && unify(g.arg(2), cut->rest);
    });
    register_in_language("move_base_ptrs", 7, [](Language l, const Term& g) {
        return move_base_ptrs(l, g.arg(1), g.arg(2), indent_arg(g.arg(3)), g.arg(4), g.arg(5),
                              probe_output_stream(g.arg(6)));
    });
    register_in_language("make_section_cond", 3,
                         [](Language l, const Term& g) { return unify_found(g.arg(2), make_section_cond(l, g.arg(1))); });
    register_in_language("make_new_base_cond", 3, [](Language l, const Term& g) {
        return unify_found(g.arg(2), make_new_base_cond(l, g.arg(1)));
    });
    register_in_language("make_new_check", 3,
                         [](Language l, const Term& g) { return unify(g.arg(2), make_new_check(l, g.arg(1))); });
    register_probe_goal("build_junction", 3, [](const Term& g) {
        std::vector<Term> conditions;
        if (!list_to_vector(g.arg(0), conditions)) return false;
        // Called only for the check it makes, since the result is dropped. It comes after the list
        // test, so a first argument that is not a list fails the goal before this one is looked
        // at.
        atom_arg(g.arg(1));
        return unify_found(g.arg(2), build_junction(conditions, g.arg(1)));
    });
    register_probe_relation("get_term_refs", 4, [](const Term& g, Cont k) {
        // Resolved by hand because register_in_language registers plain goals, not relations.
        const auto language = language_named(g.arg(0));
        if (!language) return false;
        // The references are all computed before the first is offered. A true from offer ends the
        // enumeration at once; with two references and false both times, the relation itself
        // returns false.
        for (const Term& ref : get_term_refs(*language, g.arg(1), g.arg(2)))
            if (offer([&] { return unify(g.arg(3), ref); }, k)) return true;
        return false;
    });
    // declare_ptrs(Base, Type, Name, [Lang, Indent, Stream])
    register_probe_goal("declare_ptrs", 4, [](const Term& g) {
        std::vector<Term> where;
        // The size test protects the three indexed reads below. A list of two items raises the
        // same type error as a term that is no list at all.
        if (!list_to_vector(g.arg(3), where) || where.size() != 3) throw_type_error("list", g.arg(3));
        const auto language = language_named(where[0]);
        if (!language) return false;
        // The declaration is generated before its type is compared with argument 1, so a mismatch
        // there fails the goal after the writer has already run.
        const Term type =
            declare_ptrs(*language, g.arg(0), g.arg(2), indent_arg(where[1]), probe_output_stream(where[2]));
        return unify(g.arg(1), type);
    });
}

void register_expression_goals() {
    // Argument 0 was used up by the language, so the routine gets arguments 1 and 2, and its
    // result is matched with 3.
    register_in_language("make_evaluation_routine", 4, [](Language l, const Term& g) {
        return unify_found(g.arg(3), make_evaluation_routine(l, g.arg(1), g.arg(2)));
    });
    register_in_language("make_scalar", 4,
                         [](Language l, const Term& g) { return unify_found(g.arg(3), make_scalar(l, g.arg(1), g.arg(2))); });
}

void register_statement_generator_probe_goals() {
    register_walk_goals();
    register_level_goals();
    register_expression_goals();
}

const ProbeArea area(&register_statement_generator_probe_goals);

}  // namespace
}  // namespace eng::probe
