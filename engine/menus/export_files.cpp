/*
 * Turns an export command into a file whose name the user picks. export_file resolves the window
 * to the model it shows and that model's top-level model, then hands over by item. The model text
 * is saved from the shown model, which may be a submodel, while a session belongs to the top-level
 * model, whose autosave log supplies it. That log is either rewritten record by record behind a
 * start_with term or, as a fallback, copied unchanged by the front end.
 */
#include "menus/export_files.h"

#include <optional>

#include "dialog/file_choosers.h"
#include "dialog/progress_messages.h"
#include "frontend/canvas_description.h"
#include "frontend/command_door.h"
#include "frontend/native_files.h"
#include "frontend/progress_box.h"
#include "menus/default_names.h"
#include "menus/interface_files.h"
#include "menus/isolated_saves.h"
#include "menus/write_failures.h"
#include "session/autosave_logs.h"
#include "session/log_streams.h"
#include "session/session_state.h"
#include "session/session_windows.h"
#include "terms/error.h"
#include "text/record_writing.h"

namespace eng {
namespace {

Term path_word(const Term& file) { return text_word(file_name_text(file)); }

std::optional<Term> first_log(const Term& top) {
    const Term log = Term::var();
    std::optional<Term> found;
    // Returning true accepts the first log offered and ends the search; found stays empty when
    // none is offered.
    autosave_file_is(top, log, [&] {
        found = log.deref();
        return true;
    });
    return found;
}

bool export_prolog(const Term& window, const Term& shown, const Term& top, const Term& date) {
    const std::optional<Term> file = get_program_file(get_default_export_name(shown, ".pl"), top);
    if (!file) return false;
    // A model text that could not be written closes the box as it tells
    // the person so.
    ProgressBoxOpen box(window);
    if (!save_isolated(*file, shown, date, Term::atom("no"), Term::atom("yes"))) return false;
    box.close();
    return true;
}

// What the caller does next: refused ends the export as failed, copy_log sends it on to the plain
// copy of the log.
enum class SessionWrite { written, refused, copy_log };

// Closes a log opened for reading on every way out.
class LogReading {
public:
    explicit LogReading(Term stream) : stream_(std::move(stream)) {}
    ~LogReading() { close_log(stream_); }
    LogReading(const LogReading&) = delete;
    LogReading& operator=(const LogReading&) = delete;
    const Term& stream() const { return stream_; }

private:
    Term stream_;
};

// The session file naming the model file; the log copied when it cannot
// be read.  The file is written whole, so a way out before its close
// leaves File as it was.
SessionWrite write_with_model_file(const Term& file, const Term& model_file, const Term& log) {
    const Term rel = Term::atom_from_internal(
        safe_tcl_eval(Term::list({Term::atom("Relativize"), path_word(file), path_word(model_file)})));
    std::optional<NativeStream> out = open_native(file, OpenMode::write);
    if (!out) return SessionWrite::refused;
    write_with_breaks(*out, Term::compound("start_with", {rel}));
    const std::optional<Term> opened = open_log(log);
    // Returning here destroys out unclosed, before the caller has the front end copy the log over
    // the same File.
    if (!opened) return SessionWrite::copy_log;
    const LogReading records(*opened);
    for (;;) {
        const LogRead read = next_record(records.stream());
        if (read.kind == LogRead::Kind::end) break;
        // Raised rather than skipped, as a session with a move missing would replay differently;
        // records closes the log as the error leaves.
        if (read.kind == LogRead::Kind::fault) raise_exception(read.term);
        write_with_breaks(*out, read.term);
    }
    out->close();
    return SessionWrite::written;
}

bool export_session(const Term& top) {
    // Looked up before the file is asked for, so that nobody picks a name when there is no log to
    // export.
    const std::optional<Term> log = first_log(top);
    if (!log) return false;
    const std::optional<Term> file = get_program_file(get_default_export_name(top, ".ssn"), top);
    if (!file) return false;
    return write_session_file(*file, top, *log);
}

}  // namespace

bool write_session_file(const Term& file, const Term& top, const Term& log) {
    const Term model_file = Term::var();
    if (get_model_file(top, model_file)) {
        try {
            switch (write_with_model_file(file, model_file.deref(), log)) {
                case SessionWrite::written: return true;
                case SessionWrite::refused: return false;
                // Leaves the switch only; control then runs past the try block to the copy below.
                case SessionWrite::copy_log: break;
            }
        } catch (const EngineError& e) {
            // Only I/O errors become a warning and false; the others, such as a record's syntax
            // error, go on to the caller.
            if (!is_io_error(e.term())) throw;
            warn_bad_access(e.term());
            return false;
        }
    }
    // Reached without a model file or with a log that did not open. The -force lets the copy
    // replace an existing File.
    safe_tcl_eval(Term::list({Term::atom("file copy -force"), path_word(log), path_word(file)}));
    return true;
}

bool export_file(const Term& window, const Term& item) {
    const Term shown = Term::var();
    if (!shows_model(window, shown)) return false;
    const Term top = toplevel_holding(shown);
    const Term date = date_is();
    if (item.deref().is_atom(Atom("export_prolog"))) return export_prolog(window, shown.deref(), top, date);
    if (item.deref().is_atom(Atom("export_session"))) return export_session(top);
    // Any item other than the two tested above also ends here and counts as done.
    return true;  // export_xml: no writer
}

}  // namespace eng
