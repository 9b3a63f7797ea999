/*
 * Renders the declaration frame of a submodel type as a list of line terms, without writing to a
 * stream itself. For C++, the instance is read into a Submodel, and a class head, public section
 * and closing line are placed around two marker lines. For Tcl, the kind of node decides between a
 * maker procedure and counting loops. Failure travels upwards as an empty optional, which is
 * distinct from an empty list of lines.
 */
#include "codegen/class_heads.h"

#include "codegen/array_frames.h"
#include "codegen/language_fragments.h"
#include "codegen/line_renderer.h"
#include "codegen/references.h"
#include "codegen/statement_text.h"
#include "equations/submodel_dimensions.h"
#include "model/submodel_kinds.h"

namespace eng {
namespace {

const Atom instance_atom("instance");
const Atom submodel_atom("submodel");
const Atom xrefs_atom("xrefs");
const Atom model_atom("model");
const Atom base_atom("base");
const Atom dash_atom("-");
const Atom root_atom("root");
const Atom nbr_list_atom("nbr_list");
const Atom nbrs_atom("nbrs");
const Atom end_atom("end");
const Atom call_atom("call");
const Atom equals_atom("=");

using Lines = std::vector<Term>;

// The fields of instance(Kind, Node, Expr, Target, Units-Dims).
struct Instance {
    Term kind, node, expr, target, fifth;
};

std::optional<Instance> instance_fields(const Term& t) {
    const Term& i = t.deref();
    if (!i.is_compound(instance_atom, 5)) return std::nullopt;
    return Instance{i.arg(0), i.arg(1), i.arg(2), i.arg(3), i.arg(4)};
}

// A submodel's instance with its class name (the first half of the fifth
// field, which must be given).
struct Submodel {
    Instance fields;
    Term cls;
};

// The class name must already be atomic: X-_ with X unbound fails here, and so does a wholly
// unbound fifth field. The second half is not looked at.
std::optional<Submodel> submodel_fields(const Term& t) {
    auto fields = instance_fields(t);
    if (!fields || !fields->kind.is_atom(submodel_atom)) return std::nullopt;
    const Term& fifth = fields->fifth.deref();
    if (!fifth.is_compound(dash_atom, 2) || !fifth.arg(0).is_atomic()) return std::nullopt;
    return Submodel{*fields, fifth.arg(0)};
}

Lines rendered(Language language, const Term& kind, const Term& data, int64_t indent) {
    auto lines = render(language, kind, data, indent);
    return lines ? std::move(*lines) : Lines{};
}

// Keeps just the first rendered line, so the renderer must have a rule for end(word) that yields
// at least one.
Term closing(Language language, Atom word, const Term& label, int64_t indent) {
    return rendered(language, Term::compound(end_atom, {Term(word)}), label, indent).front();
}

void append(Lines& to, const Lines& from) { to.insert(to.end(), from.begin(), from.end()); }

bool is_list_of_instances(const Term& node) { return node.is_atom(nbr_list_atom) || variable_size(node); }

bool is_made_one_by_one(const Term& node) { return by_record(node) || from_value(node); }

Term base_class(const Term& node) {
    if (node.is_atom(root_atom)) return Term::atom("InstanceOfModel");
    return Term::atom(variable_size(node) ? "vm_submodeltype" : "submodeltype");
}

std::optional<Lines> cxx_class_declaration(const Term& instance, const Submodel& s, int64_t indent) {
    // The order of the markers matters: submodel_decls stands before the class head, so that
    // nested types are declared before the members that use them.
    Lines lines{Term::atom("submodel_decls"), Term::atom("")};
    if (s.fields.node.is_var()) {
        const Term args[] = {s.cls};
        lines.push_back(Term::atom_from_internal(format_indented(indent, "class ~w {", args)));
        lines.push_back(Term::atom("public:"));
    } else {
        const Term args[] = {s.cls, base_class(s.fields.node)};
        lines.push_back(Term::atom_from_internal(format_indented(indent, "class ~w : public ~a {", args)));
        const auto body = public_cons_dest_lines(Language::c, instance, indent);
        if (!body) return std::nullopt;
        append(lines, *body);
    }
    lines.push_back(Term::atom("proc_decls"));
    lines.push_back(closing(Language::c, Atom("class"), s.cls, 0));
    return lines;
}

// A maker procedure that makes the namespace of one instance and gives its
// full name.
Lines tcl_maker(const Term& target, int64_t indent) {
    // A member fish gives the procedure fishmaker, which takes one argument named instance.
    const Term maker = Term::atom_from_internal(plain_text(target) + "maker");
    const Term parameter = Term::list({Term::var(), Term::atom("instance")});
    const Term head = Term::compound(call_atom, {Term::var(), maker, parameter});
    Lines lines = rendered(Language::tcl, Term::atom("procedure_start"), head, indent);
    Lines frame = declare_namespace(refer_value(Language::tcl, Term::atom("instance")), indent);
    // Goes in before the frame's closing line so that namespace current runs inside the new
    // namespace and yields its name; after that line it would name the surrounding one.
    frame.insert(frame.end() - 1, Term::atom_from_internal(blanks(indent + 4) + "return [namespace current]"));
    append(lines, frame);
    lines.push_back(closing(Language::tcl, Atom("procedure"), maker, indent));
    return lines;
}

// One namespace per instance, inside a counting loop per dimension; no
// rule when the count cannot be read.
std::optional<Lines> tcl_namespace_loops(const Term& node, const Term& target, int64_t indent) {
    // Starts unbound and is filled in by get_node_size. The loops made from it also supply the
    // index references that keep the namespace names distinct: two dimensions give two loops and
    // two indices.
    const Term sizes = Term::var();
    if (!get_node_size(node, sizes, Term::var(), Term::var())) return std::nullopt;
    const auto loops = make_array_assignment(Language::tcl, indent, sizes, Term::var());
    if (!loops) return std::nullopt;
    const auto name = make_indexed_namespace(Language::tcl, target, Term::list(loops->index_refs));
    if (!name) return std::nullopt;
    Lines lines = loops->open;
    append(lines, declare_namespace(*name, indent));
    append(lines, loops->close);
    return lines;
}

std::optional<Lines> tcl_class_declaration(const Term& data, int64_t indent) {
    const auto fields = instance_fields(data);
    if (!fields) return std::nullopt;
    // An instance of another kind succeeds with no lines, whereas a submodel whose target is not
    // atomic fails, since the target becomes part of a Tcl name.
    if (!fields->kind.is_atom(submodel_atom)) return Lines{};
    if (!fields->target.is_atomic()) return std::nullopt;
    // A maker can be called once per instance with the instance's name, so it needs no count in
    // advance; the loops below need one that get_node_size can supply.
    if (is_list_of_instances(fields->node) || is_made_one_by_one(fields->node))
        return tcl_maker(fields->target, indent);
    return tcl_namespace_loops(fields->node, fields->target, indent);
}

// The children of a class: xrefs(model(Instances, Children), InRefs, OutRefs).
std::optional<std::vector<Term>> children_of(const Term& expr) {
    const Term& x = expr.deref();
    if (!x.is_compound(xrefs_atom, 3) || !x.arg(0).is_compound(model_atom, 2)) return std::nullopt;
    std::vector<Term> children;
    if (!list_to_vector(x.arg(0).arg(1), children)) return std::nullopt;
    return children;
}

}  // namespace

std::optional<std::vector<Term>> class_declaration_lines(Language language, const Term& instance, int64_t indent) {
    if (language == Language::tcl) return tcl_class_declaration(instance, indent);
    const auto s = submodel_fields(instance);
    if (!s) return std::nullopt;
    return cxx_class_declaration(instance, *s, indent);
}

std::optional<std::vector<Term>> public_cons_dest_lines(Language language, const Term& instance, int64_t indent) {
    if (language != Language::c) return std::nullopt;
    const auto s = submodel_fields(instance);
    if (!s || s->fields.node.is_var()) return std::nullopt;
    auto members = children_of(s->fields.expr);
    if (!members) return std::nullopt;
    // A node with built-in neighbour references has a member nbrs that is not among its children.
    // It is made up here as a submodel instance with node nbr_list, so make_cons_dest treats it as
    // a list: nbrs is set to 0 in the constructor and passed to delete_list in the destructor.
    if (builtin_nbr_refs(s->fields.node, Term::var())) {
        const Term nbrs = Term::compound(instance_atom, {Term(submodel_atom), Term(nbr_list_atom), Term::var(),
                                                         Term(nbrs_atom), Term::var()});
        members->insert(members->begin(), nbrs);
    }
    Lines cons, dest;
    // Both bodies are gathered in one pass, so members are released in the order they were set up,
    // not in reverse.
    for (const Term& member : *members) {
        const auto lines = make_cons_dest(member);
        if (!lines) return std::nullopt;
        append(cons, lines->cons);
        append(dest, lines->dest);
    }
    const Term cls[] = {s->cls};
    const Term end = closing(Language::c, Atom("procedure"), Term::atom("structor"), indent + 4);
    Lines lines{Term::atom_from_internal(format_indented(indent, "public:", {}))};
    lines.push_back(Term::atom_from_internal(format_indented(indent + 4, "~w () {", cls)));
    append(lines, cons);
    lines.push_back(end);
    // In the format, ~~ stands for one tilde and ~w for the class, so class Fish gives ~Fish () {.
    lines.push_back(Term::atom_from_internal(format_indented(indent + 4, "~~~w () {", cls)));
    append(lines, dest);
    lines.push_back(end);
    return lines;
}

// The list test comes first, so a submodel that is both of varying size and made by records is
// handled as a list. A member matching neither test succeeds with both parts empty, which differs
// from the empty result for a malformed instance.
std::optional<ConsDestLines> make_cons_dest(const Term& member) {
    constexpr int64_t member_indent = 8;
    const auto fields = instance_fields(member);
    if (!fields) return std::nullopt;
    const Term& target = fields->target;
    ConsDestLines lines;
    if (fields->kind.is_atom(submodel_atom) && is_list_of_instances(fields->node)) {
        // Starting at 0 gives the destructor a defined value to hand to delete_list even when no
        // instance was ever added.
        lines.cons.push_back(Term::atom_from_internal(blanks(member_indent) +
                                        make_assignment(Language::c, target, Term::integer(0)) + ";"));
        lines.dest = rendered(Language::c, Term::atom("procedure_call"), Term::compound("delete_list", {target}),
                              member_indent);
    } else if (is_made_one_by_one(fields->node)) {
        // The last entry, [1], is the dimension list, so one element is allocated.
        const Term space = Term::list({Term::var(), target, Term::var(), Term::var(), Term::list({Term::integer(1)})});
        lines.cons = rendered(Language::c, Term::atom("assign_space"), Term::compound(equals_atom, {target, space}),
                              member_indent);
        lines.dest = rendered(Language::c, Term::atom("release_space"), Term::list({target, Term::var()}),
                              member_indent);
    }
    return lines;
}

// For [base(a,l,[p,q]), base(b,m,[])] the count goes 0, 2, 2: a reference without pointers is
// valid and adds nothing.
std::optional<int64_t> count_base_ptrs(const Term& in_refs) {
    std::vector<Term> refs;
    if (!list_to_vector(in_refs, refs)) return std::nullopt;
    int64_t count = 0;
    for (const Term& ref : refs) {
        std::vector<Term> pointers;
        if (!ref.is_compound(base_atom, 3) || !list_to_vector(ref.arg(2), pointers)) return std::nullopt;
        count += static_cast<int64_t>(pointers.size());
    }
    return count;
}

}  // namespace eng
