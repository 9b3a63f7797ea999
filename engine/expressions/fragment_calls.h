// Calls of fragment functions: a function whose body is a small model in a
// library file.  The call's model is loaded as a hidden submodel, the blind
// level, inside the function node whose equation holds the call; each
// argument is walked as the equation of the parameter component of the
// same caption; the level gets one instance per combination of the loops
// the arguments bring, and the result component, over its own dimensions,
// is the call's value.
#pragma once

#include <optional>

#include "terms/function_ref.h"

#include "expressions/expression_walk.h"

namespace eng {

// A fragment_expansion(Category, File, Name, ResultCaption, ParamCaptions) fact.
struct FragmentFunction {
    Term category;
    Term file;
    Term result_caption;
    Term param_captions;
};

// The first fragment function named exactly Name (no case folding) with N
// parameters.  Empty when no fragment function bears the name; one with
// another number of parameters K raises wrong_no_of_args(Expr, Category,
// Name, N, K) for the first such.
std::optional<FragmentFunction> fragment_named(const Term& expr, Atom name, std::size_t n);

// What a fragment application gives the application rule; the
// prerequisites are the arguments' own.
struct FragmentResult {
    Term units = Term::var();
    Term inst_out = Term::var();
    Term context = Term::var();
    Term makes = Term::var();
    Term extras = Term::var();
    Term value = Term::var();
};

// Makes the blind level inside the walk's node, walks the arguments (a
// proper list) for the parameter components with their contexts combined
// from Context0, sets the level's multiplication_spec to [count = Dims]
// and hands the result to `finish`, whose answer it gives.  Fails when the
// level cannot be made or its result component, that component's units or
// the level's submodel entry is missing.  A level made by an application
// that fails or raises, `finish` included, is removed with everything in it.
bool apply_fragment(const WalkCall& call, const FragmentFunction& fragment, const Term& args, const Term& context0,
                    FunctionRef<bool(const FragmentResult& result)> finish);

}  // namespace eng
