// Every answer of a relation for one variable, copied out in order, so
// that a caller may send front-end commands (which can run nested goals)
// while it goes through them.
#pragma once

#include <vector>

#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {

template <class Relation>
std::vector<Term> collected_answers(const Term& var, Relation&& relation) {
    std::vector<Term> found;
    TrailScope undo;
    relation([&] {
        found.push_back(copy_term(var));
        return false;
    });
    return found;
}

}  // namespace eng
