/*
 * Loads the built-in and the local function library into the fact store and the macro table, and
 * collects the descriptions to list. read_library_funx finds the two roots and has read_func_tree
 * walk each; a library file goes on through read_func_file, which rewrites its text, to
 * read_funcs, which reads the records and hands them to handle_record. Trouble in a record becomes
 * a warning, and reading continues where it can. The walk order matters, since it sets the order
 * of the facts and of the descriptions.
 */
#include "equations/function_library.h"

#include "equations/equation_reader.h"
#include "equations/fragment_functions.h"
#include "equations/function_library_hooks.h"
#include "equations/legibility.h"
#include "equations/macro_table.h"
#include "frontend/command_door.h"
#include "frontend/frontend_wrappers.h"
#include "frontend/messages.h"
#include "frontend/native_files.h"
#include "terms/error.h"
#include "terms/fact_store.h"
#include "terms/unify.h"
#include "text/code_lists.h"
#include "text/format.h"
#include "text/reader.h"
#include "text/text_relations.h"

namespace eng {
namespace {

constexpr std::string_view library_ending = ".pl";
constexpr std::string_view fragment_ending = ".vrl";
constexpr std::string_view library_folder = "/Functions/";
// Names the pre-passed text in read errors; it holds no colon, so that the
// error splits as the read-error message expects.
constexpr const char* library_source = "library";

void warn(const Term& message) {
    query(message, "warning", "user_defns", Term::list({Term::atom("ok")}));
}

// A record that is not compound is reported as its own functor with an empty argument list, so the
// message has the same four parts either way.
void warn_bad_format(const Term& relative_name, const Term& record) {
    const Term r = record.deref();
    Term functor = r;
    std::vector<Term> args;
    if (r.is_compound()) {
        functor = Term(r.name());
        for (unsigned i = 0; i < r.arity(); ++i) args.push_back(r.arg(i));
    }
    warn(Term::compound("bad_user_fn_format", {relative_name, r, functor, Term::list(args)}));
}

bool is_proper_list(const Term& t) {
    std::vector<Term> items;
    return list_to_vector(t, items);
}

// function(Name, ResultType, ArgTypes) and sample/3: a name to call the
// procedure by, and one type per argument.
bool is_signature(const Term& record) {
    return record.arg(0).deref().is_atom() && is_proper_list(record.arg(2));
}

// Checks name and arity only; the caller tests separately that the fact is ground.
bool is_unit_fact(const Term& record) {
    for (const char* name : {"baseline", "unit_definition", "longhand"})
        if (record.is_compound(Atom(name), 2)) return true;
    return false;
}

// "{Category {Where}} procedure Name (Args) returns Result", the type
// variables named type1, type2 ... result first; the stored fact keeps
// its variables.
Term procedure_description(const Term& category, const Term& where, const Term& record) {
    TrailScope scope;
    const Term result = record.arg(1);
    const Term arg_types = record.arg(2);
    // The result is put in front of the arguments so that it is numbered first: function(pick, T,
    // [T, U]) is described with result type1 and arguments type1, type2. The text must be built
    // before `scope` ends, while these names are still bound.
    hooks::spell_out(Term::cons(result, arg_types), 1);
    const std::optional<std::string> arg_list = hooks::make_arg_list(arg_types);
    const Term args[] = {category, where, record.arg(0), code_list(arg_list.value_or("")), result};
    return Term::atom_from_internal(format_to_chars("{~a {~a}} procedure ~a (~s) returns ~w", args));
}

Term macro_description(const Term& category, const Term& where, const Term& name) {
    return Term::atom_from_internal("{" + sys_write_to_chars(category) + " {" + sys_write_to_chars(where) +
                      "}} macro " + sys_write_to_chars(name));
}

// One record of a library file; its description, if it has one, goes to
// `descriptions`.
void handle_record(const Term& relative_name, const Term& record, const Term& category,
                   std::vector<Term>& descriptions) {
    const Term r = record.deref();
    // Macros are tried first; the arrow's two sides are passed on as one "=" term, the form handed
    // to add_macro.
    if (r.is_compound(Atom("-->"), 2)) {
        const std::optional<Term> name =
            add_macro(category, Term::compound("=", {r.arg(0), r.arg(1)}));
        // A head that is neither a name nor a call (a number, a variable)
        // defines no macro.
        if (!name) return warn_bad_format(relative_name, r);
        descriptions.push_back(macro_description(category, relative_name, *name));
        return;
    }
    const bool sample = r.is_compound(Atom("sample"), 3);
    if ((sample || r.is_compound(Atom("function"), 3)) && is_signature(r)) {
        // A sample is also stored as an ordinary function below, so lookups in function/4 find it
        // too; sample/1 only marks its name.
        if (sample) facts().assertz(Term::compound("sample", {r.arg(0)}));
        facts().assertz(Term::compound("function", {category, r.arg(0), r.arg(1), r.arg(2)}));
        descriptions.push_back(procedure_description(category, relative_name, r));
        return;
    }
    // A unit fact with an unbound part would answer for every unit.
    if (is_unit_fact(r) && is_ground(r)) {
        // Added at the front, so a unit fact read later is found before an earlier one. As the
        // local library is walked second, its unit facts come ahead of the built-in ones.
        facts().asserta(r);
        return;
    }
    warn_bad_format(relative_name, r);
}

std::string text_of(const Term& t) { return file_name_text(t); }

// The pattern that lists a folder's entries: the folder's own characters
// taken literally by glob, so that a folder named "maths [old]" lists its
// own entries and no others.
std::string entries_pattern(std::string_view folder) {
    std::string pattern;
    for (char c : folder) {
        if (std::string_view("*?[]{}\\").find(c) != std::string_view::npos) pattern += '\\';
        pattern += c;
    }
    return pattern + "/*";
}

}  // namespace

std::vector<Term> read_funcs(const Term& relative_name, CodeStream& stream, std::string_view text,
                             const Term& category) {
    std::vector<Term> descriptions;
    TermReader reader(stream, ReadOptions{.full_stop = true, .source = library_source});
    for (;;) {
        // Remembered so that the error branch can tell whether the failed read consumed anything.
        const std::size_t before = stream.position();
        std::optional<Term> record;
        std::optional<Term> error;
        try {
            record = reader.read().term;
        } catch (const EngineError& e) {
            // The error is only kept here; the message and the warning are made outside the try,
            // so an EngineError raised by them is not taken for a read error.
            error = e.term();
        }
        if (error) {
            // The first form quotes the text around the error point and is empty when that point
            // lies outside `text`; the second needs no text, so the warning has a message in both
            // cases.
            std::optional<Term> message = make_nice_error_message(text, *error);
            if (!message) message = make_nice_error_message(*error);
            warn(Term::compound("user_fn_misparse", {relative_name, *message}));
            // An error that did not move the reader would come back for ever.
            if (stream.position() == before) break;
            continue;
        }
        // The reader reports the end of the text as this atom, so a record that is just
        // end_of_file also stops the file.
        if (record->is_atom(Atom("end_of_file"))) break;
        handle_record(relative_name, *record, category, descriptions);
    }
    close_internally_formatted_stream(stream);
    // Only the descriptions are dropped; the facts and macros of the file are already stored and
    // stay usable. The name is relative to the root and has lost its ".pl", so this matches
    // Hidden.pl directly in the root, not one in a subfolder.
    if (text_of(relative_name) == "Hidden") descriptions.clear();
    return descriptions;
}

std::optional<std::vector<Term>> read_func_file(const Term& path, const Term& root, const Term& category) {
    const std::string path_text = text_of(path);
    const std::string root_text = text_of(root);
    std::string_view relative = path_text;
    // Ending and root both come off: under root "/lib/Functions/", "/lib/Functions/maths/trig.pl"
    // is named "maths/trig" in warnings and descriptions. `relative` is a view into path_text,
    // which must stay alive as long as it is used.
    if (relative.ends_with(library_ending)) relative.remove_suffix(library_ending.size());
    if (!relative.starts_with(root_text)) return std::nullopt;
    relative.remove_prefix(root_text.size());
    std::optional<NativeStream> file = open_native(path, OpenMode::read);
    if (!file) return std::nullopt;
    std::optional<CodeStream> stream = reopen_stream_internally_formatted(file->input(), legible_library_text);
    file->close();
    if (!stream) return std::nullopt;
    // Kept as a string of its own because read_funcs needs the whole text for error messages while
    // it reads and closes the stream.
    const std::string text = stream->text();
    return read_funcs(Term::atom_from_internal(relative), *stream, text, category);
}

std::vector<Term> read_func_tree(const Term& root, const Term& path, const Term& category) {
    const std::string path_text = text_of(path);
    // Stays empty when no reader took the path, which differs from a file read without
    // descriptions: that one gives an empty list and is not listed as a folder.
    std::optional<std::vector<Term>> read;
    if (path_text.ends_with(library_ending)) {
        read = read_func_file(path, root, category);
    } else if (path_text.ends_with(fragment_ending)) {
        if (const std::optional<Term> description = load_fragment_macro(path, root, category))
            read = std::vector<Term>{*description};
    }
    if (read) return *read;
    std::vector<Term> descriptions;
    const std::optional<std::vector<Term>> entries = list_matching_files(Term::atom_from_internal(entries_pattern(path_text)));
    for (const Term& entry : entries.value_or(std::vector<Term>{})) {
        std::vector<Term> below = read_func_tree(root, entry, category);
        descriptions.insert(descriptions.end(), below.begin(), below.end());
    }
    return descriptions;
}

std::optional<std::vector<Term>> read_library_funx() {
    const Term preferences = Term::var();
    // Tested before the reset, so without a preferences folder the macros already loaded stay as
    // they are.
    if (!facts().first(Term::compound("use_pref_dir", {preferences}))) return std::nullopt;
    // Nothing here clears function/4, sample/1 or the unit facts, which are only added to; the
    // load therefore counts on running once per session.
    reset_macros();
    const std::string installation = safe_tcl_eval(Term::list({Term::atom("set ::VORELA_PATH")}));
    const Term built_in_root = Term::atom_from_internal(installation + std::string(library_folder));
    std::vector<Term> descriptions = read_func_tree(built_in_root, built_in_root, Term::atom("Built-in"));

    const Term local_root = Term::atom_from_internal(text_of(preferences) + std::string(library_folder));
    std::vector<Term> local = read_func_tree(local_root, local_root, Term::atom("Local"));
    descriptions.insert(descriptions.end(), local.begin(), local.end());
    return descriptions;
}

}  // namespace eng
