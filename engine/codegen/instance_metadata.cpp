/*
 * Turns one instance record into the declarations and the metadata row that describe it in the
 * generated program. generate_data_decls reads the record, and declare_instance gathers value
 * type, data kind, bounds, enumerations, ghosts and strings, declaring each table or string before
 * the row refers to it. All helpers share the open-ended used-names list, which grows as
 * identifiers are generated and as the instance's name gets its place. Text goes to a memory
 * buffer and bindings are made under a trail scope, so a failed instance returns false with
 * neither output nor new names left behind.
 */
#include "codegen/instance_metadata.h"

#include <algorithm>
#include <string>
#include <vector>

#include "codegen/statement_text.h"
#include "codegen/statement_writer.h"
#include "codegen/string_constants.h"
#include "editing/location_kinds.h"
#include "equations/enum_types.h"
#include "model/captions.h"
#include "model/class_catalogue.h"
#include "model/containment.h"
#include "model/drawing_containment.h"
#include "model/graph_reading.h"
#include "model/hosts_and_ghosts.h"
#include "model/parameter_kinds.h"
#include "model/submodel_kinds.h"
#include "support/atom_helpers.h"
#include "support/identifier_generation.h"
#include "support/used_name_index.h"
#include "terms/error.h"
#include "terms/order.h"
#include "terms/trail.h"
#include "terms/unify.h"
#include "text/code_lists.h"
#include "text/internal_encoding.h"

namespace eng {
namespace {

const Atom instance_atom("instance");
const Atom submodel_atom("submodel");
const Atom elt_atom("elt");
const Atom dash_atom("-");
const Atom null_atom("NULL");
const Atom variable_declaration_atom("variable_declaration");

Term atom_term(const char* text) { return Term::atom(text); }

// The fields of instance(Kind, Node, Expr, Target, Units-Dims) read here.
struct Instance {
    // The name is always atomic, since it is looked up in the used-names list and begins the
    // identifiers generated for the instance.
    Term kind, node, name, units;
};

std::optional<Instance> instance_fields(const Term& t) {
    const Term& i = t.deref();
    if (!i.is_compound(instance_atom, 5) || i.arg(1).is_var()) return std::nullopt;
    const Term& target = i.arg(3).deref();
    // For an element target the name is the middle argument: elt(A, b, I) gives b.
    const Term name = target.is_compound(elt_atom, 3) ? target.arg(1).deref() : target;
    if (!name.is_atomic()) return std::nullopt;
    const Term& fifth = i.arg(4).deref();
    // A fifth argument that is not a dash pair is taken whole as the units.
    const Term units = fifth.is_compound(dash_atom, 2) ? fifth.arg(0) : fifth;
    return Instance{i.arg(0).deref(), i.arg(1).deref(), name, units.deref()};
}

// Atomic values give their bare text; only a compound goes through the term writer.
std::string text_of(const Term& t) {
    const auto text = atomic_text(t);
    return text ? *text : plain_text(t);
}

// A stored text: a code list that reads as UTF-8 becomes internal text; any
// other value is written as it stands.
std::string stored_text(const Term& value) {
    if (const auto codes = code_list_text(value)) {
        if (const auto text = all_utf8_to_ttfn(*codes)) return *text;
    }
    return text_of(value);
}

// A fresh identifier from the text, added to the used-names list.
Term generated(Language language, const std::string& text, const Term& used) {
    const Term id = Term::var();
    // Failure is raised as a type error on the used-names list instead of being returned, so
    // callers use the identifier without a test.
    if (!generate_name(language_term(language), Term::atom_from_internal(text), id, used)) throw_type_error("partial_list", used);
    return id.deref();
}

void declare_variable(Language language, const Term& data, OutputStream& out) {
    excrete(language, Term(variable_declaration_atom), data, 0, out);
}

std::optional<Term> class_refinement(const Term& node, const char* key) {
    // A node that is no atom simply has no refinements, so callers fall back to their defaults.
    return node.is_atom() ? graph::class_refinement(node.as_atom(), Atom(key)) : std::nullopt;
}

// Value type with its default bounds.
struct ValueType {
    // The bounds are only defaults: declare_instance lets a numeric min_val or max_val replace
    // them.
    Term code, min, max;
};

// A type code as the program spells it: the X of HEX_NBR is an escape in
// the engine and the letter itself in the program's text.
Term program_code(const Term& code) {
    if (!code.is_atom()) return code;
    return Term::atom_from_internal(all_ttfn_to_utf8_or_raise(code.as_atom().text()));
}

std::optional<ValueType> value_type(const Instance& in) {
    const Term& u = in.units;
    // The kind is tested before the units, so a submodel is VALUELESS whatever units it carries.
    if (in.kind.is_atom(submodel_atom)) return ValueType{atom_term("VALUELESS"), Term::integer(0), Term::integer(0)};
    if (u.is_atom(Atom("boolean")) || u.is_atom(Atom("cond_spec")))
        return ValueType{atom_term("FLAG"), Term::integer(0), Term::integer(1)};
    if (u.is_compound(Atom("a"), 1)) {
        const Term size = Term::var(), code = Term::var();
        // Values of an enumeration run from 1 to its size, so a type of three members gets the
        // bounds 1 and 3. A type that cannot be resolved fails the whole instance.
        if (!enum_type_ref(u.arg(0), in.node, size, Term::var(), code)) return std::nullopt;
        return ValueType{program_code(code.deref()), Term::integer(1), size.deref()};
    }
    constexpr int64_t int_bound = 268435455;  // 2^28 - 1, the run-time's integer range
    if (u.is_atom(Atom("const_int")) || u.is_atom(Atom("int")) || u.is_compound(Atom("n"), 1))
        return ValueType{atom_term("INTEGER"), Term::integer(-int_bound), Term::integer(int_bound)};
    // Every other unit counts as a real quantity, including ones not recognised here.
    return ValueType{atom_term("REAL"), Term::flt(-1.0e100), Term::flt(1.0e100)};
}

// The tests run from the most specific: a submodel by record is a TABLE even if it is also a
// population, and the grid forms are looked at only when neither holds. A ready interpretation
// other than the two grids gives no kind, which fails the instance.
std::optional<Term> default_data_kind(const Instance& in) {
    if (!in.kind.is_atom(submodel_atom)) return atom_term("DERIVED");
    if (by_record(in.node)) return atom_term("TABLE");
    if (is_population(in.node)) return atom_term("POPULATION");
    const Term interpretation = Term::var();
    // Undoes what ready_type binds; only constant atoms are returned, so nothing outlives the
    // scope.
    TrailScope undo;
    if (!ready_type(in.node, interpretation)) return atom_term("BLOCK");
    if (interpretation.is_compound(Atom("rect_grid"), 2)) return atom_term("GRID");
    if (interpretation.is_compound(Atom("hex_grid"), 2)) return atom_term("HONEYCOMB");
    return std::nullopt;
}

// Parameter codes 1 and 2 override the default kind, and a discrete host changes what both mean:
// code 1 is LIMIT instead of INPUT, code 2 is INPUT instead of TABLE. Any other code leaves the
// default.
Term data_kind(const Term& default_kind, int64_t parameter_code, const Term& host) {
    const bool discrete = host.is_atom() && element_has_sort(host.as_atom(), Atom("discrete"));
    if (parameter_code == 1) return atom_term(discrete ? "LIMIT" : "INPUT");
    if (parameter_code == 2) return atom_term(discrete ? "INPUT" : "TABLE");
    return default_kind;
}

std::optional<Term> type_name(Atom host_class) {
    static const char* const names[][2] = {
        {"submodel", "SUBMODEL"},   {"variable", "VARIABLE"},         {"compartment", "COMPARTMENT"},
        {"flow", "FLOW"},           {"condition", "CONDITION"},       {"alarm", "ALARM"},
        {"creation", "CREATION"},   {"reproduction", "REPRODUCTION"}, {"immigration", "IMMIGRATION"},
        {"loss", "LOSS"},           {"event", "EVENT"},               {"squirt", "SQUIRT"},
        {"state", "STATE"}};
    for (const auto& row : names)
        if (host_class.text() == row[0]) return atom_term(row[1]);
    // A host class without a row here makes declare_instance fail, so a new class that is to be
    // declared needs its row.
    return std::nullopt;
}

// The 1-based place of Name in the used-names list; appended at its open
// end when missing.
int64_t pointer_id(const Term& name, const Term& used) {
    const UsedNames taken(used);
    // Place 0 means the name is not in the list, as real places start at 1.
    if (const int64_t place = taken.place(name)) return place;
    if (!taken.tail().is_var()) throw_type_error("partial_list", used);
    const auto place = static_cast<int64_t>(taken.front().size()) + 1;
    // The new cell ends in a fresh variable, which keeps the list open for later names. With three
    // names present, a fourth is bound at the tail and gets place 4; existing places never shift.
    bind(taken.tail(), Term::cons(name, Term::var()));
    return place;
}

// A bound from min_val or max_val when that is a number.
Term bound_or(const Term& node, const char* key, const Term& fallback) {
    const auto value = class_refinement(node, key);
    // A stored bound that is not a number is ignored, not treated as an error.
    return value && value->is_number() ? value->deref() : fallback;
}

// Every enumeration EnumName-Members, Members a proper list; empty when
// the list or an element has another shape.
std::optional<std::vector<Term>> enumerations_of(const Term& fn) {
    const auto stored = class_refinement(fn, "enum_types");
    std::vector<Term> enums;
    // No stored enumerations is a valid case and gives an empty vector, unlike a malformed list,
    // which gives no result.
    if (!stored) return enums;
    if (!list_to_vector(*stored, enums)) return std::nullopt;
    for (const Term& e : enums) {
        std::vector<Term> members;
        if (!e.is_compound(dash_atom, 2) || !e.arg(0).is_atomic() || !list_to_vector(e.arg(1), members))
            return std::nullopt;
        // These shape checks match those of make_runtime_enum_data, which is why declare_instance
        // may dereference its result untested. Loosening them here alone would break that.
        for (const Term& m : members)
            if (!m.is_atomic()) return std::nullopt;
    }
    return enums;
}

// The pairs [Component, Base] of the ghosts drawn in the node, as string
// constants, sorted and without repeats.
std::vector<Term> ghost_pairs(Language language, const Term& fn) {
    std::vector<Term> pairs;
    if (!fn.is_atom()) return pairs;
    for (Atom component : drawing_contents(fn.as_atom())) {
        const auto base = base_of(component);
        // A component that is its own base is no ghost and gets no pair.
        if (!base || *base == component) continue;
        pairs.push_back(Term::list({*make_constant_string(language, Term(component)),
                                    *make_constant_string(language, Term(*base))}));
    }
    // Sorting brings equal pairs together, which std::unique needs, as it drops only adjacent
    // repeats; it also makes the order independent of the drawing.
    std::sort(pairs.begin(), pairs.end(), [](const Term& a, const Term& b) { return compare(a, b) < 0; });
    pairs.erase(std::unique(pairs.begin(), pairs.end(), [](const Term& a, const Term& b) { return identical(a, b); }),
                pairs.end());
    return pairs;
}

std::optional<std::string> name_text(const Term& node) {
    const Term caption = Term::var();
    if (!caption_for(node, caption)) return std::nullopt;
    std::string text = text_of(caption);
    // An element of this sort is shown with its container's caption in front, such as Tank/Level;
    // without a container or a caption for it, the plain caption stays.
    if (node.is_atom() && element_has_sort(node.as_atom(), Atom("value_outside"))) {
        const auto owner = container_of(node.as_atom());
        const auto owner_caption = owner ? caption_of(*owner) : std::nullopt;
        if (owner_caption) text = text_of(*owner_caption) + "/" + text;
    }
    return text;
}

std::optional<std::string> comment_text_of(const Term& node) {
    const auto description = class_refinement(node, "description");
    const auto comment = class_refinement(node, "comment");
    // With both texts present the description comes first and the comment follows on a new line.
    if (description && comment) return stored_text(*description) + "\n" + stored_text(*comment);
    if (description) return stored_text(*description);
    if (comment) return stored_text(*comment);
    return std::nullopt;
}

// Finds the text for one of four keys. An unknown key or a missing text gives no result, which
// make_runtime_string turns into NULL.
std::optional<std::string> runtime_text(const Term& node, const Term& key) {
    if (key.is_atom(Atom("name"))) return name_text(node);
    if (key.is_atom(Atom("comment"))) return comment_text_of(node);
    if (key.is_atom(Atom("spec"))) {
        if (const auto spec = class_refinement(node, "spec")) return stored_text(*spec);
        // Without its text the equation itself is shown: a term, never a
        // list of character codes, so [4,5,6] stays [4,5,6].
        if (const auto value = class_refinement(node, "value")) return text_of(*value);
    }
    if (key.is_atom(Atom("units"))) {
        if (const auto value = class_refinement(node, "units")) return plain_text(*value);
    }
    return std::nullopt;
}

// The declarations and the row of an instance that gets one; empty when it
// fails.  Writes into `out`, which the caller hands on only on success.
std::optional<Term> declare_instance(Language language, const Instance& in, const Term& index_types,
                                     const Term& path, const Term& used, OutputStream& out) {
    std::vector<Term> types, places;
    if (!list_to_vector(index_types, types) || !list_to_vector(path, places)) return std::nullopt;
    const auto value = value_type(in);
    const auto default_kind = value ? default_data_kind(in) : std::nullopt;
    if (!default_kind) return std::nullopt;
    const Term host = Term::var(), code = Term::var();
    if (!get_host(in.node, host) || !is_parameter(in.node, code) || !code.is_int()) return std::nullopt;
    const Term kind = data_kind(*default_kind, code.as_int(), host);
    // A closing 0 is added to both lists, so a path [3, 7] is recorded as [3, 7, 0] and an empty
    // one as [0].
    types.push_back(Term::integer(0));
    places.push_back(Term::integer(0));
    Term fn = Term::var();
    // The specification, units, bounds, enumerations and ghosts are read from the host's implicit
    // function where there is one, otherwise from the instance's own node.
    if (!implicit_function(host, fn)) fn = in.node;
    const auto host_class = host.is_atom() ? kind_of(host.as_atom()) : std::nullopt;
    // These instances succeed without a row: the empty list tells generate_data_decls to write and
    // record nothing. The return comes before pointer_id, so they take no place in the used-names
    // list.
    if (in.kind.is_atom(Atom("internal")) || in.kind.is_atom(Atom("loss")) || !host_class ||
        (in.kind.is_atom(Atom("init_function")) &&
         (*host_class == Atom("immigration") || *host_class == Atom("reproduction"))))
        return Term(atoms::nil);
    const auto type = type_name(*host_class);
    const auto enums = enumerations_of(fn);
    if (!type || !enums) return std::nullopt;

    // Taken before any identifier is generated from the name, and only after the checks that can
    // still reject the instance.
    const int64_t id = pointer_id(in.name, used);
    const Term min = bound_or(fn, "min_val", value->min), max = bound_or(fn, "max_val", value->max);
    const std::string name = text_of(in.name);
    const Term null(null_atom);

    std::vector<Term> entries;
    // Each entry is [count, name identifier, member array], and its strings and array are already
    // in `out` when the table that refers to them is declared below.
    for (const Term& e : *enums) entries.push_back(*make_runtime_enum_data(language, in.name, e, used, out));
    Term enum_table = null;
    if (!entries.empty()) {
        enum_table = generated(language, name + "_ets", used);
        const auto count = Term::integer(static_cast<int64_t>(entries.size()));
        declare_variable(language, Term::list({atom_term("enum_type_data"), enum_table, Term::list({count}),
                                               Term::list(entries)}),
                         out);
    }
    const std::vector<Term> pairs = ghost_pairs(language, fn);
    // Without ghosts the row carries the count 0 and NULL in place of a table, as it does for
    // enumerations.
    Term ghost_table = null;
    if (!pairs.empty()) {
        ghost_table = generated(language, name + "_ghosts", used);
        const auto count = Term::integer(static_cast<int64_t>(pairs.size()));
        declare_variable(language, Term::list({atom_term("ghost_ref_data"), ghost_table, Term::list({count}),
                                               Term::list(pairs)}),
                         out);
    }
    std::vector<Term> strings;
    // The order is fixed, as the row holds the strings by position: name and comment come from the
    // host, specification and units from the function node. A missing text still fills its
    // position with NULL.
    for (const auto& [node, key] : {std::pair{host, "name"}, {fn, "spec"}, {fn, "units"}, {host, "comment"}})
        strings.push_back(make_runtime_string(language, in.name, used, node, Term::atom(key), out));
    // Tcl rows carry the variable's own name as a fifth string.
    if (language == Language::tcl) strings.push_back(in.name);

    return Term::list({host.deref(), value->code, Term::integer(static_cast<int64_t>(entries.size())), enum_table,
                       Term::integer(static_cast<int64_t>(pairs.size())), ghost_table, kind, Term::list(types),
                       Term::list(places), Term::integer(id), min, max, *type, Term::list(strings)});
}

}  // namespace

bool generate_data_decls(Language language, const Term& index_types, const Term& path, const Term& instance,
                         const Term& used, OutputStream& stream) {
    const auto in = instance_fields(instance);
    if (!in) return false;
    // Covers the growth of the used-names list: unless keep is called, the names added for a
    // failed instance are taken back.
    TrailScope bindings;
    MemoryOutput out;
    const auto row = declare_instance(language, *in, index_types, path, used, out);
    if (!row) return false;
    bindings.keep();
    // An instance without a row is a success, not a failure; its bindings have been kept but there
    // is no text to pass on.
    if (row->is_nil()) return true;
    stream.write(out.text());
    record_node_data(*row);
    return true;
}

std::optional<Term> make_runtime_enum_data(Language language, const Term& name, const Term& enumeration,
                                           const Term& used, OutputStream& stream) {
    const Term& e = enumeration.deref();
    std::vector<Term> members;
    if (!e.is_compound(dash_atom, 2) || !e.arg(0).is_atomic() || !list_to_vector(e.arg(1), members))
        return std::nullopt;
    for (const Term& m : members)
        if (!m.is_atomic()) return std::nullopt;
    const std::string prefix = text_of(name);
    const Term member_array = generated(language, prefix + "_mems_" + text_of(e.arg(0)), used);
    // The enumeration's own name goes first, so one loop makes all the strings. For a variable v
    // and Colour-[red, green] the identifiers come from v_txt_Colour, v_txt_red and v_txt_green,
    // and the array's from v_mems_Colour.
    std::vector<Term> texts{e.arg(0)};
    texts.insert(texts.end(), members.begin(), members.end());
    std::vector<Term> ids, declarations;
    for (const Term& text : texts) {
        ids.push_back(generated(language, prefix + "_txt_" + text_of(text), used));
        declarations.push_back(templatify(language, text_of(text), ids.back()));
    }
    // The strings are declared before the array that lists their identifiers.
    for (const Term& declaration : declarations) declare_variable(language, declaration, stream);
    const Term count = Term::integer(static_cast<int64_t>(members.size()));
    // Skips the enumeration's name, so the array length equals the member count: 2 for
    // Colour-[red, green], though three strings were declared.
    const std::vector<Term> member_ids(ids.begin() + 1, ids.end());
    declare_variable(language,
                     Term::list({atom_term("char*"), member_array, Term::list({count}), Term::list(member_ids)}), stream);
    return Term::list({count, ids.front(), member_array});
}

Term make_runtime_string(Language language, const Term& name, const Term& used, const Term& node, const Term& key,
                         OutputStream& stream) {
    const auto text = runtime_text(node.deref(), key.deref());
    // Returns before an identifier is generated, so a missing text uses up no name.
    if (!text) return Term(null_atom);
    const Term id = Term::var();
    const Term declaration = templatify(language, *text, id);
    // The declaration already holds this variable, so binding it fills in the identifier. It must
    // happen before declare_variable, or the statement would be written with an unset name.
    bind(id, generated(language, text_of(name) + "_" + text_of(key), used));
    declare_variable(language, declaration, stream);
    return id.deref();
}

Term templatify(Language language, std::string_view text, const Term& identifier) {
    // Raises when the text cannot be converted, so there is no empty result to test for.
    const std::string utf8 = all_ttfn_to_utf8_or_raise(text);
    const Term constant = *make_constant_string(language, Term::atom_from_internal(utf8));
    // The atom void stands where the array declarations above put their [count], so no length is
    // stated for the string.
    return Term::list({atom_term("char"), identifier, atom_term("void"), constant});
}

}  // namespace eng
