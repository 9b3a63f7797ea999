/*
 * Turns one instruction into target statements and tells the walk where to go on. Each translation
 * first recognises its instruction by name and arity, then builds the terms it needs, and only
 * then hands them to excrete, so an empty result leaves the stream as it was. Assignments and
 * calls go on with the instructions right after them; conditional sections split off their level,
 * write it through do_assign_list and go on behind it. Names are taken from the used-names list in
 * the context, which a section shares with its surroundings until it ends.
 */
#include "codegen/call_statements.h"

#include <vector>

#include "codegen/expression_code.h"
#include "codegen/expression_syntax.h"
#include "codegen/level_helpers.h"
#include "codegen/references.h"
#include "codegen/statement_writer.h"
#include "support/atom_helpers.h"
#include "terms/trail.h"

namespace eng {
namespace {

const Atom assign_atom("assign");
const Atom assignment_atom("assignment");
const Atom equals_atom("=");
const Atom procedure_call_atom("procedure_call");
const Atom collect_atom("collect");
const Atom call_ext_code_atom("call_ext_code");
const Atom cond_assign_atom("cond_assign");
const Atom insert_to_pipe_atom("insert_to_pipe");
const Atom list_fixed_nbrs_atom("list_fixed_nbrs");
const Atom make_fixed_nbr_list_atom("make_fixed_nbr_list");
const Atom check_phase_atom("check_phase");
const Atom check_cond_atom("check_cond");
const Atom if_start_atom("if_start");
const Atom ge_atom(">=");
const Term assign_if_prefix = Term::atom("assign_if_");
const Term end_cond = Term::compound("end", {Term::atom("cond")});

// The value of an expression as one expression of the target (make_expr):
// what a call takes as one argument.
std::optional<Term> argument_value(const WalkContext& context, const Term& expression) {
    // Two steps: the expression becomes a value of the target language, then make_expr turns that
    // value into a form that fits one argument position.
    const auto value = make_evaluation_routine(context.language, expression, context.used);
    if (!value) return std::nullopt;
    return make_expr(context.language, *value);
}

// The address of the scalar a reference denotes.
std::optional<Term> scalar_address(const WalkContext& context, const Term& reference) {
    const auto scalar = make_scalar(context.language, reference, context.used);
    if (!scalar) return std::nullopt;
    return make_pointer(context.language, *scalar);
}

// Appends the argument values of instruction's arguments from `from` on.
bool push_argument_values(const WalkContext& context, const Term& instruction, unsigned from,
                          std::vector<Term>& args) {
    // Stops at the first argument that cannot be formed, leaving the earlier values in args;
    // callers then give up the whole list. With `from` at the arity there is nothing to append and
    // the call succeeds.
    for (unsigned k = from; k < instruction.arity(); ++k) {
        const auto value = argument_value(context, instruction.arg(k));
        if (!value) return false;
        args.push_back(*value);
    }
    return true;
}

// The first two arguments are special: the target is passed as a reference and the item as its
// name number. Only the arguments from the third on are evaluated as expressions.
std::optional<Term> collect_call(const WalkContext& context, const Term& instruction) {
    const auto number = take_name_number(instruction.arg(1), context.used);
    const auto target = make_scalar(context.language, instruction.arg(0), context.used);
    if (!number || !target) return std::nullopt;
    std::vector<Term> args{refer(context.language, *target), Term::integer(*number)};
    if (!push_argument_values(context, instruction, 2, args)) return std::nullopt;
    return Term::compound(collect_atom, args);
}

std::optional<Term> external_call(const WalkContext& context, const Term& instruction) {
    std::vector<Term> fields;
    // The fields must form a proper list and the procedure must be named by an atom, since that
    // atom becomes the name of the call. An empty list gives a call without arguments.
    if (!list_to_vector(instruction.arg(2), fields) || !instruction.arg(0).is_atom()) return std::nullopt;
    std::vector<Term> args;
    // Each field is reached through the same structure, the instruction's second argument;
    // msr_with_ptrs deals with the ptr(F) form.
    for (const Term& field : fields) args.push_back(msr_with_ptrs(context.language, instruction.arg(1), field));
    return Term::compound(instruction.arg(0).as_atom(), args);
}

std::optional<Term> conditional_assign_call(const WalkContext& context, const Term& instruction) {
    const Term routine = Term::var();
    // append_atoms binds routine to the prefix joined with the operator, so an operator max would
    // give assign_if_max. An operator that is itself compound or unbound ends the translation
    // here.
    if (!instruction.arg(3).is_atomic() || !append_atoms(assign_if_prefix, instruction.arg(3), routine) ||
        !routine.is_atom())
        return std::nullopt;
    // The two compared expressions go by value, the two targets by address, so that the routine
    // can assign to them. The main target is first in the instruction but last in the call.
    const auto first = argument_value(context, instruction.arg(1));
    const auto second = argument_value(context, instruction.arg(2));
    const auto other_target = scalar_address(context, instruction.arg(4));
    const auto target = scalar_address(context, instruction.arg(0));
    if (!first || !second || !other_target || !target) return std::nullopt;
    return Term::compound(routine.as_atom(), {*first, *second, *other_target, *target});
}

std::optional<Term> pipe_call(const WalkContext& context, const Term& instruction) {
    std::vector<Term> args;
    // Counting starts at 0: this instruction has no leading argument with a meaning of its own.
    if (!push_argument_values(context, instruction, 0, args)) return std::nullopt;
    return Term::compound(insert_to_pipe_atom, args);
}

std::optional<Term> neighbour_list_call(const WalkContext& context, const Term& instruction) {
    std::vector<Term> indices;
    // Exactly two indices are accepted, because the routine takes them as its fifth and sixth
    // arguments. The four arguments before them are copied as they stand; only the indices are
    // evaluated.
    if (!list_to_vector(instruction.arg(4), indices) || indices.size() != 2) return std::nullopt;
    std::vector<Term> args{instruction.arg(0), instruction.arg(1), instruction.arg(2), instruction.arg(3)};
    for (const Term& index : indices) {
        const auto value = argument_value(context, index);
        if (!value) return std::nullopt;
        args.push_back(*value);
    }
    return Term::compound(make_fixed_nbr_list_atom, args);
}

// Name and arity alone choose the case. Once chosen, a case that fails makes the whole call fail;
// no later form is tried.
std::optional<Term> call_term(const WalkContext& context, const Term& instruction) {
    // The arity test guards collect_call, which reads the first two arguments without checking.
    // Further arguments are optional.
    if (instruction.is_compound() && instruction.name() == collect_atom && instruction.arity() >= 2) return collect_call(context, instruction);
    if (instruction.is_compound(call_ext_code_atom, 3)) return external_call(context, instruction);
    if (instruction.is_compound(cond_assign_atom, 5)) return conditional_assign_call(context, instruction);
    // The type test comes before the name is asked for, and lets the bare atom through as the call
    // without arguments.
    if ((instruction.is_atom() || instruction.is_compound()) && instruction.name() == insert_to_pipe_atom)
        return pipe_call(context, instruction);
    if (instruction.is_compound(list_fixed_nbrs_atom, 5)) return neighbour_list_call(context, instruction);
    return std::nullopt;
}

// if (Condition) { level }, the level one indent deeper; the names the
// condition and the level take are forgotten after it.  With
// left_out_when_empty an empty level writes nothing.  The instructions
// after the level's finish_level, or empty when it has none or the
// condition cannot be formed.
template <class MakeCondition>
std::optional<Term> conditional_section(const WalkContext& context, const Term& after, MakeCondition make_condition,
                                        bool left_out_when_empty = false) {
    // Splits off the level before the names scope opens and before anything is written, so a
    // missing finish_level leaves no trace and the rest of the instructions outlives the scope.
    const auto level = get_rest_of_my_loop(after);
    if (!level) return std::nullopt;
    // Names are recorded by binding the open end of the used-names list. The scope undoes the
    // bindings made from here on when the function returns, by whichever way, so the names are
    // free again for the code after the section.
    TrailScope names_of_the_section;
    const auto condition = make_condition();
    if (!condition) return std::nullopt;
    // Comes after the condition is formed, so a section whose condition cannot be formed fails
    // even when it is empty.
    if (left_out_when_empty && level->body.deref().is_atom(atoms::nil)) return level->rest;
    excrete(context.language, Term(if_start_atom), *condition, context.indent, context.stream);
    // The level gets the same used-names list, so names inside it stay clear of those taken around
    // it. Sections within the level come back here with their own scope, each 4 blanks deeper.
    do_assign_list(context.language, level->body, context.indent + 4, context.used, context.stream);
    excrete(context.language, end_cond, *condition, context.indent, context.stream);
    return level->rest;
}

}  // namespace

// Both sides are formed before the statement is written, the target first. The right side goes to
// the writer as make_evaluation_routine gives it, without the make_expr step that call arguments
// get.
std::optional<Term> translate_assign(const WalkContext& context, const Term& instruction, const Term& after) {
    if (!instruction.is_compound(assign_atom, 2)) return std::nullopt;
    const auto left = make_scalar(context.language, instruction.arg(0), context.used);
    if (!left) return std::nullopt;
    const auto right = make_evaluation_routine(context.language, instruction.arg(1), context.used);
    if (!right) return std::nullopt;
    excrete(context.language, Term(assignment_atom), Term::compound(equals_atom, {*left, *right}), context.indent,
            context.stream);
    return after;
}

std::optional<Term> translate_procedure_call(const WalkContext& context, const Term& instruction,
                                             const Term& after) {
    // Empty both for an instruction of another kind and for a call that cannot be formed; the
    // caller cannot tell the two apart.
    const auto call = call_term(context, instruction);
    if (!call) return std::nullopt;
    excrete(context.language, Term(procedure_call_atom), *call, context.indent, context.stream);
    return after;
}

std::optional<Term> translate_check_phase(const WalkContext& context, const Term& instruction, const Term& after) {
    if (!instruction.is_compound(check_phase_atom, 2)) return std::nullopt;
    // A phase test guards nothing when its section is empty, and its test
    // only reads: it is left out, for it may read an instance that is not
    // there yet (the head of an empty population, before a lookup).  A
    // condition is written even so: evaluating it may have effects.
    return conditional_section(
        context, after,
        [&]() -> std::optional<Term> {
            const auto section = make_section_cond(context.language, instruction.arg(1));
            if (!section) return std::nullopt;
            // The phase is used as it stands, as the left operand: check_phase(P, N) tests P >= S,
            // where S is the section condition made from N.
            const Term operands[] = {instruction.arg(0), *section};
            return combine(context.language, ge_atom, operands);
        },
        true);
}

std::optional<Term> translate_check_cond(const WalkContext& context, const Term& instruction, const Term& after) {
    if (!instruction.is_compound(check_cond_atom, 1)) return std::nullopt;
    // The condition is handed over as a function so that conditional_section can form it inside
    // its names scope; formed here beforehand, its names would stay taken after the section.
    return conditional_section(context, after, [&]() {
        return make_evaluation_routine(context.language, instruction.arg(0), context.used);
    });
}

}  // namespace eng
