/*
 * Writes the statements that empty an instance list, make or free an instance array, or put out
 * ready text. Each function checks the instruction's name and arity before it writes, so a caller
 * can try them in turn, and gives back the following instructions untouched.
 */
#include "codegen/storage_instructions.h"

#include "codegen/translation_steps.h"
#include "text/record_writing.h"

namespace eng {
namespace {

const Atom reset_list_atom("reset_list");
const Atom assign_array_atom("assign_array");
const Atom verbatim_atom("verbatim");

}  // namespace

std::optional<Term> translate_reset_list(const WalkContext& context, const Term& instruction, const Term& after) {
    if (!instruction.is_compound(reset_list_atom, 2)) return std::nullopt;
    const Term head = member_ref(context.language, instruction.arg(0), instruction.arg(1));
    // The C++ release comes before the head is zeroed, because it reaches the instances through
    // that head.
    if (context.language == Language::c)
        statement(context, "procedure_call", Term::compound("delete_list", {head}), context.indent);
    assign_statement(context, head, Term::integer(0), context.indent);
    return after;
}

std::optional<Term> translate_assign_array(const WalkContext& context, const Term& instruction, const Term& after) {
    if (!instruction.is_compound(assign_array_atom, 4)) return std::nullopt;
    const Term &pointer = instruction.arg(0), &field = instruction.arg(1);
    const Term array = member_ref(context.language, pointer, field);
    const Term& flag = instruction.arg(3).deref();
    // Only the integer -1 releases; every other flag, an unbound one included, makes the array.
    if (flag.is_int() && flag.as_int() == -1) {
        statement(context, "release_space", Term::list({array, context.used}), context.indent);
    } else {
        const Term size = member_value(context.language, pointer, instruction.arg(2));
        statement(context, "assign_space",
                  equation(array, Term::list({pointer, field, Term(atoms::nil), context.used, Term::list({size})})),
                  context.indent);
    }
    return after;
}

std::optional<Term> translate_verbatim(const WalkContext& context, const Term& instruction, const Term& after) {
    if (!instruction.is_compound(verbatim_atom, 1)) return std::nullopt;
    std::vector<Term> lines;
    // A term that is no proper list counts as not matched, before anything is written.
    if (!list_to_vector(instruction.arg(0), lines)) return std::nullopt;
    do_writing(lines, context.stream);
    return after;
}

}  // namespace eng
