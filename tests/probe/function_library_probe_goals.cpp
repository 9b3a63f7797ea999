// Probe goals over the function library loader, the fragment functions and
// the equation dialog's type descriptions, and the library facts as
// relations with several answers.
//
// read_funcs/5 reads the records of its Text argument (pre-passed library
// text as a code list or an atom) through a code stream of its own; the
// Stream argument is not used.
#include "dialog/type_descriptions.h"
#include "equations/fragment_functions.h"
#include "equations/function_library.h"
#include "terms/error.h"
#include "terms/fact_store.h"
#include "terms/unify.h"
#include "text/code_lists.h"
#include "text/code_stream.h"
#include "probe.h"

namespace eng::probe {
namespace {

// Registers probe goals that wrap the loader, the fragment functions and the type descriptions.
// Each lambda turns goal arguments into C++ values where needed, makes the call and unifies the
// result with the goal's output arguments. A missing optional makes the goal fail, while an empty
// vector is a real answer and unifies as the empty list; unify_descriptions keeps these two apart
// for the loader. The stored facts are registered as relations, and the area object at the end
// hands the whole set to the probe.
bool unify_descriptions(const Term& out, const std::optional<std::vector<Term>>& descriptions) {
    return descriptions && unify(out, Term::list(*descriptions));
}

// A list argument that is not a proper list raises a type error here instead of failing, so a
// malformed call cannot pass for a goal without an answer. Order and duplicates are kept.
std::vector<std::string> texts_arg(const Term& list) {
    std::vector<Term> items;
    if (!list_to_vector(list, items)) throw_type_error("list", list);
    std::vector<std::string> texts;
    for (const Term& item : items) texts.push_back(text_arg(item));
    return texts;
}

void register_loader_goals() {
    register_probe_goal("read_library_funx", 1,
                        [](const Term& g) { return unify_descriptions(g.arg(0), read_library_funx()); });
    // read_func_tree gives a plain vector, so finding nothing answers with the empty list;
    // read_func_file below can also fail.
    register_probe_goal("read_func_tree", 4, [](const Term& g) {
        return unify(g.arg(3), Term::list(read_func_tree(g.arg(0), g.arg(1), g.arg(2))));
    });
    register_probe_goal("read_func_file", 4, [](const Term& g) {
        return unify_descriptions(g.arg(3), read_func_file(g.arg(0), g.arg(1), g.arg(2)));
    });
    register_probe_goal("read_funcs", 5, [](const Term& g) {
        // One named string feeds both the stream and the text parameter of read_funcs, so the two
        // describe the same characters and the string lives until the call is over.
        const std::string text = text_arg(g.arg(2));
        CodeStream stream(text);
        return unify(g.arg(4), Term::list(read_funcs(g.arg(0), stream, text, g.arg(3))));
    });
    // Only the first pair is spelled out: it fixes the element type that the bare braces after it
    // convert to. The lambda captures neither name nor arity, because the goal term passed to
    // enumerate carries both.
    for (const auto& [name, arity] : {std::pair{"function", 4u}, {"sample", 1u}, {"fragment_expansion", 5u},
                                      {"use_pref_dir", 1u}})
        register_probe_relation(name, arity, [](const Term& g, Cont k) { return facts().enumerate(g, k); });
}

void register_fragment_goals() {
    register_probe_goal("load_fragment_macro", 4, [](const Term& g) {
        // At most one description comes back, so success always gives a list of exactly one
        // element.
        const std::optional<Term> description = load_fragment_macro(g.arg(0), g.arg(1), g.arg(2));
        return description && unify(g.arg(3), Term::list({*description}));
    });
    register_probe_goal("split_into_list", 3, [](const Term& g) {
        const int64_t separator = int_arg(g.arg(1));
        // The range is checked before the cast to char, which would otherwise wrap: 300 would turn
        // into 44, a comma, and split the text at the wrong places.
        if (separator < 0 || separator > 255) return false;
        return unify(g.arg(2), code_lists(split_into_list(text_arg(g.arg(0)), static_cast<char>(separator))));
    });
    register_probe_goal("match_to_pl_vars", 4, [](const Term& g) {
        // The test of the optional must stay first, since the two unifications read through it.
        // Type and tie must both unify for the goal to succeed.
        const std::optional<TypeField> field = match_to_pl_vars(text_arg(g.arg(0)), g.arg(1));
        return field && unify(g.arg(2), field->type) && unify(g.arg(3), field->tie);
    });
    register_probe_goal("convert_formal_params", 4, [](const Term& g) {
        const std::optional<FormalParam> param = convert_formal_params(texts_arg(g.arg(0)), g.arg(1));
        return param && unify(g.arg(2), param->caption) && unify(g.arg(3), param->type);
    });
}

void register_type_description_goals() {
    register_probe_goal("spell_out", 2, [](const Term& g) { return spell_out(g.arg(0), int_arg(g.arg(1))); });
    register_probe_goal("make_arg_list", 2, [](const Term& g) {
        const std::optional<std::string> text = make_arg_list(g.arg(0));
        return text && unify_codes(g.arg(1), *text);
    });
}

void register_function_library_probe_goals() {
    register_loader_goals();
    register_fragment_goals();
    register_type_description_goals();
}

// Constructing this object at static initialization is what passes the registration function on;
// nothing else in the file calls it.
const ProbeArea area(&register_function_library_probe_goals);

}  // namespace
}  // namespace eng::probe
