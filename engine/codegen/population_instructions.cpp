/*
 * Writes the program code that creates, adds and removes the members of a population kept as a
 * linked list. The common thread is the insertion point, which holds the address of a link instead
 * of a member: first the list head, later the next field of some member. A new member can thus be
 * put in the same way at the head or behind another. The removal walk uses the same pointer as its
 * cursor and leaves it at the end of the list, ready for additions.
 */
#include "codegen/population_instructions.h"

#include <vector>

#include "codegen/channel_members.h"
#include "codegen/declarations.h"
#include "codegen/expression_syntax.h"
#include "codegen/language_fragments.h"
#include "codegen/level_helpers.h"
#include "codegen/references.h"
#include "codegen/statement_text.h"
#include "codegen/translation_steps.h"

namespace eng {
namespace {

const Atom init_mems_atom("init_mems");
const Atom new_member_atom("new_member");
const Atom reproduce_atom("reproduce");
const Atom lose_atom("lose");
const Atom create_atom("create");

// The storage of population N in the instance Parent.
struct Population {
    Term head;         // the list head, a reference
    Term count;        // Ncount, a reference
    Term count_value;  // and its value
    Term meta;         // the insertion point Nmeta, a reference
    Term slot;         // the link it points at, a reference
    Term slot_value;   // and its value

    // These are terms for the written program, not values. Later ones are built from earlier ones
    // (count_value from count, slot from meta, slot_value from slot), and C++ initialises members
    // in the order they are declared, so that order must be kept.
    Population(Language language, const Term& parent, const Term& population)
        : head(member_ref(language, parent, population)),
          count(member_ref(language, parent, suffixed(population, "count"))),
          count_value(refer_value(language, count)),
          meta(member_ref(language, parent, suffixed(population, "meta"))),
          slot(resolve_pointer(language, meta)),
          slot_value(refer_value(language, slot)) {}
};

// The member pointer Npointer, declared once in a scope.
Term declare_member_pointer(const WalkContext& context, const Term& population) {
    // For a population cell this is cellpointer, of type celltype*.
    const Term pointer = suffixed(population, "pointer");
    declare(context.language, pointer, pointer, suffixed(population, "type*"), context.used, context.indent,
            context.stream);
    return pointer;
}

// add_for_channel over each channel, the new members made by Context.
bool channel_loops(const WalkContext& context, const Term& parent, const Term& member_of, const Term& population,
                   const Term& channels, int64_t indent) {
    std::vector<Term> names;
    if (!list_to_vector(channels, names)) return false;
    const Population p(context.language, parent, population);
    // One parameter list serves both kinds of channel. They differ in member_of, which is the
    // parent itself for immigration and the reproducing member for reproduction, and in the
    // indent, passed on its own because reproduction loops stand 4 columns deeper than the
    // context.
    const Term params = Term::list({language_term(context.language), p.count, member_of, parent, p.meta, p.slot,
                                    population, p.count_value, Term::integer(indent), context.used});
    for (const Term& channel : names)
        if (!add_for_channel(channel, params, context.stream)) return false;
    return true;
}

}  // namespace

std::optional<Term> translate_init_mems(const WalkContext& context, const Term& instruction, const Term& after) {
    if (!instruction.is_compound(init_mems_atom, 3)) return std::nullopt;
    const Term& create = instruction.arg(2).deref();
    std::vector<Term> channels;
    if (!create.is_compound(create_atom, 1) || !list_to_vector(create.arg(0), channels)) return std::nullopt;
    const Language language = context.language;
    const Term &parent = instruction.arg(0), &population = instruction.arg(1);
    const Population p(language, parent, population);
    declare_member_pointer(context, population);
    // The count and the insertion point are both handed to the channels, so they are set before
    // any channel is written.
    assign_statement(context, p.count, Term::integer(0), context.indent);
    statement(context, "make_reference", equation(p.meta, p.head), context.indent);
    const Term params = Term::list({language_term(language), parent, make_pointer(language, p.meta), p.count,
                                    population, Term::integer(context.indent), context.used});
    for (const Term& channel : channels)
        if (!make_create_proc(params, channel, context.stream)) return std::nullopt;
    // After the channels, slot_value is whatever is still linked behind the members made. It is
    // released first and the link cut second: with the link set to 0 first, the program would have
    // lost the only way to the rest of the list.
    statement(context, "procedure_call", Term::compound("delete_list", {p.slot_value}), context.indent);
    assign_statement(context, p.slot, Term::integer(0), context.indent);
    return after;
}

std::optional<Term> translate_new_member(const WalkContext& context, const Term& instruction, const Term& after) {
    if (!instruction.is_compound(new_member_atom, 3)) return std::nullopt;
    const Term& parent = instruction.arg(0);
    if (!channel_loops(context, parent, parent, instruction.arg(1), instruction.arg(2), context.indent))
        return std::nullopt;
    return after;
}

std::optional<Term> translate_reproduce(const WalkContext& context, const Term& instruction, const Term& after) {
    if (!instruction.is_compound(reproduce_atom, 4)) return std::nullopt;
    if (!channel_loops(context, instruction.arg(0), instruction.arg(1), instruction.arg(2), instruction.arg(3),
                       context.indent + 4))
        return std::nullopt;
    return after;
}

std::optional<Term> translate_lose(const WalkContext& context, const Term& instruction, const Term& after) {
    if (!instruction.is_compound(lose_atom, 3)) return std::nullopt;
    const Language language = context.language;
    const int64_t indent = context.indent;
    const Term &parent = instruction.arg(0), &population = instruction.arg(1);
    const Population p(language, parent, population);
    const Term member = declare_member_pointer(context, population);
    statement(context, "make_reference", equation(p.meta, p.head), indent);
    // The condition reads the link through meta on each turn, so it sees the change whether the
    // last turn moved meta or rewrote the link.
    statement(context, "while_start", not_null(language, p.slot_value), indent);
    // The member is held in a pointer of its own, so it can still be released once no link leads
    // to it.
    statement(context, "open_context", equation(member, Term::list({parent, population, p.slot_value})), indent + 4);
    assign_statement(context, member_ref(language, member, Term::atom("new_instance")), Term::integer(0), indent + 4);
    const Term next = Term::atom("next");
    const Term step_over = equation(p.meta, member_ref(language, member, next));
    // When there is no loss condition to join, the walk is still written, because it also clears
    // new_instance and brings meta to the end of the list.
    if (const auto lost = joined_sorted(get_term_refs(language, member, instruction.arg(2)), "||")) {
        statement(context, "if_start", *lost, indent + 4);
        // The link takes over the member's next before the member is released, since next is read
        // from it. Meta stays put: with A, B, C and B lost, meta points at A's link, which now
        // leads to C, and the next turn examines C. Moving on here as well would skip it.
        assign_statement(context, p.slot, member_value(language, member, next), indent + 8);
        statement(context, "release_memory", member, indent + 8);
        statement(context, "else_clause", *lost, indent + 4);
        statement(context, "make_reference", step_over, indent + 8);
        block_end(context, "cond", *lost, indent + 4);
    } else {
        statement(context, "make_reference", step_over, indent + 4);
    }
    block_end(context, "while", p.slot_value, indent);
    return after;
}

}  // namespace eng
