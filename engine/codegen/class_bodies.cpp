/*
 * Writes the class of a submodel with the classes of its inner submodels nested in it. The
 * submodel's instance is taken apart, its level's members are joined with those the class needs
 * for itself, and the rendered class text is used as a frame whose markers show where nested
 * classes and members go. One ordered list of numbered members feeds both the declarations and
 * get_pointer, which keeps the two in step. Inner submodels go through the same steps recursively;
 * for the outermost class the closing lines are returned instead of written.
 */
#include "codegen/class_bodies.h"

#include <algorithm>

#include "codegen/class_heads.h"
#include "codegen/line_renderer.h"
#include "codegen/lookup_cases.h"
#include "codegen/references.h"
#include "codegen/statement_writer.h"
#include "editing/index_meanings.h"
#include "model/submodel_kinds.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom instance_atom("instance");
const Atom submodel_atom("submodel");
const Atom xrefs_atom("xrefs");
const Atom model_atom("model");
const Atom dash_atom("-");
const Atom system_atom("system");
const Atom internal_atom("internal");

using Lines = std::vector<Term>;

// Gives an added member the instance/5 shape of a level's own members, so both go through the same
// declaration and lookup code. The third argument stays unbound; no dimensions means a single
// value.
Term member(Atom kind, const Term& node, const char* name, const Term& type, std::vector<Term> dims) {
    return Term::compound(instance_atom, {Term(kind), node, Term::var(), Term::atom(name),
                                          Term::compound(dash_atom, {type, Term::list(dims)})});
}

// For example, the type cell with the suffix * gives the one atom cell*.
Term atom_with(const Term& stem, const char* suffix) { return Term::atom_from_internal(plain_text(stem) + suffix); }

struct Submodel {
    Term node, level, bases, name, type;
};

// Empty for any instance of another shape. Level and bases are the first two arguments of xrefs,
// and the type is the left side of the dash pair.
std::optional<Submodel> submodel_of(const Term& instance) {
    const Term& i = instance.deref();
    if (!i.is_compound(instance_atom, 5) || !i.arg(0).is_atom(submodel_atom)) return std::nullopt;
    const Term& x = i.arg(2).deref();
    const Term& fifth = i.arg(4).deref();
    if (!x.is_compound(xrefs_atom, 3) || !fifth.is_compound(dash_atom, 2)) return std::nullopt;
    const Term name = i.arg(3).deref(), type = fifth.arg(0).deref();
    // Both are later turned into text to build type names, so compound or unbound terms are
    // refused here.
    if (!name.is_atomic() || !type.is_atomic()) return std::nullopt;
    return Submodel{i.arg(1).deref(), x.arg(0), x.arg(1), name, type};
}

// The members a submodel's class has besides its level's: those declared
// before the numbered ones, and those numbered before the level's.
struct AddedMembers {
    // Members of the first list are declared but get no number, so get_pointer cannot reach them.
    std::vector<Term> declared_only, numbered;
};

// A grid's cells are identified by their two grid indices, which the
// generation of its cells writes whether or not the submodel has a count
// of its own; without one, its index meanings leave them out.
bool grid_without_count(const Term& node, const std::vector<Term>& meanings) {
    // The unbound dimensions let a grid of any size match.
    const Term any_grid[] = {Term::compound("rect_grid", {Term::var(), Term::var()}),
                             Term::compound("hex_grid", {Term::var(), Term::var()})};
    if (std::none_of(std::begin(any_grid), std::end(any_grid), [&](const Term& g) { return builtin_nbr_refs(node, g); }))
        return false;
    // A single ind_spec with none as its fourth argument is enough to make the answer false; an
    // empty list of meanings makes it true for a grid.
    return std::none_of(meanings.begin(), meanings.end(), [](const Term& m) {
        const Term& d = m.deref();
        return d.is_compound(Atom("ind_spec"), 4) && d.arg(3).deref().is_atom(Atom("none"));
    });
}

std::optional<AddedMembers> added_members(const Submodel& s) {
    AddedMembers added;
    // Only submodels of variable size have members linked in a list, which need next, an instance
    // id and perhaps base pointers. The neighbour list further down does not depend on this.
    if (variable_size(s.node)) {
        const bool population = is_population(s.node);
        // A population keeps these values, one base pointer and one id; the counts are worked out
        // only for other submodels.
        int64_t pointers = 1, ids = 1;
        if (!population) {
            const auto count = count_base_ptrs(s.bases);
            const Term meanings = Term::var();
            std::vector<Term> list;
            if (!count || !list_local_index_meanings(s.node, meanings) || !list_to_vector(meanings, list))
                return std::nullopt;
            pointers = *count;
            // One id per index meaning, and two more for the indices of a grid without a count: a
            // grid with one meaning and no none in it gets 1 + 2 = 3.
            ids = static_cast<int64_t>(list.size()) + (grid_without_count(s.node, list) ? 2 : 0);
        }
        // With no base pointers the member is left out altogether, rather than declared as an
        // array of size 0.
        if (pointers > 0)
            added.declared_only.push_back(
                member(internal_atom, Term::atom("baseptrs"), "baseptrs", Term::atom("submodeltype*"),
                       {Term::integer(pointers)}));
        if (population)
            added.declared_only.push_back(member(system_atom, Term::var(), "channelId", Term::atom("int"), {}));
        // The order here fixes the numbers: next is 1 and instanceid is 2, so the level's members
        // start at 3. In a submodel of fixed size they start at 1.
        added.numbered.push_back(member(system_atom, Term::atom("next"), "next", atom_with(s.type, "*"), {}));
        added.numbered.push_back(
            member(system_atom, Term::atom("ids"), "instanceid", Term::atom("int"), {Term::integer(ids)}));
    }
    if (builtin_nbr_refs(s.node, Term::var()))
        added.declared_only.push_back(member(internal_atom, Term::atom("nbrs"), "nbrs",
                                             template_type(Term::atom("nbrlist"), s.name), {}));
    return added;
}

// Gives the number of lines when the marker is not found, which callers must test for before using
// it as an index.
std::size_t place_of(const Lines& lines, const char* marker, std::size_t from) {
    const Atom m(marker);
    std::size_t i = from;
    while (i < lines.size() && !lines[i].is_atom(m)) ++i;
    return i;
}

// Writes the lines from `from` up to but not including `to`, so a marker's own index can serve as
// the end.
void write_lines(const Lines& lines, std::size_t from, std::size_t to, OutputStream& out) {
    for (std::size_t i = from; i < to; ++i) out.write(plain_text(lines[i]) + "\n");
}

void write(Language language, const char* kind, const Term& data, int64_t indent, OutputStream& out) {
    excrete(language, Term::atom(kind), data, indent, out);
}

// get_pointer: one case per numbered member, NULL for any other number.
bool write_lookup(Language language, const std::vector<Term>& numbered, OutputStream& out) {
    write(language, "procedure_start",
          Term::compound("call", {Term::atom("void*"), Term::atom("get_pointer"),
                                  Term::list({Term::atom("int"), Term::atom("id")}),
                                  Term::list({Term::atom("int**"), Term::atom("dims")})}),
          0, out);
    const Term id = refer_value(language, Term::atom("id"));
    write(language, "switch_start", id, 4, out);
    // Cases are counted from 1 in the order of the list. A failure here comes after the head of
    // the procedure has gone out, so false does not mean that nothing was written.
    if (!generate_all_case_entries(language, 1, Term::list(numbered), out)) return false;
    excrete(language, Term::compound("end", {Term::atom("switch")}), id, 4, out);
    write(language, "procedure_call", Term::compound("return", {Term::atom("NULL")}), 4, out);
    excrete(language, Term::compound("end", {Term::atom("procedure")}), Term::atom("get_pointer"), 0, out);
    out.write("\n");
    return true;
}

// Writes the class up to its closing lines, which it hands back.
std::optional<Lines> write_open_class(Language language, const Term& instance, OutputStream& out) {
    const auto s = submodel_of(instance);
    if (!s) return std::nullopt;
    const Term& level = s->level.deref();
    std::vector<Term> children;
    const auto members = extract_instances(level);
    // extract_instances has checked that the level is model/2, so its second argument can be read
    // once members is known to be there.
    if (!members || !list_to_vector(level.arg(1), children)) return std::nullopt;
    const auto added = added_members(*s);
    if (!added) return std::nullopt;
    // The class's own numbered members come first, then the level's. Inserting a member in the
    // middle would shift the number of each one after it.
    std::vector<Term> numbered = added->numbered;
    numbered.insert(numbered.end(), members->begin(), members->end());
    std::vector<Term> declared = added->declared_only;
    declared.insert(declared.end(), numbered.begin(), numbered.end());

    const auto lines = render(language, Term::atom("class_declaration"), instance, 0);
    if (!lines) return std::nullopt;
    const std::size_t procs = place_of(*lines, "proc_decls", 0);
    const std::size_t nested = place_of(*lines, "submodel_decls", 0);
    // One test covers two cases: a missing submodel_decls marker gives the number of lines, which
    // is greater than procs, just like a marker that stands after proc_decls.
    if (procs == lines->size() || nested > procs) return std::nullopt;

    // The frame goes out in pieces: up to the first marker, the nested classes, between the
    // markers, then members and lookup. Nested classes precede the data members, whose types may
    // name them. The markers themselves are skipped.
    write_lines(*lines, 0, nested, out);
    for (const Term& child : children)
        if (!write_nested_class(language, child, out)) return std::nullopt;
    write_lines(*lines, nested + 1, procs, out);
    for (const Term& m : declared) write(language, "data_declaration", m, 4, out);
    if (!write_lookup(language, numbered, out)) return std::nullopt;
    // The lines after proc_decls, still unwritten; write_nested_class writes them at once, while
    // generate_main_decls passes them on.
    return Lines(lines->begin() + static_cast<std::ptrdiff_t>(procs) + 1, lines->end());
}

const Term& member_kinds() {
    static const Term kinds = Term::list(
        {Term::atom("function"), Term::atom("init_function"), Term::atom("id_function"), Term::atom("al_function"),
         Term::atom("fp_compartment"), Term::atom("loss"), Term::atom("internal"), Term::atom("external"),
         Term::atom("magnitude"), Term::atom("limit"), Term::atom("series")});
    return kinds;
}

}  // namespace

std::optional<std::vector<Term>> generate_main_decls(Language language, const Term& instance, OutputStream& stream) {
    // The class is still open afterwards: the caller can add to it, and has to write the returned
    // lines to close it.
    return write_open_class(language, instance, stream);
}

bool write_nested_class(Language language, const Term& instance, OutputStream& stream) {
    const auto foot = write_open_class(language, instance, stream);
    if (!foot) return false;
    write_lines(*foot, 0, foot->size(), stream);
    return true;
}

// Inner submodels come first, then the instances of the listed kinds, each group in its own order.
// This order decides the lookup numbers: with two submodels and one variable in a level of fixed
// size, the variable is number 3.
std::optional<std::vector<Term>> extract_instances(const Term& level) {
    const Term& l = level.deref();
    if (!l.is_compound(model_atom, 2)) return std::nullopt;
    std::vector<Term> members;
    if (!list_to_vector(l.arg(1), members)) return std::nullopt;
    const auto picked = pick_types(l.arg(0), member_kinds());
    if (!picked) return std::nullopt;
    members.insert(members.end(), picked->begin(), picked->end());
    return members;
}

std::optional<std::vector<Term>> pick_types(const Term& instances, const Term& kinds) {
    std::vector<Term> all, wanted, picked;
    if (!list_to_vector(instances, all) || !list_to_vector(kinds, wanted)) return std::nullopt;
    for (const Term& instance : all) {
        const Term& i = instance.deref();
        // Elements that are no compound have no kind to compare and are passed over without
        // failing the whole list.
        if (!i.is_compound() || i.arity() < 1) continue;
        const Term& kind = i.arg(0).deref();
        // Compared by identity and not by unification, so nothing gets bound and an unbound kind
        // does not match the listed ones.
        if (std::any_of(wanted.begin(), wanted.end(), [&](const Term& k) { return identical(k, kind); }))
            picked.push_back(instance);
    }
    return picked;
}

Term template_type(const Term& template_name, const Term& name) {
    // The template nbrlist and the name cell give "nbrlist <celltype> *", as a single atom.
    return Term::atom_from_internal(plain_text(template_name) + " <" + plain_text(name) + "type> *");
}

}  // namespace eng
