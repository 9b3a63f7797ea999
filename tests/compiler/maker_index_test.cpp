/*
 * Checks that MakerIndex leads to the same target as a scan of the whole list: the first, in the
 * order added, that unifies with the token. The index proposes positions and the callback does the
 * real unification, so a surplus candidate does no harm but a missed one can change the answer.
 * Trial unifications are undone each time, as targets and tokens can share variables.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

#include "block_terms.h"
#include "compiler/maker_index.h"

namespace eng::testing {
namespace {

// Random small terms over a few symbols, with fresh and shared variables,
// some deep and some with long lists, so that every case of the shape
// matching comes up: wildcards on either side, cut-off depth and length.
class TermMaker {
public:
    explicit TermMaker(unsigned seed) : rng_(seed) {}

    Term make(unsigned depth = 0) {
        // Beyond depth 8 only cases 0 to 4 can be picked, all of them leaves, which ends the
        // recursion.
        const unsigned pick = roll(depth > 8 ? 5 : 10);
        switch (pick) {
        case 0: return Term::atom("a");
        case 1: return Term::atom("b");
        case 2: return Term::integer(roll(2));
        case 3: return Term::var();
        case 4: return shared_[roll(shared_.size())];
        case 5: return Term::compound("f", {make(depth + 1)});
        case 6: return Term::compound("g", {make(depth + 1), make(depth + 1)});
        case 7: return Term::compound("arr", {make(depth + 1), Term::atom(roll(2) ? "v" : "w"), list(depth + 1)});
        case 8: {
            Term t = make(depth + 4);
            for (unsigned i = 0; i < 8; ++i) t = Term::compound("f", {t});
            return t;
        }
        default: return Term::compound("lastvalue", {make(depth + 1)});
        }
    }

private:
    Term list(unsigned depth) {
        std::vector<Term> items;
        // About half the lists have 0 to 2 items, the others 20 to 29.
        const unsigned n = roll(2) ? roll(3) : 20 + roll(10);
        for (unsigned i = 0; i < n; ++i) items.push_back(roll(3) ? Term::atom("i") : make(depth + 1));
        return Term::list(items);
    }
    unsigned roll(std::size_t n) { return static_cast<unsigned>(rng_() % n); }

    std::mt19937 rng_;
    std::vector<Term> shared_{Term::var(), Term::var(), Term::var()};
};

class MakerIndexTest : public TermsTest {};

std::optional<uint32_t> first_by_scan(const std::vector<Term>& targets, const Term& token) {
    for (uint32_t i = 0; i < targets.size(); ++i) {
        // Ends with each round, also on return, so no try leaves bindings that would change how
        // the next target matches.
        TrailScope undo;
        if (unify(targets[i], token)) return i;
    }
    return std::nullopt;
}

std::optional<uint32_t> first_by_index(const MakerIndex& index, const std::vector<Term>& targets, const Term& token) {
    std::optional<uint32_t> found;
    index.first_match(token, [&](uint32_t i) {
        TrailScope undo;
        // False asks for the next candidate; true ends the search.
        if (!unify(targets[i], token)) return false;
        found = i;
        return true;
    });
    return found;
}

TEST_F(MakerIndexTest, ChoosesTheSameTargetAsAScanInListOrder) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        TermMaker maker(seed);
        std::vector<Term> targets;
        MakerIndex index;
        for (int i = 0; i < 60; ++i) {
            targets.push_back(maker.make());
            index.add(targets.back());
        }
        for (int i = 0; i < 200; ++i) {
            const Term token = maker.make();
            EXPECT_EQ(first_by_index(index, targets, token), first_by_scan(targets, token))
                << "seed " << seed << ", token " << debug_text(token);
        }
    }
}

// Target 0 is indexed as t(x) and becomes t(a) only afterwards. For t(b) the index may still offer
// it; the unification then rejects it and target 1 is found.
TEST_F(MakerIndexTest, StaysASupersetWhenTargetsAreBoundAfterIndexing) {
    const Term x = Term::var();
    const std::vector<Term> targets{Term::compound("t", {x}), Term::compound("t", {Term::atom("b")})};
    MakerIndex index;
    for (const Term& t : targets) index.add(t);
    bind(x, Term::atom("a"));
    EXPECT_EQ(first_by_index(index, targets, term("t(b)")), std::optional<uint32_t>(1));
    EXPECT_EQ(first_by_index(index, targets, term("t(a)")), std::optional<uint32_t>(0));
    EXPECT_EQ(first_by_index(index, targets, term("t(c)")), std::nullopt);
}

}  // namespace
}  // namespace eng::testing
