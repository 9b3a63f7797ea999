/*
 * Turns a flat instruction list into statements by offering its head to a fixed table of
 * translation functions. translate_first gives back the instructions still to be done, which start
 * beyond a whole level when an opener was translated, and do_assign_list repeats this until the
 * list ends. The bindings of a failed attempt are undone but written text is not, so a translation
 * has to decline before it writes anything.
 */
#include "codegen/instruction_walk.h"

#include <vector>

#include "codegen/call_statements.h"
#include "codegen/existence_tests.h"
#include "codegen/index_loops.h"
#include "codegen/lists_and_calls.h"
#include "codegen/population_instructions.h"
#include "codegen/references.h"
#include "codegen/statement_writer.h"
#include "codegen/storage_instructions.h"
#include "codegen/submodel_loops.h"
#include "terms/error.h"
#include "terms/trail.h"

namespace eng {
namespace {

const Atom cannot_convert_atom("cannot_convert_to_code");
const Atom assignment_atom("assignment");
const Atom equals_atom("=");
const Atom instanceid_atom("instanceid");
const Atom concat_atom("concat");

using Translation = std::optional<Term> (*)(const WalkContext&, const Term& instruction, const Term& after);

// The translations in the order they are offered an instruction.
const Translation translations[] = {
    translate_open_index,   translate_start_submodel, translate_generate,  translate_bound_gen_loop,
    translate_reset_list,   translate_assign_array,   translate_verbatim,  translate_procedure_call,
    translate_check_phase,  translate_check_cond,     translate_init_mems, translate_new_member,
    translate_reproduce,    translate_lose,           translate_test,      translate_assign,
};

void write_assignment(Language language, const Term& left, const Term& right, int64_t indent,
                      OutputStream& stream) {
    excrete(language, Term(assignment_atom), Term::compound(equals_atom, {left, right}), indent, stream);
}

}  // namespace

std::optional<Term> translate_first(const WalkContext& context, const Term& instructions) {
    const Term& list = instructions.deref();
    if (!list.is_cons()) return std::nullopt;
    for (const Translation translation : translations) {
        // Each attempt has its own scope, so the next translation sees the instruction without the
        // bindings of the one that declined. On success keep() is needed: otherwise the names just
        // given to variable fields would be lost to the instructions that follow.
        TrailScope scope;
        if (auto rest = translation(context, list.arg(0), list.arg(1))) {
            scope.keep();
            return rest;
        }
    }
    return std::nullopt;
}

void do_assign_list(Language language, const Term& instructions, int64_t indent, const Term& used,
                    OutputStream& stream) {
    const WalkContext context{language, indent, used, stream};
    Term rest = instructions;
    while (rest.deref().is_cons()) {
        auto next = translate_first(context, rest);
        // Carries the head of what is left, not the whole list. Nothing here catches it, so an
        // error raised while a nested level is being written passes through the outer walks
        // unchanged and still names the inner instruction.
        if (!next) raise_exception(Term::compound(cannot_convert_atom, {rest.deref().arg(0)}));
        rest = *next;
    }
    if (!rest.is_nil()) throw_type_error("list", instructions);
}

bool do_assignment(Language language, const Term& instructions, int64_t indent, const Term& used,
                   OutputStream& stream) {
    const auto rest = translate_first({language, indent, used, stream}, instructions);
    // False concerns the first instruction only. Once that one is written, a later instruction
    // that no translation takes raises an error instead.
    if (!rest) return false;
    do_assign_list(language, *rest, indent, used, stream);
    return true;
}

bool fill_instance_ids(Language language, int64_t first, const Term& pointer, const Term& ids, int64_t indent,
                       OutputStream& stream) {
    std::vector<Term> values;
    // Tested before the languages part, so a malformed list writes nothing in either of them.
    if (!list_to_vector(ids, values)) return false;
    if (language == Language::tcl) {
        const Term target = make_struct_reference(language, pointer, Term(instanceid_atom));
        // The command name is put in front of the values, so [a, b] becomes the words concat, a, b
        // of a single call. The call is built and tested before the assignment is written.
        const auto call = make_procedure_call_chars(language, Term::cons(Term(concat_atom), ids));
        if (!call) return false;
        write_assignment(language, target, Term::atom_from_internal(*call), indent, stream);
        return true;
    }
    // With first 2 and the values [a, b], element 2 receives a and element 3 receives b. An empty
    // list writes no statement in this branch.
    int64_t k = first;
    for (const Term& value : values) {
        // The result is used without a test because the index list, a proper list of one integer,
        // is made on the spot.
        const auto element = make_indexed_reference(language, Term(instanceid_atom), Term::list({Term::integer(k++)}));
        write_assignment(language, make_struct_reference(language, pointer, *element), value, indent, stream);
    }
    return true;
}

}  // namespace eng
