#include "codegen/index_loops.h"

#include <vector>

#include "codegen/declarations.h"
#include "codegen/language_fragments.h"
#include "codegen/level_helpers.h"
#include "codegen/references.h"
#include "codegen/translation_steps.h"
#include "terms/order.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom open_index_atom("open_index");
const Atom bound_gen_loop_atom("bound_gen_loop");
const Atom glob_atom("glob");
const Atom pra_bound_atom("pra_bound");
const Atom rect_grid_atom("rect_grid");
const Atom hex_grid_atom("hex_grid");

// The loop limit: Bound, or the count of records made for pra_bound(P, S).
Term loop_limit(Language language, const Term& bound) {
    const Term& b = bound.deref();
    if (b.is_compound(pra_bound_atom, 2)) return member_value(language, b.arg(0), suffixed(b.arg(1), "made"));
    return bound;
}

bool is_grid(const Term& interpretation) {
    const Term& i = interpretation.deref();
    return i.is_compound(rect_grid_atom, 2) || i.is_compound(hex_grid_atom, 2);
}

// The level of a grid: the two loops of the grid's sizes, the setting of
// trailPt, what lies between, the clearing of the next trail element, and
// the finish_level of the outer loop.  Empty when the level does not open
// with those two loops or has nothing after them.
std::optional<Term> grid_level(Language language, const Term& body, const Term& width, const Term& height,
                               const Term& trail_length) {
    std::vector<Term> level;
    if (!list_to_vector(body, level) || level.size() < 3) return std::nullopt;
    const Term &outer = level[0].deref(), &inner = level[1].deref();
    if (!outer.is_compound(open_index_atom, 2) || !inner.is_compound(open_index_atom, 2) ||
        !identical(outer.arg(1), width) || !identical(inner.arg(1), height))
        return std::nullopt;
    const Term trail_pt = Term::compound(glob_atom, {Term::atom("trailPt"), Term(atoms::nil)});
    const Term position = Term::compound("%", {Term::compound("+", {trail_pt, Term::integer(1)}), trail_length});
    const Term slot = language == Language::c ? Term::compound("+", {position, Term::integer(1)}) : position;
    const Term start = Term::compound("-", {Term::compound("+", {width, inner.arg(0)}), outer.arg(0)});
    std::vector<Term> rewritten{outer, inner, Term::compound("assign", {trail_pt, start})};
    rewritten.insert(rewritten.end(), level.begin() + 2, level.end() - 1);
    rewritten.push_back(Term::compound("assign", {Term::compound(glob_atom, {Term::atom("trail"), Term::list({slot})}),
                                                  Term::atom("NULL")}));
    rewritten.push_back(level.back());
    return Term::list(rewritten);
}

}  // namespace

std::optional<Term> translate_open_index(const WalkContext& context, const Term& instruction, const Term& after) {
    if (!instruction.is_compound(open_index_atom, 2)) return std::nullopt;
    // A counter still unset (the index of a loop that the model compiler
    // made without naming it: an aggregate's loop over an array, or a
    // generation's grid loop) becomes a variable of the program, named
    // below; the instructions that share it then read that variable.
    if (instruction.arg(0).deref().is_var() &&
        !unify(instruction.arg(0), Term::compound(glob_atom, {Term::var(), Term::var()})))
        return std::nullopt;
    const Term& counter = instruction.arg(0).deref();
    if (!counter.is_compound(glob_atom, 2)) return std::nullopt;
    declare(context.language, counter.arg(0), Term::atom("loop"), Term::atom("int"), context.used, context.indent,
            context.stream);
    const auto level = get_rest_of_my_loop(after);
    if (!level) return std::nullopt;
    TrailScope names_of_the_loop;
    const Term& indices = counter.arg(1).deref();
    const auto variable =
        make_indexed_reference(context.language, counter.arg(0), indices.is_var() ? Term(atoms::nil) : indices);
    if (!variable) return std::nullopt;
    statement(context, "for_start",
              Term::list({*variable, loop_limit(context.language, instruction.arg(1)), Term::integer(1)}),
              context.indent);
    do_assign_list(context.language, level->body, context.indent + 4, context.used, context.stream);
    block_end(context, "for", *variable, context.indent);
    return level->rest;
}

std::optional<Term> translate_bound_gen_loop(const WalkContext& context, const Term& instruction,
                                             const Term& after) {
    if (!instruction.is_compound(bound_gen_loop_atom, 4)) return std::nullopt;
    const auto level = get_rest_of_my_loop(after);
    if (!level) return std::nullopt;
    const Language language = context.language;
    const Term &parent = instruction.arg(0), &submodel = instruction.arg(1), &size = instruction.arg(3);
    const Term &interpretation = instruction.arg(2).deref();
    const Term meta = suffixed(submodel, "meta");
    // An unset size cannot declare an array: the lookup array is left out.
    if (!size.deref().is_var())
        statement(context, "variable_declaration",
                  Term::list({Term::atom("int"), suffixed(submodel, "cond"), Term::list({size})}), context.indent);
    statement(context, "variable_declaration",
              Term::list({suffixed(submodel, "type**"), meta, Term(atoms::nil)}), context.indent);
    statement(context, "make_reference", equation(meta, member_ref(language, parent, submodel)), context.indent);
    Term body = level->body;
    if (is_grid(interpretation)) {
        statement(context, "variable_declaration",
                  Term::list({Term::atom("int"), Term::atom("trailPt"), Term(atoms::nil)}), context.indent);
        const Term &width = interpretation.arg(0), &height = interpretation.arg(1);
        if (!height.deref().is_int()) return std::nullopt;
        const Term length = Term::integer(height.deref().as_int() + 2);
        const auto grid = grid_level(language, body, width, height, length);
        if (!grid) return std::nullopt;
        const std::vector<Term> nulls(length.as_int(), Term::atom("NULL"));
        const Term trail[] = {suffixed(submodel, "type*"), Term::atom("trail"), Term::list({length}),
                              Term::list(nulls)};
        statement(context, "variable_declaration", Term::list(trail), context.indent);
        body = *grid;
    }
    do_assign_list(language, body, context.indent, context.used, context.stream);
    const Term slot = resolve_pointer(language, meta);
    statement(context, "procedure_call", Term::compound("delete_list", {refer_value(language, slot)}), context.indent);
    assign_statement(context, slot, Term::integer(0), context.indent);
    return level->rest;
}

}  // namespace eng
