// The run-time operator table read by the term reader and the writers.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "terms/atom.h"

namespace eng {

enum class OpType { xfx, xfy, yfx, fy, fx, xf, yf };
enum class OpClass { prefix, infix, postfix };

OpClass op_class(OpType type);
std::optional<OpType> op_type_named(std::string_view name);

struct OpDef {
    int priority;
    OpType type;
    // Largest priority allowed for the left and right operands.
    int left_max() const;
    int right_max() const;
};

// The entries of one name, one per class.
struct OperatorEntries {
    std::optional<OpDef> prefix, infix, postfix;
    bool any() const { return prefix || infix || postfix; }
};

class OperatorTable {
public:
    // Declares (or, with priority 0, removes) the entry of name's class.
    void declare(int priority, OpType type, Atom name);
    std::optional<OpDef> prefix(Atom name) const;
    std::optional<OpDef> infix(Atom name) const;
    std::optional<OpDef> postfix(Atom name) const;
    bool is_operator(Atom name) const;  // of any class and priority
    // Every class's entry of name; empty entries for a name never declared.
    // The reference holds until the next declaration.
    const OperatorEntries& entries(Atom name) const {
        const uint32_t i = name.index();
        return entries_[i < slot_of_.size() ? slot_of_[i] : 0];
    }
    void reset_to_standard();           // the standard table and nothing else
    // Changes with every declaration, so that readers of the table can keep
    // what they looked up for as long as it stays the same.
    uint64_t version() const { return version_; }

private:
    std::optional<OpDef>& entry(Atom name, OpClass cls);

    // Names that were ever declared have a slot in entries_; every other
    // name, however many atoms the engine makes, maps to the empty slot 0.
    std::vector<uint32_t> slot_of_;  // by atom index
    std::vector<OperatorEntries> entries_{OperatorEntries{}};
    uint64_t version_ = 0;
};

OperatorTable& operators();

// The engine's own declarations on top of the standard table, in order.
void declare_engine_operators();

// Start-up step run before anything else: the operator table, then the
// initial facts (no halo in either direction).
void set_up_initial_state();

}  // namespace eng
