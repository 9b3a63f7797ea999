/*
 * Maps each operator name to at most one prefix, one infix and one postfix definition, and turns
 * type letters into classes and operand limits. Declarations go through entry(), which gives a
 * name its slot on first use, while lookups go through entries() and create nothing. The single
 * shared table is built with the standard operators on the first call of operators(). The engine's
 * declarations are applied on top and replace standard ones of the same name and class, so a later
 * reset_to_standard() drops them.
 */
#include "text/operators.h"

#include <initializer_list>
#include <string>

namespace eng {

// The class decides which of a name's three entries a declaration touches. The three types with an
// operand on both sides take the default branch.
OpClass op_class(OpType type) {
    switch (type) {
    case OpType::fy:
    case OpType::fx: return OpClass::prefix;
    case OpType::xf:
    case OpType::yf: return OpClass::postfix;
    default: return OpClass::infix;
    }
}

// The match is exact and case-sensitive; other text gives an empty result.
std::optional<OpType> op_type_named(std::string_view name) {
    static const std::pair<std::string_view, OpType> names[] = {
        {"xfx", OpType::xfx}, {"xfy", OpType::xfy}, {"yfx", OpType::yfx}, {"fy", OpType::fy},
        {"fx", OpType::fx},   {"xf", OpType::xf},   {"yf", OpType::yf}};
    for (const auto& [n, t] : names)
        if (n == name) return t;
    return std::nullopt;
}

// A y side accepts an operand of the operator's own priority, an x side only a lower one. With yfx
// at 500 the left limit is 500 and the right limit 499, so a-b-c groups as (a-b)-c.
int OpDef::left_max() const {
    switch (type) {
    case OpType::yfx:
    case OpType::yf: return priority;
    case OpType::xfx:
    case OpType::xfy:
    case OpType::xf: return priority - 1;
    default: return 0;  // prefix operators have no left operand
    }
}

// Mirror of left_max(): xfy at 1000 allows 1000 on the right but 999 on the left, so a,b,c groups
// as a,(b,c).
int OpDef::right_max() const {
    switch (type) {
    case OpType::xfy:
    case OpType::fy: return priority;
    case OpType::xfx:
    case OpType::yfx:
    case OpType::fx: return priority - 1;
    default: return 0;  // postfix operators have no right operand
    }
}

// The reference points into entries_, so it must be used before another new name makes that vector
// grow.
std::optional<OpDef>& OperatorTable::entry(Atom name, OpClass cls) {
    const uint32_t i = name.index();
    if (i >= slot_of_.size()) slot_of_.resize(i + 1, 0);
    // Index 0 means that the name has no slot yet. entries_ must already hold its empty first
    // element, so that the first declared name gets slot 1 and slot 0 stays empty for undeclared
    // names.
    if (slot_of_[i] == 0) {
        slot_of_[i] = static_cast<uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    OperatorEntries& e = entries_[slot_of_[i]];
    switch (cls) {
    case OpClass::prefix: return e.prefix;
    case OpClass::infix: return e.infix;
    default: return e.postfix;
    }
}

void OperatorTable::declare(int priority, OpType type, Atom name) {
    // The version goes up even if the entry ends up unchanged, so readers may look up again
    // needlessly but never miss a change.
    ++version_;
    auto& slot = entry(name, op_class(type));
    // Removal clears one class only: priority 0 with type fy for "-" leaves the infix minus in
    // place.
    if (priority == 0)
        slot.reset();
    else
        slot = OpDef{priority, type};
}

std::optional<OpDef> OperatorTable::prefix(Atom name) const { return entries(name).prefix; }

std::optional<OpDef> OperatorTable::infix(Atom name) const { return entries(name).infix; }

std::optional<OpDef> OperatorTable::postfix(Atom name) const { return entries(name).postfix; }

bool OperatorTable::is_operator(Atom name) const { return entries(name).any(); }

namespace {

struct Declaration {
    int priority;
    OpType type;
    std::initializer_list<const char*> names;
};

// Declarations run in list order, so the last one for a name and class wins.
void apply(OperatorTable& table, std::initializer_list<Declaration> declarations) {
    for (const Declaration& d : declarations)
        for (const char* name : d.names) table.declare(d.priority, d.type, Atom(name));
}

}  // namespace

void OperatorTable::reset_to_standard() {
    // The version keeps counting instead of restarting, so results kept from before the reset
    // cannot match a later version by chance.
    ++version_;
    slot_of_.clear();
    // Puts back the empty slot 0 before any declaration, because entry() numbers new slots from
    // the current size.
    entries_.assign(1, OperatorEntries{});
    using enum OpType;
    // "-" and "+" appear twice without conflict: yfx at 500 fills their infix entry, fy at 200
    // their prefix entry.
    apply(*this, {
        {1200, xfx, {":-", "-->"}},
        {1200, fx, {":-", "?-"}},
        {1100, xfy, {";"}},
        {1050, xfy, {"->"}},
        {1000, xfy, {","}},
        {900, fy, {"\\+"}},
        {700, xfx, {"=", "\\=", "==", "\\==", "@<", "@>", "@=<", "@>=", "=..", "is", "=:=", "=\\=", "<", ">", "=<", ">="}},
        {600, xfy, {":"}},
        {500, yfx, {"+", "-", "/\\", "\\/"}},
        {400, yfx, {"*", "/", "//", "rem", "mod", "div", "<<", ">>"}},
        {200, xfx, {"**"}},
        {200, xfy, {"^"}},
        {200, fy, {"-", "+", "\\"}},
    });
}

void declare_engine_operators() {
    using enum OpType;
    // Several lines override the standard table: ":" moves from 600 to 850, "**" from 200 xfx to
    // 300 xfy, and "=" from xfx to yfx at 700. "from" and "to" end up with both an infix entry at
    // 500 and a prefix entry at 450.
    apply(operators(), {
        {550, xfy, {"><"}},
        {500, xfy, {"of"}},
        {500, xfy, {"from"}},
        {500, xfy, {"to"}},
        {500, xfy, {"has_graphical_attribute"}},
        {500, xfy, {"has_new_graphical_attribute"}},
        {450, xf, {"no_longer_has_graphical_attributes"}},
        {500, xfy, {"no_longer_has_graphical_attribute"}},
        {500, xfy, {"has_changed_graphical_attribute"}},
        {500, xfy, {"is_part_of"}},
        {500, xfy, {"has_part"}},
        {450, xf, {"is_root"}},
        {450, xf, {"is_new_model_class"}},
        {500, xfy, {"is_also_part_of"}},
        {500, xfy, {"is_no_longer_part_of"}},
        {450, xf, {"is_model_class"}},
        {500, xfy, {"is_new_part_of"}},
        {500, xfy, {"has_parts"}},
        {500, xfy, {"have_part"}},
        {450, xf, {"is_no_longer_model_class"}},
        {500, xfy, {"has_class"}},
        {500, xfy, {"has_class_refinement"}},
        {500, xfy, {"has_model_refinement"}},
        {500, xfy, {"has_new_class"}},
        {500, xfy, {"has_new_class_refinement"}},
        {500, xfy, {"has_new_model_refinement"}},
        {500, xfy, {"no_longer_has_class_refinement"}},
        {500, xfy, {"no_longer_has_model_refinement"}},
        {450, xf, {"no_longer_has_refinements"}},
        {500, xfy, {"no_longer_has_class"}},
        {500, xfy, {"has_changed_class_refinement"}},
        {500, xfy, {"has_changed_model_refinement"}},
        {500, xfy, {"is_connector"}},
        {450, fy, {"from", "to"}},
        {500, xfy, {"is_new_connector", "is_also_connector"}},
        {500, xfy, {"has_type", "no_longer_has_type", "has_new_type"}},
        {500, xfy, {"has_attribute", "has_new_attribute", "no_longer_has_attribute"}},
        {500, xfy, {"has_changed_termination"}},
        {500, xfy, {"has_changed_type"}},
        {500, xfy, {"has_changed_attribute"}},
        {500, xfy, {"now_follows"}},
        {500, xfy, {"follows"}},
        {500, xfy, {"no_longer_follows"}},
        {500, xfy, {"has_link_equivalences"}},
        {500, xfy, {"no_longer_has_link_equivalences"}},
        {500, xfy, {"has_new_link_equivalences"}},
        {500, xfy, {"has_changed_link_equivalences"}},
        {450, xf, {"is_no_longer_connector"}},
        {450, xf, {"no_longer_has_connections"}},
        {600, yfx, {"tight"}},
        {500, xfy, {"is_of_sort"}},
        {300, xfy, {"**", "^"}},
        {400, yfx, {"%"}},
        {500, fx, {"not"}},
        {500, yfx, {"++"}},
        {700, yfx, {"=", "==", "<", "<=", ">", ">="}},
        {700, yfx, {"=\\=", "!=", "neq", "ne", "=:="}},
        {750, yfx, {"&&", "and"}},
        {800, yfx, {"||", "or", "xor"}},
        {850, xfy, {"?", ":"}},
        {850, xfy, {"then", "else", "elseif", "on"}},
        {900, fx, {"if"}},
        {500, xfy, {"draws_inside"}},
        {450, xf, {"is_primitive"}},
        {500, xfy, {"is_class_of_sort"}},
        {700, yfx, {"sp_is"}},
        {500, xfy, {"shows_model"}},
        {500, fx, {"!"}},
    });
}

OperatorTable& operators() {
    // Built on first use, so callers need no set-up call to find the standard operators.
    static OperatorTable instance = [] {
        OperatorTable t;
        t.reset_to_standard();
        return t;
    }();
    return instance;
}

}  // namespace eng
