#include "equations/enum_types.h"

#include <array>
#include <string_view>
#include <vector>

#include "equations/unit_names.h"
#include "model/containment.h"
#include "model/drawing_containment.h"
#include "model/node_vocabulary.h"
#include "model/submodel_kinds.h"
#include "terms/unify.h"
#include "text/name_conversion.h"

namespace eng {
namespace {

const Atom quoted_a("quoted"), bare_a("bare"), st_a("st"), root_a("root");
const Atom var_a("var"), pop_a("pop"), records_a("records");
const Atom false_a("false"), true_a("true"), boolean_a("boolean"), null_a("NULL"), any_a("any");
const Atom const_int_a("const_int"), int_a("int"), flag_a("FLAG");
const Atom of_a("of"), enum_types_a("enum_types"), multiplication_spec_a("multiplication_spec");
const Atom a_a("a"), n_a("n"), minus_a("-");

// Value and Type of an answer, and its Code where the name has one.
bool answer(const Term& value, const Term& type, const Term& code, const Term& v, const Term& t,
            const Term* c = nullptr) {
    return unify(value, v) && unify(type, t) && (!c || unify(code, *c));
}

// A grid direction or neighbourhood: which grid makes it known, and what it
// reads as.
struct GridName {
    Atom name;
    Atom grid;        // the interpretation that makes it known
    Atom index_type;  // rect_nbr or hex_nbr
    Atom code;        // the type code, as the program names it
    int64_t value;
    bool is_type;  // the neighbourhood itself rather than a direction
};

const Atom rect_grid_a("rect_grid"), hex_grid_a("hex_grid"), rect_nbr_a("rect_nbr"), hex_nbr_a("hex_nbr");
const Atom rect_code_a("RECT_NBR"), hex_code_a("HEX_NBR");

const std::array<GridName, 16> grid_names{{
    {Atom("sw"), rect_grid_a, rect_nbr_a, rect_code_a, 1, false},
    {Atom("s"), rect_grid_a, rect_nbr_a, rect_code_a, 2, false},
    {Atom("se"), rect_grid_a, rect_nbr_a, rect_code_a, 3, false},
    {Atom("w"), rect_grid_a, rect_nbr_a, rect_code_a, 4, false},
    {Atom("e"), rect_grid_a, rect_nbr_a, rect_code_a, 5, false},
    {Atom("nw"), rect_grid_a, rect_nbr_a, rect_code_a, 6, false},
    {Atom("n"), rect_grid_a, rect_nbr_a, rect_code_a, 7, false},
    {Atom("ne"), rect_grid_a, rect_nbr_a, rect_code_a, 8, false},
    {Atom("7h"), hex_grid_a, hex_nbr_a, hex_code_a, 1, false},
    {Atom("5h"), hex_grid_a, hex_nbr_a, hex_code_a, 2, false},
    {Atom("9h"), hex_grid_a, hex_nbr_a, hex_code_a, 3, false},
    {Atom("3h"), hex_grid_a, hex_nbr_a, hex_code_a, 4, false},
    {Atom("11h"), hex_grid_a, hex_nbr_a, hex_code_a, 5, false},
    {Atom("1h"), hex_grid_a, hex_nbr_a, hex_code_a, 6, false},
    {rect_nbr_a, rect_grid_a, rect_nbr_a, rect_code_a, 8, true},
    {hex_nbr_a, hex_grid_a, hex_nbr_a, hex_code_a, 6, true},
}};

const GridName* grid_name(const Term& name) {
    for (const GridName& g : grid_names)
        if (name.is_atom(g.name)) return &g;
    return nullptr;
}

// Whether some node of the same top-level model as `node` has the grid
// interpretation Grid(_, _) in its multiplication_spec.
bool grid_in_model(Atom node, Atom grid) {
    const auto top = toplevel_model(node);
    if (!top) return false;
    std::vector<Atom> multiplied;
    const Term holder = Term::var();
    has_class_refinement(holder, Term::compound(of_a, {Term(multiplication_spec_a), Term::var()}), [&] {
        if (holder.is_atom()) multiplied.push_back(holder.as_atom());
        return false;
    });
    const Term interpretation = Term::compound(grid, {Term::var(), Term::var()});
    for (Atom m : multiplied) {
        TrailScope undo;
        if (toplevel_model(m) == top && builtin_nbr_refs(Term(m), interpretation)) return true;
    }
    return false;
}

// The first enum_types list of a node; [] when it has none or the value is
// no proper list.
std::vector<Term> enum_list(Atom node) {
    const Term list = Term::var();
    std::vector<Term> pairs;
    TrailScope undo;
    if (has_class_refinement(Term(node), Term::compound(of_a, {Term(enum_types_a), list})))
        if (!list_to_vector(list, pairs)) pairs.clear();
    return pairs;
}

// A Type-Members pair read against the name: the type itself, else its
// first member that fits.  The bindings stay when it matches.
bool pair_matches(const Term& pair, const Term& name, const Term& value, const Term& type) {
    const Term& p = pair.deref();
    std::vector<Term> members;
    if (!p.is_compound(minus_a, 2) || !list_to_vector(p.arg(1), members)) return false;
    const Term& t = p.arg(0);
    const TrailMark m = trail().mark();
    if (unify(name, t) && unify(type, Term::compound(n_a, {t})) &&
        unify(value, Term::integer(static_cast<int64_t>(members.size()))))
        return true;
    trail().undo_to(m);
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (unify(name, members[i]) && unify(type, Term::compound(a_a, {t})) &&
            unify(value, Term::integer(static_cast<int64_t>(i + 1))))
            return true;
        trail().undo_to(m);
    }
    return false;
}

// Rows 4 to 8 of the name table, on a name already dequoted.
bool read_name(const Term& name, const Term& node, const Term& value, const Term& type, const Term& code) {
    if (name.is_atom(false_a)) return answer(value, type, code, Term::integer(0), Term(boolean_a));
    if (name.is_atom(true_a)) return answer(value, type, code, Term::integer(1), Term(boolean_a));
    if (const GridName* g = grid_name(name)) {
        const auto asking = asking_node(node);
        if (asking && grid_in_model(*asking, g->grid)) {
            const Term index_type(g->index_type);
            const Term c(g->code);
            return answer(value, type, code, Term::integer(g->value),
                          Term::compound(g->is_type ? n_a : a_a, {index_type}), &c);
        }
    }
    if (name.is_atom(boolean_a)) {
        const Term c(flag_a);
        return answer(value, type, code, Term::integer(2), Term::compound(n_a, {Term(boolean_a)}), &c);
    }
    if (name.is_atom(null_a)) return answer(value, type, code, Term::integer(0), Term(any_a));
    if (defined_as_unit(name, [](const Term&) { return true; }))
        return answer(value, type, code, Term::integer(1), name.deref());
    return resolve_enum_type(name, node, value, type, code);
}

// Rows 1 to 3 on the name as it is, then the rest on the dequoted name.
bool read_spec_name(const Term& name, const Term& node, Quoting quoting, const Term& value, const Term& type,
                    const Term& code) {
    const Term n = name.deref();
    if (n.is_int()) return answer(value, type, code, n, Term(const_int_a), &n);
    if (n.is_atom(var_a) || n.is_atom(pop_a) || n.is_atom(records_a))
        return answer(value, type, code, n, Term(int_a), &n);
    if (n.is_float()) return answer(value, type, code, n, Term::integer(1), &n);
    if (n.is_var()) return false;
    if (quoting == Quoting::bare) return read_name(n, node, value, type, code);
    const auto inner = dequoted(n);
    return inner && read_name(*inner, node, value, type, code);
}

// The user enumerations of the node's level and each level outward, the
// places counted across the levels.
bool resolve_in_levels(const Term& name, const Term& node, const Term& value, const Term& type, const Term& code) {
    const auto start = asking_node(node);
    if (!start) return false;
    std::vector<Atom> levels = enclosing(*start);
    // A derivative store holds no enumerations: its component's own list is
    // passed over, and the search begins where the component is drawn.
    if (!node.deref().is_atom() && !levels.empty()) levels.erase(levels.begin());
    int64_t place = 0;
    for (Atom level : levels) {
        if (level == root_a) break;
        const std::vector<Term> pairs = enum_list(level);
        for (const Term& pair : pairs) {
            if (pair_matches(pair, name, value, type)) return unify(code, Term::integer(-10 - place));
            ++place;
        }
        if (is_toplevel(Term(level))) break;
    }
    return false;
}

}  // namespace

std::optional<Quoting> quoting_named(const Term& mode) {
    if (mode.is_atom(quoted_a)) return Quoting::quoted;
    if (mode.is_atom(bare_a)) return Quoting::bare;
    return std::nullopt;
}

std::optional<Atom> asking_node(const Term& node) {
    const Term& n = node.deref();
    if (n.is_atom()) return n.as_atom();
    if (n.is_compound(st_a, 1) && n.arg(0).is_atom()) return n.arg(0).as_atom();
    return std::nullopt;
}

bool enum_type_ref(const Term& name, const Term& node, Quoting quoting, const Term& value, const Term& type,
                   const Term& code) {
    TrailScope scope;
    if (!read_spec_name(name, node, quoting, value, type, code)) return false;
    scope.keep();
    return true;
}

bool enum_type_ref(const Term& name, const Term& node, const Term& value, const Term& type, const Term& code) {
    return enum_type_ref(name, node, Quoting::bare, value, type, code);
}

bool resolve_enum_type(const Term& name, const Term& node, const Term& value, const Term& type, const Term& code) {
    TrailScope scope;
    if (!resolve_in_levels(name, node, value, type, code)) return false;
    scope.keep();
    return true;
}

std::optional<Term> dequoted(const Term& quoted) {
    if (!quoted.is_atom()) return std::nullopt;
    const std::string& text = quoted.as_atom().text();
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::nullopt;
    return name_to_term(std::string_view(text).substr(1, text.size() - 2));
}

bool dequote(const Term& quoted, const Term& inner) {
    const auto d = dequoted(quoted);
    return d && unify(inner, *d);
}

}  // namespace eng
