/*
 * Settles the steps of the blocks, then looks for dependency cycles that no ordering can satisfy.
 * The steps come first because the cycle test compares them. For each pair of a block M and a
 * later(B) dependency, one LaterCheck searches from B for blocks outside M's loops and, from each
 * candidate, searches back to M. The first cycle found ends the run with an exception.
 */
#include "compiler/loop_checks.h"

#include <optional>
#include <vector>

#include "compiler/antecedent_search.h"
#include "compiler/converted_blocks.h"
#include "compiler/looping_entries.h"
#include "compiler/step_assignment.h"
#include "compiler/update_instructions.h"
#include "frontend/progress_box.h"
#include "terms/error.h"
#include "terms/trail.h"

namespace eng {

namespace {

using namespace block_atoms;

const Atom same_test("=");
const Atom outside_test("outside_loop");

std::vector<Term> list_of_blocks(const Term& list) {
    std::vector<Term> out;
    if (!list_to_vector(list, out)) {
        if (list.is_var()) throw_instantiation_error();
        throw_type_error("list", list.deref());
    }
    for (Term& b : out) b = converted_block(b).term();
    return out;
}

int64_t phase_count(const Term& n) {
    const Term& d = n.deref();
    if (d.is_var()) throw_instantiation_error();
    if (!d.is_int()) throw_type_error("integer", d);
    return d.as_int();
}

void give_steps(const Term& blocks, const std::vector<Term>& all, const Term& phases, const Term& steppers) {
    const int64_t n = phase_count(phases);
    const std::vector<Term> stepping = list_of_blocks(steppers);
    tk_update_infobox(Term::atom("pl_sort"), Term(atoms::nil));
    sort_assignments(blocks, phases, Term::atom("no"));
    const Term after_phases = Term::integer(n + 1);
    // Steppers and what they need are marked before the rest, because marking fills in only blocks
    // that have no step yet. With N = 3 they get 4 and the blocks still open get 3; run first, the
    // last loop would put 3 on blocks that need 4.
    for (const Term& s : stepping) mark_unstepped(s, after_phases);
    update_antes_to_step(steppers, after_phases);
    for (const Term& b : all) mark_unstepped(b, phases);
    tk_update_infobox(Term::atom("pl_loop"), Term(atoms::nil));
}

// One block M and one of its later(B) dependencies.
class LaterCheck {
public:
    LaterCheck(const BlockView& m, const Term& b)
        : m_(m), b_(converted_block(b)), loopers_(remove_non_loopers(m.context())), step_(*m.info_field(2)) {}

    // The error for the first candidate that leads back to M, if any.  The
    // visit marks of both searches are gone when it returns.
    std::optional<Term> loop_error() {
        const TrailMark start = trail().mark();
        bool found = outside_loop(b_.term(), loopers_, step_) && leads_back(b_.term());
        if (!found) {
            const Term candidate = Term::var();
            // The callback's result steers the outer search: false from leads_back sends it on to
            // the next candidate, true stops it with error_ already set.
            found = find_antecedent(Term::list({b_.term()}), Term(outside_test), Term::integer(1),
                                    Term::compound(atoms::minus, {loopers_, step_}), candidate,
                                    [&] { return leads_back(candidate.deref()); });
        }
        // Rewinding on both outcomes keeps the marks of this pair from hiding blocks from the
        // search for the next pair.
        trail().undo_to(start);
        return found ? error_ : std::nullopt;
    }

private:
    // M is reached from F through plain dependencies of blocks that are no
    // updates; then the error names F.
    bool leads_back(const Term& f) {
        const Term reached = Term::var();
        if (!find_antecedent(Term::list({f}), Term(same_test), Term::integer(2), m_.term(), reached, [] { return true; }))
            return false;
        const BlockView fv(f);
        // A candidate counts as outside M's loop by its loops or by its step, so one that does run
        // inside the loops must differ in step. If M loops over [a, b], an F looping over [b]
        // gives the first error, and an F over [c, a, b] at another step gives the second.
        if (!runs_inside_loops(f, loopers_))
            error_ = Term::compound("condition_outside_loop", {m_.target(), b_.target(), fv.target()});
        else
            error_ = Term::compound("mixed_phase_loop", {m_.target(), fv.target(), step_, *fv.info_field(2)});
        return true;
    }

    const BlockView& m_;
    BlockView b_;
    Term loopers_;
    Term step_;
    std::optional<Term> error_;
};

void check_loops(const std::vector<Term>& all) {
    for (const Term& block : all) {
        const BlockView m(block);
        for (Term d = m.deps(); d.is_cons(); d = d.arg(1).deref()) {
            const Term& entry = d.arg(0).deref();
            if (!entry.is_compound(later, 1) || !is_block(entry.arg(0))) continue;
            LaterCheck check(m, entry.arg(0));
            if (const std::optional<Term> error = check.loop_error()) raise_exception(*error);
        }
    }
}

}  // namespace

void check_functions(const Term& blocks, const Term& phases, const Term& steppers) {
    const std::vector<Term> all = list_of_blocks(blocks);
    give_steps(blocks, all, phases, steppers);
    check_loops(all);
}

}  // namespace eng
