#include "terms/trail.h"

#include <algorithm>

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
    if (entries_.size() == entries_.capacity()) grow();
    var->bound = true;
    var->value = value;
    ++var->refs;
    entries_.push_back(var);
}

// undo_to adds a floor without asking for memory, since it runs in
// destructors and where memory has run out.  The floors' marks rise and
// each lies below the trail's length when it is added, so there are never
// more floors than entries: the floors grow with the entries.
void Trail::grow() {
    const std::size_t capacity = std::max<std::size_t>(64, 2 * entries_.capacity());
    floors_.reserve(capacity);
    entries_.reserve(capacity);
}

void Trail::undo_to(TrailMark mark) {
    if (entries_.size() > mark) {
        ++undos_;
        while (!floors_.empty() && floors_.back().second >= mark) floors_.pop_back();
        floors_.emplace_back(undos_, mark);
    }
    while (entries_.size() > mark) {
        VarCell* var = entries_.back();
        entries_.pop_back();
        var->bound = false;
        var->value = Term();
        if (--var->refs == 0) destroy_cell(var);
    }
}

TrailMark Trail::lowest_undo_since(TrailStamp since) const {
    const auto first_after = std::upper_bound(floors_.begin(), floors_.end(), since.undos,
                                              [](uint64_t undos, const auto& floor) { return undos < floor.first; });
    return first_after == floors_.end() ? since.mark : std::min(since.mark, first_after->second);
}

void Trail::forget_to(TrailMark mark) {
    while (entries_.size() > mark) {
        VarCell* var = entries_.back();
        entries_.pop_back();
        if (--var->refs == 0) destroy_cell(var);
    }
}

}  // namespace eng
