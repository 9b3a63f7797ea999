/*
 * Turns the count written on a submodel into lists of sizes, dimensions and index types, and
 * chooses the dimensions by which a submodel is seen as an array. The specs come from the class
 * refinement, get_actual_sizes resolves them, and the outcome is unified with the caller's terms
 * at the end. While the specs are resolved, the submodel sits on a shared stack that
 * count_being_read searches, so a nested reading can tell that it has come back to where it
 * started.
 */
#include "equations/submodel_dimensions.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "equations/dimension_specs.h"
#include "model/captions.h"
#include "model/node_vocabulary.h"
#include "model/submodel_kinds.h"
#include "terms/error.h"
#include "terms/fact_store.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom multiplication_spec_a("multiplication_spec"), count_a("count"), equals_a("="), of_a("of");
const Atom assume_simple_a("assume_simple"), var_a("var"), records_a("records");
const Atom by_record_brackets_a("by_record_brackets"), curly_a("curly");

// The submodels whose counts are being read, innermost last.
std::vector<Atom>& counts_being_read() {
    static std::vector<Atom> reading;
    return reading;
}

class ReadingCount {
public:
    // Push and pop are tied to the object's life, so an error raised by the specs also takes the
    // entry off. A copy would pop twice, hence the deleted copying.
    explicit ReadingCount(Atom submodel) { counts_being_read().push_back(submodel); }
    ~ReadingCount() { counts_being_read().pop_back(); }
    ReadingCount(const ReadingCount&) = delete;
    ReadingCount& operator=(const ReadingCount&) = delete;
};

// The specs of the first count = Specs setting of the multiplication_spec.
std::optional<Term> count_specs(const Term& submodel) {
    TrailScope undo;
    const Term settings = Term::var();
    if (!has_class_refinement(submodel, Term::compound(of_a, {Term(multiplication_spec_a), settings})))
        return std::nullopt;
    // The first match wins: [x = 1, count = [3], count = [4]] gives [3]. The value is dereferenced
    // before undo takes back the binding of settings.
    for (const Term* cell = &settings.deref(); cell->is_cons(); cell = &cell->arg(1).deref()) {
        const Term& setting = cell->arg(0).deref();
        if (setting.is_compound(equals_a, 2) && setting.arg(0).is_atom(count_a)) return setting.arg(1).deref();
    }
    return std::nullopt;
}

bool holds(const Term& fact) {
    TrailScope undo;
    return facts().first(fact);
}

bool has_refinement(const Term& node, Atom key, const Term& value) {
    TrailScope undo;
    return has_class_refinement(node, Term::compound(of_a, {Term(key), value}));
}

bool holds_var(const Term& dims) {
    std::vector<Term> items;
    list_to_vector(dims, items);
    return std::any_of(items.begin(), items.end(), [](const Term& d) { return d.is_atom(var_a); });
}

}  // namespace

bool count_being_read(Atom submodel) {
    const std::vector<Atom>& reading = counts_being_read();
    return std::find(reading.begin(), reading.end(), submodel) != reading.end();
}

bool get_node_size(const Term& submodel, const Term& sizes, const Term& dims, const Term& types) {
    const auto specs = count_specs(submodel);
    const Term s = Term::var(), d = Term::var(), t = Term::var();
    if (!specs) {
        // Without a count every list is empty; the index types too, so that
        // joined with the lists of other specs they add nothing.
        for (const Term& list : {s, d, t}) bind(list, Term(atoms::nil));
    } else {
        // Lives to the end of this block, so the entry covers the call below; a submodel that is
        // no atom is not entered.
        std::optional<ReadingCount> reading;
        if (submodel.is_atom()) reading.emplace(submodel.as_atom());
        if (!get_actual_sizes(submodel, *specs, Quoting::bare, s, d, t)) return false;
    }
    // Tested before unification, so the error comes whatever the caller passed as dims.
    if (specs && holds_var(d)) {
        const auto caption = submodel.is_atom() ? caption_of(submodel.as_atom()) : std::nullopt;
        raise_exception(Term::compound("submodel_size_variable", {caption ? *caption : Term::atom(" ")}));
    }
    // Without keep the bindings are undone, so a mismatch in types also takes back those made for
    // sizes and dims.
    TrailScope scope;
    if (!(unify(sizes, s) && unify(dims, d) && unify(types, t))) return false;
    scope.keep();
    return true;
}

bool get_node_size(const Term& submodel, const Term& dims) {
    return get_node_size(submodel, Term::var(), dims, Term::var());
}

bool get_all_dims(const Term& submodel, const Term& dims) {
    if (has_refinement(submodel, assume_simple_a, Term::integer(1))) return unify(dims, Term(atoms::nil));
    if (variable_size(submodel)) return unify(dims, Term::list({Term(var_a)}));
    if (by_record(submodel)) {
        const bool curly = holds(Term::compound(by_record_brackets_a, {Term(curly_a)}));
        return unify(dims, Term::list({Term(curly ? var_a : records_a)}));
    }
    return get_node_size(submodel, dims);
}

}  // namespace eng
