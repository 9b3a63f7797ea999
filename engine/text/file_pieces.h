// Reading a file in pieces, for a reader that looks at a file without
// keeping it: no more of the file is in memory at once than one piece
// (64 KiB), however large the file is.  Paths are internal text; errors
// raise as file_streams.h tells.
#pragma once

#include <string_view>

#include "terms/function_ref.h"
#include "text/file_system.h"

namespace eng {

namespace file_system {

// Reads the open file from its present offset, handing each piece to
// `take` until it returns false or the file ends; the file stays open.  A
// read error raises io_error(read, Path).
void read_pieces(int fd, std::string_view path, FunctionRef<bool(std::string_view piece)> take);

}  // namespace file_system

// Reads the regular file at `path` from its start, handing each piece to
// `take` until it returns false or the file ends.  A name that gives
// anything else (a named pipe, a device, a folder, and a symbolic link
// unless `links` follows it to a regular file) is never opened: it raises
// permission_error(open, source_sink, Path).  Raises as read_file_whole
// otherwise.
void read_regular_file_in_pieces(std::string_view path, FunctionRef<bool(std::string_view piece)> take,
                                 file_system::Links links = file_system::Links::not_followed);

}  // namespace eng
