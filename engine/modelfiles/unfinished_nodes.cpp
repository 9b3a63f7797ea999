#include "modelfiles/unfinished_nodes.h"

#include "editing/deletion.h"
#include "editing/implicit_functions.h"
#include "model/graph_reading.h"

namespace eng {
namespace {

bool unfinished(Atom node) { return graph::container(node) && !graph::class_of(node); }

// The classless nodes below target: its parts, theirs, and the nodes on
// the lines that end at any of them, walked from the target down.
std::vector<Atom> unfinished_below(Atom target) {
    std::vector<Atom> found, queue{target};
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const Atom node = queue[i];
        if (i > 0 && unfinished(node)) found.push_back(node);
        for (Atom part : graph::parts(node)) queue.push_back(part);
        for (Atom arc : graph::arcs_into(node))
            for (Atom part : graph::parts(arc)) queue.push_back(part);
    }
    return found;
}

// The classless nodes that a merge placed: each new identifier the mapping
// holds, oldest pair first.
std::vector<Atom> unfinished_mapped(const IdMapping& mode) {
    std::vector<Term> pairs;
    list_to_vector(mode.to_term(), pairs);
    std::vector<Atom> found;
    for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
        const Term& fresh = it->deref().arg(1).deref();
        if (fresh.is_atom() && unfinished(fresh.as_atom())) found.push_back(fresh.as_atom());
    }
    return found;
}

}  // namespace

std::vector<Term> drop_unfinished_nodes(const Term& target, const IdMapping& mode) {
    std::vector<Term> dropped;
    if (!target.is_atom()) return dropped;
    for (Atom node : mode.is_copy() ? unfinished_below(target.as_atom()) : unfinished_mapped(mode)) {
        superfast_delete(Term(node));  // its parts and the nodes on its lines
        if (oblitterfry(Term(node))) dropped.emplace_back(node);
    }
    return dropped;
}

}  // namespace eng
