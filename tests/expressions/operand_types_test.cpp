/*
 * Checks the rules for units, scale factors, index types, choice chains and function signatures
 * that operands of equations follow. Goals are written as text and run in process through
 * path_goals.h. Where a goal has one result, expect_outcomes compares its first answer; where
 * several signatures may fit, answers_of collects the whole list, so the order of answers is
 * checked too. The function tests depend on facts that their fixture adds before each test and
 * clears after it.
 */
#include <gtest/gtest.h>

#include "path_goals.h"
#include "terms/fact_store.h"

namespace eng::testing {
namespace {

class OperandTypes : public TermsTest {};

TEST_F(OperandTypes, UnitsRaisedToIntegerPowers) {
    // The result is built from 1 by one multiplication or division per step and is not simplified:
    // 2 gives 1*m*m, and -2 on m/s gives 1/(m/s)/(m/s). The exponent is evaluated first, so 1+1
    // counts as 2. A result given beforehand must match that exact shape, hence 1*m fails for the
    // power 2.
    expect_outcomes({
        {"raise_units(m,0,R)", "raise_units(m,0,1)"},
        {"raise_units(m,2,R)", "raise_units(m,2,1*m*m)"},
        {"raise_units(m,3,R)", "raise_units(m,3,1*m*m*m)"},
        {"raise_units(m,-1,R)", "raise_units(m,-1,1/m)"},
        {"raise_units(m/s,-2,R)", "raise_units(m/s,-2,1/(m/s)/(m/s))"},
        {"raise_units(m,1+1,R)", "raise_units(m,1+1,1*m*m)"},
        {"raise_units(m,2,1*m)", "fails"},
        // An exponent that is no integer is refused, never recursed on.
        {"raise_units(m,1.5,R)", "raises error(type_error(integer,1.5),A)"},
        {"raise_units(m,X,R)", "raises error(instantiation_error,A)"},
        {"raise_units(m,100000000000,R)", "raises error(representation_error(unit_power),100000000000)"},
    });
}

TEST_F(OperandTypes, OnlyTheIntegerOneLeavesAValueUnscaled) {
    // 1.0 equals 1 in value but still leaves a product, and 1/3 stays a term instead of being
    // evaluated.
    expect_outcomes({
        {"apply_scale_factor(1,x,S)", "apply_scale_factor(1,x,x)"},
        {"apply_scale_factor(1.0,x,S)", "apply_scale_factor(1.0,x,1.0*x)"},
        {"apply_scale_factor(1000,x,S)", "apply_scale_factor(1000,x,1000*x)"},
        {"apply_scale_factor(1/3,x,S)", "apply_scale_factor(1/3,x,1/3*x)"},
    });
}

TEST_F(OperandTypes, TypesBoundedByTheirKind) {
    // The outer a(...) is enough, whatever it holds, so a(X) counts as bounded with X open; n(...)
    // does not count even with a known name.
    const std::pair<const char*, bool> cases[] = {
        {"boolean", true}, {"a(colour)", true}, {"a(X)", true}, {"int", false}, {"n(colour)", false}, {"n(T)", false},
    };
    for (const auto& [type, bounded] : cases) EXPECT_EQ(inherently_bound(term(type)), bounded) << type;
}

TEST_F(OperandTypes, AnUnboundTypeIsBoundToBoolean) {
    // The test is not free of side effects: asked about an open type it succeeds by making it
    // boolean. A caller that needs the type to stay open has to check for that first.
    expect_outcomes({
        {"inherently_bound(T)", "inherently_bound(boolean)"},
        {"inherently_bound(a(T))", "inherently_bound(a(A))"},
    });
}

TEST_F(OperandTypes, MembersAndIndexTypesOfDimensions) {
    // An open dimension is treated differently by the two relations: members_of_type answers int,
    // while type_ind leaves the type open. A name without a special meaning becomes a(name), and
    // n+1 does so too, whereas n+0 counts as int.
    expect_outcomes({
        {"members_of_type(n(colour),M)", "members_of_type(n(colour),a(colour))"},
        {"members_of_type(n(boolean),M)", "members_of_type(n(boolean),boolean)"},
        {"members_of_type(5,M)", "members_of_type(5,int)"},
        {"members_of_type(D,M)", "members_of_type(A,int)"},
        {"type_ind(5,T)", "type_ind(5,int)"},
        {"type_ind(boolean,T)", "type_ind(boolean,boolean)"},
        {"type_ind(colour,T)", "type_ind(colour,a(colour))"},
        {"type_ind(records,T)", "type_ind(records,int)"},
        {"type_ind(pop,T)", "type_ind(pop,int)"},
        {"type_ind(pra_bound(O,s),T)", "type_ind(pra_bound(A,s),int)"},
        {"type_ind(glob(a,b),T)", "type_ind(glob(a,b),int)"},
        {"type_ind(n+0,T)", "type_ind(n+0,int)"},
        {"type_ind(n+1,T)", "type_ind(n+1,a(n+1))"},
        {"type_ind(D,T)", "type_ind(A,B)"},
        {"type_ind(5,boolean)", "fails"},
        {"index_types(ind_spec('\"S\"',1,colour,none),T)", "index_types(ind_spec('\"S\"',1,colour,none),a(colour))"},
        {"index_types(ind_spec(o,1,M,none),T)", "index_types(ind_spec(o,1,A,none),B)"},
        {"index_types(other,T)", "fails"},
    });
}

TEST_F(OperandTypes, ChoiceChainsTestEveryValueButTheLast) {
    // Tests count up from the third argument, and the last value has none, so it also catches
    // selectors out of range: with [a,b,c] from 1, a selector of 7 gives c. A single value needs
    // no choose, and an empty list has no last value to fall back on.
    expect_outcomes({
        {"make_choose_form([a,b,c],S,1,F)", "make_choose_form([a,b,c],A,1,choose(A==1,a,choose(A==2,b,c)))"},
        {"make_choose_form([v],S,1,F)", "make_choose_form([v],A,1,v)"},
        {"make_choose_form([a,b],keep(K),0,F)", "make_choose_form([a,b],keep(A),0,choose(keep(A)==0,a,b))"},
        {"make_choose_form([],S,1,F)", "fails"},
    });
}

class FunctionTables : public OperandTypes {
protected:
    void SetUp() override {
        OperandTypes::SetUp();
        // sum shares its name with a built-in, so a lookup finds two signatures; 'Area' and
        // 'Graph' are capitalised to test how names are matched.
        facts().assertz(term("function(library, sum, real, [real, real])"));
        facts().assertz(term("function(library, 'Area', real, [real])"));
        facts().assertz(term("function(library, 'Graph', real, [real, real])"));
    }
    // Removes the facts by name and arity, so any function/4 fact that a test adds itself goes as
    // well.
    void TearDown() override { facts().clear(Atom("function"), 4); }
};

TEST_F(FunctionTables, UserFunctionsComeBeforeBuiltInsAndOperatorsLast) {
    // The second item is the canonical name: a user function gives it as its fact spells it, so
    // graph yields 'Graph' first and the built-in graph after it.
    EXPECT_EQ(answers_of("fn_or_op(sum,C,R,A)"),
              (std::vector<std::string>{"fn_or_op(sum,sum,real,[real,real])",
                                        "fn_or_op(sum,sum,numeric,[array_or_list_of_numerics])"}));
    EXPECT_EQ(answers_of("fn_or_op(graph,C,R,A)"),
              (std::vector<std::string>{"fn_or_op(graph,'Graph',real,[real,real])", "fn_or_op(graph,graph,1,[1])"}));
    EXPECT_EQ(answers_of("fn_or_op(area,C,R,A)"), (std::vector<std::string>{"fn_or_op(area,'Area',real,[real])"}));
}

TEST_F(FunctionTables, OnlyTheCandidatesCapitalsAreLowered) {
    EXPECT_EQ(answers_of("fn_or_op('Sum',C,R,A)"), (std::vector<std::string>{"fails"}));
    // Even the exact spelling of the fact fails, because the fact's name is lowered to area and
    // then compared with the name as asked.
    EXPECT_EQ(answers_of("fn_or_op('Area',C,R,A)"), (std::vector<std::string>{"fails"}));
    EXPECT_EQ(answers_of("fn_or_op(5,C,R,A)"), (std::vector<std::string>{"fails"}));
}

TEST_F(FunctionTables, SignaturesGivenNarrowTheAnswers) {
    EXPECT_EQ(answers_of("fn_or_op(sum,C,R,[array_or_list_of_numerics])"),
              (std::vector<std::string>{"fn_or_op(sum,sum,numeric,[array_or_list_of_numerics])"}));
    // The open T is filled in from the signature, while boolean has to agree with it.
    EXPECT_EQ(answers_of("fn_or_op(loses,C,R,[boolean,T])"),
              (std::vector<std::string>{"fn_or_op(loses,loses,boolean,[boolean,const_int])"}));
}

TEST_F(FunctionTables, AnUnboundNameIsItsOwnCanonicalName) {
    // One answer with the name still open, not a walk through the tables; the repeated A shows
    // that name and canonical name are one variable.
    EXPECT_EQ(answers_of("fn_or_op(N,C,R,A)"), (std::vector<std::string>{"fn_or_op(A,A,B,C)"}));
}

}  // namespace
}  // namespace eng::testing
