// Value types, promotion and the match of argument units against a
// signature, over a few unit facts (m and s as base units; the prefix k
// gives km).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "equations/units.h"
#include "equations/value_types.h"
#include "signature_texts.h"
#include "terms/unify.h"
#include "unit_facts_fixture.h"

namespace eng {
namespace {

using testing::each_answer;
using testing::shown;
using testing::term;
using Strings = std::vector<std::string>;

class ValueTypes : public testing::UnitFactsTest {};

// The whole goal as it stands after its first answer, or "fails".
template <class Relation>
std::string first_answer(const Term& goal, Relation&& relation) {
    // The mark is taken before the relation runs, so whatever the relation binds, whether it holds
    // or fails, is undone by the undo_to below and the goal leaves the helper as open as it came
    // in.
    const TrailMark mark = trail().mark();
    const bool held = relation();
    // The text has to be made before the trail is undone. Afterwards the variables of goal would
    // be unbound again and every expected binding would read as _A or _B.
    std::string out = held ? shown(goal) : "fails";
    trail().undo_to(mark);
    return out;
}

// The arguments are subterms of g and share its variables, so what promote_arg binds shows up when
// the whole goal is printed. Relations are called directly; the functor in the text only holds the
// four arguments together.
std::string after_promote_arg(std::string_view goal_text) {
    const Term g = term(goal_text);
    return first_answer(g, [&] { return promote_arg(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
}

// Works as after_promote_arg does, with five arguments. A variable written twice in the goal text,
// such as E in [a(E), a(E)], is one variable for the call, which is what lets the cases test
// shared enumerations.
std::string after_try_units(std::string_view goal_text) {
    const Term g = term(goal_text);
    return first_answer(g, [&] { return try_units(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4)); });
}

TEST_F(ValueTypes, UsesAsGivesElevenPairsInRowOrderAndNothingForOtherFroms) {
    const Term pair = term("F-T");
    // The pair is printed at each answer, so the list checks both the rows and their order. Later
    // tests rely on that order: the closure below walks these rows, and a moved row would change
    // its answers too.
    EXPECT_EQ(each_answer(pair, [&](Cont k) { return uses_as(pair.arg(0), pair.arg(1), k); }),
              (Strings{"any-boolean", "any-a(_A)", "any-n(_A)", "any-uint64_t", "any-real", "boolean-cond_spec",
                       "n(_A)-const_int", "const_int-int", "const_int-const_ratio", "const_ratio-1", "int-1"}));
    // Apart from numeric and m*s, which are in no row, these terms occur in the table only on the
    // right side. With From bound to one of them no row may answer, so the promotion closure ends
    // there.
    for (const char* from : {"1", "m*s", "cond_spec", "real", "a(x)", "uint64_t", "numeric"})
        EXPECT_TRUE(each_answer(pair, [&](Cont k) { return uses_as(term(from), Term::var(), k); }).empty()) << from;
}

// Every answer of promote_unit(From, T), in order: the closure keeps no
// visited set, so 1 comes twice from const_int.
TEST_F(ValueTypes, PromotionsOfEachTypeComeInClosureOrder) {
    struct Case {
        const char* from;
        Strings to;
    };
    // Each type answers itself first and then follows its rows depth first. For const_int that is
    // const_int, then int and from int 1, then const_ratio and from it 1 again. For any, cond_spec
    // comes right after boolean because boolean's own row is followed before the next row of any.
    const Case cases[] = {
        {"any",
         {"any", "boolean", "cond_spec", "a(_A)", "n(_A)", "const_int", "int", "1", "const_ratio", "1", "uint64_t",
          "real"}},
        {"boolean", {"boolean", "cond_spec"}},
        {"n(colour)", {"n(colour)", "const_int", "int", "1", "const_ratio", "1"}},
        {"const_int", {"const_int", "int", "1", "const_ratio", "1"}},
        {"int", {"int", "1"}},
        {"const_ratio", {"const_ratio", "1"}},
        {"cond_spec", {"cond_spec"}},
        {"a(colour)", {"a(colour)"}},
        {"1", {"1"}},
        {"uint64_t", {"uint64_t"}},
        {"real", {"real"}},
        {"m/s", {"m/s"}},
        {"channel", {"channel"}},
    };
    for (const Case& c : cases) {
        // A fresh variable for each case keeps one enumeration from narrowing the next. The check
        // after the enumeration then shows that the last answer's binding was taken back as well.
        const Term to = Term::var();
        EXPECT_EQ(each_answer(to, [&](Cont k) { return promote_unit(term(c.from), to, k); }), c.to) << c.from;
        EXPECT_TRUE(to.is_var()) << "bindings of " << c.from << " were left behind";
    }
}

TEST_F(ValueTypes, PromotionTestsWithBothSidesBound) {
    struct Case {
        const char* from;
        const char* to;
        std::size_t answers;
    };
    // The counts are numbers of paths, not of distinct types: const_int reaches 1 through int and
    // through const_ratio, hence 2, while n(e) reaches const_ratio by one path. A unit promotes to
    // itself, so m to m gives 1, but m/m is compared as a term and not simplified, so it does not
    // reach 1.
    const Case cases[] = {
        {"int", "real", 0},       {"real", "1", 0},        {"1", "real", 0},       {"const_int", "1", 2},
        {"n(e)", "const_ratio", 1}, {"any", "1", 2},       {"boolean", "int", 0},  {"a(e)", "a(f)", 0},
        {"int", "const_int", 0},  {"m", "m", 1},           {"m/m", "1", 0},
    };
    for (const Case& c : cases) {
        std::size_t seen = 0;
        // The continuation counts and then returns false, which refuses the answer and sends the
        // search on to the next one. Returning true would stop at the first and hide the double
        // answers.
        promote_unit(term(c.from), term(c.to), [&] { return ++seen, false; });
        EXPECT_EQ(seen, c.answers) << c.from << " to " << c.to;
        // The form without a continuation only tells whether there is an answer, so it must agree
        // with the count being above zero, also where the count is 2.
        EXPECT_EQ(promote_unit(term(c.from), term(c.to)), c.answers > 0) << c.from << " to " << c.to;
    }
}

TEST_F(ValueTypes, PromotionWithUnboundFromAnswersTheLeftSidesThatReachTo) {
    const Term from = Term::var();
    // The target itself is answered first, then the left sides in row order. The row any-n(_A)
    // brings in any, because n leads on to const_int and from there to const_ratio; int is absent
    // since its only row leads to 1.
    EXPECT_EQ(each_answer(from, [&](Cont k) { return promote_unit(from, Term::atom("const_ratio"), k); }),
              (Strings{"const_ratio", "any", "n(_A)", "const_int"}));
    // Without a continuation the first answer's binding stays in place, unlike in the enumeration
    // above, which has to leave from unbound for this call to start from an open variable.
    ASSERT_TRUE(promote_unit(from, Term::atom("const_ratio")));
    EXPECT_EQ(shown(from), "const_ratio");
}

TEST_F(ValueTypes, ValueTypesComeInSearchOrder) {
    const Term type = Term::var();
    // The order matters to callers that take the first answer. The enumeration type comes with its
    // own variable open, and any is not among the answers, which the next check confirms for a
    // bound argument.
    EXPECT_EQ(each_answer(type, [&](Cont k) { return value(type, k); }),
              (Strings{"int", "boolean", "a(_A)", "real"}));
    EXPECT_TRUE(each_answer(type, [&](Cont k) { return value(Term::atom("any"), k); }).empty());
}

// promote_arg(ArgUnits, Wanted, Shared, Scale) after its first answer.
TEST_F(ValueTypes, ArgumentUnitsFitParameterTypes) {
    struct Case {
        const char* goal;
        const char* after;
    };
    // Shared and Scale are results as well as conditions. With Shared already km, an argument in m
    // gets the scale 1*(1.0/1000.0), since one metre is a thousandth of a kilometre; the scale
    // stays an unevaluated term, so the expected text shows the factors. Where no physical unit is
    // involved Shared stays open, printed as _A, and the scale is 1.
    const Case cases[] = {
        // real parameters: the first convertible unit fixes Shared, later
        // ones convert into it; value types reach real only through 1
        {"promote_arg(km, real, S, C)", "promote_arg(km,real,km,1)"},
        {"promote_arg(m, real, km, C)", "promote_arg(m,real,km,1*(1.0/1000.0))"},
        {"promote_arg(m, real, m, C)", "promote_arg(m,real,m,1)"},
        {"promote_arg(s, real, m, C)", "fails"},
        {"promote_arg(const_int, real, S, C)", "promote_arg(const_int,real,1,1)"},
        {"promote_arg(n(e), real, S, C)", "promote_arg(n(e),real,1,1)"},
        {"promote_arg(const_ratio, real, S, C)", "promote_arg(const_ratio,real,1,1)"},
        {"promote_arg(int, real, m, C)", "fails"},
        {"promote_arg(real, real, S, C)", "promote_arg(real,real,_A,1)"},
        {"promote_arg(real, real, m, C)", "promote_arg(real,real,m,1)"},
        {"promote_arg(furlong, real, S, C)", "fails"},
        {"promote_arg(boolean, real, S, C)", "fails"},
        {"promote_arg(any, real, S, C)", "promote_arg(any,real,_A,1)"},
        {"promote_arg(any, real, m, C)", "promote_arg(any,real,m,1)"},
        // unbound units join Shared whatever is wanted
        {"promote_arg(U, int, S, C)", "promote_arg(_A,int,_A,1)"},
        {"promote_arg(U, real, km, C)", "promote_arg(km,real,km,1)"},
        // the dimensionless parameter takes 1 and the integer types only
        {"promote_arg(1, 1, S, C)", "promote_arg(1,1,_A,1)"},
        {"promote_arg(int, 1, S, C)", "promote_arg(int,1,_A,1)"},
        {"promote_arg(const_ratio, 1, S, C)", "promote_arg(const_ratio,1,_A,1)"},
        {"promote_arg(m, 1, S, C)", "fails"},
        {"promote_arg(m/m, 1, S, C)", "fails"},
        {"promote_arg(real, 1, S, C)", "fails"},
        // integer, ratio and truth types
        {"promote_arg(n(e), int, S, C)", "promote_arg(n(e),int,_A,1)"},
        {"promote_arg(const_int, int, S, C)", "promote_arg(const_int,int,_A,1)"},
        {"promote_arg(int, const_int, S, C)", "fails"},
        {"promote_arg(const_int, const_ratio, S, C)", "promote_arg(const_int,const_ratio,_A,1)"},
        {"promote_arg(int, const_ratio, S, C)", "fails"},
        {"promote_arg(boolean, cond_spec, S, C)", "promote_arg(boolean,cond_spec,_A,1)"},
        {"promote_arg(cond_spec, boolean, S, C)", "fails"},
        {"promote_arg(int, boolean, S, C)", "fails"},
        // enumerations bind the signature's open Enum
        {"promote_arg(a(colour), a(E), S, C)", "promote_arg(a(colour),a(colour),_A,1)"},
        {"promote_arg(a(colour), a(size), S, C)", "fails"},
        {"promote_arg(n(colour), n(E), S, C)", "promote_arg(n(colour),n(colour),_A,1)"},
        {"promote_arg(n(colour), a(E), S, C)", "fails"},
        {"promote_arg(any, a(E), S, C)", "promote_arg(any,a(_A),_B,1)"},
        // any as a parameter, and kinds that are no value types
        {"promote_arg(any, any, S, C)", "promote_arg(any,any,_A,1)"},
        {"promote_arg(int, any, S, C)", "fails"},
        {"promote_arg(uint64_t, uint64_t, S, C)", "promote_arg(uint64_t,uint64_t,_A,1)"},
        {"promote_arg(uint64_t, real, S, C)", "fails"},
        {"promote_arg(channel, channel, S, C)", "promote_arg(channel,channel,_A,1)"},
        {"promote_arg(int, channel, S, C)", "fails"},
        // an open Wanted is tried as real first, else takes the promotion
        {"promote_arg(m, W, S, C)", "promote_arg(m,real,m,1)"},
        {"promote_arg(const_int, W, S, C)", "promote_arg(const_int,const_int,_A,1)"},
        {"promote_arg(boolean, W, S, C)", "promote_arg(boolean,boolean,_A,1)"},
        // a scale given as 1 accepts no conversion
        {"promote_arg(m, real, km, 1)", "fails"},
        {"promote_arg(km, real, km, 1)", "promote_arg(km,real,km,1)"},
    };
    for (const Case& c : cases) EXPECT_EQ(after_promote_arg(c.goal), c.after) << c.goal;
}

// After a fit as a real no further promotion is tried: const_int against
// an open type answers const_int and int, then real through 1, and
// never const_ratio or the second 1.
TEST_F(ValueTypes, FitAsARealEndsTheAnswersOfOneArgument) {
    // The minus sign groups to the left, so W-S-C is (W-S)-C: the wanted type and the shared unit
    // sit inside g.arg(0), and the scale is g.arg(1).
    const Term g = term("W-S-C");
    const Term units = Term::atom("const_int");
    const Term &wanted = g.arg(0).arg(0), &shared = g.arg(0).arg(1), &scale = g.arg(1);
    // Traced through the promotions of const_int: const_int and int are no reals, so each is taken
    // as the wanted type itself with the shared unit open. The third promotion, 1, fits as a real
    // and fixes the shared unit to 1, which ends the answers.
    EXPECT_EQ(each_answer(g, [&](Cont k) { return promote_arg(units, wanted, shared, scale, k); }),
              (Strings{"const_int-_A-1", "int-_A-1", "real-1-1"}));
}

// try_units(ResultType, ArgTypes, ArgUnits, ResultUnits, Scales) after its
// answer.
TEST_F(ValueTypes, CallsMatchTheirSignatures) {
    struct Case {
        const char* goal;
        const char* after;
    };
    // The first argument with a convertible unit decides the shared unit, so order shows in the
    // scales: [km, m] gives km with 1 and 1.0/1000.0, [m, km] gives m with 1 and 1000.0/1.0. A
    // const_int fixes the shared unit to 1, which then clashes with m in either order, whereas
    // real and any leave it open for a later argument. If nobody fixes it, a real result gets the
    // unit 1, and lists of unequal length do not match.
    const Case cases[] = {
        {"try_units(real, [real, real], [km, m], R, S)", "try_units(real,[real,real],[km,m],km,[1,1*(1.0/1000.0)])"},
        {"try_units(real, [real, real], [m, km], R, S)", "try_units(real,[real,real],[m,km],m,[1,1*(1000.0/1.0)])"},
        {"try_units(real, [real, real], [const_int, m], R, S)", "fails"},
        {"try_units(real, [real, real], [m, const_int], R, S)", "fails"},
        {"try_units(real, [real, real], [m, s], R, S)", "fails"},
        {"try_units(real, [real, real], [const_int, int], R, S)",
         "try_units(real,[real,real],[const_int,int],1,[1,1])"},
        {"try_units(real, [real, real], [real, m], R, S)", "try_units(real,[real,real],[real,m],m,[1,1])"},
        {"try_units(real, [], [], R, S)", "try_units(real,[],[],1,[])"},
        {"try_units(real, [real], [any], R, S)", "try_units(real,[real],[any],1,[1])"},
        {"try_units(real, [real, real], [any, km], R, S)", "try_units(real,[real,real],[any,km],km,[1,1])"},
        {"try_units(int, [int, int], [const_int, n(E)], R, S)", "try_units(int,[int,int],[const_int,n(_A)],int,[1,1])"},
        {"try_units(real, [real, real, real], [m, m], R, S)", "fails"},
        {"try_units(real, [real, real], [m, m, m], R, S)", "fails"},
        {"try_units(boolean, [any], [int], R, S)", "fails"},
        // unbound units end in the shared unit, whichever argument comes first
        {"try_units(real, [real, real], [U, km], R, S)", "try_units(real,[real,real],[km,km],km,[1,1])"},
        {"try_units(real, [real, real], [km, U], R, S)", "try_units(real,[real,real],[km,km],km,[1,1])"},
        // one Enum for both parameters
        {"try_units(cond_spec, [a(E), a(E)], [a(colour), a(colour)], R, S)",
         "try_units(cond_spec,[a(colour),a(colour)],[a(colour),a(colour)],cond_spec,[1,1])"},
        {"try_units(cond_spec, [a(E), a(E)], [a(colour), a(size)], R, S)", "fails"},
        {"try_units(a(E), [a(E)], [a(colour)], R, S)", "try_units(a(colour),[a(colour)],[a(colour)],a(colour),[1])"},
        // open types of a user function: the result type becomes real when
        // the match leaves it open
        {"try_units(T, [T], [const_int], R, S)", "try_units(const_int,[const_int],[const_int],const_int,[1])"},
        {"try_units(T, [W], [m], R, S)", "try_units(real,[real],[m],m,[1])"},
        {"try_units(T, [], [], R, S)", "try_units(real,[],[],1,[])"},
        // bound result units are checked
        {"try_units(real, [real], [m], 1, S)", "try_units(real,[real],[m],1,[1])"},
        {"try_units(real, [real], [m], s, S)", "fails"},
    };
    for (const Case& c : cases) EXPECT_EQ(after_try_units(c.goal), c.after) << c.goal;
}

// A match that fails late leaves the caller's terms as they were, though
// earlier arguments had bound them.
TEST_F(ValueTypes, FailedMatchUndoesItsBindings) {
    // The first two arguments match and bind E, X and U before s fails against int. Separate names
    // _A, _B and _C in the text below prove that these links were undone, not merely that the call
    // returned false.
    const Term g = term("try_units(boolean, [a(E), a(E), int], [a(X), U, s], R, S)");
    EXPECT_FALSE(try_units(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4)));
    EXPECT_EQ(shown(g), "try_units(boolean,[a(_A),a(_A),int],[a(_B),_C,s],_D,_E)");
    // An unbound U would join S with the scale 1, which cannot match the given 2. The two
    // variables must therefore come back unlinked, shown as _A and _B.
    const Term p = term("promote_arg(U, real, S, 2)");
    EXPECT_FALSE(promote_arg(p.arg(0), p.arg(1), p.arg(2), p.arg(3)));
    EXPECT_EQ(shown(p), "promote_arg(_A,real,_B,2)");
}

TEST_F(ValueTypes, ErrorsOfTheUnitAlgebraPassThroughAndUndo) {
    Term deep = Term::atom("m");
    // The loop runs max_unit_depth + 1 times and nests each product in the left side of the next,
    // so the finished unit is deeper than the limit by construction and follows the constant if it
    // changes.
    for (int i = 0; i <= max_unit_depth; ++i) deep = Term::compound("*", {deep, Term::atom("m")});
    const Term args = term("[A, B]");
    const Term result = Term::var();
    // Here the match neither holds nor fails but raises, and the text of the raised term is
    // compared. The second argument is an open variable from the parsed list, so the failing unit
    // is met in a call that still has unbound parts.
    EXPECT_EQ(testing::raised([&] {
                  try_units(Term::atom("real"), term("[real, real]"), Term::list({deep, args.arg(0)}), result,
                            Term::var());
              }),
              "units_too_deep(1000)");
    // An error leaves by another way than a plain failure, so the undoing of bindings is checked
    // for it separately.
    EXPECT_TRUE(result.is_var());
}

TEST_F(ValueTypes, ResultUnitsFollowTheSharedUnit) {
    struct Case {
        const char* goal;
        const char* after;
    };
    // The three arguments are the result type, the shared unit and the result units. For a real
    // result open units become the shared unit, or 1 if that is open too; bound units pass if they
    // are the shared unit, 1 or real, so s against m fails. For another type the shared unit plays
    // no part and the result units are the type itself. An open type beside km becomes real.
    const Case cases[] = {
        {"p(real, m, R)", "p(real,m,m)"},
        {"p(real, S, R)", "p(real,_A,1)"},
        {"p(real, m, 1)", "p(real,m,1)"},
        {"p(real, m, real)", "p(real,m,real)"},
        {"p(real, m, s)", "fails"},
        {"p(real, S, m)", "fails"},
        {"p(T, km, R)", "p(real,km,km)"},
        {"p(boolean, m, R)", "p(boolean,m,boolean)"},
        {"p(then_clause, S, R)", "p(then_clause,_A,then_clause)"},
        {"p(a(colour), S, a(size))", "fails"},
    };
    for (const Case& c : cases) {
        const Term g = term(c.goal);
        EXPECT_EQ(first_answer(g, [&] { return physical_if_defined(g.arg(0), g.arg(1), g.arg(2)); }), c.after)
            << c.goal;
    }
}

TEST_F(ValueTypes, DescriptorsOfFragmentParameters) {
    struct Case {
        const char* descriptor;
        const char* units;
        std::size_t answers;
    };
    // The number is how often the descriptor accepts the units, so repeated answers count:
    // n(colour) is accepted twice as ordinal, any four times, and a(colour) once. A change that
    // drops or adds repeats shows here even if the yes or no stays the same.
    const Case cases[] = {
        {"ordinal", "const_int", 1}, {"ordinal", "real", 0},    {"ordinal", "boolean", 1},
        {"ordinal", "a(colour)", 1}, {"ordinal", "n(colour)", 2}, {"ordinal", "any", 4},
        {"ordinal", "m", 0},         {"all", "m", 1},           {"int", "n(colour)", 1},
        {"int", "real", 0},          {"real", "real", 1},       {"boolean", "cond_spec", 0},
    };
    for (const Case& c : cases) {
        std::size_t seen = 0;
        // Refusing each answer makes the call run through them all, so its own return value says
        // nothing and is ignored; only the counter is compared.
        describes_unit(term(c.descriptor), term(c.units), [&] { return ++seen, false; });
        EXPECT_EQ(seen, c.answers) << c.descriptor << " of " << c.units;
    }
    const Term open = Term::var();
    // The descriptor all accepts units not yet known and must not bind them, since a binding here
    // would settle a type that the caller still has open.
    EXPECT_TRUE(describes_unit(Term::atom("all"), open));
    EXPECT_TRUE(open.is_var());
}

}  // namespace
}  // namespace eng
