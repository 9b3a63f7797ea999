// The run-time operator table read by the term reader and the writers.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>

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

class OperatorTable {
public:
    // Declares (or, with priority 0, removes) the entry of name's class.
    void declare(int priority, OpType type, Atom name);
    std::optional<OpDef> prefix(Atom name) const;
    std::optional<OpDef> infix(Atom name) const;
    std::optional<OpDef> postfix(Atom name) const;
    bool is_operator(Atom name) const;  // of any class and priority
    void reset_to_standard();           // the standard table and nothing else
    // Changes with every declaration, so that readers of the table can keep
    // what they looked up for as long as it stays the same.
    uint64_t version() const { return version_; }

private:
    struct Entries {
        std::optional<OpDef> of[3];
    };
    std::unordered_map<Atom, Entries> table_;
    uint64_t version_ = 0;
};

OperatorTable& operators();

// The engine's own declarations on top of the standard table, in order.
void declare_engine_operators();

// Start-up step run before anything else: the operator table, then the
// initial facts (no halo in either direction).
void set_up_initial_state();

}  // namespace eng
