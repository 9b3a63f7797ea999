// The operating-system side of the engine's own files, shared by the
// streams that write them (file_streams.cpp) and the files a running
// engine holds (held_files.cpp).  Paths given as internal text are
// converted here; errors raise as file_streams.h tells.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace eng::file_system {

// Raises the error term of a failed file operation (file_error).
[[noreturn]] void raise_file_error(std::string_view action, std::string_view path, std::string_view predicate,
                                   int arity, int error_number);

// The operating system's name of an internal path; a name that holds a
// zero byte raises, since it would name another file.
std::string os_path(std::string_view path, std::string_view predicate, int arity);

// open(2), again when a signal cut it short; the descriptor is not
// inherited by programs the engine starts.
int open_retrying(const char* name, int flags, mode_t mode = 0);

// Makes a new temporary file beside `target` (an operating-system name),
// readable and writable as a new file would be; its name goes to `name`.
// -1, with errno set, when none can be made.
int make_temporary(const std::string& target, std::string& name);

// Makes a rename or a link in the folder of `file` lasting, as far as
// the system allows.
void sync_folder_of(const std::string& file);

}  // namespace eng::file_system
