#include "session/session_start.h"

#include "diagram/drawn_colours.h"
#include "dialog/function_list.h"
#include "editing/desktop.h"
#include "editing/session_services.h"
#include "equations/function_library.h"
#include "frontend/command_door.h"
#include "frontend/front_lists.h"
#include "frontend/messages.h"
#include "frontend/protocol.h"
#include "session/autosave_restore.h"
#include "session/interaction_phase.h"
#include "session/log_headers.h"
#include "session/log_holds.h"
#include "session/session_start_services.h"
#include "session/session_state.h"
#include "terms/fact_store.h"
#include "terms/order.h"
#include "text/text_relations.h"

namespace eng {
namespace {

std::string start_file;

// A setter replaces the single current fact of its relation.
void set_fact(const char* name, const Term& value) {
    facts().retractall(Term::compound(name, {Term::var()}));
    facts().assertz(Term::compound(name, {value}));
}

// A window the front end asked for hidden: its name begins with "dummy".
bool is_hidden_window(const Term& window) {
    const Term& w = window.deref();
    return w.is_atom() && w.as_atom().text().starts_with("dummy");
}

}  // namespace

bool kickoff(const Term& runtime_name) {
    forget_drawn_colours();
    const auto reply = any_tcl_eval(Term::list({Term::atom("ControlDraw"), printed_word(runtime_name)}), 1);
    const auto elements = chop_list(reply.value_or(std::string()));
    if (!elements || elements->size() != 5) return false;
    set_fact("version_is", code_list((*elements)[0]));
    set_fact("use_temp_dir", Term::atom_from_internal((*elements)[1]));
    set_fact("use_pref_dir", Term::atom_from_internal((*elements)[2]));
    start_file = (*elements)[3];
    set_mode(Term::atom("none"));
    const std::optional<std::vector<Term>> library = read_library_funx();
    pass_functions(Term::list(library.value_or(std::vector<Term>{})));
    hooks::update_mode(Term::atom("select"));
    const Term model = Term::var(), window = Term::var();
    if (!make_desktop(model, window)) return false;
    initialize_phase();

    // Only a lower-case .vrx names an autosave log; anything else is
    // loaded into the first model as File > Open loads it.  A log that
    // continues a model file is restored onto that file, when the file is
    // still as the log began with it; a log of a new model onto the first
    // model as it stands.
    std::optional<Term> log;
    std::optional<Term> load;
    if (start_file.size() >= 4 && start_file.ends_with(".vrx")) {
        log = Term::atom_from_internal(start_file);
        const std::optional<Term> continues = log_continues(*log);
        if (continues && continues->deref().is_compound(Atom("file"), 3)) {
            const Term file = continues->deref().arg(0);
            if (identical(file_header(file).arg(0), *continues)) {
                prefer_log(log);
                load = file;
            } else if (!log_in_use_elsewhere(*log)) {
                // A running engine's log is its own business, even when
                // it continues the file as it was.
                query(Term::compound("other_autosave", {*log, *continues}), "warning", "top",
                      Term::list({Term::atom("ok")}));
            }
            log.reset();
        }
    } else if (!start_file.empty()) {
        load = Term::atom_from_internal(start_file);
    }
    if (load && hooks::stick_model_in(window, model, *load, Term::atom("open_toplevel")))
        any_tcl_eval(Term::list({Term::atom("RunIfPackage")}), 1);
    prefer_log(std::nullopt);
    const bool hidden = is_hidden_window(window);
    if (!hidden) any_tcl_eval(Term::list({Term::atom("FixSize"), window.deref()}), 1);
    if (log) {
        // A log that cannot be opened leaves the first model as it is: the
        // session starts all the same.
        const Term restored = Term::var();
        if (restore_named_log(model, *log, restored) && restored.deref().is_int() &&
            restored.deref().as_int() == 1 && !hidden)
            hooks::redraw_window(window.deref());
    }
    return true;
}

const std::string& session_start_file() { return start_file; }

}  // namespace eng
