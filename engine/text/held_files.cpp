#include "text/held_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>

#include "text/file_system.h"

namespace eng {
namespace {

using namespace file_system;

// How often a file is opened again when it was replaced or removed
// between its opening and its lock.
constexpr int take_attempts = 10;

// Writes `size` bytes, `write_some(done)` writing what is left from
// `done` on, until all are written; false, with errno set, when a write
// fails or writes nothing.
template <class WriteSome>
bool write_fully(std::size_t size, WriteSome write_some) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = write_some(done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool write_all(int fd, std::string_view bytes) {
    return write_fully(bytes.size(),
                       [&](std::size_t done) { return ::write(fd, bytes.data() + done, bytes.size() - done); });
}

bool pwrite_all(int fd, const char* bytes, std::size_t size, off_t at) {
    return write_fully(
        size, [&](std::size_t done) { return ::pwrite(fd, bytes + done, size - done, at + static_cast<off_t>(done)); });
}

// How much of a file a copy holds in memory at once.
constexpr std::size_t copy_piece = 64 * 1024;

// Copies the bytes of `from` between `begin` and `end` into `to`, the
// first at offset `at`, a piece at a time, and gives `to` the size that
// ends them.  The holes of `from` are passed over, so that they stay
// holes.  No writer relies on either file's offset (that of `from`
// moves).  False, with errno set, when a read or a write fails, or `from`
// ends before `end`.
bool copy_range(int from, off_t begin, off_t end, int to, off_t at) {
    std::string piece(copy_piece, '\0');
    for (off_t offset = begin; offset < end;) {
        off_t data = ::lseek(from, offset, SEEK_DATA);
        if (data < 0 && errno == ENXIO) break;  // a hole up to the end
        if (data < 0) data = offset;            // holes are not told apart here
        if (data >= end) break;
        off_t hole = ::lseek(from, data, SEEK_HOLE);
        if (hole < 0 || hole > end) hole = end;
        for (off_t o = data; o < hole;) {
            const ssize_t n = ::pread(from, piece.data(), std::min<off_t>(copy_piece, hole - o), o);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                if (n == 0) errno = EIO;
                return false;
            }
            if (!pwrite_all(to, piece.data(), static_cast<std::size_t>(n), at + (o - begin))) return false;
            o += n;
        }
        offset = hole;
    }
    return ::ftruncate(to, at + (end - begin)) == 0;
}

off_t size_of(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 ? st.st_size : 0;
}

bool lock_at_once(int fd, int how) {
    for (;;) {
        if (::flock(fd, how | LOCK_NB) == 0) return true;
        if (errno != EINTR) return false;
    }
}

// Whether the open file is the one the name gives now: a file replaced
// or removed after it was opened is not, nor a link put in its place.
bool names_it(int fd, const std::string& os_name) {
    struct stat opened, named;
    return ::fstat(fd, &opened) == 0 && ::lstat(os_name.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

[[noreturn]] void give_up(int fd, const std::string& temporary, std::string_view action, std::string_view path,
                          std::string_view predicate, int arity, int cause) {
    ::close(fd);
    if (!temporary.empty()) ::unlink(temporary.c_str());
    raise_file_error(action, path, predicate, arity, cause);
}

// Writes a new file's content from its start: false, with errno set, when
// a write fails.
using Content = FunctionRef<bool(int fd)>;

// From here on every write goes to the end of the file.
void append_from_now(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_APPEND); }

// A new file beside os_name, held, with its content written: its
// descriptor, its name in `temporary`.
int held_temporary(std::string_view path, const std::string& os_name, Content content, std::string& temporary) {
    const int fd = make_temporary(os_name, temporary, O_RDWR);
    if (fd < 0) raise_file_error("open", path, "open", 3, errno);
    if (!lock_at_once(fd, LOCK_EX)) give_up(fd, temporary, "open", path, "open", 3, errno);
    if (!content(fd)) give_up(fd, temporary, "write", path, "write", 2, errno);
    append_from_now(fd);
    return fd;
}

// Where no link can be made (a file system without them): the file made
// exclusively, then held and written.
HeldFile::Outcome create_in_place(std::string_view path, const std::string& os_name, Content content, int& fd) {
    fd = open_retrying(os_name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
    if (fd < 0 && errno == EEXIST) return HeldFile::Outcome::exists;
    if (fd < 0) raise_file_error("open", path, "open", 3, errno);
    if (!lock_at_once(fd, LOCK_EX) || !content(fd)) {
        const int cause = errno;
        ::unlink(os_name.c_str());
        give_up(fd, "", "write", path, "write", 2, cause);
    }
    append_from_now(fd);
    return HeldFile::Outcome::held;
}

}  // namespace

HeldFile::Outcome HeldFile::create(std::string_view path, std::string_view text, std::optional<HeldFile>& out) {
    return create_with(path, [&](int fd) { return write_all(fd, text); }, out);
}

HeldFile::Outcome HeldFile::create_copy(std::string_view path, int from, std::optional<HeldFile>& out) {
    return create_with(path, [&](int fd) { return copy_range(from, 0, size_of(from), fd, 0); }, out);
}

HeldFile::Outcome HeldFile::create_with(std::string_view path, Content content, std::optional<HeldFile>& out) {
    const std::string os_name = os_path(path, "open", 3);
    std::string temporary;
    int fd = held_temporary(path, os_name, content, temporary);
    const bool linked = ::link(temporary.c_str(), os_name.c_str()) == 0;
    const int cause = errno;
    ::unlink(temporary.c_str());
    if (!linked) {
        ::close(fd);
        if (cause == EEXIST) return Outcome::exists;
        if (cause != EPERM && cause != EOPNOTSUPP && cause != ENOSYS && cause != EMLINK)
            raise_file_error("open", path, "open", 3, cause);
        if (create_in_place(path, os_name, content, fd) == Outcome::exists) return Outcome::exists;
    }
    // A file made that cannot be held, memory running out, goes again.
    try {
        sync_folder_of(os_name);
        out.emplace(HeldFile(std::string(path), os_name, fd));
    } catch (...) {
        ::unlink(os_name.c_str());
        ::close(fd);
        throw;
    }
    return Outcome::held;
}

HeldFile::Outcome HeldFile::take(std::string_view path, std::optional<HeldFile>& out) {
    const std::string os_name = os_path(path, "open", 3);
    for (int attempt = 0; attempt < take_attempts; ++attempt) {
        bool other = false;
        const int fd = open_regular(os_name, O_RDWR | O_APPEND, 0, other);
        if (other) return Outcome::not_regular;
        if (fd < 0 && errno == ENOENT) return Outcome::missing;
        if (fd < 0) raise_file_error("open", path, "open", 3, errno);
        if (!lock_at_once(fd, LOCK_EX)) {
            if (errno == EWOULDBLOCK) {
                ::close(fd);
                return Outcome::in_use;
            }
            give_up(fd, "", "open", path, "open", 3, errno);
        }
        if (names_it(fd, os_name)) {
            out.emplace(HeldFile(std::string(path), os_name, fd));
            return Outcome::held;
        }
        ::close(fd);
    }
    return Outcome::in_use;
}

bool HeldFile::in_use(std::string_view path) {
    std::string os_name;
    try {
        os_name = os_path(path, "open", 3);
    } catch (...) {
        return false;
    }
    bool other = false;
    const int fd = open_regular(os_name, O_RDONLY, 0, other);
    if (fd < 0) return false;
    const bool free = lock_at_once(fd, LOCK_SH);
    const bool held = !free && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

HeldFile::HeldFile(HeldFile&& other) noexcept
    : path_(std::move(other.path_)), os_name_(std::move(other.os_name_)), fd_(other.fd_) {
    other.fd_ = -1;
}

HeldFile::~HeldFile() {
    if (fd_ >= 0) ::close(fd_);
}

void HeldFile::append(std::string_view bytes) {
    if (!write_all(fd_, bytes)) raise_file_error("write", path_, "write", 2, errno);
}

void HeldFile::replace(std::string_view bytes) { replace_keeping(bytes, 0, 0); }

void HeldFile::replace_keeping(std::string_view head, uint64_t from, uint64_t to) {
    const off_t begin = static_cast<off_t>(from);
    const off_t end = std::min(static_cast<off_t>(std::min<uint64_t>(to, INT64_MAX)), size_of(fd_));
    const auto content = [&](int fd) {
        return write_all(fd, head) &&
               (begin >= end || copy_range(fd_, begin, end, fd, static_cast<off_t>(head.size())));
    };
    std::string temporary;
    const int fd = held_temporary(path_, os_name_, content, temporary);
    if (::fsync(fd) != 0 || ::rename(temporary.c_str(), os_name_.c_str()) != 0)
        give_up(fd, temporary, "write", path_, "close", 1, errno);
    ::close(fd_);
    fd_ = fd;
    sync_folder_of(os_name_);
}

bool HeldFile::empty() const {
    struct stat st;
    return ::fstat(fd_, &st) == 0 && st.st_size == 0;
}

std::string HeldFile::contents() const {
    // Appends go to the end whatever the offset, so reading from the start
    // moves nothing a writer relies on.
    if (::lseek(fd_, 0, SEEK_SET) < 0) raise_file_error("read", path_, "read", 2, errno);
    return read_rest(fd_, path_);
}

void HeldFile::remove() {
    if (fd_ < 0) return;
    if (names_it(fd_, os_name_)) ::unlink(os_name_.c_str());
    ::close(fd_);
    fd_ = -1;
}

}  // namespace eng
