#include "submodel_kinds.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

#include "class_catalogue.h"
#include "database.h"
#include "terms/order.h"
#include "terms/unify.h"
#include "graph_reading.h"
#include "link_chains.h"
#include "reference_numbers.h"
#include "vocabulary_terms.h"

namespace eng {

using vocabulary::atom_of;

namespace {

const Atom multiplication_spec_a("multiplication_spec"), type_a("type"), interpretation_a("interpretation");
const Atom population_a("population"), records_a("records"), derived_a("derived");
const Atom relation_a("relation"), condition_a("condition"), equals_a("="), minus_a("-");

// Each setting of the submodel's multiplication_spec that unifies with Key = Value, the
// value bound for k.
bool each_setting(const Term& submodel, Atom key, const Term& value, Cont k) {
    auto s = atom_of(submodel);
    if (!s) return false;
    auto settings = graph::class_refinement(*s, multiplication_spec_a);
    if (!settings) return false;
    const Term wanted = Term::compound(equals_a, {Term(key), value});
    for (const Term* cell = &*settings; cell->deref().is_cons(); cell = &cell->deref().arg(1))
        if (offer([&] { return unify(cell->deref().arg(0), wanted); }, k)) return true;
    return false;
}

bool has_type_setting(const Term& submodel, Atom type) {
    TrailScope undo;
    return each_setting(submodel, type_a, Term(type), [] { return true; });
}

std::optional<Atom> base_section(Atom link) {
    auto start = graph::chain_start(link);
    if (!start) return std::nullopt;
    std::vector<Atom> candidates{link};
    for (Atom earlier : graph::earlier_sections(link)) candidates.push_back(earlier);
    for (Atom c : candidates) {
        auto e = graph::ends(c);
        if (e && e->from == *start) return c;
    }
    return std::nullopt;
}

// Whether a relation runs straight into the submodel and its chain ends
// there.
bool relation_ends_at(Atom submodel) {
    for (Atom a : graph::arcs_into(submodel))
        if (graph::has_type(a, relation_a) && terminates(Term(a), Term(submodel))) return true;
    return false;
}

std::size_t count_condition_parts(Atom submodel) {
    std::size_t count = 0;
    for (Atom part : graph::parts(submodel))
        if (kind_of(part) == condition_a) ++count;
    return count;
}

// The number of parts of class condition of a submodel.  A build asks it
// of the same few submodels for every input link, and the answer takes a
// walk over all their parts, so it is kept for as long as the structure
// of the model stays as it was.
std::size_t condition_parts(Atom submodel) {
    static uint64_t counted_at = 0;
    static std::unordered_map<Atom, std::size_t> counts;
    if (structure_version() != counted_at) {
        counts.clear();
        counted_at = structure_version();
    }
    if (auto it = counts.find(submodel); it != counts.end()) return it->second;
    const std::size_t count = count_condition_parts(submodel);
    counts.emplace(submodel, count);
    return count;
}

}  // namespace

bool is_population(const Term& submodel) { return has_type_setting(submodel, population_a); }
bool by_record(const Term& submodel) { return has_type_setting(submodel, records_a); }
bool from_value(const Term& submodel) { return has_type_setting(submodel, derived_a); }

bool is_conditional(const Term& submodel, Cont k) {
    auto s = atom_of(submodel);
    if (!s) return false;
    if (relation_ends_at(*s)) return k();
    // Each answer may change the model, so the classes are read as the
    // walk goes.
    for (Atom part : graph::parts(*s))
        if (kind_of(part) == condition_a && k()) return true;
    return false;
}

bool is_conditional(const Term& submodel) {
    auto s = atom_of(submodel);
    return s && (relation_ends_at(*s) || condition_parts(*s) > 0);
}

bool variable_size(const Term& submodel, Cont k) {
    if (is_population(submodel) && k()) return true;
    return is_conditional(submodel, k);
}

bool variable_size(const Term& submodel) { return is_population(submodel) || is_conditional(submodel); }

bool builtin_nbr_refs(const Term& submodel, const Term& value, Cont k) {
    return each_setting(submodel, interpretation_a, value, k);
}

bool builtin_nbr_refs(const Term& submodel, const Term& value) {
    return builtin_nbr_refs(submodel, value, [] { return true; });
}

bool list_links(const Term& submodel, const Term& links) {
    std::vector<Term> pairs;
    const Term number = Term::var(), link = Term::var();
    find_reference(submodel, number, link, [&] {
        if (terminates(link, submodel)) pairs.push_back(Term::compound(minus_a, {link.deref(), number.deref()}));
        return false;
    });
    sort_terms(pairs, true);
    // Highest number first; the numbers are positions in one list.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const Term& a, const Term& b) { return compare(a.arg(1), b.arg(1)) > 0; });
    const Term sections = Term::var();
    TrailScope scope;
    if (!get_base_sections(Term::list(pairs), sections) || !unify(links, sections)) return false;
    scope.keep();
    return true;
}

bool get_base_sections(const Term& pairs, const Term& sections) {
    std::vector<Term> items;
    if (!list_to_vector(pairs, items)) return false;
    std::vector<Term> out;
    for (const Term& item : items) {
        const Term& pair = item.deref();
        if (!pair.is_compound(minus_a, 2)) return false;
        auto link = atom_of(pair.arg(0));
        auto base = link ? base_section(*link) : std::nullopt;
        if (!base) return false;
        out.push_back(Term(*base));
    }
    return unify(sections, Term::list(out));
}

}  // namespace eng
