#include "modelfiles/unfinished_nodes.h"

#include "editing/deletion.h"
#include "editing/implicit_functions.h"
#include "model/graph_reading.h"

namespace eng {
namespace {

// The classless nodes below target: its parts, theirs, and the nodes on
// the lines that end at any of them, walked from the target down.
std::vector<Atom> unfinished_nodes(Atom target) {
    std::vector<Atom> found, queue{target};
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const Atom node = queue[i];
        if (i > 0 && !graph::class_of(node)) found.push_back(node);
        for (Atom part : graph::parts(node)) queue.push_back(part);
        for (Atom arc : graph::arcs_into(node))
            for (Atom part : graph::parts(arc)) queue.push_back(part);
    }
    return found;
}

}  // namespace

std::vector<Term> drop_unfinished_nodes(const Term& target) {
    std::vector<Term> dropped;
    if (!target.is_atom()) return dropped;
    for (Atom node : unfinished_nodes(target.as_atom())) {
        superfast_delete(Term(node));  // its parts and the nodes on its lines
        if (oblitterfry(Term(node))) dropped.emplace_back(node);
    }
    return dropped;
}

}  // namespace eng
