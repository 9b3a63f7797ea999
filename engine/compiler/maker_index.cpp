#include "compiler/maker_index.h"

#include <bit>
#include <limits>
#include <queue>
#include <utility>

namespace eng {

namespace {

using Symbol = MakerIndex::Symbol;

// Parts deeper than this, and everything after this many symbols, are
// indexed as wildcards: targets are small, and the tail of a long index list
// rarely tells two targets apart.
constexpr unsigned max_depth = 6;
constexpr std::size_t max_symbols = 24;

constexpr uint32_t wildcard_arity = std::numeric_limits<uint32_t>::max();
const Symbol wildcard{0, wildcard_arity};

uint64_t mix(uint64_t x, uint64_t kind) {
    x += 0x9E3779B97F4A7C15ULL * kind;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return (x ^ (x >> 31)) | 1;  // never 0, the wildcard's code
}

// Scratch space kept between uses: a build makes a lookup per dependency.
// It is made with the program, not at its first use, so that no goal can
// find the C library short of room to note its end (as a thread's own
// copy at its first use would); the engine's goals run on one thread.
std::vector<std::pair<const Term*, unsigned>> shape_todo;
std::vector<Symbol> query_shape;
std::vector<std::size_t> query_ends;
std::vector<const std::vector<uint32_t>*> query_found;

// Subterms a symbol is followed by in preorder.
uint32_t subterms(const Symbol& s) { return s.arity == wildcard_arity ? 0 : s.arity; }

// The shape of t into `out`, which is cleared first.
void shape(const Term& t, std::vector<Symbol>& out) {
    out.clear();
    auto& todo = shape_todo;
    todo.assign(1, {&t, 0});
    while (!todo.empty()) {
        auto [p, depth] = todo.back();
        todo.pop_back();
        const Term& d = p->deref();
        if (d.is_var() || depth > max_depth || out.size() + 1 >= max_symbols) {
            out.push_back(wildcard);
            continue;
        }
        switch (d.tag()) {
        case Kind::Atom: out.push_back({mix(d.as_atom().index(), 1), 0}); break;
        case Kind::Int: out.push_back({mix(static_cast<uint64_t>(d.as_int()), 2), 0}); break;
        case Kind::Float: out.push_back({mix(std::bit_cast<uint64_t>(d.as_float()), 3), 0}); break;
        default: {
            const CompoundCell* c = d.compound_cell();
            out.push_back({mix(c->name.index(), 4), c->arity});
            // The symbol budget is checked per symbol, so a long argument
            // list ends in wildcards rather than in a cut-off shape.
            for (uint32_t i = c->arity; i-- > 0;) todo.emplace_back(&c->args()[i], depth + 1);
        }
        }
    }
}

// For each position of a shape, the position just after its subterm.
void subterm_ends(const std::vector<Symbol>& s, std::vector<std::size_t>& ends) {
    ends.resize(s.size());
    for (std::size_t i = s.size(); i-- > 0;) {
        std::size_t at = i + 1;
        for (uint32_t k = 0; k < subterms(s[i]); ++k) at = ends[at];
        ends[i] = at;
    }
}

}  // namespace

uint64_t MakerIndex::edge_hash(uint32_t parent, const Symbol& s) {
    return mix(s.code ^ (uint64_t{parent} << 32), s.arity + 5);
}

MakerIndex::MakerIndex() : nodes_(1), edges_(64) {}

uint32_t MakerIndex::child(uint32_t parent, const Symbol& s) const {
    if (s == wildcard) return nodes_[parent].wildcard_child;
    const std::size_t mask = edges_.size() - 1;
    for (std::size_t at = edge_hash(parent, s) & mask;; at = (at + 1) & mask) {
        const Edge& e = edges_[at];
        if (e.child == 0) return 0;
        if (e.parent == parent && e.symbol == s) return e.child;
    }
}

void MakerIndex::grow_edges() {
    std::vector<Edge> old(edges_.size() * 2);
    old.swap(edges_);
    const std::size_t mask = edges_.size() - 1;
    for (const Edge& e : old) {
        if (e.child == 0) continue;
        std::size_t at = edge_hash(e.parent, e.symbol) & mask;
        while (edges_[at].child != 0) at = (at + 1) & mask;
        edges_[at] = e;
    }
}

uint32_t MakerIndex::child_or_new(uint32_t parent, const Symbol& s) {
    if (uint32_t c = child(parent, s)) return c;
    const auto made = static_cast<uint32_t>(nodes_.size());
    nodes_.push_back(Node{s, 0, nodes_[parent].first_child, 0, {}});
    nodes_[parent].first_child = made;
    if (s == wildcard) {
        nodes_[parent].wildcard_child = made;
        return made;
    }
    if (2 * (edge_count_ + 1) > edges_.size()) grow_edges();
    const std::size_t mask = edges_.size() - 1;
    std::size_t at = edge_hash(parent, s) & mask;
    while (edges_[at].child != 0) at = (at + 1) & mask;
    edges_[at] = Edge{s, parent, made};
    ++edge_count_;
    return made;
}

void MakerIndex::add(const Term& target) {
    uint32_t node = 0;
    std::vector<Symbol> symbols;
    shape(target, symbols);
    for (const Symbol& s : symbols) node = child_or_new(node, s);
    nodes_[node].entries.push_back(static_cast<uint32_t>(count_++));
}

void MakerIndex::skip(uint32_t node, uint32_t terms, std::vector<uint32_t>& out) const {
    if (terms == 0) {
        out.push_back(node);
        return;
    }
    for (uint32_t c = nodes_[node].first_child; c != 0; c = nodes_[c].next_sibling)
        skip(c, terms - 1 + subterms(nodes_[c].symbol), out);
}

void MakerIndex::gather(uint32_t node, const std::vector<Symbol>& query, std::size_t at,
                        const std::vector<std::size_t>& ends,
                        std::vector<const std::vector<uint32_t>*>& found) const {
    if (at == query.size()) {
        if (!nodes_[node].entries.empty()) found.push_back(&nodes_[node].entries);
        return;
    }
    const Symbol& s = query[at];
    if (s == wildcard) {
        std::vector<uint32_t> after;
        for (uint32_t c = nodes_[node].first_child; c != 0; c = nodes_[c].next_sibling)
            skip(c, subterms(nodes_[c].symbol), after);
        for (uint32_t n : after) gather(n, query, at + 1, ends, found);
        return;
    }
    if (uint32_t c = child(node, s)) gather(c, query, at + 1, ends, found);
    if (uint32_t c = child(node, wildcard)) gather(c, query, ends[at], ends, found);
}

bool MakerIndex::first_match(const Term& token, FunctionRef<bool(uint32_t)> candidate) const {
    auto& query = query_shape;
    auto& ends = query_ends;
    auto& found = query_found;
    shape(token, query);
    subterm_ends(query, ends);
    found.clear();
    gather(0, query, 0, ends, found);
    if (found.size() == 1) {
        for (uint32_t number : *found[0])
            if (candidate(number)) return true;
        return false;
    }
    // Merge the ascending lists of the shapes found, lowest number first.
    using Cursor = std::pair<uint32_t, std::pair<const std::vector<uint32_t>*, std::size_t>>;
    std::priority_queue<Cursor, std::vector<Cursor>, std::greater<>> heap;
    for (const auto* list : found) heap.push({(*list)[0], {list, 0}});
    while (!heap.empty()) {
        auto [number, at] = heap.top();
        heap.pop();
        if (candidate(number)) return true;
        auto [list, pos] = at;
        if (pos + 1 < list->size()) heap.push({(*list)[pos + 1], {list, pos + 1}});
    }
    return false;
}

}  // namespace eng
