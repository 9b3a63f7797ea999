/*
 * Builds Tcl commands as lists of words, has safe_tcl_eval run them, and converts each reply to
 * what the caller needs: a list of strings, a term, a truth value or the plain text.
 */
#include "frontend/build_commands.h"

#include "frontend/command_door.h"
#include "terms/error.h"
#include "frontend/front_lists.h"
#include "text/name_conversion.h"
#include "text/text_relations.h"
#include "frontend/windowize.h"

namespace eng {
namespace {

Term command(std::initializer_list<Term> words) { return Term::list(words); }

// A list of paths or names as one braced word, windowized where asked.
Term path_list_word(const Term& t, bool windowized) {
    // Without conversion the list is bracketed as a whole; otherwise each element is windowized on
    // its own before the word is put together.
    if (!windowized) return bracketize(t);
    return list_word(t, [](const Term& e) { return text_word_text(windowized_text(e)); });
}

}  // namespace

std::optional<std::vector<std::string>> check_exec_fns_fresh(const Term& language, const Term& dir,
                                                             const Term& number, const Term& functions) {
    return chop_list(safe_tcl_eval(
        command({Term::atom("CheckFnsFresh"), language, printed_word(dir), number, path_list_word(functions, false)})));
}

Term compile_c_program(const Term& dir, const Term& libraries, const Term& flag) {
    return name_to_term(
        safe_tcl_eval(command({Term::atom("compile_c"), windowized_word(dir), path_list_word(libraries, true), flag})));
}

bool load_executable(const Term& language, const Term& dir, const Term& program, const Term& model,
                     const Term& top, const Term& extras) {
    // Top comes first among the command's words, although it is the fifth parameter here.
    return !safe_tcl_eval(command({Term::atom("load_dll"), top, language, windowized_word(dir), program, model,
                                   path_list_word(extras, false)}),
                          "0");
}

Term separate_with_crs(const Term& words) {
    std::vector<Term> items, separated;
    // Anything that is not a proper list raises a type error. For [a, b] the result is [a,
    // newline, b, newline], so the last item is terminated too.
    if (!list_to_vector(words, items)) throw_type_error("list", words);
    for (const Term& w : items) {
        separated.push_back(w);
        separated.push_back(chars_word("\n"));
    }
    return Term::list(separated);
}

// Tcl ends a command at a newline, so the separators keep the lines apart as commands of their
// own.
std::string load_tcl_program(const Term& lines) { return safe_tcl_eval(separate_with_crs(lines)); }

Term find_phase(const Term& node, const Term& a, const Term& b) {
    return name_to_term(safe_tcl_eval(command({Term::atom("do_for_node"), node, Term::atom("FindPhase"), a, b})));
}

// Tcl keeps the trace of its latest error in errorInfo, so this must be called before another
// failing command replaces it.
std::string get_tcl_shpiel() { return safe_tcl_eval(command({Term::atom("set errorInfo")})); }

}  // namespace eng
