// Files that a running engine holds while it writes them: each is kept
// open under an exclusive advisory lock (flock) that the system lets go
// when the process ends, however it ends.  A file that an open holds is
// in use by a running engine; a file that none holds was left by one that
// ended.  Paths are internal text; errors raise as file_streams.h tells.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "terms/function_ref.h"

namespace eng {

class HeldFile {
public:
    // held: the file is held from now on.  exists: something lay at the
    // name (a file, a link, a named pipe), which is left as it was.
    // in_use: another open holds the file.  missing: there is no file to
    // take.  not_regular: the name gives something
    // other than a regular file (a symbolic link, a named pipe, a device),
    // which is left as it was and never opened.
    enum class Outcome { held, exists, in_use, missing, not_regular };

    // Makes the file at `path`, which must not exist, with `text` as its
    // whole content, and holds it.  The file comes into being at its name
    // complete and already held: it is written under a temporary name
    // beside it and then linked to `path`, which fails when any file is
    // there.  Raises when the file cannot be made or written, leaving
    // nothing behind.
    static Outcome create(std::string_view path, std::string_view text, std::optional<HeldFile>& out);

    // Makes the file at `path`, which must not exist, a copy of the open
    // regular file `from`, and holds it, as create does.  The bytes are
    // copied a piece at a time, and a hole of `from` (a range never
    // written) stays a hole in the copy: a copy of a file of any size
    // takes one piece of memory, and its holes take no disk.
    static Outcome create_copy(std::string_view path, int from, std::optional<HeldFile>& out);

    // Holds the regular file at `path` unless another open holds it.
    // Raises when the file cannot be opened.
    static Outcome take(std::string_view path, std::optional<HeldFile>& out);

    // True when some open holds the regular file at `path`, this
    // process's own HeldFile objects included.  False for a name that
    // gives no regular file, or a file that cannot be opened.
    static bool in_use(std::string_view path);

    HeldFile(HeldFile&& other) noexcept;
    HeldFile& operator=(HeldFile&&) = delete;
    HeldFile(const HeldFile&) = delete;
    ~HeldFile();  // lets go of the file

    // Writes `bytes` at the end of the file at once.  Raises
    // io_error(write, Path) when they cannot all be written; the bytes
    // written before the failure stay, and the file stays held.
    void append(std::string_view bytes);

    // Gives the file `bytes` as its whole content: a new file, made and
    // held beside it, takes its name, so that a reader sees the old text
    // or the new one whole.  Raises when that fails; the old file is then
    // held and unchanged.
    void replace(std::string_view bytes);

    // Gives the file `head` followed by its own bytes from offset `from`
    // up to `to` (its end, when that comes first) as its whole content, as
    // replace does.  Its bytes are copied a piece at a time, holes kept.
    void replace_keeping(std::string_view head, uint64_t from, uint64_t to);

    // Every byte the file holds.  Raises when it cannot be read.
    std::string contents() const;

    // Removes the file, when its name still names it, and lets go.
    void remove();

    const std::string& path() const { return path_; }

    // True when the file holds no byte.
    bool empty() const;

private:
    static Outcome create_with(std::string_view path, FunctionRef<bool(int fd)> content, std::optional<HeldFile>& out);

    HeldFile(std::string path, std::string os_name, int fd) : path_(std::move(path)), os_name_(std::move(os_name)), fd_(fd) {}

    std::string path_;     // as the caller named it (internal text)
    std::string os_name_;  // the operating system's name
    int fd_ = -1;
};

}  // namespace eng
