// An index of block targets for the lookup "the first block, in list order,
// whose target unifies with this token".  A trie over the targets' symbols
// in preorder, where an unbound part (or a part too deep or past the length
// that is indexed) is a wildcard standing for one whole subterm.  A lookup
// gives the blocks whose indexed shape is compatible with the token's, in
// list order; the caller confirms each by unification, so the index only
// has to give a superset of the true matches.  It stays one when later
// bindings make a target more specific than it was when it was indexed.
#pragma once

#include <cstdint>
#include <vector>

#include "terms/function_ref.h"
#include "terms/term.h"

namespace eng {

class MakerIndex {
public:
    MakerIndex();

    // Adds a target under the next number: 0, 1, 2 ... in the order of adding.
    void add(const Term& target);
    std::size_t size() const { return count_; }

    // Calls `candidate` with the numbers of the targets that may unify with
    // `token`, ascending, until it returns true; returns whether it did.
    bool first_match(const Term& token, FunctionRef<bool(uint32_t)> candidate) const;

    // One symbol of a shape: a functor with its arity, an atom, a number, or
    // the wildcard.
    struct Symbol {
        uint64_t code = 0;
        uint32_t arity = 0;
        bool operator==(const Symbol&) const = default;
    };

private:
    struct Node {
        Symbol symbol;               // the symbol on the edge into this node
        uint32_t first_child = 0;    // 0: none (the root is never a child)
        uint32_t next_sibling = 0;
        uint32_t wildcard_child = 0;  // kept apart: every lookup asks for it
        std::vector<uint32_t> entries;  // targets whose shape ends here, ascending
    };
    // The other edges of the trie in one open-addressed table (child 0: free).
    struct Edge {
        Symbol symbol;
        uint32_t parent = 0;
        uint32_t child = 0;
    };
    static uint64_t edge_hash(uint32_t parent, const Symbol& s);
    void grow_edges();

    uint32_t child(uint32_t parent, const Symbol& s) const;  // 0: none
    uint32_t child_or_new(uint32_t parent, const Symbol& s);
    void gather(uint32_t node, const std::vector<Symbol>& query, std::size_t at,
                const std::vector<std::size_t>& ends, std::vector<const std::vector<uint32_t>*>& found) const;
    void skip(uint32_t node, uint32_t terms, std::vector<uint32_t>& out) const;

    std::vector<Node> nodes_;
    std::vector<Edge> edges_;
    std::size_t edge_count_ = 0;
    std::size_t count_ = 0;
};

}  // namespace eng
