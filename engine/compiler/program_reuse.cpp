/*
 * Takes a model to a ready program, trying the cheaper ways first. build_program fetches the
 * program number, asks how fresh the user functions are, and fails or raises on a bad reply;
 * otherwise ProgramBuild::run tries the stored program, then the kept source, then newly written
 * text. The freshness words after the status travel along to the program writer and the loader. A
 * successful compile stores its number on the model, where the next build's program_number looks
 * for it.
 */
#include "compiler/program_reuse.h"

#include <optional>
#include <vector>

#include "compiler/build_services.h"
#include "compiler/instance_tree.h"
#include "compiler/program_writer_hook.h"
#include "frontend/build_commands.h"
#include "frontend/command_door.h"
#include "frontend/file_commands.h"
#include "frontend/native_files.h"
#include "frontend/progress_box.h"
#include "frontend/windowize.h"
#include "model/node_vocabulary.h"
#include "support/atom_helpers.h"
#include "terms/error.h"
#include "text/name_conversion.h"

namespace eng {

namespace {

const Atom c_lang("c"), c_new("c_new"), of_a("of"), prepare_exec("prepare_exec"),
    export_sharelib("export_sharelib"), missing_function("missing_function"), model_tcl("model.tcl");

std::string folder_text(const Term& folder) { return atomic_text(folder.deref()).value_or(""); }

// A reply that is not a number raises a type error here, so positive and is_minus_one can rely on
// getting one.
Term number_of(const Term& reply) {
    const Term& r = reply.deref();
    if (!r.is_int() && !r.is_float()) throw_type_error("evaluable", r);
    return r;
}

bool positive(const Term& n) { return n.is_int() ? n.as_int() > 0 : n.as_float() > 0; }
// Matches the integer alone: -1.0 is not taken as the failure answer and, not being positive, lets
// compile_and_load answer next.
bool is_minus_one(const Term& n) { return n.is_int() && n.as_int() == -1; }

// The freshness reply: its status and the further words.
struct Freshness {
    Term status;
    std::vector<Term> rest;
};

std::optional<Freshness> ask_freshness(const ProgramRequest& r, const Term& folder_word, const Term& n) {
    const auto words = check_exec_fns_fresh(r.language, folder_word, n, r.functions);
    if (!words || words->empty()) return std::nullopt;
    // For the words 3, f, x the status is 3 and rest holds f and x, which build_program then
    // raises as missing_function(f, x).
    Freshness f{number_of(name_to_term(words->front())), {}};
    for (std::size_t i = 1; i < words->size(); ++i) f.rest.push_back(name_to_term((*words)[i]));
    return f;
}

// What one way of making the program came to.
enum class Outcome { ready, next, failed };

class ProgramBuild {
public:
    ProgramBuild(const ProgramRequest& r, Freshness f, Term n)
        : r_(r), fresh_(std::move(f)), n_(std::move(n)), word_(windowize(r.folder)),
          c_(r.language.deref().is_atom(c_lang)) {}

    bool run() {
        // A status of 1 or 2 skips the stored program but still allows the kept source; so does a
        // load that fails below.
        if (!r_.rebuild && fresh_.status.is_int() && fresh_.status.as_int() == 0 &&
            !r_.mode.deref().is_atom(export_sharelib) && reuse_stored_program()) {
            if (load(n_)) return true;
        }
        if (!r_.rebuild && c_ && keep_source()) {
            const Outcome kept = compile_and_load(0);
            if (kept != Outcome::next) return kept == Outcome::ready;
        }
        if (!write_program()) return false;
        // Tcl text is not compiled, so it is loaded by its file name instead of a program number.
        if (!c_) return load(Term(model_tcl));
        // No further way is left, so next counts as failure here as well.
        return compile_and_load(1) == Outcome::ready;
    }

private:
    bool reuse_stored_program() {
        return safe_tcl_eval(
            Term::list({Term::atom("ReuseShareLib"), windowized_word(r_.folder), r_.language, n_}), "1");
    }

    bool keep_source() {
        return safe_tcl_eval(Term::list({Term::atom("ReuseSourceCode"), windowized_word(r_.folder), n_}), "1");
    }

    // Writes model.cpp or model.tcl afresh.  A write that fails or raises
    // leaves no program file: the stream is dropped unfinished, and the
    // old texts were deleted before.
    bool write_program() {
        // Both texts are deleted whichever language is being built, so that a c build does not sit
        // beside an old model.tcl.
        delete_prog(r_.folder, ".tcl");
        delete_prog(r_.folder, ".cpp");
        tk_update_infobox(Term::atom("pl_inst"), Term(atoms::nil));
        const Term tree = Term::var();
        if (!instantiate_all(r_.model, tree)) return false;
        const std::string file = folder_text(word_) + (c_ ? "/model.cpp" : "/model.tcl");
        auto stream = open_native(Term::atom_from_internal(file), OpenMode::write);
        if (!stream) return false;
        if (!hooks::protected_build(r_.language, *stream, r_.step, tree, Term::list(fresh_.rest))) return false;
        stream->close();
        return true;
    }

    Outcome compile_and_load(int flag) {
        tk_update_infobox(Term::atom("pl_comp"), Term(atoms::nil));
        // With an answer of 7 the number 7 is stored and loaded; 0 gives next, and -1 ends the
        // build with no other way tried.
        const Term n = number_of(compile_c_program(r_.folder, r_.libraries, Term::integer(flag)));
        if (is_minus_one(n)) return Outcome::failed;
        if (!positive(n)) return Outcome::next;
        // Stored before loading, so the number stays on the model even when the load fails.
        store_program_number(n);
        return load(n) ? Outcome::ready : Outcome::next;
    }

    void store_program_number(const Term& n) {
        const Term value = Term::compound(of_a, {Term(c_new), n});
        if (!has_changed_model_refinement(r_.model, value)) has_new_model_refinement(r_.model, value);
        hooks::finish_move(r_.model, Term::integer(0));
    }

    bool load(const Term& program) {
        // In the other modes nothing is loaded and the step counts as done.
        if (!r_.mode.deref().is_atom(prepare_exec)) return true;
        return load_executable(r_.language, r_.folder, program, r_.model, r_.model, Term::list(fresh_.rest));
    }

    // Held by reference, so the request must outlive the build, as it does in build_program.
    const ProgramRequest& r_;
    Freshness fresh_;
    Term n_;
    Term word_;
    bool c_;
};

}  // namespace

Term program_number(const Term& language, const Term& model) {
    if (!language.deref().is_atom(c_lang)) return Term::integer(0);
    const Term value = Term::var();
    if (has_model_refinement(model, Term::compound(of_a, {Term(c_new), value}))) return value.deref();
    return Term::integer(1);
}

void delete_prog(const Term& folder, std::string_view extension) {
    my_delete_file(Term::atom_from_internal(folder_text(folder) + "/model" + std::string(extension)));
}

bool build_program(const ProgramRequest& request) {
    const Term n = program_number(request.language, request.model);
    check_directory(request.folder);
    auto fresh = ask_freshness(request, windowize(request.folder), n);
    if (!fresh) return false;
    if (fresh->status.is_int() ? fresh->status.as_int() >= 3 : fresh->status.as_float() >= 3) {
        // Without exactly two further words there is no function and second word to report, so the
        // build fails instead of raising.
        if (fresh->rest.size() != 2) return false;
        raise_exception(Term::compound(missing_function, {fresh->rest[0], fresh->rest[1]}));
    }
    return ProgramBuild(request, std::move(*fresh), n).run();
}

}  // namespace eng
