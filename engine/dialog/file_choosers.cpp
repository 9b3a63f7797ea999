/*
 * Asks the front end for a file path, with all the choosers going through choose. They differ in
 * default name, title and flag, and in how a cancel comes back: the load and save choosers pass on
 * the empty atom, while the import and export choosers turn it into an empty optional.
 */
#include "dialog/file_choosers.h"

#include "frontend/frontend_wrappers.h"

namespace eng {
namespace {

constexpr int open_flag = 0;
constexpr int save_flag = 1;

Term untitled() { return Term::atom("untitled.vrl"); }

Term choose(const Term& default_name, const char* title, int flag, const Term& model) {
    return get_file_name(default_name, Term::atom(title), Term::integer(flag), model);
}

std::optional<Term> chosen(const Term& file) {
    if (file.is_atom(Atom(""))) return std::nullopt;
    return file;
}

}  // namespace

Term get_load_file(const Term& model) { return choose(untitled(), "Open file:", open_flag, model); }

Term get_save_file(const Term& model) { return choose(untitled(), "Save as:", save_flag, model); }

std::optional<Term> get_import_file(const Term& default_name, const Term& model) {
    return chosen(choose(default_name, "Import from:", open_flag, model));
}

std::optional<Term> get_program_file(const Term& default_name, const Term& model) {
    return chosen(choose(default_name, "Export to:", save_flag, model));
}

}  // namespace eng
