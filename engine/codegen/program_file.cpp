/*
 * Puts a complete program file together from a model tree. The build first checks the tree,
 * reserves names and has the structure declared; then it writes the globals, the root class with
 * its evaluation and exit procedures, and last the metadata table, all between two support
 * includes. One store of used names goes through all stages, so that a name taken in one is known
 * in the next. Bindings made while the program is written are undone before the metadata, whereas
 * those from declaring the structure stay in force to the end.
 */
#include "codegen/program_file.h"

#include <cstdio>

#include "codegen/class_bodies.h"
#include "codegen/evaluation_procedures.h"
#include "codegen/instance_naming.h"
#include "codegen/metadata_table.h"
#include "codegen/program_identifiers.h"
#include "codegen/statement_writer.h"
#include "compiler/program_stages.h"
#include "compiler/program_writer_hook.h"
#include "frontend/command_door.h"
#include "frontend/frontend_wrappers.h"
#include "frontend/native_files.h"
#include "frontend/progress_box.h"
#include "model/drawing_containment.h"
#include "model/node_vocabulary.h"
#include "modelfiles/model_text_writer.h"
#include "terms/error.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom instance_atom("instance");
const Atom submodel_atom("submodel");
const Atom model_atom("model");
const Atom xrefs_atom("xrefs");
const Atom eq_atom("=");
const Atom include_atom("include");
const Atom procedure_atom("procedure");
const Atom none_atom("none");
const Atom root_model("RYN_model");

void statement(Language language, const char* kind, const Term& data, OutputStream& stream, int64_t indent = 0) {
    excrete(language, Term::atom(kind), data, indent, stream);
}

void comment(Language language, const char* text, OutputStream& stream, int64_t indent = 0) {
    statement(language, "comment", Term::atom(text), stream, indent);
}

void progress(const char* key) { tk_update_infobox(Term::atom(key), Term(atoms::nil)); }

Term list_of(std::initializer_list<Term> items) { return Term::list(items); }

// The settings Key = Value of an external_code list.
std::vector<std::pair<Term, Term>> settings_of(const Term& list) {
    std::vector<Term> items;
    std::vector<std::pair<Term, Term>> settings;
    // A term that is no proper list counts as no settings, and items of another shape are passed
    // over, so neither is an error for the callers.
    if (!list_to_vector(list, items)) return settings;
    for (const Term& i : items)
        if (i.deref().is_compound(eq_atom, 2)) settings.emplace_back(i.deref().arg(0).deref(), i.deref().arg(1));
    return settings;
}

// One include other than none is enough. A component with include=none alone brings in no file, so
// uses_ext_proc does not offer its procedures.
bool includes_a_file(const std::vector<std::pair<Term, Term>>& settings) {
    for (const auto& [key, value] : settings)
        if (key.is_atom(include_atom) && !value.deref().is_atom(none_atom)) return true;
    return false;
}

// The model node of a tree model(Outside, [Top]); empty for another shape.
std::optional<Term> model_node_of(const Term& model) {
    const Term& m = model.deref();
    if (!m.is_compound(model_atom, 2)) return std::nullopt;
    const Term& children = m.arg(1).deref();
    // The list must end after its first element, so a tree with two top instances is refused just
    // like one with none.
    if (!children.is_cons() || !children.arg(1).deref().is_atom(atoms::nil)) return std::nullopt;
    const Term& top = children.arg(0).deref();
    if (!top.is_compound(instance_atom, 5) || !top.arg(0).is_atom(submodel_atom) ||
        !top.arg(2).deref().is_compound(xrefs_atom, 3))
        return std::nullopt;
    return top.arg(1).deref();
}

// The term must be a number: whatever is not an integer is read as a float. 9 gives 9.000000 and
// 9.25 gives 9.250000.
std::string six_decimals(const Term& number) {
    const Term& n = number.deref();
    char text[64];
    std::snprintf(text, sizeof text, "%f", n.is_int() ? static_cast<double>(n.as_int()) : n.as_float());
    return text;
}

void include_line(const Term& file, OutputStream& stream) {
    stream.write("#include \"" + plain_text(file) + "\"\n");
}

// The global declarations, identifier string, phase count, step tables,
// include lines and constants: everything before the classes.
bool write_globals(Language language, const PreparedBlocks& prepared, const Term& includes,
                   OutputStream& stream) {
    // The identifier and the list of constants are settled before anything is written, so a
    // failure in either leaves no part of the globals in the stream.
    const std::optional<Term> identifier = identifier_string();
    if (!identifier) return false;
    std::vector<Term> constants;
    if (!list_to_vector(prepared.constants, constants)) return false;
    const Term nil(atoms::nil);
    const int64_t n = prepared.phase_count;

    comment(language, "GLOBAL DECLARATIONS", stream);
    statement(language, "global_declaration", list_of({Term::atom("void"), Term::atom("this"), nil}), stream);
    // Each constant is written twice from the same term, as a global declaration here and as a
    // variable declaration after the include lines, so both agree on its name and type.
    for (const Term& c : constants) statement(language, "global_declaration", c, stream);
    statement(language, "variable_declaration",
              list_of({Term::atom("char"), Term::atom("vorela_identifier"), Term::atom("void"), *identifier}),
              stream);
    statement(language, "variable_declaration",
              list_of({Term::atom("int"), Term::atom("phasecount"), nil, Term::integer(n)}), stream);
    // One element more than there are phases, so that the phase count itself is a valid index:
    // with 3 phases the C++ arrays have 4 elements, 0 to 3.
    for (const char* table : {"ts", "dts"})
        statement(language, "variable_declaration",
                  list_of({Term::atom("real"), Term::atom(table), list_of({Term::integer(n + 1)})}), stream);
    const std::optional<std::vector<Term>> files = program_includes(includes, prepared.includes);
    if (!files) return false;
    for (const Term& f : *files) include_line(f, stream);
    progress("pl_const");
    comment(language, "CONSTANT DECLARATIONS", stream);
    for (const Term& c : constants) statement(language, "variable_declaration", c, stream);
    return true;
}

// Everything from the first include line to the closing lines of the root
// class.  The caller takes back its bindings.
bool write_program(Language language, OutputStream& stream, const Term& step, const Term& model,
                   const Term& includes, const Term& used, const Term& graph_setups) {
    stream.write("#include <support1.cpp>\n");
    progress("pl_expr");
    const std::optional<PreparedBlocks> prepared = prepare_program_blocks(model, step, used);
    if (!prepared || !write_globals(language, *prepared, includes, stream)) return false;

    progress("pl_struct");
    comment(language, "STRUCTURE TYPE DECLARATIONS", stream);
    // The whole model is wrapped in one made-up submodel instance, so that the class generator can
    // treat the program as a further submodel. Its empty dimension list makes it a single
    // instance, and its node is just the atom root.
    const Term root = Term::compound(
        instance_atom,
        {Term(submodel_atom), Term::atom("root"),
         Term::compound(xrefs_atom, {prepared->merged_model, Term(atoms::nil), Term::var()}), Term(root_model),
         Term::compound("-", {Term(root_model), Term(atoms::nil)})});
    // The closing lines of the class are handed back, not written, because the evaluation and exit
    // procedures below still belong inside it. They go out through send_to_dest at the end.
    const std::optional<std::vector<Term>> closing = generate_main_decls(language, root, stream);
    if (!closing) return false;
    const ProcedureFrame frame{prepared->constants, used, graph_setups};
    // The first number is the phase count plus 1, the same as the length of the ts and dts tables.
    if (!build_submodel_functions(language, prepared->phase_count + 1, prepared->blocks, prepared->update_blocks,
                                  frame, stream))
        return false;
    make_exit_proc(language, root, stream);
    statement(language, "procedure_defn", list_of({Term::atom("int"), Term::atom("do_evalmodel(int)")}), stream);
    send_to_dest(stream, *closing);
    return true;
}

}  // namespace

// Offers the procedure of each external-code component that includes a file to k, one at a time.
// When k gives true the search stops and the result is true; when it gives false the search goes
// on. With an unbound procedure this lists the names, with a bound one it tests for that name.
bool uses_ext_proc(const Term& node, const Term& procedure, Cont k) {
    const Term component = Term::var();
    return contains(node, component, [&] {
        // Made inside the callback, so each component starts with an unbound variable and is not
        // compared with the settings of the one before.
        const Term settings = Term::var();
        if (!has_class_refinement(component, Term::compound("of", {Term::atom("external_code"), settings})))
            return false;
        const auto pairs = settings_of(settings);
        if (!includes_a_file(pairs)) return false;
        for (const auto& [key, value] : pairs)
            if (key.is_atom(procedure_atom) && offer([&, &value = value] { return unify(procedure, value); }, k)) return true;
        return false;
    });
}

Term program_used_names(const Term& model_node) {
    std::vector<Term> procedures;
    const Term procedure = Term::var();
    // The callback refuses each answer, which drives the search through all of them. The name is
    // taken while procedure is still bound, as the binding does not outlast the callback.
    uses_ext_proc(model_node, procedure, [&] {
        procedures.push_back(procedure.deref());
        return false;
    });
    return initial_used_names(procedures);
}

std::optional<Term> identifier_string() {
    const std::optional<Term> version = model_text_version();
    if (!version) return std::nullopt;
    const std::string date = safe_tcl_eval(list_of({Term::atom("clock"), Term::atom("seconds")}));
    // The double quotes are part of the atom, so it can stand as a string literal in the program.
    // With version 9 and clock value 1000 the text ends in version=9.000000,date=1000, with the
    // last comma included. As the clock is read on each call, two builds of the same model can
    // differ here.
    return Term::atom_from_internal("\"program='RYN',version=" + six_decimals(*version) + ",date=" + date + ",\"");
}

std::optional<std::vector<Term>> program_includes(const Term& includes, const std::vector<Term>& external) {
    std::optional<std::vector<Term>> files = list_matching_files(Term::atom("../Functions/*.cpp"));
    if (!files) return std::nullopt;
    std::vector<Term> given;
    if (!list_to_vector(includes, given)) return std::nullopt;
    // The order is the function library, then the caller's files, then the model's external files.
    // Only the last are turned into native names, and one that cannot be turned fails the whole
    // list. A file named twice stays in twice.
    files->insert(files->end(), given.begin(), given.end());
    for (const Term& file : external) {
        const std::optional<Term> native = get_native(file);
        if (!native) return std::nullopt;
        files->push_back(*native);
    }
    return files;
}

void make_exit_proc(Language language, const Term& root_instance, OutputStream& stream) {
    const Term empty[] = {Term(atoms::empty)};
    comment(language, "FREE ALL DATA STRUCTURES", stream, 4);
    send_to_dest(stream, empty);
    statement(language, "procedure_start", Term::compound("call", {Term::atom("void"), Term::atom("do_exitmodel")}),
              stream);
    send_to_dest(stream, empty);
    // The procedure runs inside the root's namespace, whose name is not the
    // root's name: it deletes the namespace it runs in.
    Term freed = root_instance;
    const Term& r = root_instance.deref();
    // Only the fourth argument is exchanged, the one that write_clear_memory prints after
    // namespace delete. C++ keeps the root as it is, since delete this names no target.
    if (language == Language::tcl && r.is_compound(instance_atom, 5))
        freed = Term::compound(instance_atom, {r.arg(0), r.arg(1), r.arg(2), Term::atom("[namespace current]"),
                                               r.arg(4)});
    statement(language, "clear_memory", freed, stream, 4);
    send_to_dest(stream, empty);
    excrete(language, Term::compound("end", {Term::atom("procedure")}), Term::atom("dummy"), 0, stream);
}

void send_to_dest(OutputStream& stream, std::span<const Term> lines) {
    for (const Term& line : lines) stream.write(plain_text(line) + "\n");
}

bool protected_build(Language language, OutputStream& stream, const Term& step, const Term& model,
                     const Term& includes) {
    // The shape is checked before anything is written, so a tree that does not fit leaves the
    // stream untouched.
    const std::optional<Term> model_node = model_node_of(model);
    if (!model_node) return false;
    // The external procedures' names are reserved before declare_structure chooses any, so that
    // the names it picks from used can keep clear of them.
    const Term used = program_used_names(*model_node);
    progress("pl_name");
    // Runs outside the scope below, so what it binds in the model is still there when
    // insert_metadata reads the same tree.
    const std::optional<Term> graph_setups = declare_structure(language, model, used);
    if (!graph_setups) return false;
    {
        // Everything the program stage binds is taken back before the
        // metadata is written.  A stage that fails without raising fails
        // the build: metadata after a truncated program is no program.
        TrailScope program_stage;
        if (!write_program(language, stream, step, model, includes, used, *graph_setups)) return false;
    }
    // The rows come from the model as it was given, not from the merged tree under the made-up
    // root, so paths start at the model's own top level.
    if (!insert_metadata(language, model, used, stream)) return false;
    stream.write("#include <support2.cpp>\n");
    return true;
}

void provide_program_writer() {
    // The hook receives the language as a term; one that language_named does not know gives false
    // before anything is written.
    hooks::protected_build.fill([](const Term& language, OutputStream& stream, const Term& step, const Term& tree,
                                   const Term& includes) {
        const std::optional<Language> l = language_named(language);
        return l && protected_build(*l, stream, step, tree, includes);
    });
}

}  // namespace eng
