/*
 * Writes the code that reaches the instances of a submodel and runs the level's statements on
 * them. Both translators declare the instance pointer, then split the following instructions with
 * get_rest_of_my_loop: the body is written inside the loop or test, and the rest goes back to the
 * caller. translate_start_submodel picks one of five forms through submodel_kind, whose answer
 * decides whether the names bound in the level are kept. translate_generate writes its own
 * find-or-make sequence. Names are shared through context.used, so declarations come before the
 * statements that use them.
 */
#include "codegen/submodel_loops.h"

#include <vector>

#include "codegen/class_bodies.h"
#include "codegen/declarations.h"
#include "codegen/expression_code.h"
#include "codegen/expression_syntax.h"
#include "codegen/language_fragments.h"
#include "codegen/level_helpers.h"
#include "codegen/references.h"
#include "codegen/translation_steps.h"
#include "compiler/context_base_pointers.h"
#include "terms/order.h"
#include "terms/trail.h"

namespace eng {
namespace {

const Atom start_submodel_atom("start_submodel");
const Atom generate_atom("generate");
const Atom fm_loop_atom("fm_loop");
const Atom vm_loop_atom("vm_loop");
const Atom vm_retrieve_atom("vm_retrieve");
const Atom nbrs_atom("nbrs");
const Atom progen_atom("progen");
const Atom al_action_atom("al_action");
const Atom assign_atom("assign");
const Atom arr_atom("arr");
const Atom start_only_atom("start_only");
const Atom pop_atom("pop");

// The level of an instance, and the instructions after it.
struct Level {
    // Both members are references, so a Level must not outlive the context and the split
    // instructions it was made from.
    const WalkContext& context;
    const Term& body;

    void write_at(int64_t indent) const {
        do_assign_list(context.language, body, indent, context.used, context.stream);
    }
};

// Whether the level assigns the member Field of the instance at Pointer.
bool level_sets(const Term& body, const Term& pointer, const Term& field) {
    // Only the level's own top-level instructions are looked at: an assign/2 whose target is an
    // arr/3 with this pointer and field. An assignment nested inside another instruction does not
    // count, and a body that is no proper list counts as setting nothing.
    std::vector<Term> instructions;
    if (!list_to_vector(body, instructions)) return false;
    for (const Term& instruction : instructions) {
        const Term& i = instruction.deref();
        if (!i.is_compound(assign_atom, 2)) continue;
        const Term& target = i.arg(0).deref();
        if (target.is_compound(arr_atom, 3) && identical(target.arg(0), pointer) && identical(target.arg(1), field))
            return true;
    }
    return false;
}

// One element of a fixed array of instances.  True when it wrote a loop.
std::optional<bool> fixed_member(const WalkContext& context, const Term& kind, const Term& submodel,
                                 const Term& parent, const Term& pointer, const Level& level) {
    std::vector<Term> indices, texts;
    if (!list_to_vector(kind.arg(0), indices)) return std::nullopt;
    // Every index is turned into text before the first statement, so an index without a single
    // value fails with nothing written here.
    for (const Term& index : indices) {
        const auto text = single_value(context, index);
        if (!text) return std::nullopt;
        texts.push_back(*text);
    }
    const int64_t indent = context.indent;
    statement(context, "enter_context", equation(pointer, Term::list({parent, submodel, Term::list(texts)})), indent);
    const Term& action = kind.arg(2).deref();
    // The repeating form needs a level that sets the field, since the break tests that field after
    // each pass. Without such an assignment the level is written once, and the false result lets
    // its names stand.
    if (!action.is_compound(al_action_atom, 2) || !level_sets(level.body, pointer, action.arg(0))) {
        level.write_at(indent);
        return false;
    }
    const auto condition = make_evaluation_routine(context.language, action.arg(1), context.used);
    if (!condition) return std::nullopt;
    const Term alarm = member_value(context.language, pointer, action.arg(0));
    // The field starts at 1, and each pass of the level may change it. If the level assigns 0, the
    // break is not taken and the condition is tested again; if it assigns 1, the loop ends. When
    // the condition is false at the outset the level never runs and the field stays 1.
    assign_statement(context, member_ref(context.language, pointer, action.arg(0)), Term::integer(1), indent);
    statement(context, "while_start", *condition, indent);
    level.write_at(indent + 4);
    statement(context, "if_start", alarm, indent + 4);
    statement(context, "break", Term(atoms::nil), indent + 8);
    block_end(context, "cond", alarm, indent + 4);
    block_end(context, "while", Term::atom("alarm"), indent);
    return true;
}

// The base pointers a walk over members restores: the progenitor for a
// population, else those of the context paths of Bases.
std::optional<BasePointers> walk_base_pointers(const Term& mode, const Term& bases, const Term& submodel) {
    if (mode.deref().is_atom(pop_atom))
        return BasePointers{Term::list({submodel}), Term::list({suffixed(submodel, "progen")})};
    std::vector<Term> submodels, pointers;
    // The list is followed by hand because it may end in an unbound variable, which is taken as
    // its end just like nil. Any other tail gives an empty result.
    for (const Term* rest = &bases.deref(); !rest->is_var(); rest = &rest->arg(1).deref()) {
        if (rest->is_nil()) break;
        if (!rest->is_cons()) return std::nullopt;
        const auto found = get_base_ptrs(rest->arg(0));
        if (!found) return std::nullopt;
        std::vector<Term> s, p;
        list_to_vector(found->submodels, s);
        list_to_vector(found->pointers, p);
        // Submodels and pointers are appended in step, because member_walk pairs the two lists by
        // position.
        submodels.insert(submodels.end(), s.begin(), s.end());
        pointers.insert(pointers.end(), p.begin(), p.end());
    }
    return BasePointers{Term::list(submodels), Term::list(pointers)};
}

// Every instance of a variable-size submodel.  True when it wrote a loop.
std::optional<bool> member_walk(const WalkContext& context, const Term& kind, const Term& submodel,
                                const Term& parent, const Term& pointer, const Level& level) {
    const Language language = context.language;
    const int64_t indent = context.indent;
    // The base pointers are worked out first, so a bad path fails before any statement of the walk
    // is written.
    const auto bases = walk_base_pointers(kind.arg(0), kind.arg(2), submodel);
    if (!bases) return std::nullopt;
    assign_statement(context, pointer, member_value(language, parent, submodel), indent);
    // Here the pointer is left at the list head without a null test or a loop; false tells the
    // caller to keep the level's names.
    if (kind.arg(0).deref().is_atom(start_only_atom)) {
        level.write_at(indent);
        return false;
    }
    statement(context, "while_start", not_null(language, refer_value(language, pointer)), indent);
    std::vector<Term> submodels, pointers, types;
    list_to_vector(bases->submodels, submodels);
    list_to_vector(bases->pointers, pointers);
    // The base pointers are declared inside the loop body, one level deeper, and the types this
    // yields are handed to move_base_ptrs in the same order as the pointers.
    for (std::size_t k = 0; k < pointers.size(); ++k)
        types.push_back(declare_ptrs(language, submodels[k], pointers[k], indent + 4, context.stream));
    move_base_ptrs(language, pointer, Term::atom("restore"), indent + 4, Term::list(pointers), Term::list(types),
                   context.stream);
    // The level stands between the restore and the step to the next member: it needs the base
    // pointers of this member, and the step reads next through the same pointer.
    level.write_at(indent + 4);
    assign_statement(context, pointer, member_value(language, pointer, Term::atom("next")), indent + 4);
    block_end(context, "while", pointer, indent);
    return true;
}

// The neighbour pointer of a walk over neighbours.  Its declaration
// stands before the loop, in the scope of the statements after it, and is
// kept there: a second walk in that scope must not declare it again.
void declare_neighbour_pointer(const WalkContext& context, const Term& submodel, const Term& neighbour) {
    declare(context.language, neighbour, Term::atom("nbrpointer"), template_type(Term::atom("nbrlist"), submodel),
            context.used, context.indent, context.stream);
}

void neighbour_walk(const WalkContext& context, const Term& parent, const Term& pointer, const Term& neighbour,
                    const Level& level) {
    const Language language = context.language;
    const int64_t indent = context.indent;
    // Two pointers are at work: neighbour moves along the list cells, while pointer takes each
    // cell's payload for the level to use. The step therefore reads next from the cell, not from
    // the instance.
    assign_statement(context, neighbour, member_value(language, parent, Term::atom("nbrs")), indent);
    statement(context, "while_start", not_null(language, refer_value(language, neighbour)), indent);
    assign_statement(context, pointer, member_value(language, neighbour, Term::atom("payload")), indent + 4);
    level.write_at(indent + 4);
    assign_statement(context, neighbour, member_value(language, neighbour, Term::atom("next")), indent + 4);
    block_end(context, "while", neighbour, indent);
}

// The progenitor of the current member, when it has one.  Its value is
// tested and taken: in Tcl the variable's name is not the instance.
void progenitor(const WalkContext& context, const Term& submodel, const Term& pointer, const Level& level) {
    const Term progen = suffixed(submodel, "progen");
    const Term value = refer_value(context.language, progen);
    statement(context, "if_start", not_null(context.language, value), context.indent);
    assign_statement(context, pointer, value, context.indent + 4);
    level.write_at(context.indent + 4);
    block_end(context, "if", progen, context.indent);
}

// Writes the level under an if whose condition is the locating call. The keys and the call text
// are made first, so a false result means that nothing was written here.
bool retrieved_member(const WalkContext& context, const Term& kind, const Term& parent, const Term& pointer,
                      const Level& level) {
    const Language language = context.language;
    std::vector<Term> keys;
    if (!list_to_vector(kind.arg(2), keys)) return false;
    for (Term& key : keys) {
        const auto value = single_value(context, key);
        if (!value) return false;
        key = *value;
    }
    // The call is given the address of the pointer, not its value, so that it can aim the pointer
    // at the instance it finds.
    const Term address = make_pointer(language, pointer);
    std::vector<Term> words;
    if (kind.arg(0).deref().is_atom(nbrs_atom)) {
        if (keys.size() != 1) return false;
        words = {Term::atom("locate_nbr"), member_value(language, parent, Term::atom("nbrs")), address, keys[0]};
    } else {
        // With the keys a and b and a count of 2, the words are locate, the address, 2, a, b; the
        // count must come before the keys it counts.
        words = {Term::atom("locate"), address, kind.arg(1)};
        words.insert(words.end(), keys.begin(), keys.end());
    }
    const auto call = call_text(language, Term::list(words));
    if (!call) return false;
    statement(context, "if_start", *call, context.indent);
    level.write_at(context.indent + 4);
    block_end(context, "cond", *call, context.indent);
    return true;
}

// The statements of a start_submodel kind.  True when they loop (the names
// they take are then forgotten), false when they wrote the level once;
// empty for a kind that is none of the five, or cannot be written.
std::optional<bool> submodel_kind(const WalkContext& context, const Term& instruction, const Term& neighbour,
                                  const Level& level) {
    const Term &submodel = instruction.arg(0), &parent = instruction.arg(1), &pointer = instruction.arg(2);
    const Term& kind = instruction.arg(3).deref();
    if (kind.is_compound(fm_loop_atom, 4)) return fixed_member(context, kind, submodel, parent, pointer, level);
    if (kind.is_compound(vm_loop_atom, 4)) return member_walk(context, kind, submodel, parent, pointer, level);
    if (kind.is_atom(nbrs_atom)) {
        neighbour_walk(context, parent, pointer, neighbour, level);
        return true;
    }
    if (kind.is_atom(progen_atom)) {
        // This form writes an if, not a loop, yet gives true: names declared inside its block end
        // with the block in C++, so they must be forgotten as well.
        progenitor(context, submodel, pointer, level);
        return true;
    }
    if (kind.is_compound(vm_retrieve_atom, 3)) {
        if (!retrieved_member(context, kind, parent, pointer, level)) return std::nullopt;
        return true;
    }
    return std::nullopt;
}

// For a submodel tree the name is formed from treepointer and the type is treetype*. The
// declaration binds pointer, and the statements written later refer to the instance through that
// binding.
void declare_instance_pointer(const WalkContext& context, const Term& submodel, const Term& pointer) {
    declare(context.language, pointer, suffixed(submodel, "pointer"), suffixed(submodel, "type*"), context.used,
            context.indent, context.stream);
}

// The test that the instance at the insertion point is the one wanted.
std::optional<Term> existence_condition(const WalkContext& context, const Term& meta, const Term& meta_value,
                                        const std::vector<Term>& ids) {
    const Language language = context.language;
    // Without identifying values there is nothing to compare, so any instance at the insertion
    // point will do.
    if (ids.empty()) return not_null(language, meta_value);
    // For the values 7 and 3, C++ gets prune, meta, 2, 7, 3, while Tcl gets prune, a concat call
    // joining 7 and 3, meta, 2. The order differs because Tcl takes the values as one list in
    // front.
    const Term count = Term::integer(int64_t(ids.size()));
    std::vector<Term> words{Term::atom("prune")};
    if (language == Language::tcl) {
        std::vector<Term> concat{Term::atom("concat")};
        concat.insert(concat.end(), ids.begin(), ids.end());
        const auto list = call_text(language, Term::list(concat));
        if (!list) return std::nullopt;
        words.insert(words.end(), {*list, meta, count});
    } else {
        words.insert(words.end(), {meta, count});
        words.insert(words.end(), ids.begin(), ids.end());
    }
    return call_text(language, Term::list(words));
}

}  // namespace

std::optional<Term> translate_start_submodel(const WalkContext& context, const Term& instruction,
                                             const Term& after) {
    if (!instruction.is_compound(start_submodel_atom, 4)) return std::nullopt;
    declare_instance_pointer(context, instruction.arg(0), instruction.arg(2));
    const auto cut = get_rest_of_my_loop(after);
    if (!cut) return std::nullopt;
    // This stays unbound except for the nbrs kind, the only one that reads it.
    const Term neighbour = Term::var();
    if (instruction.arg(3).deref().is_atom(nbrs_atom))
        declare_neighbour_pointer(context, instruction.arg(0), neighbour);
    // The scope opens after the instance and neighbour pointers are declared, so their bindings
    // outlast the loop, while those made inside the level are undone at its end.
    TrailScope names_of_the_loop;
    const auto loops = submodel_kind(context, instruction, neighbour, Level{context, cut->body});
    if (!loops) return std::nullopt;
    // A level written once shares the scope of the statements after it, so its names must remain
    // taken; otherwise a later declaration could reuse one.
    if (!*loops) names_of_the_loop.keep();
    return cut->rest;
}

// Writes a test for the wanted instance, a branch that opens it, a branch that makes it, and then
// the level once for both. With a numeric phase, one check variable guards the making and the
// level, and decides whether a found instance is stepped over.
std::optional<Term> translate_generate(const WalkContext& context, const Term& instruction, const Term& after) {
    if (!instruction.is_compound(generate_atom, 7)) return std::nullopt;
    const Language language = context.language;
    const int64_t indent = context.indent;
    const Term &submodel = instruction.arg(0), &parent = instruction.arg(1), &pointer = instruction.arg(2);
    const Term& phase = instruction.arg(3).deref();
    declare_instance_pointer(context, submodel, pointer);
    const auto cut = get_rest_of_my_loop(after);
    if (!cut) return std::nullopt;
    std::vector<Term> ids;
    if (!list_to_vector(instruction.arg(5), ids)) return std::nullopt;
    for (Term& id : ids) {
        const auto value = single_value(context, id);
        if (!value) return std::nullopt;
        id = *value;
    }
    statement(context, "procedure_call", Term::compound("abort_check", {refer_value(language, Term::atom("this"))}),
              indent);
    // meta is the insertion point itself and meta_value is what it currently refers to: the first
    // is moved along the list, the second is tested and opened.
    const Term meta = suffixed(submodel, "meta");
    const Term meta_value = refer_value(language, resolve_pointer(language, meta));
    const auto exists = existence_condition(context, meta, meta_value, ids);
    if (!exists) return std::nullopt;
    // Any phase that is not a number leaves check unset, and none of the tests on it is written.
    const bool phased = phase.is_number();
    Term check;
    if (phased) {
        const auto section = make_section_cond(language, instruction.arg(4));
        if (!section) return std::nullopt;
        const Term operands[] = {phase, *section};
        const Term variable = Term::var();
        declare(language, variable, Term::atom("check_members"), Term::atom("int"), context.used, indent,
                context.stream);
        // A phase of 2 gives the comparison 2 >= section. The result is stored once, before the
        // branches, so all later tests read the same answer.
        assign_statement(context, variable, make_expr(language, *combine(language, Atom(">="), operands)), indent);
        check = refer_value(language, variable);
    }
    const Term instance_exists = Term::atom("Instance exists");
    const Term new_instance = Term::atom("new_instance");
    statement(context, "if_start", *exists, indent);
    statement(context, "open_context", equation(pointer, Term::list({parent, submodel, meta_value})), indent + 4);
    // The member is 0 for a found instance and 1 for one just made, so the level can tell them
    // apart.
    assign_statement(context, member_ref(language, pointer, new_instance), Term::integer(0), indent + 4);
    if (phased) {
        // The true branch is left empty on purpose of form: work is needed only when the check
        // fails. Then the level will not run for the found instance, and meta is made to refer to
        // its next member so that the search goes on behind it.
        statement(context, "if_start", check, indent + 4);
        statement(context, "else_clause", check, indent + 4);
        statement(context, "make_reference", equation(meta, member_ref(language, pointer, Term::atom("next"))),
                  indent + 8);
        block_end(context, "cond", check, indent + 4);
    }
    statement(context, "else_clause", instance_exists, indent);
    // Making an instance sits one block deeper when it is wrapped in the phase check.
    const int64_t made_at = phased ? indent + 8 : indent + 4;
    if (phased) statement(context, "if_start", check, indent + 4);
    statement(context, "assign_space", equation(pointer, Term::list({parent, submodel, Term::list(ids), Term::var(),
                                                                      Term(atoms::nil)})),
              made_at);
    // The new instance receives the same values that existence_condition compares, and it can take
    // them only once its space has been assigned.
    fill_instance_ids(language, 0, pointer, Term::list(ids), made_at, context.stream);
    // This is the counterpart of the restore in member_walk: pointers saved in the instance now
    // are the ones a later walk loads again.
    if (!move_base_ptrs(language, pointer, Term::atom("save"), made_at, instruction.arg(6), Term::var(),
                        context.stream))
        return std::nullopt;
    assign_statement(context, member_ref(language, pointer, new_instance), Term::integer(1), made_at);
    if (phased) block_end(context, "cond", check, indent + 4);
    block_end(context, "cond", instance_exists, indent);
    // The level stands after both branches and needs the check again: when no instance was found
    // and the check failed, none was made, and the pointer was not aimed at one here.
    if (phased) statement(context, "if_start", check, indent);
    do_assign_list(language, cut->body, phased ? indent + 4 : indent, context.used, context.stream);
    if (phased) block_end(context, "cond", check, indent);
    return cut->rest;
}

}  // namespace eng
