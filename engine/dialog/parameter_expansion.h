// The names of an equation turned into the parameter references that the
// expression compiler takes, before the equation dialog compiles it on
// trial.  The same pass checks the local definitions written inside the
// equation (Name = Value, Rest), works out how many array dimensions each
// local definition and the component's own value must have, makes prev(N)
// a reference to the component's own value, table references element
// look-ups on the table constant, and library macro calls their bodies.
//
// The pass runs as a rule of the top-down rewriter under the context
//   dim_data(Tally, Used, Scope, Locals)
// Tally   the dimension tally of the innermost owner: an open list of x,
//         one per array dimension its value must at least have.  Tallies
//         only grow, by unification, so an owner's count is the largest
//         any of its references asks for;
// Used    an open list of the names of the real inputs referenced, each
//         once, in order of first reference;
// Scope   the local definitions in sight, innermost first, then the
//         inputs, then the destination (the component's own value); each
//         an input_link(Id, Tally, Name, SourceType, UseType):
//           a real input: Id = id(Arc, RoleRef, Location), UseType the
//             array type in which the component receives it;
//           a local definition: Id unbound, SourceType Units-Path (open
//             until the first reference), UseType
//             param_history(Value, UsedFlag), UsedFlag 1 once referenced;
//           the destination, named '/dest/': Id unbound, SourceType
//             _-Path (the path filled in after the pass), UseType
//             param_history(_, 1) once referenced;
// Locals  an open list of the scope entries of the local definitions met,
//         in the order met.
//
// A reference is param(arr(_, Name, Indices), Units, Path, _, []), Name as
// written (brackets included), Path the context path of its dimensions
// (innermost first), Indices the index variables of its dimension entries.
#pragma once

#include "terms/term.h"

namespace eng {

// expand_params/4 (Context, Sub, New, Again), the first rule that applies:
//  1. a parameter name (or []): the reference to the first scope entry of
//     exactly that name, raising undefined_parameter(Sub) when none has it;
//     the Tally grows to the reference's number of dimensions.  Inputs
//     located in_6_nbrs and in_8_nbrs loop over the grid's neighbours
//     (index type a(hex_nbr) or a(rect_nbr));
//  2. A = B on its own raises wrong_format_of_args(Sub, =, a = b, (a = b, c));
//  3. (Name = Value, Rest): a local definition, in scope in its own value
//     and in Rest; raises parameter_name_reused(Name) over an input,
//     parameter_name_recurs(Name) inside a definition of the same name,
//     after Rest the bracket errors of check_param_brackets/4 (labelled
//     with the text of exp_inter) when Name's square brackets do not match
//     its tally, and unused_inter(Name) when nothing referred to it;
//  4. an aggregate (sum, product, least, greatest, any, all, count,
//     with_least, with_greatest): its arguments need one dimension more
//     than the owner;
//  5. a list constant or makearray(A, B): the owner needs one dimension
//     more than the contents;
//  6. element(A, I): A needs one dimension more than the owner, I as many;
//  7. prev(N), N an integer from 0 to 31: the reference to the
//     destination (Again 1); any other N raises bad_index_number(N, prev, 32);
//  8. table('') and table(I1, ..., In): look-ups on table_const(1) (Again 1);
//  9. a library macro call: its body (Again 1); its argument errors pass
//     through.
// Rules 1 to 6 give Again 0, their parts already expanded.  Fails for any
// other Sub, binding nothing.
bool expand_params(const Term& context, const Term& sub, const Term& new_term, const Term& again);

}  // namespace eng
