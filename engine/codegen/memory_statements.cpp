/*
 * Turns instructions about values and storage into C++ or Tcl text. Each writer first matches the
 * shape of its data and gives false when it does not fit. The simple ones then write a line
 * themselves; the others rewrite their data as plainer statements and hand these back to the
 * statement writer, so that entering a context becomes a make_reference and that in turn an
 * assignment. Loops over instance arrays are built the same way, by a statement that repeats
 * itself inside its own loop with one dimension less.
 */
#include "codegen/memory_statements.h"

#include <vector>

#include "codegen/declarations.h"
#include "codegen/language_fragments.h"
#include "codegen/lists_and_calls.h"
#include "codegen/references.h"
#include "codegen/statement_text.h"
#include "codegen/statement_writer.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom assignment_atom("assignment");
const Atom make_reference_atom("make_reference");
const Atom assign_space_atom("assign_space");
const Atom for_start_atom("for_start");
const Atom while_start_atom("while_start");
const Atom procedure_call_atom("procedure_call");
const Atom end_atom("end");
const Atom for_atom("for");
const Atom while_atom("while");
const Atom equals_atom("=");
const Atom plus_atom("+");
const Atom minus_atom("-");
const Atom loop_atom("loop");
const Atom int_atom("int");
const Atom incr_atom("incr");
const Atom instance_atom("instance");
const Atom submodel_atom("submodel");

Term equation(const Term& left, const Term& right) { return Term::compound(equals_atom, {left, right}); }

void statement(Language language, Atom kind, const Term& data, int64_t indent, OutputStream& stream) {
    excrete(language, Term(kind), data, indent, stream);
}

// The data Lhs = [E1, ..., En].
bool match_assigned_list(const Term& data, std::size_t n, Term& lhs, std::vector<Term>& parts) {
    Term list;
    return match_equation(data, lhs, list) && match_list(list, n, parts);
}

Term end_of(Atom word) { return Term::compound(end_atom, {Term(word)}); }

}  // namespace

bool write_assignment(Language language, const Term& data, int64_t indent, OutputStream& stream) {
    Term lhs, rhs;
    if (!match_equation(data, lhs, rhs)) return false;
    // Both texts are built before the first write, so an error raised for the left side leaves no
    // half line in the stream.
    const std::string target = atom_directive(lhs);
    const std::string value = plain_text(rhs);
    // Tcl's set stores its word as it stands, so a compound value has to pass through expr or the
    // variable would hold the text of the sum. The braces keep Tcl from substituting before expr
    // parses it.
    if (language == Language::c)
        stream.write(blanks(indent) + target + " = " + value + ";\n");
    else if (rhs.is_atomic())
        stream.write(blanks(indent) + "set " + target + " " + value + "\n");
    else
        stream.write(blanks(indent) + "set " + target + " [expr {" + value + "}]\n");
    return true;
}

bool write_increment_by(Language language, const Term& data, int64_t indent, OutputStream& stream) {
    std::vector<Term> parts;
    if (!match_list(data, 2, parts)) return false;
    stream.write(function_statement(language, make_increment_expr(language, parts[0], parts[1]), indent) + "\n");
    return true;
}

bool write_open_context(Language language, const Term& data, int64_t indent, OutputStream& stream) {
    Term lhs;
    std::vector<Term> parts;
    if (!match_assigned_list(data, 3, lhs, parts)) return false;
    // Only the third element counts. It is a pointer value already, so it is assigned as it is,
    // with no address taken as write_enter_context does.
    statement(language, assignment_atom, equation(lhs, parts[2]), indent, stream);
    return true;
}

bool write_enter_context(Language language, const Term& data, int64_t indent, OutputStream& stream) {
    Term lhs;
    std::vector<Term> parts, indices;
    if (!match_assigned_list(data, 3, lhs, parts) || !list_to_vector(parts[2], indices)) return false;
    // The member is reached first and subscripted after, so the indices apply to the array inside
    // the object. For q, cells and [i] in C++ the steps give q->cells, then q->cells[i-1]; the
    // address is added by make_reference.
    const Term base = make_struct_reference(language, parts[0], parts[1]);
    std::vector<Term> aimed;
    for (const Term& index : indices) aimed.push_back(aim_at_array(language, index));
    const auto reference = make_indexed_namespace(language, base, Term::list(aimed));
    if (!reference) return false;
    statement(language, make_reference_atom, equation(lhs, *reference), indent, stream);
    return true;
}

bool write_make_reference(Language language, const Term& data, int64_t indent, OutputStream& stream) {
    Term lhs, target;
    if (!match_equation(data, lhs, target)) return false;
    statement(language, assignment_atom, equation(lhs, refer(language, target)), indent, stream);
    return true;
}

bool write_assign_space(Language language, const Term& data, int64_t indent, OutputStream& stream) {
    Term lhs;
    std::vector<Term> parts, indices;
    if (language != Language::tcl || !match_assigned_list(data, 5, lhs, parts)) return false;
    const Term &scope = parts[0], &type_name = parts[1], &used = parts[3], &dims = parts[4];
    if (!list_to_vector(parts[2], indices)) return false;
    const Term& d = dims.deref();
    // Each call deals with one size: it opens a loop, adds the counter to the indices and to Lhs,
    // and writes assign_space again inside with the remaining sizes. Sizes [2,3] give a loop for 2
    // around a loop for 3, with the maker call 8 columns deeper than the outer loop.
    if (d.is_cons()) {
        // The counter is an unbound variable until declare names it, so the declaration comes
        // before any text that mentions it.
        const Term counter = Term::var();
        declare(language, counter, Term(loop_atom), Term(int_atom), used, indent, stream);
        statement(language, for_start_atom, Term::list({counter, d.arg(0), Term::integer(1)}), indent, stream);
        const Term value = refer_value(language, counter);
        const auto element = make_indexed_namespace(language, lhs, Term::list({value}));
        if (!element) return false;
        indices.push_back(value);
        statement(language, assign_space_atom,
                  equation(*element, Term::list({scope, type_name, Term::list(indices), used, d.arg(1)})),
                  indent + 4, stream);
        // The kind is the compound end(for), which the helper statement cannot take, as it accepts
        // only an atom.
        excrete(language, end_of(for_atom), counter, indent, stream);
        return true;
    }
    // With no size left the indices are complete; a tail that is neither a list cell nor [] fails.
    // For type cell the maker is cellmaker in Scope. Indices that came in with the data show only
    // in the instance name, while Lhs is subscripted by the loops alone.
    if (!d.is_nil()) return false;
    const Term maker = make_struct_reference(language, scope, Term::atom_from_internal(atom_directive(type_name) + "maker"));
    const auto instance = make_indexed_namespace(language, type_name, Term::list(indices));
    if (!instance) return false;
    const auto call = make_procedure_call_chars(language, Term::list({maker, *instance}));
    if (!call) return false;
    statement(language, assignment_atom, equation(lhs, Term::atom_from_internal(*call)), indent, stream);
    return true;
}

bool write_release_space(Language language, const Term& data, int64_t indent, OutputStream& stream) {
    std::vector<Term> parts;
    if (language != Language::tcl || !match_list(data, 2, parts)) return false;
    const Term counter = Term::var();
    declare(language, counter, Term(loop_atom), Term(int_atom), parts[1], indent, stream);
    // The number of instances is not known here, so the written loop counts up from 1 until no
    // variable is found. The instances must therefore be numbered without gaps: a missing
    // Target<2> ends the walk even if Target<3> exists.
    statement(language, assignment_atom, equation(counter, Term::integer(1)), indent, stream);
    const auto held = make_indexed_namespace(language, parts[0], Term::list({refer_value(language, counter)}));
    if (!held) return false;
    const auto exists = make_procedure_call_chars(language, Term::list({Term::atom("info"), Term::atom("exists"), *held}));
    statement(language, while_start_atom, Term::atom_from_internal(*exists), indent, stream);
    // info exists takes the name of the variable, but namespace delete needs the namespace it
    // holds, so held is followed one step here.
    stream.write(blanks(indent + 4) + "namespace delete " + atom_directive(resolve_pointer(language, *held)) + "\n");
    statement(language, procedure_call_atom, Term::compound(incr_atom, {counter}), indent + 4, stream);
    excrete(language, end_of(while_atom), counter, indent, stream);
    return true;
}

bool write_clear_memory(Language language, const Term& data, int64_t indent, OutputStream& stream) {
    // The unification checks that the instance is a submodel and binds target at once; the other
    // variables accept anything. Target is used only for Tcl, since delete this runs in a member
    // function of the object being freed.
    const Term target = Term::var();
    const Term pattern = Term::compound(instance_atom, {Term(submodel_atom), Term::var(), Term::var(), target,
                                                        Term::compound(minus_atom, {Term::var(), Term::var()})});
    if (!unify(data, pattern)) return false;
    if (language == Language::c)
        stream.write(blanks(indent) + "delete this;\n");
    else
        stream.write(blanks(indent) + "namespace delete " + plain_text(target) + "\n");
    return true;
}

// C++ arrays count from 0. An index X+1 is undone instead of reduced, so k+1 gives k and not
// k+1-1. Only a literal 1 on the right is recognised: 1+k becomes 1+k-1, and 5 becomes the
// unfolded term 5-1.
Term aim_at_array(Language language, const Term& index) {
    if (language == Language::tcl) return index;
    const Term& i = index.deref();
    if (i.is_compound(plus_atom, 2) && i.arg(1).is_int() && i.arg(1).as_int() == 1) return i.arg(0);
    return Term::compound(minus_atom, {i, Term::integer(1)});
}

}  // namespace eng
