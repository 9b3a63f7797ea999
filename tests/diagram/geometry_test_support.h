// Shared helpers for the diagram geometry tests: a relation's result as
// quoted text, "fails" when it fails, or the formal part of the error it
// raises.
#pragma once

#include <string>

#include "helpers/parsed_terms.h"
#include "model/model_test_support.h"

namespace eng::testing {

inline const char* const fails = "fails";
inline const char* const zero_divisor = "evaluation_error(zero_divisor)";

// The relation binds the one variable it is given.
template <class Relation>
std::string result(Relation&& relation) {
    const Term r = Term::var();
    try {
        return relation(r) ? text(r) : fails;
    } catch (const EngineError& e) {
        return text(e.term().arg(0));
    }
}

}  // namespace eng::testing
