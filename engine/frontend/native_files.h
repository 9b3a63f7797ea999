// Opening the engine's own files.  A file is named as the user and the
// front end know it; the front end gives its native name, and an opening
// error becomes the warning bad_access that names the file as the caller
// gave it.
#pragma once

#include <optional>
#include <sstream>
#include <string>

#include "terms/function_ref.h"
#include "text/file_streams.h"
#include "terms/term.h"

namespace eng {

enum class OpenMode { read, write, append };

// The mode atoms read, write and append; anything else raises
// error(domain_error(io_mode, Mode), _), an unbound mode an instantiation
// error.
OpenMode open_mode(const Term& mode);

// A stream that open_native opened.  read: the file's bytes through input().
// write: the file is written whole (see FileOutput): it takes the old one's
// place only when close() completes, so a stream dropped unclosed (a write
// that raised, say) leaves the old file as it was.  append: every write goes
// to the end of the file at once.  Writing an input stream, or reading an
// output stream, raises error(permission_error(Action, stream, File), _).
class NativeStream final : public OutputStream {
public:
    NativeStream(Term file, std::string native, OpenMode mode);
    NativeStream(NativeStream&&) = default;

    OpenMode mode() const { return mode_; }
    const Term& file() const { return file_; }  // as the caller named it

    std::istream& input();
    void write(std::string_view bytes) override;
    // Finishes an output file (see FileOutput::close); may raise.
    void close();

private:
    Term file_;
    OpenMode mode_;
    std::optional<FileOutput> output_;
    std::istringstream input_;
};

// The text of a file name (an atom, or a number as printed).  Raises an
// instantiation error for an unbound name, a type error for a compound.
std::string file_name_text(const Term& file);

// get_native/2: asks GetSystemName for the native form of a path; the reply
// must read as a code list followed by a full stop.  Native is that text,
// name-converted.  Fails when the reply reads as anything else; a reply that
// does not read raises the reader's syntax error.
std::optional<Term> get_native(const Term& path);
// The native name's text itself (a name such as 007 keeps its digits).
std::optional<std::string> get_native_text(const Term& path);

// Runs Act on File's native name: an error that Act raises becomes the
// warning query(bad_access(E), warning, top, [ok]), E with the native name
// replaced by File, and false.  A failed or raising native-name request
// fails or raises as get_native does, with no warning.
bool on_native_file(const Term& file, FunctionRef<void(const std::string& native)> act);

// open_native/3: opens File under its native name.  When opening raises,
// the warning query(bad_access(E), warning, top, [ok]) is asked, E with the
// native name replaced by File, and open_native fails.  A failed or raising
// native-name request fails or raises as get_native does, with no warning.
std::optional<NativeStream> open_native(const Term& file, OpenMode mode);

}  // namespace eng
