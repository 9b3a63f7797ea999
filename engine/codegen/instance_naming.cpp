/*
 * Binds the name fields of an instance tree by unification while the used-names list grows
 * alongside. declare_structure and declare_submodel_structures call each other, one step down the
 * tree per round, and each returns the graph set-up lists it gathered for the caller to append to
 * its own. Child submodels have to be named before the components of their level, because a made
 * counter's identifier is built from the finished name of its submodel. The exported functions run
 * inside all_or_nothing, so a failure deep in the tree undoes the bindings level by level as it
 * passes up.
 */
#include "codegen/instance_naming.h"

#include <vector>

#include "codegen/class_bodies.h"
#include "codegen/program_identifiers.h"
#include "model/captions.h"
#include "model/containment.h"
#include "model/drawing_containment.h"
#include "model/node_vocabulary.h"
#include "model/submodel_kinds.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom instance_atom("instance");
const Atom submodel_atom("submodel");
const Atom xrefs_atom("xrefs");
const Atom model_atom("model");
const Atom base_atom("base");
const Atom elt_atom("elt");
const Atom dash_atom("-");
const Atom equals_atom("=");
const Atom n_made_atom("n_made");

// The text of an element's caption; a single blank when it has none.
std::string caption_text(const Term& element) {
    // The result is spliced into longer names, so an element without a caption contributes its
    // blank to them: the store of such a node is named from " _extras".
    const Term caption = Term::var();
    if (!caption_for(element, caption)) return " ";
    return plain_text(caption);
}

Term text_atom(const std::string& text) { return Term::atom_from_internal(text); }

Term list_of(const std::vector<Term>& items) { return Term::list(items); }

// Accepts the three one-argument wrappers whose identifier comes from the caption of the wrapped
// node. name_component reads arg(0) after this test, which the arity check makes valid.
bool is_store_of(const Term& node) {
    const Term& n = node.deref();
    return n.is_compound(Atom("st"), 1) || n.is_compound(Atom("hist"), 1) || n.is_compound(Atom("pipe"), 1);
}

// The suffixes handed to the name generator together with a submodel's name. type and made are in
// each list because name_submodel and name_component later build those two identifiers by plain
// concatenation, without asking the generator. The population test comes first, so meta is added
// once even if variable_size holds as well: a population gives [type, made, meta, count].
std::vector<Term> submodel_extras(const Term& node) {
    std::vector<Term> extras{Term::atom("type"), Term::atom("made")};
    if (is_population(node)) {
        extras.push_back(Term::atom("meta"));
        extras.push_back(Term::atom("count"));
    } else if (variable_size(node)) {
        extras.push_back(Term::atom("meta"));
    }
    return extras;
}

// The value of Key = Value at a fixed place of a table record.
bool setting_at(const std::vector<Term>& record, std::size_t place, const char* key, Term& value) {
    // value is assigned only after the shape and the key have matched, so the caller's term is
    // untouched on failure. The same settings in another order do not match, since the key is
    // looked for at one place only.
    const Term& s = record[place].deref();
    if (!s.is_compound(equals_atom, 2) || !s.arg(0).is_atom(Atom(key))) return false;
    value = s.arg(1);
    return true;
}

// The set-up arguments of a node whose table record is a graph table.
std::optional<Term> graph_setup(const Term& node, const Term& name, const Term& used) {
    // Wrapped nodes such as st(N) are compounds and leave here, so the class refinement is looked
    // up for plain nodes only.
    if (!node.deref().is_atom()) return std::nullopt;
    const Term record = Term::var();
    if (!has_class_refinement(node, Term::compound("of", {Term::atom("table_data"), record}))) return std::nullopt;
    std::vector<Term> fields;
    // Makes places 0 to 6 readable below. A record with more than seven settings is accepted and
    // the surplus ignored.
    if (!list_to_vector(record, fields) || fields.size() < 7) return std::nullopt;
    Term file, data, indices, current, units, bounds, dims;
    if (!setting_at(fields, 0, "file", file) || !setting_at(fields, 1, "data", data) ||
        !setting_at(fields, 2, "indices", indices) || !setting_at(fields, 3, "current", current) ||
        !setting_at(fields, 4, "units", units) || !setting_at(fields, 5, "bounds", bounds) ||
        !setting_at(fields, 6, "dims", dims))
        return std::nullopt;
    std::vector<Term> d, i, items;
    if (!file.deref().is_atom(Atom("/graph/")) || !list_to_vector(data, d) || d.size() != 3 ||
        !list_to_vector(indices, i) || i.size() != 4 || !list_to_vector(current, items))
        return std::nullopt;
    // The fourth index goes after the three data terms, not beside the other indices. With data
    // [a, b, c], indices [p, q, r, s], dims m and current [u, v] the list is [K, p, q, r, a, b, c,
    // s, m, u, v]. units and bounds must be present in the record but are not passed on. K is
    // looked up from the identifier, so the node has to be named before this runs.
    std::vector<Term> args{Term::integer(name_number(name, used)), i[0], i[1], i[2], d[0], d[1], d[2], i[3], dims};
    args.insert(args.end(), items.begin(), items.end());
    return list_of(args);
}

bool name_component(Language language, const Term& instance, const Term& used, const SubmodelNames& submodels,
                    std::vector<Term>& setups) {
    const Term& i = instance.deref();
    if (!i.is_compound(instance_atom, 5)) return false;
    const Term& node = i.arg(1).deref();
    const Term& target = i.arg(3).deref();
    if (!target.is_compound(elt_atom, 3)) return false;
    const Term& name = target.arg(1);
    // The counter's identifier was reserved along with the submodel's name, so it is put together
    // here and the generator, which could give a different one, is not asked. A submodel named
    // tank gives tankmade. If the name field already holds another atom, the unification fails and
    // so does the whole list of components.
    if (node.is_compound(n_made_atom, 1)) {
        const Term& made = node.arg(0).deref();
        if (!made.is_atom()) return false;
        const auto found = submodels.find(made.as_atom());
        if (found == submodels.end()) return false;
        return unify(name, text_atom(plain_text(found->second) + "made"));
    }
    const std::string base =
        is_store_of(node) ? caption_text(node.arg(0)) + "_extras" : caption_text(node);
    if (!generate_program_name(language, text_atom(base), name, used)) return false;
    if (auto setup = graph_setup(node, name.deref(), used)) setups.push_back(*setup);
    return true;
}

struct SubmodelFields {
    Term node, level, bases, name, type;
};

// Takes a submodel instance apart, and also changes it: an unbound fifth argument is bound to
// Type-_ with a fresh Type, so that the class name has a place to go. The all_or_nothing around
// the caller undoes this binding when a later naming step fails.
std::optional<SubmodelFields> submodel_fields(const Term& instance) {
    const Term& i = instance.deref();
    if (!i.is_compound(instance_atom, 5) || !i.arg(0).is_atom(submodel_atom)) return std::nullopt;
    const Term& x = i.arg(2).deref();
    const Term& fifth = i.arg(4).deref();
    if (!x.is_compound(xrefs_atom, 3)) return std::nullopt;
    if (!fifth.is_var() && !fifth.is_compound(dash_atom, 2)) return std::nullopt;
    const Term type = fifth.is_var() ? Term::var() : fifth.arg(0);
    if (fifth.is_var()) bind(fifth, Term::compound(dash_atom, {type, Term::var()}));
    return SubmodelFields{i.arg(1).deref(), x.arg(0), x.arg(1), i.arg(3), type};
}

bool name_submodel(Language language, const Term& instance, const Term& used, std::vector<Term>& setups) {
    const auto s = submodel_fields(instance);
    if (!s) return false;
    // The name comes first because the class name is derived from it, and because the parent level
    // needs it for the made counter once this submodel is finished.
    if (!generate_program_name(language, text_atom(caption_text(s->node)), s->name, used,
                               list_of(submodel_extras(s->node))))
        return false;
    // type is one of the suffixes reserved with the name, hence no call of the generator: tank
    // gives tanktype. A type field already holding a different atom makes the step fail.
    if (!unify(s->type, text_atom(plain_text(s->name.deref()) + "type"))) return false;
    if (!make_assoc_loop_names(language, s->node, used, s->bases)) return false;
    // Recursion into the submodel's own level. Its set-up lists are appended behind those of the
    // submodels named before it, which keeps the result in depth-first order.
    const auto inner = declare_structure(language, s->level, used);
    std::vector<Term> inner_setups;
    if (!inner || !list_to_vector(*inner, inner_setups)) return false;
    setups.insert(setups.end(), inner_setups.begin(), inner_setups.end());
    return true;
}

// Runs a naming step, undoing its bindings when it fails or raises.
template <class Step>
auto all_or_nothing(Step&& step) -> decltype(step()) {
    // Without keep() the scope undoes the bindings when it ends, which covers an empty result,
    // false and an exception alike. Only the presence of a result is tested: an optional holding
    // an empty list is a success, so a level without graph tables keeps its names.
    TrailScope scope;
    auto result = step();
    if (result) scope.keep();
    return result;
}

}  // namespace

std::optional<Term> declare_structure(Language language, const Term& level, const Term& used) {
    return all_or_nothing([&]() -> std::optional<Term> {
        const Term& l = level.deref();
        if (!l.is_compound(model_atom, 2)) return std::nullopt;
        const auto children = declare_submodel_structures(language, l.arg(1), used);
        std::vector<Term> setups, child_list;
        if (!children || !list_to_vector(*children, setups) || !list_to_vector(l.arg(1), child_list))
            return std::nullopt;
        SubmodelNames names;
        // name_submodel has checked each child to be an instance/5, so arguments 1 and 3 can be
        // read without a test, and their names are bound by now. For a node that occurs twice
        // emplace keeps the first name.
        for (const Term& child : child_list) {
            const Term& node = child.deref().arg(1).deref();
            if (node.is_atom()) names.emplace(node.as_atom(), child.deref().arg(3).deref());
        }
        // submodel is left out of the kinds, as those instances were named from the child list
        // above. The term is built once and shared by later calls.
        static const Term kinds = Term::list({Term::atom("function"), Term::atom("init_function"),
                                              Term::atom("id_function"), Term::atom("al_function"),
                                              Term::atom("loss"), Term::atom("internal"), Term::atom("external"),
                                              Term::atom("magnitude"), Term::atom("limit")});
        const auto picked = pick_types(l.arg(0), kinds);
        if (!picked) return std::nullopt;
        const auto own = name_components(language, list_of(*picked), used, names);
        std::vector<Term> own_setups;
        if (!own || !list_to_vector(*own, own_setups)) return std::nullopt;
        setups.insert(setups.end(), own_setups.begin(), own_setups.end());
        return list_of(setups);
    });
}

std::optional<Term> declare_submodel_structures(Language language, const Term& children, const Term& used) {
    return all_or_nothing([&]() -> std::optional<Term> {
        std::vector<Term> list, setups;
        if (!list_to_vector(children, list)) return std::nullopt;
        for (const Term& child : list)
            if (!name_submodel(language, child, used, setups)) return std::nullopt;
        return list_of(setups);
    });
}

bool make_assoc_loop_names(Language language, const Term& node, const Term& used, const Term& base_entries) {
    return all_or_nothing([&] {
        std::vector<Term> entries;
        if (!list_to_vector(base_entries, entries)) return false;
        for (const Term& entry : entries) {
            const Term& e = entry.deref();
            if (!e.is_compound(base_atom, 3)) return false;
            const Term& pointers = e.arg(2).deref();
            // A list that is already empty is refused before any name is made. The second test,
            // after the call, catches an unbound list that was closed at once because the start
            // itself contains the node.
            if (pointers.is_nil()) return false;
            const Term caption = text_atom(caption_text(e.arg(1)));
            if (!invent_ptr_names(language, caption, e.arg(0), node, used, pointers)) return false;
            if (e.arg(2).deref().is_nil()) return false;
        }
        return true;
    });
}

bool invent_ptr_names(Language language, const Term& base_caption, const Term& current, const Term& node,
                      const Term& used, const Term& pointers) {
    return all_or_nothing([&] {
        Term at = current.deref();
        Term rest = pointers;
        // Climbs from the current element until one contains the node, making one name for each
        // element passed. With the base caption link and a inside b inside c, where c contains the
        // node, the texts offered to the generator are linkaptr and linkbptr, and the list is then
        // closed.
        for (;;) {
            if (!at.is_atom()) return false;
            if (contains(at, node)) return unify(rest, Term(atoms::nil));
            const Term head = Term::var(), tail = Term::var();
            // Extends an unbound list or steps along a given one. A given list that is too short
            // fails here; one that is too long fails at the unification with [] above.
            if (!unify(rest, Term::cons(head, tail))) return false;
            const Term text = text_atom(plain_text(base_caption) + caption_text(at) + "ptr");
            if (!generate_program_name(language, text, head, used)) return false;
            const Term parent = Term::var();
            // Called with the parent unbound, has_part finds the container. An element without one
            // ends the climb with failure.
            if (!has_part(parent, at)) return false;
            at = parent.deref();
            rest = tail;
        }
    });
}

std::optional<Term> name_components(Language language, const Term& instances, const Term& used,
                                    const SubmodelNames& submodels) {
    return all_or_nothing([&]() -> std::optional<Term> {
        std::vector<Term> list, setups;
        if (!list_to_vector(instances, list)) return std::nullopt;
        // Each identifier joins the used-names list before the next instance is named, so the
        // order of the list can influence the identifiers given.
        for (const Term& instance : list)
            if (!name_component(language, instance, used, submodels, setups)) return std::nullopt;
        return list_of(setups);
    });
}

}  // namespace eng
