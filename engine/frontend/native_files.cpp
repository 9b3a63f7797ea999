/*
 * Turns a caller's file name into the front end's native name, runs an action on it, and reports
 * the action's error under the caller's name. The name request comes first, in get_native_text;
 * on_native_file then guards the action, and open_native is one such action, building a
 * NativeStream. The stream keeps the caller's name for its own errors, while the native name
 * serves only to open the file.
 */
#include "frontend/native_files.h"

#include "frontend/command_door.h"
#include "terms/error.h"
#include "frontend/messages.h"
#include "text/name_conversion.h"
#include "terms/order.h"
#include "text/text_relations.h"
#include "text/writer.h"

namespace eng {
namespace {

[[noreturn]] void raise_permission(std::string_view action, const Term& file) {
    throw EngineError(error_term(Term::compound("permission_error", {Term::atom_from_internal(action), Term::atom("stream"), file})));
}

// The opening error as the user should see it: every part that names the
// native file (or that is unbound, and so would match it) names the file as
// the caller gave it.
Term with_callers_name(const Term& t, const Term& native, Atom native_atom, const Term& file) {
    const Term& d = t.deref();
    // The native name is matched in two forms, since name conversion may turn its text into
    // something other than an atom. With file m and native name /d/m, error(e('/d/m'), _) becomes
    // error(e(m), m).
    if (d.is_var() || identical(d, native) || d.is_atom(native_atom)) return file;
    if (!d.is_compound()) return d;
    std::vector<Term> args;
    args.reserve(d.arity());
    for (unsigned i = 0; i < d.arity(); ++i) args.push_back(with_callers_name(d.arg(i), native, native_atom, file));
    return Term::compound(d.name(), args);
}

}  // namespace

OpenMode open_mode(const Term& mode) {
    if (mode.is_var()) throw_instantiation_error();
    if (mode.is_atom(Atom("read"))) return OpenMode::read;
    if (mode.is_atom(Atom("write"))) return OpenMode::write;
    if (mode.is_atom(Atom("append"))) return OpenMode::append;
    throw EngineError(error_term(Term::compound("domain_error", {Term::atom("io_mode"), mode.deref()})));
}

// Reading takes in the whole file here, so input() never goes back to it. output_ is filled only
// for write and append, and write() relies on that to refuse an input stream.
NativeStream::NativeStream(Term file, std::string native, OpenMode mode) : file_(std::move(file)), mode_(mode) {
    switch (mode) {
    case OpenMode::read: input_.str(read_file_whole(native)); break;
    case OpenMode::write: output_.emplace(native, FileOutput::Mode::whole); break;
    case OpenMode::append: output_.emplace(native, FileOutput::Mode::append); break;
    }
}

std::istream& NativeStream::input() {
    if (mode_ != OpenMode::read) raise_permission("input", file_);
    return input_;
}

void NativeStream::write(std::string_view bytes) {
    if (!output_) raise_permission("output", file_);
    output_->write(bytes);
}

// An input stream has nothing left to read after this; an output stream keeps its FileOutput
// object, only closed.
void NativeStream::close() {
    if (output_) output_->close();
    input_.str(std::string());
}

std::string file_name_text(const Term& file) {
    const Term& d = file.deref();
    if (d.is_var()) throw_instantiation_error();
    if (d.is_compound()) throw_type_error("atomic", d);
    if (d.is_atom()) return d.as_atom().text();
    return term_text(d, WriteOptions{});
}

// The reply is read as a term, not used as raw text: [47,97]. gives the name /a.
std::optional<std::string> get_native_text(const Term& path) {
    const std::string reply =
        safe_tcl_eval(Term::list({Term::atom("GetSystemName"), text_word(file_name_text(path))}));
    return code_list_text(sys_read_from_chars(reply).term);
}

std::optional<Term> get_native(const Term& path) {
    const std::optional<std::string> native = get_native_text(path);
    if (!native) return std::nullopt;
    return name_to_term(*native);
}

bool on_native_file(const Term& file, FunctionRef<void(const std::string& native)> act) {
    // This stands outside the try, so that an error of the request itself passes to the caller and
    // is not shown as a failed file access.
    const std::optional<std::string> native = get_native_text(file);
    if (!native) return false;
    try {
        act(*native);
        return true;
    } catch (const EngineError& e) {
        // Only an EngineError becomes a question; other exceptions, such as std::bad_alloc, pass
        // through. Whatever the action did before raising is not undone here.
        const Term shown = with_callers_name(e.term(), name_to_term(*native), Atom::from_internal(*native), file.deref());
        // The answer `not` is never a button, so the question fails once the
        // user has seen it, and so does the opening.
        query(Term::compound("bad_access", {shown}), "warning", "top", Term::list({Term::atom("ok")}),
              Term::atom("not"));
        return false;
    }
}

std::optional<NativeStream> open_native(const Term& file, OpenMode mode) {
    std::optional<NativeStream> stream;
    // The stream is built in place inside the guarded action, so an error from its constructor
    // leaves the optional empty and is reported there.
    if (!on_native_file(file, [&](const std::string& native) { stream.emplace(file.deref(), native, mode); }))
        return std::nullopt;
    return stream;
}

}  // namespace eng
