/*
 * Turns a test instruction of a conditional submodel into target statements that keep or drop one
 * candidate instance. translate_test first makes the terms it needs, with grid_of supplying the
 * trail length and the row parity for a grid, and then writes the statements in the order in which
 * they run. The instructions that follow are written from inside it, in the branch where the
 * instance exists, so the caller gets an empty list back.
 */
#include "codegen/existence_tests.h"

#include "codegen/expression_syntax.h"
#include "codegen/language_fragments.h"
#include "codegen/level_helpers.h"
#include "codegen/references.h"
#include "codegen/translation_steps.h"
#include "terms/trail.h"

namespace eng {
namespace {

const Atom test_atom("test");
const Atom rect_grid_atom("rect_grid");
const Atom hex_grid_atom("hex_grid");

// The grid's trail length (Height + 2) and the parity of X's row: 0 for a
// rectangular grid, 1 + (first index) % 2 for a hexagonal one.  Empty for
// no grid, or a height that is no integer.
struct Grid {
    Term length;
    Term parity;
};

std::optional<Grid> grid_of(const WalkContext& context, const Term& interpretation, const Term& pointer) {
    const Term& i = interpretation.deref();
    const bool hex = i.is_compound(hex_grid_atom, 2);
    if (!hex && !i.is_compound(rect_grid_atom, 2)) return std::nullopt;
    const Term& height = i.arg(1).deref();
    if (!height.is_int()) return std::nullopt;
    Term parity = Term::integer(0);
    if (hex) {
        // The row is read when the model runs, so the parity is an expression in the target: row 3
        // gives 1 + 3 % 2 = 2 and row 4 gives 1, both apart from the 0 of a rectangular grid.
        const Term row = Term::compound("ind", {pointer, Term::integer(0)});
        const auto value = single_value(
            context, Term::compound("+", {Term::integer(1), Term::compound("%", {row, Term::integer(2)})}));
        if (!value) return std::nullopt;
        parity = *value;
    }
    return Grid{Term::integer(height.as_int() + 2), parity};
}

}  // namespace

std::optional<Term> translate_test(const WalkContext& context, const Term& instruction, const Term& after) {
    if (!instruction.is_compound(test_atom, 4)) return std::nullopt;
    const Language language = context.language;
    const int64_t indent = context.indent;
    const Term &submodel = instruction.arg(0), &pointer = instruction.arg(1);
    const Term& condition = instruction.arg(2).deref();
    const bool always = condition.is_int() && condition.as_int() == 1;
    const auto grid = grid_of(context, instruction.arg(3), pointer);
    const Term meta = suffixed(submodel, "meta");
    const Term slot = resolve_pointer(language, meta);
    const Term pointer_value = refer_value(language, pointer);
    const Term next = Term::atom("next");
    const Term new_flag = make_new_check(language, pointer);

    TrailScope names_of_the_block;
    // Stays 0 when no condition member is found, so the written test fails and the candidate goes
    // to the else branch.
    Term exists = Term::integer(0);
    if (!always) {
        if (const auto joined = joined_sorted(get_term_refs(language, pointer, condition), "&&")) exists = *joined;
        statement(context, "if_start", exists, indent);
    }
    const int64_t j = always ? indent : indent + 4;
    const int64_t k = j + 4;
    statement(context, "if_start", new_flag, j);
    // X must take over the old successor before the slot is pointed at X; the other way round the
    // rest of the list would be lost.
    assign_statement(context, member_ref(language, pointer, next), refer_value(language, slot), k);
    assign_statement(context, slot, pointer_value, k);
    if (grid) {
        statement(context, "else_clause", new_flag, j);
        statement(context, "procedure_call",
                  Term::compound("delete_list", {member_value(language, pointer, Term::atom("nbrs"))}), k);
        block_end(context, "cond", new_flag, j);
        statement(context, "procedure_call",
                  Term::compound("fill_nbr_ptrs", {pointer, Term::atom("trail"),
                                                   refer_value(language, Term::atom("trailPt")), grid->parity,
                                                   grid->length}),
                  j);
    } else {
        block_end(context, "cond", new_flag, j);
    }
    // From here on the slot is X's own next member, so the following candidate is linked in behind
    // X.
    statement(context, "make_reference", equation(meta, member_ref(language, pointer, next)), j);
    do_assign_list(language, after, j, context.used, context.stream);
    if (always) {
        names_of_the_block.keep();
        return Term(atoms::nil);
    }
    statement(context, "else_clause", exists, indent);
    // This branch stays empty: a new X has not been linked into the list, so there is nothing to
    // undo. A found X is taken out by pointing the slot at its successor.
    statement(context, "if_start", new_flag, j);
    statement(context, "else_clause", new_flag, j);
    // Must run before release_memory, since it reads a member of X.
    assign_statement(context, slot, member_value(language, pointer, next), k);
    block_end(context, "cond", new_flag, j);
    statement(context, "release_memory", pointer, j);
    if (grid) {
        // With a height of 3 the length is 5, and a trailPt of 12 clears element 2, so the trail
        // no longer points at the released instance.
        const Term position = make_expr(
            language, Term::compound("%", {refer_value(language, Term::atom("trailPt")), grid->length}));
        const auto element = make_indexed_reference(language, Term::atom("trail"), Term::list({position}));
        assign_statement(context, *element, Term::atom("NULL"), j);
    }
    block_end(context, "cond", exists, indent);
    return Term(atoms::nil);
}

}  // namespace eng
