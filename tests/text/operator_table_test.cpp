/*
 * Checks the shared operator table as start-up fills it, and tables made on the spot, where
 * entries can be declared and removed without touching the shared one. An entry is found by atom
 * and class together, and the class follows from the type given to declare. The type also decides
 * how high the priority of each operand may be, which the last test works out.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/operators.h"

namespace eng {
namespace {

struct OpCase {
    const char* name;
    OpClass cls;
    int priority;
    OpType type;
};

// Asks the shared table for one class only, since an atom can have several entries: from is infix
// at 500 and prefix at 450.
std::optional<OpDef> lookup(OpClass cls, const char* name) {
    const Atom a(name);
    switch (cls) {
    case OpClass::prefix: return operators().prefix(a);
    case OpClass::infix: return operators().infix(a);
    case OpClass::postfix: return operators().postfix(a);
    }
    return std::nullopt;
}

TEST(OperatorTable, EngineEntriesAfterStartUp) {
    set_up_initial_state();
    using enum OpType;
    const OpCase cases[] = {
        {"><", OpClass::infix, 550, xfy},
        {"from", OpClass::infix, 500, xfy},
        {"from", OpClass::prefix, 450, fy},
        {"to", OpClass::prefix, 450, fy},
        {"is_root", OpClass::postfix, 450, xf},
        {"is_connector", OpClass::infix, 500, xfy},
        {"tight", OpClass::infix, 600, yfx},
        {"=", OpClass::infix, 700, yfx},
        {"=<", OpClass::infix, 700, xfx},
        {"<=", OpClass::infix, 700, yfx},
        {"**", OpClass::infix, 300, xfy},
        {"^", OpClass::infix, 300, xfy},
        {"%", OpClass::infix, 400, yfx},
        {"||", OpClass::infix, 800, yfx},
        {":", OpClass::infix, 850, xfy},
        {"if", OpClass::prefix, 900, fx},
        {"!", OpClass::prefix, 500, fx},
        {"not", OpClass::prefix, 500, fx},
        {"is", OpClass::infix, 700, xfx},
        {"-", OpClass::prefix, 200, fy},
        {"-", OpClass::infix, 500, yfx},
        {",", OpClass::infix, 1000, xfy},
    };
    for (const OpCase& c : cases) {
        const auto def = lookup(c.cls, c.name);
        ASSERT_TRUE(def) << c.name;
        EXPECT_EQ(def->priority, c.priority) << c.name;
        EXPECT_EQ(def->type, c.type) << c.name;
    }
    EXPECT_FALSE(operators().postfix(Atom("from")));
    EXPECT_TRUE(operators().is_operator(Atom("shows_model")));
    EXPECT_FALSE(operators().is_operator(Atom("node")));
}

// yfx selects the infix entry, so 300 takes the place of 600, and priority 0 then empties it. With
// no entry left in another class, the atom stops being an operator.
TEST(OperatorTable, RedeclaringReplacesAndZeroRemoves) {
    OperatorTable table;
    table.reset_to_standard();
    table.declare(600, OpType::yfx, Atom("tight"));
    table.declare(300, OpType::yfx, Atom("tight"));
    EXPECT_EQ(table.infix(Atom("tight"))->priority, 300);
    table.declare(0, OpType::yfx, Atom("tight"));
    EXPECT_FALSE(table.is_operator(Atom("tight")));
}

TEST(OperatorTable, NamesNeverDeclaredHaveNoEntriesHoweverManyAtomsThereAre) {
    OperatorTable table;
    table.reset_to_standard();
    const Atom early("has_no_entries_early");
    // Puts thousands of atoms between early and late, all made after the table was filled.
    for (int n = 0; n < 5000; ++n) Atom::from_internal("operator_table_filler_" + std::to_string(n));
    const Atom late("declared_late_as_infix");
    const Atom later("made_after_every_declaration");
    EXPECT_FALSE(table.entries(early).any());
    EXPECT_FALSE(table.is_operator(later));

    const uint64_t version = table.version();
    table.declare(650, OpType::xfx, late);
    // Only the change of the number counts here, not its size or direction.
    EXPECT_NE(table.version(), version);
    const OperatorEntries& entries = table.entries(late);
    ASSERT_TRUE(entries.infix);
    EXPECT_EQ(entries.infix->priority, 650);
    EXPECT_FALSE(entries.prefix || entries.postfix);
    EXPECT_FALSE(table.entries(early).any());
    EXPECT_FALSE(table.entries(later).any());
    EXPECT_EQ(table.infix(Atom("+"))->priority, 500) << "the standard entries stay";

    table.declare(0, OpType::xfx, late);
    EXPECT_FALSE(table.is_operator(late));
    // The infix entry is already gone, so this prefix entry is the one the reset has to remove.
    table.declare(200, OpType::fy, late);
    table.reset_to_standard();
    EXPECT_FALSE(table.is_operator(late)) << "a reset forgets every declaration of its own";
    EXPECT_EQ(table.prefix(Atom("-"))->priority, 200);
}

// A y side admits the operator's own priority, an x side one less. With yfx at 500 the right side
// stops at 499, so a - b - c can only group as (a - b) - c.
TEST(OperatorTable, OperandPriorities) {
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ((OpDef{500, OpType::yfx}.left_max()), 500);
    EXPECT_EQ((OpDef{500, OpType::yfx}.right_max()), 499);
    EXPECT_EQ((OpDef{500, OpType::xfy}.left_max()), 499);
    EXPECT_EQ((OpDef{500, OpType::xfy}.right_max()), 500);
    EXPECT_EQ((OpDef{700, OpType::xfx}.right_max()), 699);
    EXPECT_EQ((OpDef{450, OpType::fy}.right_max()), 450);
    EXPECT_EQ((OpDef{900, OpType::fx}.right_max()), 899);
}

}  // namespace
}  // namespace eng
