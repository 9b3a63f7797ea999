/*
 * Builds the text of argument lists, calls and parameter lists for both target languages. Nested
 * lists are handled by recursion: make_arg_string hands an element to append_element, which sends
 * a list to make_list_chars and so back to make_arg_string. A bad list at any depth makes the
 * whole result empty.
 */
#include "codegen/lists_and_calls.h"

#include <vector>

#include "codegen/expression_syntax.h"

namespace eng {
namespace {

const char* separator(Language language) { return language == Language::c ? ", " : " "; }

bool append_element(Language language, const Term& element, std::string& out) {
    const Term& e = element.deref();
    // [] is tested apart from the cons because it is an atom and would otherwise be printed as one
    // instead of as {}.
    if (!e.is_nil() && !e.is_cons()) {
        out += print_form(e);
        return true;
    }
    const auto braced = make_list_chars(language, e);
    if (!braced) return false;
    out += *braced;
    return true;
}

}  // namespace

std::optional<std::string> make_arg_string(Language language, const Term& list) {
    std::vector<Term> elements;
    if (!list_to_vector(list, elements)) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i > 0) out += separator(language);
        if (!append_element(language, elements[i], out)) return std::nullopt;
    }
    return out;
}

std::optional<std::string> make_list_chars(Language language, const Term& list) {
    auto inner = make_arg_string(language, list);
    if (!inner) return std::nullopt;
    return "{" + *inner + "}";
}

std::optional<std::string> make_procedure_call(Language language, const Term& call) {
    // A Tcl command is its words separated by blanks, so the name is treated as the first element;
    // [] thus gives an empty text here, where C++ gives no result.
    if (language == Language::tcl) return make_arg_string(language, call);
    const Term& c = call.deref();
    if (!c.is_cons()) return std::nullopt;
    const auto args = make_arg_string(language, c.arg(1));
    if (!args) return std::nullopt;
    return plain_text(c.arg(0)) + "(" + *args + ")";
}

std::string command_substitute(Language language, std::string_view text) {
    if (language == Language::c) return std::string(text);
    return "[" + std::string(text) + "]";
}

std::optional<std::string> make_procedure_call_chars(Language language, const Term& call) {
    const auto text = make_procedure_call(language, call);
    if (!text) return std::nullopt;
    return command_substitute(language, *text);
}

std::optional<std::string> make_param_string(Language language, const Term& params) {
    std::vector<Term> list;
    if (!list_to_vector(params, list)) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::vector<Term> pair;
        // The pair is checked in Tcl as well, although the type is written only in C++.
        if (!list_to_vector(list[i], pair) || pair.size() != 2) return std::nullopt;
        if (i > 0) out += separator(language);
        if (language == Language::c) out += plain_text(type_for_unit(pair[0])) + " ";
        out += plain_text(pair[1]);
    }
    return out;
}

}  // namespace eng
