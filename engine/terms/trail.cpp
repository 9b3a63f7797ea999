#include "terms/trail.h"

namespace eng {

Trail& trail() {
    // Never destroyed: bindings may still be undone by static destructors.
    static Trail& instance = *new Trail;
    return instance;
}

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
