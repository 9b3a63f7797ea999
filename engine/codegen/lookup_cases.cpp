/*
 * Writes numbered case entries, each returning a reference to the data of one instance. An entry
 * passes through three steps: instance_fields takes the instance apart, reference_to builds the
 * reference and writes what is needed to take its indices, and a return is written, for some
 * submodels inside a test for the record count. The indices come from the pointer dims of the
 * surrounding procedure, which C++ moves by a statement and Tcl by a call within the reference
 * itself.
 */
#include "codegen/lookup_cases.h"

#include <string>

#include "codegen/language_fragments.h"
#include "codegen/lists_and_calls.h"
#include "codegen/references.h"
#include "codegen/statement_writer.h"
#include "model/submodel_kinds.h"
#include "terms/error.h"

namespace eng {
namespace {

const Atom instance_atom("instance");
const Atom submodel_atom("submodel");
const Atom elt_atom("elt");
const Atom minus_atom("-");
const Atom instanceid_atom("instanceid");
const Atom return_atom("return");
const Atom step_list_atom("step_list");
const Atom end_atom("end");
const Atom if_atom("if");

struct Instance {
    Term kind, node, name, dims;
};

// The name may be wrapped as the second argument of an elt/3, and the dimensions are the right
// side of a pair in the fifth argument. From instance(submodel, n, x, elt(a, b, c), f-[3, 4]) come
// the name b and the dimensions [3, 4]; a fifth argument that is no pair means no dimensions.
std::optional<Instance> instance_fields(const Term& t) {
    const Term& i = t.deref();
    if (!i.is_compound(instance_atom, 5)) return std::nullopt;
    const Term& target = i.arg(3).deref();
    const Term name = target.is_compound(elt_atom, 3) ? target.arg(1).deref() : target;
    const Term& fifth = i.arg(4).deref();
    const Term dims = fifth.is_compound(minus_atom, 2) ? fifth.arg(1).deref() : Term(atoms::nil);
    return Instance{i.arg(0).deref(), i.arg(1).deref(), name, dims};
}

void write(Language language, const char* kind, const Term& data, int64_t indent, OutputStream& out) {
    excrete(language, Term::atom(kind), data, indent, out);
}

Term text_atom(const std::optional<std::string>& text) { return Term::atom_from_internal(*text); }

// The call [step_list $dims 2], one index taken from the Tcl index stream.
Term tcl_step(const Term& pointer) {
    const Term call = Term::list({Term(step_list_atom), pointer, Term::integer(2)});
    return text_atom(make_procedure_call_chars(Language::tcl, call));
}

// took_index says that the reference uses indices from the pointer, without which there is none
// that could ask for the record count.
struct Reference {
    Term ref;
    bool took_index;
};

// The reference to the instance's data, writing the index taking it needs;
// empty when Dims is no proper list.
std::optional<Reference> reference_to(Language language, const Instance& in, const Term& pointer, OutputStream& out) {
    const bool is_submodel = in.kind.is_atom(submodel_atom);
    std::vector<Term> dims;
    if (!list_to_vector(in.dims, dims)) return std::nullopt;
    // A submodel derived from a value without dimensions has no index to
    // take, as one whose members come and go: both are reached by name.
    if ((is_submodel && (variable_size(in.node) || (dims.empty() && from_value(in.node)))) ||
        (language == Language::tcl && in.name.is_atom(instanceid_atom)))
        return Reference{in.name, false};
    // Members made by records are numbered in one sequence, so they take one index however many
    // dimensions are given.
    const int64_t count = by_record(in.node) ? 1 : static_cast<int64_t>(dims.size());
    std::vector<Term> subscripts;
    if (count > 0 && language == Language::c) {
        // The pointer is moved before the reference is used, because nothing after the return
        // would run. The subscripts therefore look back from the new position: for two dimensions,
        // pointer - 2 and then pointer - 1.
        write(language, "increment_by", Term::list({pointer, Term::integer(count)}), 8, out);
        subscripts = make_subscript_list(language, pointer, count);
    } else if (count > 0) {
        // The subscripts are the same text repeated, but each is a call that takes the next index
        // when it runs.
        subscripts.assign(static_cast<std::size_t>(count), tcl_step(pointer));
    }
    const Term indices = Term::list(subscripts);
    const auto ref = is_submodel ? make_indexed_namespace(language, in.name, indices)
                                 : make_indexed_reference(language, in.name, indices);
    return Reference{*ref, count > 0};
}

void write_return(Language language, const Term& value, int64_t indent, OutputStream& out) {
    write(language, "procedure_call", Term::compound(return_atom, {value}), indent, out);
}

// The test of a submodel made by records or from a value: does the caller
// ask for the count of members made rather than a member?
void write_record_test(Language language, const Instance& in, const Term& pointer, const Term& returned,
                       OutputStream& out) {
    // In C++ reference_to has already written the move past the index, so the last one taken lies
    // at pointer - 1. In Tcl nothing has been taken yet, because the calls sit inside the returned
    // reference, and the test looks at the pointer itself.
    const Term argument = language == Language::c ? Term::compound(minus_atom, {pointer, Term::integer(1)}) : pointer;
    const Term test = text_atom(
        make_procedure_call_chars(language, Term::list({Term::atom("requests_record_count"), argument})));
    write(language, "if_start", test, 8, out);
    if (language == Language::tcl) {
        // This branch does not evaluate the reference, so it has to take the index itself to keep
        // the Tcl stream in step.
        write(language, "procedure_call", Term::compound(step_list_atom, {pointer, Term::integer(2)}), 12, out);
    }
    // The count is read from the variable named after the submodel with "made" added: cell gives
    // cellmade.
    const Term made = Term::atom_from_internal(plain_text(in.name) + "made");
    write_return(language, refer(language, made), 12, out);
    // The test is passed again to the else and the end as their label.
    write(language, "else_clause", test, 8, out);
    write_return(language, returned, 12, out);
    excrete(language, Term::compound(end_atom, {Term(if_atom)}), test, 8, out);
}

}  // namespace

bool generate_all_case_entries(Language language, int64_t first, const Term& instances, OutputStream& stream) {
    std::vector<Term> list;
    if (!list_to_vector(instances, list)) return false;
    int64_t number = first;
    // Instances are numbered without gaps: three of them from 5 on give cases 5, 6 and 7. At the
    // first failure the entries already written stay in the stream.
    for (const Term& instance : list)
        if (!generate_case_entry(language, number++, instance, stream)) return false;
    return true;
}

bool generate_case_entry(Language language, int64_t number, const Term& instance, OutputStream& stream) {
    const auto in = instance_fields(instance);
    if (!in) return false;
    // The entry is collected here and copied to the stream at the end, so an instance that fails
    // halfway leaves no open case behind.
    MemoryOutput out;
    const Term label = Term::integer(number);
    write(language, "case_start", label, 8, out);
    const Term pointer = resolve_pointer(language, Term::atom("dims"));
    // Has to come between the case start and the return, since it may write the statement that
    // moves the pointer.
    const auto reference = reference_to(language, *in, pointer, out);
    if (!reference) return false;
    const Term returned = refer(language, reference->ref);
    // A submodel reached by name took no index, so it gets the plain return even if it is made by
    // records or from a value.
    if (reference->took_index && (by_record(in->node) || from_value(in->node)))
        write_record_test(language, *in, pointer, returned, out);
    else
        write_return(language, returned, 8, out);
    write(language, "case_end", label, 8, out);
    stream.write(out.text());
    return true;
}

std::vector<Term> make_subscript_list(Language language, const Term& pointer, int64_t count) {
    std::vector<Term> subscripts;
    // Counts down so that the first dimension gets the index that was passed first, the one
    // furthest back.
    for (int64_t k = count; k >= 1; --k)
        subscripts.push_back(resolve_pointer(language, Term::compound(minus_atom, {pointer, Term::integer(k)})));
    return subscripts;
}

}  // namespace eng
