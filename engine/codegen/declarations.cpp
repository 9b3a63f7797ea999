/*
 * Writes declarations and procedure calls for the generated C++ or Tcl. Class fields and local
 * variables are reduced to a unit, a name and sizes and sent through excrete as
 * variable_declaration, so that undefined and undetermined sizes are handled in one place before
 * the text is formed. Declaring locals also depends on a used-names list that is open at its end:
 * declare adds to it, so calls for one procedure must share the same list.
 */
#include "codegen/declarations.h"

#include <vector>

#include "codegen/expression_syntax.h"
#include "codegen/initial_values.h"
#include "codegen/language_fragments.h"
#include "codegen/lists_and_calls.h"
#include "codegen/references.h"
#include "codegen/statement_text.h"
#include "codegen/statement_writer.h"
#include "equations/enum_types.h"
#include "model/submodel_kinds.h"
#include "support/identifier_generation.h"
#include "terms/error.h"
#include "terms/order.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom comment_atom("comment");
const Atom variable_declaration_atom("variable_declaration");
const Atom void_atom("void");
const Atom char_atom("char");
const Atom instance_atom("instance");
const Atom submodel_atom("submodel");
const Atom elt_atom("elt");
const Atom decl_atom("decl");
const Atom dash_atom("-");

// -1 marks a size not determined; a term that is no proper list counts as holding none.
bool holds_size_not_determined(const Term& dims) {
    std::vector<Term> sizes;
    if (!list_to_vector(dims, sizes)) return false;
    for (const Term& size : sizes)
        if (size.is_int() && size.as_int() == -1) return true;
    return false;
}

bool write_declaration_text(Language language, const Term& unit, const Term& name, const Term& dims,
                            const Term* init, int64_t indent, OutputStream& out) {
    const std::string type = atom_directive(type_for_unit(unit));
    // The Tcl line carries neither type nor sizes, and an initial value becomes a separate
    // assignment after it.
    if (language == Language::tcl) {
        out.write(blanks(indent) + "variable " + atom_directive(name) + "\n");
        return !init || assign_initial_values(name, *init, indent, out);
    }
    const Term indices = dims.is_atom(void_atom) ? Term::list({Term(atoms::empty)}) : dims;
    const auto reference = make_indexed_reference(language, name, indices);
    if (!reference) return false;
    out.write(blanks(indent) + type + " " + atom_directive(*reference));
    if (init) {
        out.write(" = ");
        if (!swap_squares_for_curlies(unit.is_atom(char_atom) ? Language::tcl : Language::c, *init, out)) return false;
    }
    out.write(";\n");
    return true;
}

void write_variable(Language language, const Term& unit, const Term& name, const Term& dims, int64_t indent,
                    OutputStream& out) {
    excrete(language, Term(variable_declaration_atom), Term::list({unit, name, dims}), indent, out);
}

// Entered into an open-ended list unless its closed front holds it.
void enter(const Term& item, const Term& used) {
    // compare tests identity without binding anything. Entering b into [a|T] binds T to [b|T2],
    // giving [a, b|T2], so the list stays open for later entries. A closed list raises the type
    // error only when the item is not already in it.
    const Term* rest = &used;
    while (rest->deref().is_cons()) {
        if (compare(rest->deref().arg(0), item) == 0) return;
        rest = &rest->deref().arg(1);
    }
    if (!rest->is_var()) throw_type_error("partial_list", used);
    bind(*rest, Term::cons(item, Term::var()));
}

bool declared_in(const Term& name, const Term& used) {
    // A bare name in the list means only that the name is taken; decl(name) means that it has been
    // declared.
    const Term entry = Term::compound(decl_atom, {name});
    for (const Term* rest = &used; rest->deref().is_cons(); rest = &rest->deref().arg(1))
        if (compare(rest->deref().arg(0), entry) == 0) return true;
    return false;
}

// The sizes of the dimension specs as seen from Node; an unbound list stays
// unbound.
std::optional<Term> sizes_of(const Term& dims, const Term& node) {
    // Passed on unbound so that write_variable_declaration can note the undefined sizes and bind
    // them.
    if (dims.is_var()) return dims;
    std::vector<Term> specs;
    if (!list_to_vector(dims, specs)) return std::nullopt;
    std::vector<Term> sizes;
    for (const Term& spec : specs) {
        const Term size = Term::var();
        if (!enum_type_ref(spec, node, size, Term::var(), Term::var())) return std::nullopt;
        sizes.push_back(size);
    }
    return Term::list(sizes);
}

Term atom_joined(const Term& base, const char* suffix) { return Term::atom_from_internal(atom_directive(base) + suffix); }

}  // namespace

bool write_global_declaration(Language language, const Term& data, int64_t, OutputStream& stream) {
    if (language != Language::tcl) return false;
    const Term name = Term::var();
    if (!unify(data, Term::cons(Term::var(), Term::cons(name, Term::var())))) return false;
    stream.write("global " + atom_directive(name) + "\n");
    return true;
}

bool write_variable_declaration(Language language, const Term& data, int64_t indent, OutputStream& stream) {
    std::vector<Term> parts;
    if (!match_list(data, 3, parts) && !match_list(data, 4, parts)) return false;
    const Term &unit = parts[0], &name = parts[1], &dims = parts[2];
    if (dims.is_var()) {
        // The binding reaches the caller's term too, since the list shares the variable; the -1
        // test and the text below then see an empty list.
        bind(dims, Term(atoms::nil));
        excrete(language, Term(comment_atom), Term::atom("Next field had undefined dims"), 0, stream);
    }
    // Succeeds with no declaration written, so the caller sees a handled statement and not a
    // failed rule.
    if (holds_size_not_determined(dims)) return true;
    return write_declaration_text(language, unit, name, dims, parts.size() == 4 ? &parts[3] : nullptr, indent,
                                  stream);
}

bool write_data_declaration(Language language, const Term& data, int64_t indent, OutputStream& stream) {
    const Term kind = Term::var(), node = Term::var(), target = Term::var(), units = Term::var(),
               dims = Term::var();
    const Term pattern = Term::compound(instance_atom, {kind, node, Term::var(), target,
                                                        Term::compound(dash_atom, {units, dims})});
    if (!unify(data, pattern)) return false;
    Term name = target.deref(), specs = dims;
    if (kind.is_atom(submodel_atom)) {
        const bool changing = variable_size(node);
        // A population fish gets two fields: **fishmeta here, then *fish through the common path
        // below.
        if (changing && is_population(node)) {
            const Term meta = declare_pointer(language, declare_pointer(language, atom_joined(target, "meta")));
            write_variable(language, units, meta, Term(atoms::nil), indent, stream);
        }
        if (changing || by_record(node) || from_value(node)) {
            // Sizes are dropped because the pointer's storage is set up at run time, by the
            // constructor lines of make_cons_dest among others. With [] sizes_of cannot fail, so
            // it never gives up after a meta field has been written.
            name = declare_pointer(language, target);
            specs = Term(atoms::nil);
        }
    } else if (name.is_compound(elt_atom, 3)) {
        // The second argument of elt holds the name to declare; the other two are not used here.
        name = name.arg(1);
    }
    const auto sizes = sizes_of(specs, node);
    if (!sizes) return false;
    write_variable(language, units, name, *sizes, indent, stream);
    return true;
}

bool write_procedure_defn(Language language, const Term& data, int64_t indent, OutputStream& stream) {
    std::vector<Term> parts;
    if (language != Language::c || !match_list(data, 2, parts)) return false;
    stream.write(blanks(indent) + atom_directive(parts[0]) + " " + plain_text(parts[1]) + ";\n");
    return true;
}

bool write_procedure_call(Language language, const Term& data, int64_t indent, OutputStream& stream) {
    const auto words = call_words(data);
    // Both conversions finish before anything is written, so a call that cannot be converted
    // leaves the stream untouched.
    if (!words) return false;
    const auto text = make_procedure_call(language, *words);
    if (!text) return false;
    stream.write(function_statement(language, *text, indent) + "\n");
    return true;
}

void declare(Language language, const Term& name, const Term& base, const Term& type, const Term& used,
             int64_t indent, OutputStream& stream) {
    if (name.is_var()) {
        if (!generate_name(language_term(language), base, name, used)) throw_type_error("partial_list", used);
    } else if (declared_in(name, used)) {
        return;
    }
    // Both forms go in: the bare name marks the identifier as taken for generate_name, and
    // decl(name) makes a later declare return early. With x and an empty open list, Used becomes
    // [x, decl(x)|_]. A name already listed bare is still declared, as enter skips just the
    // duplicate.
    enter(name, used);
    enter(Term::compound(decl_atom, {name}), used);
    write_variable(language, type, name, Term(atoms::nil), indent, stream);
}

}  // namespace eng
