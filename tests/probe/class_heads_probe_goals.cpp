// Probe goals over the declarations of submodel types and instances: class
// heads (render/5 reaches class_declaration and public_cons_dest), the
// instance metadata, the lookup cases, and the submodel readings they use.
// Writers write into a stream of output_of/3.
#include "codegen/class_heads.h"
#include "codegen/instance_metadata.h"
#include "codegen/lookup_cases.h"
#include "terms/error.h"
#include "terms/goals.h"
#include "terms/unify.h"
#include "text/code_lists.h"
#include "probe.h"
#include "probe_output.h"

namespace eng::probe {
namespace {

// Registers a goal whose first argument is the target language; the goal
// fails for any language but c and tcl.
void register_in_language(std::string_view name, unsigned arity, std::function<bool(Language, const Term&)> fn) {
    register_probe_goal(name, arity, [fn = std::move(fn)](const Term& g) {
        const auto language = language_named(g.arg(0));
        return language && fn(*language, g);
    });
}

// A text argument: a code list, or an atom or number for its text.
std::string text_argument(const Term& t) {
    if (t.is_nil()) return "";
    if (auto codes = code_list_text(t)) return *codes;
    if (t.is_atomic()) return plain_text(t);
    if (!is_ground(t)) throw_instantiation_error();
    throw_type_error("codes", t);
}

void register_class_head_goals() {
    register_probe_goal("make_cons_dest", 3, [](const Term& g) {
        const auto lines = make_cons_dest(g.arg(0));
        return lines && unify(g.arg(1), Term::list(lines->cons)) && unify(g.arg(2), Term::list(lines->dest));
    });
    register_probe_goal("count_base_ptrs", 2, [](const Term& g) {
        const auto count = count_base_ptrs(g.arg(0));
        return count && unify(g.arg(1), Term::integer(*count));
    });
}

void register_metadata_goals() {
    register_in_language("generate_data_decls", 6, [](Language l, const Term& g) {
        return generate_data_decls(l, g.arg(1), g.arg(2), g.arg(3), g.arg(4), probe_output_stream(g.arg(5)));
    });
    register_in_language("make_runtime_enum_data", 6, [](Language l, const Term& g) {
        const auto entry = make_runtime_enum_data(l, g.arg(1), g.arg(2), g.arg(3), probe_output_stream(g.arg(5)));
        return entry && unify(g.arg(4), *entry);
    });
    // make_runtime_string([Language, Name, Used], Node, Key, Result, Stream)
    register_probe_goal("make_runtime_string", 5, [](const Term& g) {
        std::vector<Term> head;
        if (!list_to_vector(g.arg(0), head) || head.size() != 3) throw_type_error("list", g.arg(0));
        const auto language = language_named(head[0]);
        if (!language) return false;
        return unify(g.arg(3), make_runtime_string(*language, head[1], head[2], g.arg(1), g.arg(2),
                                                   probe_output_stream(g.arg(4))));
    });
    register_in_language("templatify", 4, [](Language l, const Term& g) {
        return unify(g.arg(3), templatify(l, text_argument(g.arg(1)), g.arg(2)));
    });
}

void register_lookup_goals() {
    register_in_language("generate_all_case_entries", 4, [](Language l, const Term& g) {
        return generate_all_case_entries(l, int_arg(g.arg(1)), g.arg(2), probe_output_stream(g.arg(3)));
    });
    register_in_language("generate_case_entry", 4, [](Language l, const Term& g) {
        return generate_case_entry(l, int_arg(g.arg(1)), g.arg(2), probe_output_stream(g.arg(3)));
    });
    register_in_language("make_subscript_list", 4, [](Language l, const Term& g) {
        const int64_t count = int_arg(g.arg(2));
        if (count < 0)
            raise_exception(error_term(Term::compound("domain_error", {Term::atom("not_less_than_zero"), g.arg(2)})));
        return unify(g.arg(3), Term::list(make_subscript_list(l, g.arg(1), count)));
    });
}

void register_class_heads_probe_goals() {
    register_class_head_goals();
    register_metadata_goals();
    register_lookup_goals();
}

const ProbeArea area(&register_class_heads_probe_goals);

}  // namespace
}  // namespace eng::probe
