#include "equations/unit_services_stand_in.h"

#include <array>
#include <string_view>

#include "terms/unify.h"

namespace eng {
namespace {

constexpr std::array<std::string_view, 5> base_units{"m", "s", "g", "kg", "day"};

bool is_base_unit(std::string_view name) {
    for (std::string_view b : base_units)
        if (name == b) return true;
    return false;
}

struct Prefix {
    std::string_view symbol;
    double factor;
};
constexpr std::array<Prefix, 2> prefixes{{{"k", 1000.0}, {"m", 0.001}}};

Term prefix_factor(double factor) {
    return factor >= 1 ? Term::integer(static_cast<int64_t>(factor)) : Term::flt(factor);
}

struct Row {
    Term from, to;
};

// The direct promotions in row order; a(_) and n(_) carry fresh variables.
std::array<Row, 11> promotion_rows() {
    const Term any = Term::atom("any"), boolean = Term::atom("boolean"), const_int = Term::atom("const_int"),
               const_ratio = Term::atom("const_ratio"), integer = Term::atom("int"), one = Term::integer(1);
    return {{{any, boolean},
             {any, Term::compound("a", {Term::var()})},
             {any, Term::compound("n", {Term::var()})},
             {any, Term::atom("uint64_t")},
             {any, Term::atom("real")},
             {boolean, Term::atom("cond_spec")},
             {Term::compound("n", {Term::var()}), const_int},
             {const_int, integer},
             {const_int, const_ratio},
             {const_ratio, one},
             {integer, one}}};
}

}  // namespace

bool defined_as_unit(const Term& name, TermAnswer k) {
    if (!name.is_atom()) return false;
    const std::string& text = name.as_atom().text();
    if (is_base_unit(text) && k(name)) return true;
    for (const Prefix& p : prefixes) {
        if (text.size() <= p.symbol.size() || text.compare(0, p.symbol.size(), p.symbol) != 0) continue;
        const std::string_view rest = std::string_view(text).substr(p.symbol.size());
        if (is_base_unit(rest) && k(Term::compound("*", {prefix_factor(p.factor), Term::atom(rest)}))) return true;
    }
    return false;
}

bool promote_unit(const Term& from, const Term& to, Cont k) {
    if (offer([&] { return unify(from, to); }, k)) return true;
    for (const Row& row : promotion_rows()) {
        const TrailMark m = trail().mark();
        if (unify(from, row.from) && promote_unit(row.to, to, k)) return true;
        trail().undo_to(m);
    }
    return false;
}

bool promote_unit(const Term& from, const Term& to) {
    return promote_unit(from, to, [] { return true; });
}

}  // namespace eng
