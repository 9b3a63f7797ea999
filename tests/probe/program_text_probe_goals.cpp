// Probe goals over the program writer's text layer: expressions, lists,
// calls, string constants, references and statement pieces; and output_of/3,
// the in-memory stream that every writer's goal writes into.
#include <map>
#include <memory>

#include "codegen/expression_syntax.h"
#include "codegen/language_fragments.h"
#include "codegen/line_breaking.h"
#include "codegen/lists_and_calls.h"
#include "codegen/references.h"
#include "codegen/string_constants.h"
#include "terms/error.h"
#include "terms/goals.h"
#include "terms/unify.h"
#include "text/code_lists.h"
#include "probe.h"
#include "probe_output.h"

namespace eng::probe {
namespace {

// Functor of the terms that stand for streams: stream 3 is $output_stream(3). output_of builds
// them and probe_output_stream takes them apart, so both must use this atom.
const Atom output_stream_atom("$output_stream");

// Holds the streams of the output_of calls now running, by number. Several can be open at once,
// since the goal inside an output_of may itself call output_of.
std::map<int64_t, std::unique_ptr<MemoryOutput>>& open_outputs() {
    static std::map<int64_t, std::unique_ptr<MemoryOutput>> outputs;
    return outputs;
}

// output_of/3: fails when Goal fails; Goal's exception passes on.  The
// stream is gone afterwards either way.
bool output_of(const Term& g) {
    // Numbers are not used again, so a stream term kept after its output_of has ended finds no
    // entry, instead of a newer stream. If the outer call has 1, a call nested in it gets 2, and
    // closing 2 leaves 1 open.
    static int64_t last_id = 0;
    const int64_t id = ++last_id;
    auto& outputs = open_outputs();
    // The map owns the stream through a pointer, so out stays valid while nested calls add and
    // erase other entries.
    MemoryOutput& out = *(outputs[id] = std::make_unique<MemoryOutput>());
    // The destructor runs on each way out: a failed unification, a failed goal, an exception or
    // success. On success the return expression still reads out before the entry is erased,
    // because locals are destroyed only after the result is worked out.
    struct Close {
        int64_t id;
        ~Close() { open_outputs().erase(id); }
    } close{id};
    if (!unify(g.arg(0), Term::compound(output_stream_atom, {Term::integer(id)}))) return false;
    if (!call_goal(g.arg(1))) return false;
    return unify(g.arg(2), code_list(out.text()));
}

// A text argument: a code list, or an atom for its text.
std::string text_argument(const Term& t) {
    if (t.is_nil()) return "";
    if (auto codes = code_list_text(t)) return *codes;
    if (t.is_atom()) return t.as_atom().text();
    // A partly bound term that gets this far, such as foo(X), raises an instantiation error;
    // text_arg does so only for a wholly unbound term and calls the rest type errors.
    if (!is_ground(t)) throw_instantiation_error();
    throw_type_error("codes", t);
}

bool unify_text(const Term& t, const std::optional<std::string>& text) { return text && unify(t, code_list(*text)); }
bool unify_term(const Term& t, const std::optional<Term>& value) { return value && unify(t, *value); }

// Registers a goal whose first argument is the target language; the goal
// fails for any language but c and tcl.
void register_in_language(std::string_view name, unsigned arity, std::function<bool(Language, const Term&)> fn) {
    register_probe_goal(name, arity, [fn = std::move(fn)](const Term& g) {
        const auto language = language_named(g.arg(0));
        return language && fn(*language, g);
    });
}

void register_expression_goals() {
    register_in_language("combine", 4, [](Language l, const Term& g) {
        std::vector<Term> args;
        // A functor that is no atom, or arguments that are no list, make the goal fail, without
        // the errors that text_argument raises.
        if (!g.arg(1).is_atom() || !list_to_vector(g.arg(2), args)) return false;
        return unify_term(g.arg(3), combine(l, g.arg(1).as_atom(), args));
    });
    register_in_language("make_pointer", 3,
                         [](Language l, const Term& g) { return unify(g.arg(2), make_pointer(l, g.arg(1))); });
    register_in_language("make_expr", 3, [](Language l, const Term& g) { return unify(g.arg(2), make_expr(l, g.arg(1))); });
    register_probe_goal("type_for_unit", 2, [](const Term& g) { return unify(g.arg(1), type_for_unit(g.arg(0))); });
    register_probe_goal("cannot_be_dollared", 1,
                        [](const Term& g) { return cannot_be_dollared(text_argument(g.arg(0))); });
}

void register_list_and_constant_goals() {
    register_in_language("make_arg_string", 3,
                         [](Language l, const Term& g) { return unify_text(g.arg(2), make_arg_string(l, g.arg(1))); });
    register_in_language("make_list_chars", 3,
                         [](Language l, const Term& g) { return unify_text(g.arg(2), make_list_chars(l, g.arg(1))); });
    register_in_language("make_procedure_call", 3, [](Language l, const Term& g) {
        return unify_text(g.arg(2), make_procedure_call(l, g.arg(1)));
    });
    // The text may come in as an atom or a code list but goes out as a code list, so the output of
    // one text goal can be the input of the next.
    register_in_language("command_substitute", 3, [](Language l, const Term& g) {
        return unify_text(g.arg(2), command_substitute(l, text_argument(g.arg(1))));
    });
    register_in_language("make_procedure_call_chars", 3, [](Language l, const Term& g) {
        return unify_text(g.arg(2), make_procedure_call_chars(l, g.arg(1)));
    });
    register_in_language("make_param_string", 3,
                         [](Language l, const Term& g) { return unify_text(g.arg(2), make_param_string(l, g.arg(1))); });
    register_in_language("make_constant_string", 3, [](Language l, const Term& g) {
        return unify_term(g.arg(2), make_constant_string(l, g.arg(1)));
    });
    register_probe_goal("escape_string_breaks", 2, [](const Term& g) {
        const Term& code = g.arg(0);
        // The limits are checked before the cast, which would otherwise wrap a larger number to
        // another character: 300 would become 44. Both 0 and 256 raise the type error.
        if (!code.is_int() || code.as_int() < 1 || code.as_int() > 255) throw_type_error("code", code);
        return unify(g.arg(1), code_list(escape_string_breaks(static_cast<unsigned char>(code.as_int()))));
    });
    register_in_language("build_constant", 3,
                         [](Language l, const Term& g) { return unify_text(g.arg(2), build_constant(l, g.arg(1))); });
    register_in_language("make_constant_list", 2, [](Language l, const Term& g) {
        // No result and an empty result differ: without rows to dereference the goal fails, while
        // a result holding no rows succeeds with the empty list.
        const auto rows = make_constant_list(l);
        return rows && unify(g.arg(1), Term::list(*rows));
    });
    register_in_language("split_lines", 3, [](Language l, const Term& g) {
        split_lines(l, text_argument(g.arg(1)), probe_output_stream(g.arg(2)));
        return true;
    });
}

void register_reference_goals() {
    register_in_language("refer_value", 3,
                         [](Language l, const Term& g) { return unify(g.arg(2), refer_value(l, g.arg(1))); });
    register_in_language("refer", 3, [](Language l, const Term& g) { return unify(g.arg(2), refer(l, g.arg(1))); });
    register_in_language("make_struct_reference", 4, [](Language l, const Term& g) {
        return unify(g.arg(3), make_struct_reference(l, g.arg(1), g.arg(2)));
    });
    // Shares its name with the goal above and is told apart by arity. Both terms come from one
    // call, and the goal fails if either does not unify.
    register_in_language("make_struct_reference", 5, [](Language l, const Term& g) {
        const auto [ref, value] = make_struct_reference_and_value(l, g.arg(1), g.arg(2));
        return unify(g.arg(3), ref) && unify(g.arg(4), value);
    });
    register_in_language("msr_with_ptrs", 4, [](Language l, const Term& g) {
        return unify(g.arg(3), msr_with_ptrs(l, g.arg(1), g.arg(2)));
    });
    register_in_language("make_indexed_reference", 4, [](Language l, const Term& g) {
        return unify_term(g.arg(3), make_indexed_reference(l, g.arg(1), g.arg(2)));
    });
    register_in_language("get_element_ref", 4, [](Language l, const Term& g) {
        return unify(g.arg(3), get_element_ref(l, g.arg(1), g.arg(2)));
    });
    register_in_language("make_list_context_id", 3, [](Language l, const Term& g) {
        return unify_term(g.arg(2), make_list_context_id(l, g.arg(1)));
    });
}

void register_fragment_goals() {
    // make_assignment and make_increment_expr give text, which is wrapped as a code list;
    // resolve_pointer, declare_pointer and ptr_compare give terms, which are unified as they are.
    register_in_language("make_assignment", 4, [](Language l, const Term& g) {
        return unify(g.arg(3), code_list(make_assignment(l, g.arg(1), g.arg(2))));
    });
    register_in_language("make_increment_expr", 4, [](Language l, const Term& g) {
        return unify(g.arg(3), code_list(make_increment_expr(l, g.arg(1), g.arg(2))));
    });
    register_in_language("resolve_pointer", 3,
                         [](Language l, const Term& g) { return unify(g.arg(2), resolve_pointer(l, g.arg(1))); });
    register_in_language("declare_pointer", 3,
                         [](Language l, const Term& g) { return unify(g.arg(2), declare_pointer(l, g.arg(1))); });
    register_in_language("make_indexed_namespace", 4, [](Language l, const Term& g) {
        return unify_term(g.arg(3), make_indexed_namespace(l, g.arg(1), g.arg(2)));
    });
    register_in_language("ptr_compare", 4, [](Language l, const Term& g) {
        return unify(g.arg(3), ptr_compare(l, g.arg(1), g.arg(2)));
    });
    register_in_language("start_comment", 2, [](Language l, const Term& g) {
        start_comment(l, probe_output_stream(g.arg(1)));
        return true;
    });
    register_in_language("end_comment", 2, [](Language l, const Term& g) {
        end_comment(l, probe_output_stream(g.arg(1)));
        return true;
    });
}

void register_program_text_probe_goals() {
    // Writer goals registered by other files depend on this one when they run. The order of the
    // registrars between files is not fixed, but main has run them all before the engine starts.
    register_probe_goal("output_of", 3, output_of);
    register_expression_goals();
    register_list_and_constant_goals();
    register_reference_goals();
    register_fragment_goals();
}

const ProbeArea area(&register_program_text_probe_goals);

}  // namespace

// Stands outside the unnamed namespace so that other probe files can link to it. The reference
// lasts only until the output_of that opened the stream ends, so it must not be kept.
OutputStream& probe_output_stream(const Term& stream) {
    const Term& s = stream.deref();
    if (s.is_var()) throw_instantiation_error();
    if (s.is_compound(output_stream_atom, 1) && s.arg(0).is_int()) {
        const auto it = open_outputs().find(s.arg(0).as_int());
        if (it != open_outputs().end()) return *it->second;
    }
    // Reached by a term of another shape and by a well-formed one whose stream is already closed,
    // so both give the same error.
    throw_existence_error("stream", s);
}

}  // namespace eng::probe
