// The operating-system side of the engine's own files, shared by the
// streams that write them (file_streams.cpp) and the files a running
// engine holds (held_files.cpp).  Paths given as internal text are
// converted here; errors raise as file_streams.h tells.
#pragma once

#include <fcntl.h>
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

// What a name gives, looked at without following a symbolic link there:
// nothing, a regular file, or something else (a link, a folder, a named
// pipe, a device).
enum class NameKind { none, regular, other };
NameKind name_kind(const std::string& name);

// Whether a symbolic link at a name is followed to the file it leads to.
enum class Links { not_followed, followed };

// open(2) of a regular file only.  A symbolic link at the name is
// followed only when `links` says so, and the opening never waits for a
// peer or touches a device: when the name gives anything but a regular
// file, nothing is opened, `other` is set and -1 is given.  -1 with errno
// set on any other failure.
int open_regular(const std::string& name, int flags, mode_t mode, bool& other, Links links = Links::not_followed);

// Every byte from the open file's present offset to its end; the file
// stays open.  A read error raises io_error(read, Path).
std::string read_rest(int fd, std::string_view path);

// Raises the error of a name that gives no regular file:
// permission_error(open, source_sink, Path), context 'not a regular file'.
[[noreturn]] void raise_not_regular(std::string_view path, std::string_view predicate, int arity);

// Makes a new temporary file beside `target` (an operating-system name),
// readable and writable as a new file would be; its name goes to `name`.
// It is opened with `access` (O_WRONLY or O_RDWR).  -1, with errno set,
// when none can be made.
int make_temporary(const std::string& target, std::string& name, int access = O_WRONLY);

// Makes a rename or a link in the folder of `file` lasting, as far as
// the system allows.
void sync_folder_of(const std::string& file);

}  // namespace eng::file_system
