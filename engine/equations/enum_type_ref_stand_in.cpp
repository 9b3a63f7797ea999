// A stand-in for the reading of index types until the equation language
// has its own: the dimension specs that program declarations hold, without
// members, floats, units or quoting.
#include <vector>

#include "equations/enum_type_ref.h"
#include "model/drawing_containment.h"
#include "model/node_vocabulary.h"
#include "model/submodel_kinds.h"
#include "terms/trail.h"

namespace eng {
namespace {

const Atom index_type_atom("n");
const Atom root_atom("root");
const Atom stored_atom("st");

IndexTypeReading reading(const Term& value, const char* type, const Term& code) {
    return {value, Term::atom(type), code};
}

IndexTypeReading index_type(const Term& name, int64_t size, const Term& code) {
    return {Term::integer(size), Term::compound(index_type_atom, {name}), code};
}

// The node and the containers around it, nearest first, `root` left out;
// the last is the top-level model.  st(N) starts at N's container.
std::vector<Atom> levels_of(const Term& node) {
    const Term& n = node.deref();
    const Term& start = n.is_compound(stored_atom, 1) ? n.arg(0).deref() : n;
    if (!start.is_atom()) return {};
    std::vector<Atom> levels = enclosing(start.as_atom());
    if (n.is_compound(stored_atom, 1) && !levels.empty()) levels.erase(levels.begin());
    while (!levels.empty() && levels.back() == root_atom) levels.pop_back();
    return levels;
}

// Some submodel of the top-level model is a grid of that kind.
bool grid_in_model(const std::vector<Atom>& levels, const char* grid) {
    if (levels.empty()) return false;
    bool found = false;
    TrailScope scope;
    const Term element = Term::var();
    contains(Term(levels.back()), element, [&] {
        found = builtin_nbr_refs(element, Term::compound(grid, {Term::var(), Term::var()}));
        return found;
    });
    return found;
}

std::optional<IndexTypeReading> user_enumeration(const Term& name, const std::vector<Atom>& levels) {
    int64_t place = 0;
    for (Atom level : levels) {
        const Term types = Term::var();
        TrailScope scope;
        if (!has_class_refinement(Term(level), Term::compound("of", {Term::atom("enum_types"), types}))) continue;
        std::vector<Term> pairs;
        if (!list_to_vector(types, pairs)) continue;
        for (const Term& pair : pairs) {
            std::vector<Term> members;
            const Term& p = pair.deref();
            if (p.is_compound(Atom("-"), 2) && p.arg(0).is_atom() && name.is_atom(p.arg(0).as_atom()) &&
                list_to_vector(p.arg(1), members))
                return index_type(name, static_cast<int64_t>(members.size()), Term::integer(-10 - place));
            ++place;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<IndexTypeReading> enum_type_ref(const Term& name, const Term& node) {
    const Term& n = name.deref();
    if (n.is_int()) return reading(n, "const_int", n);
    if (!n.is_atom()) return std::nullopt;
    const std::string& text = n.as_atom().text();
    if (text == "var" || text == "pop" || text == "records") return reading(n, "int", n);
    if (text == "boolean") return index_type(n, 2, Term::atom("FLAG"));
    const std::vector<Atom> levels = levels_of(node);
    if (text == "rect_nbr" && grid_in_model(levels, "rect_grid")) return index_type(n, 8, Term::atom("RECT_NBR"));
    if (text == "hex_nbr" && grid_in_model(levels, "hex_grid")) return index_type(n, 6, Term::atom("HEX_NBR"));
    return user_enumeration(n, levels);
}

}  // namespace eng
