// Exceptions that carry a term.  Every error of the engine travels as an
// EngineError: front-end errors, slipup(Text), aborted, and the term
// services' own errors in the standard error(Formal, Context) form.
#pragma once

#include <exception>
#include <string>

#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {

class EngineError : public std::exception {
public:
    explicit EngineError(Term ball);
    const Term& term() const { return ball_; }
    const char* what() const noexcept override { return text_.c_str(); }

private:
    Term ball_;
    std::string text_;
};

// Raises a copy of t (later undoing of bindings cannot change it); an
// unbound t raises an instantiation error instead.
[[noreturn]] void raise_exception(const Term& t);

// The standard error terms, error(Formal, Context).
Term error_term(const Term& formal, const Term& context = Term::var());
[[noreturn]] void throw_instantiation_error();
[[noreturn]] void throw_type_error(const char* type, const Term& culprit);
[[noreturn]] void throw_existence_error(const char* kind, const Term& what);
[[noreturn]] void throw_evaluation_error(const char* what);

// resource_error(memory): how the engine names memory running out (a
// std::bad_alloc) to the front end and to the modeller.
Term memory_error();

// Runs goal(); when it raises an exception whose term unifies with pattern,
// the goal's bindings are undone, pattern is unified with the exception term
// and handler() runs in the goal's place.  Other exceptions pass on.
template <class Goal, class Handler>
bool on_exception(const Term& pattern, Goal&& goal, Handler&& handler) {
    const TrailMark m = trail().mark();
    try {
        return goal();
    } catch (const EngineError& e) {
        trail().undo_to(m);
        if (!unify(pattern, e.term())) throw;
        return handler();
    }
}

namespace detail {
// Carries an exception raised by a continuation through the on_exception
// whose goal called that continuation: the caller's own code raised it, so
// that on_exception must not handle it.
struct ContinuationEscape {
    const void* owner;
    std::exception_ptr original;
};
}  // namespace detail

// on_exception for a goal with several answers: goal(k2) calls k2 once per
// answer, and k is asked for each.  Exceptions raised by k itself pass
// through unhandled, as they come from after the guarded goal.
template <class Goal, class Handler>
bool on_exception(const Term& pattern, Goal&& goal, Handler&& handler, Cont k) {
    const TrailMark m = trail().mark();
    const int tag = 0;
    auto guarded_k = [&]() -> bool {
        try {
            return k();
        } catch (const EngineError&) {
            throw detail::ContinuationEscape{&tag, std::current_exception()};
        }
    };
    try {
        return goal(Cont(guarded_k));
    } catch (const detail::ContinuationEscape& escape) {
        if (escape.owner == &tag) std::rethrow_exception(escape.original);
        throw;
    } catch (const EngineError& e) {
        trail().undo_to(m);
        if (!unify(pattern, e.term())) throw;
        return handler(k);
    }
}

}  // namespace eng
