#include "terms/trail.h"

namespace eng {

namespace detail {

// Never destroyed: bindings may still be undone by static destructors.
constinit Trail* the_trail = nullptr;

Trail& make_trail() {
    if (!the_trail) the_trail = new Trail;
    return *the_trail;
}

}  // namespace detail

void Trail::bind(VarCell* var, const Term& value) {
    var->bound = true;
    var->value = value;
    ++var->refs;
    entries_.push_back(var);
}

void Trail::undo_to(TrailMark mark) {
    while (entries_.size() > mark) {
        VarCell* var = entries_.back();
        entries_.pop_back();
        var->bound = false;
        var->value = Term();
        if (--var->refs == 0) destroy_cell(var);
    }
}

void Trail::forget_to(TrailMark mark) {
    while (entries_.size() > mark) {
        VarCell* var = entries_.back();
        entries_.pop_back();
        if (--var->refs == 0) destroy_cell(var);
    }
}

}  // namespace eng
