// The completeness test: whether a component has everything a build needs
// from it (an equation that uses exactly the inputs that reach it, with
// units that fit its context, or the status of a parameter; connections
// inside for every link that leaves a submodel; a complete source for an
// influence).  The drawing colours every element that does not draw
// complete as `incomplete`.
//
// The verdict is cached on the element as its completeness mark, `complete
// of true` or `complete of false`: a class refinement of a node, an
// attribute of a line.  Marks are added and removed through the model
// vocabulary, so they are logged changes that join the open move.  A mark
// is kept until check_complete/1 clears it; whoever changes what a verdict
// depends on clears the marks concerned.  The test sends nothing.
#pragma once

#include "editing/drawing_services.h"
#include "terms/trail.h"

namespace eng {

// complete/1 (Element): the element's mark when it has one; otherwise the
// verdict of test_complete/1, stored as its mark.  When the store refuses
// the mark (a node outside the model tree, an arc without ends) the
// element counts as incomplete and stays unmarked.
bool complete(const Term& element);

// While one lives, complete/1 stores no mark: a verdict taken without
// changing the model (the colour check as a goal ends only reads).
class CompletenessUnmarked {
public:
    CompletenessUnmarked();
    ~CompletenessUnmarked();
    CompletenessUnmarked(const CompletenessUnmarked&) = delete;
    CompletenessUnmarked& operator=(const CompletenessUnmarked&) = delete;

private:
    bool was_;
};

// draws_complete/1 (Element), declared with model editing's hook in
// editing/drawing_services.h and filled here: the element's base
// (find_base/2) and every implicit function of that base are complete.
bool base_and_functions_complete(const Term& element);

// test_complete/1 (Element): the test itself, without the element's own
// mark; the first of these that holds makes it complete:
//   1. a function node whose equation checks out (checks_out_locally/1);
//   2. a component of sort has_function with an implicit function, units
//      whose base is boolean or a(_), both min_val and max_val, or the
//      parameter kind 2;
//   3. a cloud, a channel component or a text box;
//   4. a submodel every link leaving which (relations aside) is carried on
//      by a link from inside;
//   5. an influence whose chain starts at a component whose host draws
//      complete;
//   6. a relation.
bool test_complete(const Term& element);

// check_complete/1 (Element): removes the completeness marks of the element
// and of each of its implicit functions.  Always succeeds.
bool check_complete(const Term& element);

// checks_out_locally/1 (Function): the equation test of a function node:
// a value other than '', units that fit the context, a host, for a state a
// value whose triggers are exactly the state's trigger list, and inputs
// that pair off with the parameter names the value uses.
bool checks_out_locally(const Term& function);

// sieve_all_events/4 (Value, Element, Triggers, Stripped): Value is a comma
// sequence of Expr on Trigger items using each entry of Triggers exactly
// once; Stripped is the sequence of the Exprs.  Element is not used.
bool sieve_all_events(const Term& value, const Term& element, const Term& triggers, const Term& stripped);

// pick_var/4 (Element, Subterm, Replacement, Again): accepts a parameter
// name, replacing it by a fresh variable not to be rewritten again (Again
// 0); fails for any other subterm.  Element is not used.
bool pick_var(const Term& element, const Term& subterm, const Term& replacement, const Term& again);

// pair_off/3 (Function, Inputs, Pairs): taking the inputs in order, each
// claims at least one name of the var_pair(Name, _) records that no input
// before it claimed, and no name is left unclaimed.
bool pair_off(const Term& function, const Term& inputs, const Term& pairs);

// represents/4 (Function, Input, Pairs, Name): each parameter name under
// which the input is used (its role's use(_, _, Name, Type) entries in
// order, usr(Name) giving also Name) that has a record in Pairs and whose
// source type, as seen from Function, suits Type (check_unit/4 at
// strictness 2).
bool represents(const Term& function, const Term& input, const Term& pairs, const Term& name, Cont k);

// Start-up: model editing asks draws_complete/1 through its hook.
void provide_completeness();

}  // namespace eng
