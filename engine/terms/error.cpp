/*
 * Builds the engine's standard error terms and throws them as EngineError; a context left out is a
 * fresh variable.
 */
#include "terms/error.h"

namespace eng {

EngineError::EngineError(Term ball) : ball_(std::move(ball)), text_(debug_text(ball_)) {}

void raise_exception(const Term& t) {
    if (t.is_var()) throw_instantiation_error();
    throw EngineError(copy_term(t));
}

Term error_term(const Term& formal, const Term& context) {
    return Term::compound(atoms::error, {formal, context});
}

// Bare resource_error(memory), with no error(Formal, Context) around it, and only returned:
// raising it is up to the caller.
Term memory_error() { return Term::compound("resource_error", {Term::atom("memory")}); }

void throw_instantiation_error() {
    throw EngineError(error_term(Term::atom("instantiation_error")));
}

// The culprit is copied because on_exception undoes bindings before it looks at the thrown term.
void throw_type_error(const char* type, const Term& culprit) {
    throw EngineError(error_term(Term::compound("type_error", {Term::atom(type), copy_term(culprit)})));
}

void throw_existence_error(const char* kind, const Term& what) {
    throw EngineError(error_term(Term::compound("existence_error", {Term::atom(kind), copy_term(what)})));
}

void throw_evaluation_error(const char* what) {
    throw EngineError(error_term(Term::compound("evaluation_error", {Term::atom(what)})));
}

}  // namespace eng
