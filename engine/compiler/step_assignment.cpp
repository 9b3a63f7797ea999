#include "compiler/step_assignment.h"

#include <unordered_set>
#include <vector>

#include "compiler/converted_blocks.h"
#include "terms/error.h"
#include "terms/trail.h"

namespace eng {

namespace {

using namespace block_atoms;

const Atom yes_flag("yes");

int64_t integer_of(const Term& t) {
    const Term i = t.deref();
    if (i.is_var()) throw_instantiation_error();
    if (!i.is_int()) throw_type_error("integer", i);
    return i.as_int();
}

// One sweep: its step and flag, and the blocks known to refuse it.  A block
// that was being asked when an attempt was refused leads, through blocks
// that are asked too, to a dependency that refuses.  None of those blocks
// can take the step later in the sweep, since any attempt to give them one
// would ask the same chain; so a later attempt that reaches one of them is
// refused at once instead of walking the chain again.
struct Sweep {
    Term step;
    int64_t number;
    bool yes;
    std::unordered_set<const void*> refused;

    Sweep(const Term& s, const Term& flag) : step(s.deref()), number(integer_of(s)), yes(flag.is_atom(yes_flag)) {}
};

const void* identity(const BlockView& b) { return b.info().compound_cell(); }

bool depends_on_step(const BlockView& b) {
    for (Term d = b.deps(); d.is_cons(); d = d.arg(1).deref())
        if (d.arg(0).is_atom(on_step)) return true;
    return false;
}

// The block takes the sweep's step by its phase alone.
bool phase_reached(const BlockView& b, const Sweep& s) {
    return s.number >= integer_of(*b.info_field(1)) && (s.yes || depends_on_step(b));
}

// What one dependency says about the sweep's step, when no block has to be
// asked: admits, refuses, or the block that decides.
enum class Answer { admits, refuses, ask_block };

Answer answer_of(const Term& d, const Sweep& s, Term& block) {
    if (d.is_atom(on_reset)) return s.number >= 0 ? Answer::admits : Answer::refuses;
    if (d.is_compound(earlier, 1) || d.is_compound(can_find_id, 1)) return Answer::admits;
    if (is_block(d)) {
        block = d;
        return Answer::ask_block;
    }
    if ((d.is_compound(later, 1) || d.is_compound(this_step, 1)) && is_block(d.arg(0))) {
        block = d.arg(0).deref();
        return Answer::ask_block;
    }
    return Answer::refuses;
}

// goes_this_step without recursion: the blocks whose dependencies are being
// asked are a stack of dependency lists.  Every dependency must admit the
// step, so the first refusal anywhere refuses the whole attempt, and the
// trail takes back every step it set.
bool goes(const Term& block, Sweep& s) {
    const BlockView first = converted_block(block);
    if (!first.info_field(2)->is_var()) return true;
    const TrailMark attempt = trail().mark();
    // The blocks being asked, each with the rest of its dependencies; each
    // is a dependency of the one below it.
    struct Asking {
        const void* block;
        Term deps;
    };
    std::vector<Asking> asking;
    auto refuse = [&] {
        for (const Asking& a : asking) s.refused.insert(a.block);
        trail().undo_to(attempt);
        return false;
    };
    // Gives a block without a step the sweep's step; true when its phase
    // settles it, else its dependencies are asked.
    auto take_step = [&](const BlockView& b) {
        bind(*b.info_field(2), s.step);
        if (!phase_reached(b, s)) asking.push_back({identity(b), b.deps()});
    };
    if (s.refused.count(identity(first))) return false;
    take_step(first);
    while (!asking.empty()) {
        Term& deps = asking.back().deps;
        if (!deps.is_cons()) {
            asking.pop_back();
            continue;
        }
        const Term d = deps.arg(0).deref();
        deps = deps.arg(1).deref();
        Term maker;
        switch (answer_of(d, s, maker)) {
        case Answer::admits: break;
        case Answer::refuses: return refuse();
        case Answer::ask_block: {
            const BlockView b = converted_block(maker);
            if (!b.info_field(2)->is_var()) break;
            if (s.refused.count(identity(b))) return refuse();
            take_step(b);
        }
        }
    }
    return true;
}

}  // namespace

bool goes_this_step(const Term& block, const Term& step, const Term& flag) {
    Sweep s(step, flag);
    return goes(block, s);
}

void check_this_step(const Term& block, const Term& step, const Term& flag) { goes_this_step(block, step, flag); }

bool cond_goes(const Term& dependency, const Term& step, const Term& flag) {
    Sweep s(step, flag);
    Term maker;
    switch (answer_of(dependency.deref(), s, maker)) {
    case Answer::admits: return true;
    case Answer::refuses: return false;
    case Answer::ask_block: break;
    }
    return goes(maker, s);
}

void sort_assignments(const Term& blocks, const Term& last, const Term& flag) {
    const int64_t final_step = integer_of(last);
    if (final_step < -2)
        throw EngineError(error_term(Term::compound("domain_error", {Term::atom("step"), last.deref()})));
    std::vector<Term> all;
    if (!list_to_vector(blocks, all)) {
        if (blocks.is_var()) throw_instantiation_error();
        throw_type_error("list", blocks.deref());
    }
    // Most blocks take a step in the first sweeps; the later ones look only
    // at each block's step, held once here.
    std::vector<const Term*> steps;
    steps.reserve(all.size());
    for (const Term& b : all) steps.push_back(converted_block(b).info_field(2));
    const Term yes = Term(yes_flag);
    for (int64_t step = -2; step <= final_step; ++step) {
        Sweep sweep(Term::integer(step), step == final_step ? flag : yes);
        for (std::size_t i = 0; i < all.size(); ++i)
            if (steps[i]->is_var()) goes(all[i], sweep);
    }
}

}  // namespace eng
