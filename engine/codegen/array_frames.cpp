/*
 * Builds line lists and declaration terms that enclose other generated code, and writes nothing
 * itself. For an array it goes through the sizes from the outside in, taking a counter for each
 * and collecting opening lines, closing lines and index values side by side, so that a caller can
 * put its own statements between them at the final indent. The counters come from the caller's
 * used-names list, which is how successive loops get different names. The namespace frame has
 * marker atoms in place of the declarations that belong inside it.
 */
#include "codegen/array_frames.h"

#include "codegen/line_renderer.h"
#include "codegen/references.h"
#include "codegen/statement_text.h"
#include "support/identifier_generation.h"
#include "terms/error.h"

namespace eng {
namespace {

const Atom loop_atom("loop");
const Atom int_atom("int");
const Atom for_start_atom("for_start");
const Atom end_atom("end");
const Atom for_atom("for");
const Atom namespace_atom("namespace");

// A fresh counter from "loop"; a used-names list without an open end, or
// with an unbound element, raises.
Term fresh_counter(Language language, const Term& used) {
    const Term counter = Term::var();
    if (!generate_name(language_term(language), Term(loop_atom), counter, used)) throw_type_error("partial_list", used);
    // The variable was bound by generate_name; the caller gets the name it stands for.
    return counter.deref();
}

std::vector<Term> lines_of(Language language, const Term& kind, const Term& data, int64_t indent) {
    // Where the renderer has no lines for a kind, the frame simply lacks them; this is not passed
    // on as a failure.
    auto lines = render(language, kind, data, indent);
    return lines ? std::move(*lines) : std::vector<Term>{};
}

}  // namespace

std::optional<ArrayLoops> make_array_assignment(Language language, int64_t indent, const Term& dims,
                                                const Term& used) {
    std::vector<Term> sizes;
    if (!list_to_vector(dims, sizes)) return std::nullopt;
    ArrayLoops loops{indent, Term(atoms::nil), {}, {}, {}};
    std::vector<Term> counters;
    for (const Term& size : sizes) {
        const Term counter = fresh_counter(language, used);
        counters.push_back(counter);
        const Term value = refer_value(language, counter);
        loops.index_refs.push_back(value);
        // Opening and closing lines are both rendered before inner_indent grows, so the two ends
        // of a loop line up.
        for (Term& line : lines_of(language, Term(for_start_atom), Term::list({counter, size, Term::integer(1)}),
                                   loops.inner_indent))
            loops.open.push_back(std::move(line));
        auto closing = lines_of(language, Term::compound(end_atom, {Term(for_atom)}), value, loops.inner_indent);
        // Put in front of the earlier ones, so the innermost loop closes first. Sizes [3, 4] from
        // indent 0 open at 0 and 4, close at 4 and 0, and leave inner_indent at 8.
        loops.close.insert(loops.close.begin(), closing.begin(), closing.end());
        loops.inner_indent += 4;
    }
    // Dereferenced unchecked: add_temps is empty only when the names are no list, and here they
    // are built as one.
    loops.temps = *add_temps(Term(atoms::nil), Term::list(counters), Term(int_atom), Term(atoms::nil));
    return loops;
}

std::optional<Term> add_temps(const Term& rest, const Term& names, const Term& type, const Term& init) {
    std::vector<Term> list;
    if (!list_to_vector(names, list)) return std::nullopt;
    std::vector<Term> temps;
    for (const Term& name : list) temps.push_back(Term::list({type, name, init}));
    // Names [a, b] of type int with init [] before rest R give [[int, a, []], [int, b, []] | R];
    // with no names the result is R's elements alone.
    return Term::list(temps, rest);
}

std::vector<Term> declare_namespace(const Term& name, int64_t indent) {
    // The name takes the place of ~w. The two markers after this line are atoms to be found and
    // replaced, not text of the target program.
    const Term args[] = {name};
    std::vector<Term> lines{Term::atom_from_internal(format_indented(indent, "namespace eval ~w {", args)),
                            Term::atom("submodel_decls"), Term::atom("proc_decls")};
    for (Term& line : lines_of(Language::tcl, Term::compound(end_atom, {Term(namespace_atom)}), name, indent))
        lines.push_back(std::move(line));
    return lines;
}

}  // namespace eng
