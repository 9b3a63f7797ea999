// The block structure around the statements of an evaluation procedure:
// where a level of the instruction list ends, the base pointers that a
// member of a submodel keeps of the instances around it, the condition
// against which a phase section's phase is compared, the declaration of
// base pointers, and the pieces of the conditions of existence and loss
// tests.
//
// An instruction list is flat: a level opener, the instructions of its
// level, then the atom finish_level, which closes the innermost open level.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "codegen/target_language.h"
#include "terms/term.h"
#include "text/file_streams.h"

namespace eng {

// starts_a_level/1: the instruction is one of the six level openers
// open_index/2, start_submodel/4, generate/7, bound_gen_loop/4,
// check_phase/2 and check_cond/1, whatever their arguments.
bool starts_a_level(const Term& instruction);

// copy_to_exit/3: what follows the finish_level that closes the level open
// at Depth (0: the level whose instructions the list begins with); each
// opener met adds a level, each finish_level above depth 0 closes one.
// Empty when the list ends, or turns out no proper list, first.
std::optional<Term> copy_to_exit(const Term& instructions, int64_t depth);

// get_rest_of_my_loop/3: the instructions after a level opener cut into the
// opener's level (inner levels whole, with their own finish_level) and the
// rest after its closing finish_level, which belongs to neither.  Empty
// when that finish_level is missing.
struct LevelCut {
    Term body;
    Term rest;
};
std::optional<LevelCut> get_rest_of_my_loop(const Term& instructions);

// move_base_ptrs/7: Mode save writes each pointer of Pointers into the
// baseptrs slot of Holder numbered by how many pointers follow it (the last
// goes to slot 0); Mode restore sets each pointer from its slot, cast to
// its type in Types in C++.  One assignment per pointer, at Indent.  False
// for another mode, for lists of another shape, and for restore when Types
// is not as long as Pointers.
bool move_base_ptrs(Language language, const Term& holder, const Term& mode, int64_t indent, const Term& pointers,
                    const Term& types, OutputStream& stream);

// make_new_check/3: the value of the member new_instance of the instance
// at Pointer.
Term make_new_check(Language language, const Term& pointer);

// make_new_base_cond/3: the condition that new_context(Instance, Phase)
// holds: Phase >= phase, and for an Instance other than all, that instance
// is new as well.  Empty for any other entry.
std::optional<Term> make_new_base_cond(Language language, const Term& new_context);

// make_section_cond/3: what a phase section's phase is compared with: the
// procedure's phase for no new contexts, else -2 while one of them holds
// and the phase otherwise.  Empty when an entry is no new_context/2 or the
// list is no proper list.
std::optional<Term> make_section_cond(Language language, const Term& new_contexts);

// build_junction/3: the conditions joined by the operator, the last one
// innermost and leftmost: [C1, C2, C3] gives op(op(C3, C2), C1).  Empty for
// no conditions.
std::optional<Term> build_junction(std::span<const Term> conditions, const Term& op);

// get_term_refs/4: the condition references of Names: an atom other than
// [] is its own one reference; a list gives the value of each member it
// names of the instance at Pointer, in order.  Anything else gives none.
std::vector<Term> get_term_refs(Language language, const Term& pointer, const Term& names);

// declare_ptrs/4: declares one base pointer of the submodel Base, of type
// Base followed by "type*", which it gives back.  The declaration is always
// written (the pointer has a used-names list of its own); an unbound Name
// is made from Base followed by "pointer".
Term declare_ptrs(Language language, const Term& base, const Term& name, int64_t indent, OutputStream& stream);

}  // namespace eng
