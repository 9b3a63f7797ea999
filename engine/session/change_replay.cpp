#include "session/change_replay.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "model/database.h"
#include "session/undo_ring.h"
#include "support/spare_room.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom add_a("add"), remove_a("remove"), forward_a("forward"), reverse_a("reverse");

// The passes of an enactment, the entries they take by whether those
// undo or do the change and whether their facts are existence facts.
struct Pass {
    bool undone;     // the entries the direction undoes: their facts leave
    bool existence;  // their facts are existence facts, or all but those
};
constexpr Pass passes[] = {{true, false}, {true, true}, {false, true}, {false, false}};

// A property fact already there is not added twice: a restore into a new
// model meets the properties a new model starts with.
bool present_property(const Term& fact) {
    const Term& f = fact.deref();
    const bool property = f.is_compound(Atom("node_refinement"), 3) || f.is_compound(Atom("node_attribute"), 3) ||
                          f.is_compound(Atom("arc_info"), 3);
    return property && is_ground(f) && query_model(f);
}

// One action: the fact taken out, or put in.  True when the store changed.
bool act(bool retracting, const Term& fact) {
    TrailScope undo;
    if (retracting) return my_retract(fact);
    return !present_property(fact) && my_assert(fact);
}

bool in_pass(const Pass& pass, bool added, const Term& fact, bool forward) {
    return pass.undone == (added != forward) && pass.existence == exist_pred(fact);
}

}  // namespace

const Term* entry_fact(const Term& entry, bool& added) {
    const Term& e = entry.deref();
    if (e.is_compound(add_a, 1)) added = true;
    else if (e.is_compound(remove_a, 1)) added = false;
    else return nullptr;
    return &e.arg(0);
}

bool exist_pred(const Term& fact) {
    static const Atom is_node_a("is_node"), is_arc_a("is_arc");
    const Term& f = fact.deref();
    return f.is_compound(is_node_a, 1) || f.is_compound(is_arc_a, 1);
}

Enactment::Enactment(std::vector<Term> entries, const Term& direction) : entries_(std::move(entries)) {
    const Term& d = direction.deref();
    forward_ = d.is_atom(forward_a);
    if (!forward_ && !d.is_atom(reverse_a)) entries_.clear();
    // Room to note every action before the first is made.
    done_.assign(entries_.size(), false);
}

void Enactment::enact() {
    try {
        for (const Pass& pass : passes) {
            for (std::size_t i = 0; i < entries_.size(); ++i) {
                bool added = false;
                const Term* fact = entry_fact(entries_[i], added);
                if (fact && in_pass(pass, added, *fact, forward_)) done_[i] = act(pass.undone, *fact);
            }
        }
    } catch (...) {
        run_on_spare_room([&] { take_back(); });
        throw;
    }
}

bool Enactment::taken_back() const { return std::find(done_.begin(), done_.end(), true) == done_.end(); }

void Enactment::take_back() {
    // The passes newest first, each action reversed: what was put in
    // leaves, which gives back the memory that putting back what left
    // takes.  What left goes back in the order it left, as a step that
    // puts it in would: the parts of a node come back in their order.
    const auto reverse = [&](const Pass& pass, std::size_t i) {
        bool added = false;
        const Term* fact = entry_fact(entries_[i], added);
        if (!done_[i] || !in_pass(pass, added, *fact, forward_)) return;
        act(!pass.undone, *fact);
        done_[i] = false;
    };
    for (auto pass = std::rbegin(passes); pass != std::rend(passes); ++pass) {
        if (pass->undone)
            for (std::size_t i = 0; i < entries_.size(); ++i) reverse(*pass, i);
        else
            for (std::size_t i = entries_.size(); i-- > 0;) reverse(*pass, i);
    }
}

void enact_list(std::vector<Term> entries, const Term& direction) { Enactment(std::move(entries), direction).enact(); }

void enact_each(FunctionRef<void(FunctionRef<bool(bool added, const Term& fact)>)> each, bool forward) {
    for (const Pass& pass : passes)
        each([&](bool added, const Term& fact) {
            if (!in_pass(pass, added, fact, forward)) return false;
            act(pass.undone, fact);
            return true;
        });
}

void enact_list(const Term& entries, const Term& direction) {
    std::vector<Term> items;
    if (list_to_vector(entries, items)) enact_list(std::move(items), direction);
}

void enact_changes(const Term& model, const Term& slot, const Term& direction) {
    const Term& s = slot.deref();
    if (!s.is_int()) return;
    std::vector<Term> entries = slot_entries(model, static_cast<int>(s.as_int()));
    if (entries.empty()) return;
    sort_terms(entries, true);
    enact_list(std::move(entries), direction);
}

}  // namespace eng
