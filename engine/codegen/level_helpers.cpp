/*
 * Finds where the levels of a flat instruction list end, and builds or writes the small pieces of
 * code around them. Both functions that cut a list share one walk, cut_level, and differ in
 * whether they keep the instructions passed on the way. A section's condition is put together in
 * steps: one condition for an entry, the entries joined by "||", then the choice between -2 and
 * the phase. move_base_ptrs and declare_ptrs write to the stream, while the others return terms
 * and leave the writing to their caller.
 */
#include "codegen/level_helpers.h"

#include "codegen/declarations.h"
#include "codegen/expression_syntax.h"
#include "codegen/references.h"
#include "codegen/statement_writer.h"
#include "terms/trail.h"

namespace eng {
namespace {

const Atom finish_level_atom("finish_level");
const Atom save_atom("save");
const Atom restore_atom("restore");
const Atom baseptrs_atom("baseptrs");
const Atom new_instance_atom("new_instance");
const Atom new_context_atom("new_context");
const Atom phase_atom("phase");
const Atom all_atom("all");
const Atom assignment_atom("assignment");
const Atom equals_atom("=");
const Atom ge_atom(">=");
const Atom and_atom("&&");
const Atom or_atom("||");
const Atom choose_atom("choose");

struct Opener {
    Atom name;
    unsigned arity;
};
// Name and arity must both match, so generate with six arguments is an ordinary instruction. The
// table has to cover whatever is closed by a finish_level: with an opener left out, cut_level
// would not count its level and would take the inner finish_level for the outer one.
const Opener openers[] = {{Atom("open_index"), 2},     {Atom("start_submodel"), 4}, {Atom("generate"), 7},
                          {Atom("bound_gen_loop"), 4}, {Atom("check_phase"), 2},    {Atom("check_cond"), 1}};

bool is_finish_level(const Term& instruction) { return instruction.is_atom(finish_level_atom); }

// The walk of copy_to_exit: the rest after the finish_level that closes the
// level open at Depth; the instructions before it go to `body` when given.
std::optional<Term> cut_level(const Term& instructions, int64_t depth, std::vector<Term>* body) {
    // The tail is dereferenced at each step, since it may be a bound variable; an unbound tail is
    // no cons and ends the walk like the end of the list.
    for (const Term* rest = &instructions.deref(); rest->is_cons(); rest = &rest->arg(1).deref()) {
        const Term& instruction = rest->arg(0);
        if (is_finish_level(instruction)) {
            // This test comes before the count and the push, so the closing finish_level lands in
            // neither part. At depth 0, [a, check_cond(x), b, finish_level, c, finish_level, d]
            // goes to depth 1 at check_cond, back to 0 at the first finish_level and stops at the
            // second: body [a, check_cond(x), b, finish_level, c], rest [d].
            if (depth == 0) return rest->arg(1);
            --depth;
        } else if (starts_a_level(instruction)) {
            ++depth;
        }
        if (body) body->push_back(instruction);
    }
    // By now `body` holds the whole walk, so a caller must drop it when the result is empty, as
    // get_rest_of_my_loop does.
    return std::nullopt;
}

// The value of the procedure's parameter phase.
Term phase_value(Language language) { return refer_value(language, Term(phase_atom)); }

// Lets callers pass a braced list where combine takes a span. The span points into an array that
// lives no longer than the call.
Term combined(Language language, Atom op, std::initializer_list<Term> args) {
    return *combine(language, op, std::span<const Term>(args.begin(), args.size()));
}

void write_assignment(Language language, const Term& left, const Term& right, int64_t indent,
                      OutputStream& stream) {
    excrete(language, Term(assignment_atom), Term::compound(equals_atom, {left, right}), indent, stream);
}

}  // namespace

bool starts_a_level(const Term& instruction) {
    for (const Opener& o : openers)
        if (instruction.is_compound(o.name, o.arity)) return true;
    return false;
}

std::optional<Term> copy_to_exit(const Term& instructions, int64_t depth) {
    const auto cut = cut_level(instructions, depth, nullptr);
    if (!cut) return std::nullopt;
    return *cut;
}

std::optional<LevelCut> get_rest_of_my_loop(const Term& instructions) {
    std::vector<Term> body;
    const auto rest = cut_level(instructions, 0, &body);
    if (!rest) return std::nullopt;
    return LevelCut{Term::list(body), *rest};
}

bool move_base_ptrs(Language language, const Term& holder, const Term& mode, int64_t indent, const Term& pointers,
                    const Term& types, OutputStream& stream) {
    const bool save = mode.is_atom(save_atom);
    if (!save && !mode.is_atom(restore_atom)) return false;
    std::vector<Term> ptrs, type_list;
    if (!list_to_vector(pointers, ptrs)) return false;
    // Save ignores Types, but restore checks their number even in Tcl, where they are not used
    // afterwards. Both lists are checked before the first assignment is written, so a false result
    // leaves the stream untouched.
    if (!save && (!list_to_vector(types, type_list) || type_list.size() != ptrs.size())) return false;
    const Term slots = make_struct_reference(language, holder, Term(baseptrs_atom));
    for (std::size_t k = 0; k < ptrs.size(); ++k) {
        // For pointers [p, q, r] the slots are 2, 1 and 0. Save and restore share this formula; if
        // they numbered differently, a pointer would come back from another one's slot.
        const auto slot =
            make_indexed_reference(language, slots, Term::list({Term::integer(int64_t(ptrs.size() - 1 - k))}));
        if (save) {
            write_assignment(language, *slot, refer_value(language, ptrs[k]), indent, stream);
        } else if (language == Language::c) {
            const Term cast = Term::atom_from_internal("static_cast<" + plain_text(type_list[k]) + ">(" + plain_text(*slot) + ")");
            write_assignment(language, ptrs[k], cast, indent, stream);
        } else {
            write_assignment(language, ptrs[k], refer_value(language, *slot), indent, stream);
        }
    }
    return true;
}

Term make_new_check(Language language, const Term& pointer) {
    return make_struct_reference_and_value(language, pointer, Term(new_instance_atom)).second;
}

std::optional<Term> make_new_base_cond(Language language, const Term& new_context) {
    if (!new_context.is_compound(new_context_atom, 2)) return std::nullopt;
    const Term& instance = new_context.arg(0);
    // The phase of the entry stands on the left: new_context(p, 3) gives 3 >= phase, joined with
    // the new_instance value of p. For `all` there is no single instance to ask, so the phase test
    // stands alone.
    const Term reached = combined(language, ge_atom, {new_context.arg(1), phase_value(language)});
    if (instance.is_atom(all_atom)) return reached;
    return combined(language, and_atom, {reached, make_new_check(language, instance)});
}

std::optional<Term> make_section_cond(Language language, const Term& new_contexts) {
    std::vector<Term> contexts;
    if (!list_to_vector(new_contexts, contexts)) return std::nullopt;
    const Term phase = phase_value(language);
    // This return also guards the junction below, since build_junction gives nothing for an empty
    // list.
    if (contexts.empty()) return phase;
    std::vector<Term> conditions;
    for (const Term& context : contexts) {
        auto condition = make_new_base_cond(language, context);
        if (!condition) return std::nullopt;
        conditions.push_back(*condition);
    }
    const Term junction = *build_junction(conditions, Term(or_atom));
    // With the one entry new_context(all, 1) the junction is 1 >= phase, so the result is -2 in
    // phase 1 and 2 in phase 2.
    return combined(language, choose_atom, {junction, Term::integer(-2), phase});
}

std::optional<Term> build_junction(std::span<const Term> conditions, const Term& op) {
    if (conditions.empty()) return std::nullopt;
    Term junction = conditions.back();
    // The decrement sits in the test, so k runs from the last but one down to 0 without wrapping
    // below zero. A single condition skips the loop and comes back without the operator.
    for (std::size_t k = conditions.size() - 1; k-- > 0;)
        junction = Term::compound(op.name(), {junction, conditions[k]});
    return junction;
}

std::vector<Term> get_term_refs(Language language, const Term& pointer, const Term& names) {
    // [] is an atom too; it is excluded here so that it counts as a list without names and gives
    // no references.
    if (names.is_atom() && !names.is_nil()) return {names};
    std::vector<Term> fields, refs;
    if (!list_to_vector(names, fields)) return {};
    for (const Term& field : fields) refs.push_back(make_struct_reference_and_value(language, pointer, field).second);
    return refs;
}

Term declare_ptrs(Language language, const Term& base, const Term& name, int64_t indent, OutputStream& stream) {
    const Term type = Term::atom_from_internal(plain_text(base) + "type*");
    const Term name_base = Term::atom_from_internal(plain_text(base) + "pointer");
    // For the base seg the type is segtype* and the name is made from segpointer. The fresh
    // variable serves as the used-names list of this one declaration.
    declare(language, name, name_base, type, Term::var(), indent, stream);
    return type;
}

}  // namespace eng
