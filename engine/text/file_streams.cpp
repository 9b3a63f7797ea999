#include "text/file_streams.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "terms/error.h"
#include "text/file_pieces.h"
#include "text/file_system.h"
#include "text/internal_encoding.h"

namespace eng {
namespace file_system {

constexpr std::size_t buffer_limit = 1 << 16;

Term indicator(std::string_view name, int arity) {
    return Term::compound("/", {Term::atom_from_internal(name), Term::integer(arity)});
}

[[noreturn]] void raise_file_error(std::string_view action, std::string_view path, std::string_view predicate,
                                   int arity, int error_number) {
    throw EngineError(file_error(action, path, indicator(predicate, arity), error_number));
}

// The operating system's name of an internal path.  A name that holds a
// zero byte would name another file, so it names none.
std::string os_path(std::string_view path, std::string_view predicate, int arity) {
    std::string bytes = all_ttfn_to_utf8_or_raise(path);
    if (bytes.find('\0') != std::string::npos) raise_file_error("open", path, predicate, arity, EINVAL);
    return bytes;
}

int open_retrying(const char* name, int flags, mode_t mode) {
    for (;;) {
        const int fd = ::open(name, flags | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EINTR) return fd;
    }
}

NameKind name_kind(const std::string& name) {
    struct stat st;
    if (::lstat(name.c_str(), &st) != 0) return NameKind::none;
    return S_ISREG(st.st_mode) ? NameKind::regular : NameKind::other;
}

int open_regular(const std::string& name, int flags, mode_t mode, bool& other, Links links) {
    other = false;
    // Looked at first, so that a device is never opened; looked at again
    // once open, for a file put at the name in between.
    struct stat st;
    const bool follow = links == Links::followed;
    if ((follow ? ::stat(name.c_str(), &st) : ::lstat(name.c_str(), &st)) == 0 && !S_ISREG(st.st_mode)) {
        other = true;
        return -1;
    }
    const int fd = open_retrying(name.c_str(), flags | (follow ? 0 : O_NOFOLLOW) | O_NONBLOCK, mode);
    if (fd < 0) {
        // A link at the name, or a named pipe that no one reads, put there
        // since.
        if (errno == ELOOP || errno == ENXIO) other = true;
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        other = true;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

void read_pieces(int fd, std::string_view path, FunctionRef<bool(std::string_view piece)> take) {
    char chunk[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) raise_file_error("read", path, "read", 2, errno);
        if (n == 0 || !take(std::string_view(chunk, static_cast<std::size_t>(n)))) return;
    }
}

std::string read_rest(int fd, std::string_view path) {
    std::string bytes;
    read_pieces(fd, path, [&](std::string_view piece) {
        bytes.append(piece);
        return true;
    });
    return bytes;
}

[[noreturn]] void raise_not_regular(std::string_view path, std::string_view predicate, int arity) {
    throw EngineError(error_term(
        Term::compound("permission_error", {Term::atom("open"), Term::atom("source_sink"), Term::atom_from_internal(path)}),
        Term::compound("context", {indicator(predicate, arity), Term::atom("not a regular file")})));
}

// The file a whole write replaces: a symbolic link's file, not the link.
std::string replaced_file(const std::string& name) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(name, ec)) return name;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(name, ec);
    return ec ? name : resolved.string();
}

// The part of the target's name that its temporary names carry: short
// enough that they stay within a file name's limit.
std::string temporary_base(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    return target.substr(slash == std::string::npos ? 0 : slash + 1).substr(0, 100);
}

// The folder that holds a file, as a path to open.
std::string folder_of(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
}

// Makes a new temporary file beside `target`, readable and writable as a
// new file would be; its name goes to `name`.
int make_temporary(const std::string& target, std::string& name, int access) {
    static unsigned counter = 0;
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = temporary_base(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + "." + base + "." + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".tmp";
        const int fd = open_retrying(name.c_str(), access | O_CREAT | O_EXCL, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// The process that wrote `name` when it is a temporary name that
// make_temporary gives for a target named `base`:
// "." base "." pid "-" digits ".tmp".  Nothing for any other name.
std::optional<pid_t> temporary_writer(std::string_view name, std::string_view base) {
    const std::string head = "." + std::string(base) + ".";
    constexpr std::string_view tail = ".tmp";
    if (name.size() <= head.size() + tail.size() || !name.starts_with(head) || !name.ends_with(tail))
        return std::nullopt;
    const std::string_view middle = name.substr(head.size(), name.size() - head.size() - tail.size());
    const std::size_t dash = middle.find('-');
    const auto digits = [](std::string_view t) {
        return !t.empty() && t.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (dash == std::string_view::npos || !digits(middle.substr(0, dash)) || !digits(middle.substr(dash + 1)))
        return std::nullopt;
    pid_t pid = 0;
    const std::string_view number = middle.substr(0, dash);
    if (std::from_chars(number.data(), number.data() + number.size(), pid).ec != std::errc()) return -1;
    return pid;
}

// Whether no process `pid` runs any more (one that runs under another user
// still counts as running; a number past any process identifier names
// none).
bool has_ended(pid_t pid) { return pid <= 0 || (::kill(pid, 0) != 0 && errno == ESRCH); }

void sync_folder_of(const std::string& file) {
    const int fd = open_retrying(folder_of(file).c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);  // best effort: the rename is already visible
    ::close(fd);
}

}  // namespace file_system

using namespace file_system;

Term file_error(std::string_view action, std::string_view path, const Term& predicate, int error_number) {
    const Term name = Term::atom_from_internal(path);
    Term formal;
    const bool opening = action == "open";
    if (opening && (error_number == ENOENT || error_number == ENOTDIR)) {
        formal = Term::compound("existence_error", {Term::atom("source_sink"), name});
    } else if (opening && (error_number == EACCES || error_number == EPERM || error_number == EROFS)) {
        formal = Term::compound("permission_error", {Term::atom("open"), Term::atom("source_sink"), name});
    } else {
        formal = Term::compound("io_error", {Term::atom_from_internal(action), name});
    }
    return error_term(formal, Term::compound("context", {predicate, Term::atom(std::strerror(error_number))}));
}

FileOutput::FileOutput(std::string_view path, Mode mode) : path_(path), mode_(mode) {
    const std::string name = os_path(path, "open", 3);
    if (mode == Mode::append) {
        fd_ = open_retrying(name.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
        if (fd_ < 0) raise_file_error("open", path_, "open", 3, errno);
        return;
    }
    target_ = replaced_file(name);
    struct stat old;
    const bool exists = ::stat(target_.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) raise_file_error("open", path_, "open", 3, EISDIR);
    if (exists && !S_ISREG(old.st_mode)) {
        fd_ = open_retrying(target_.c_str(), O_WRONLY | O_TRUNC);
        if (fd_ < 0) raise_file_error("open", path_, "open", 3, errno);
        return;
    }
    // A plain open would refuse a file that may not be written; so does this,
    // although the rename alone would replace it.
    if (exists && ::access(target_.c_str(), W_OK) != 0) raise_file_error("open", path_, "open", 3, errno);
    fd_ = make_temporary(target_, temporary_);
    if (fd_ < 0) {
        const int cause = errno;
        temporary_.clear();
        raise_file_error("open", path_, "open", 3, cause);
    }
    if (exists) ::fchmod(fd_, old.st_mode & 07777);
}

FileOutput::FileOutput(FileOutput&& other) noexcept
    : path_(std::move(other.path_)),
      target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      mode_(other.mode_),
      fd_(other.fd_),
      buffer_(std::move(other.buffer_)) {
    other.fd_ = -1;
    other.temporary_.clear();
}

FileOutput::~FileOutput() {
    if (fd_ < 0) return;
    if (temporary_.empty())
        ::close(fd_);
    else
        discard();
}

void FileOutput::write(std::string_view bytes) {
    if (fd_ < 0) throw_existence_error("stream", Term::atom_from_internal(path_));
    buffer_ += bytes;
    // An appended record goes out at once, so that a crash loses none.
    if (mode_ == Mode::append || buffer_.size() >= buffer_limit) flush();
}

void FileOutput::flush() {
    std::size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail(n < 0 ? errno : EIO);
        done += static_cast<std::size_t>(n);
    }
    buffer_.clear();
}

void FileOutput::discard() {
    ::close(fd_);
    fd_ = -1;
    buffer_.clear();
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

void FileOutput::fail(int error_number) {
    discard();
    raise_file_error("write", path_, "write", 2, error_number);
}

void FileOutput::close() {
    if (fd_ < 0) return;
    flush();
    if (temporary_.empty()) {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR) raise_file_error("write", path_, "close", 1, errno);
        return;
    }
    if (::fsync(fd_) != 0) fail(errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        const int cause = errno;
        ::unlink(temporary_.c_str());
        temporary_.clear();
        raise_file_error("write", path_, "close", 1, cause);
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        const int cause = errno;
        ::unlink(temporary_.c_str());
        temporary_.clear();
        raise_file_error("write", path_, "close", 1, cause);
    }
    temporary_.clear();
    sync_folder_of(target_);
}

void write_file_whole(std::string_view path, std::string_view bytes) {
    FileOutput file(path, FileOutput::Mode::whole);
    file.write(bytes);
    file.close();
}

namespace {

// Closes the file however the reading ends.
struct Closes {
    int fd;
    ~Closes() { ::close(fd); }
};

// Every byte from the open file, which is then closed.
std::string read_to_end(int fd, std::string_view path) {
    const Closes closes{fd};
    return read_rest(fd, path);
}

}  // namespace

std::string read_file_whole(std::string_view path) {
    const std::string name = os_path(path, "open", 3);
    const int fd = open_retrying(name.c_str(), O_RDONLY);
    if (fd < 0) raise_file_error("open", path, "open", 3, errno);
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        raise_file_error("open", path, "open", 3, EISDIR);
    }
    return read_to_end(fd, path);
}

void read_regular_file_in_pieces(std::string_view path, FunctionRef<bool(std::string_view piece)> take, Links links) {
    const std::string name = os_path(path, "open", 3);
    bool other = false;
    const int fd = open_regular(name, O_RDONLY, 0, other, links);
    if (other) raise_not_regular(path, "open", 3);
    if (fd < 0) raise_file_error("open", path, "open", 3, errno);
    const Closes closes{fd};
    read_pieces(fd, path, take);
}

void remove_stale_temporaries(std::string_view path, StaleTemporaries which) {
    std::string target;
    try {
        target = replaced_file(os_path(path, "open", 3));
    } catch (const EngineError&) {
        return;
    }
    const std::string base = temporary_base(target);
    // Listed with the system's own calls: the library's directory
    // iterator makes its memory inside noexcept code, where memory running
    // out would end the engine instead of failing the command.
    const std::string folder = folder_of(target);
    std::vector<std::string> stale;
    {
        DIR* const dir = opendir(folder.c_str());
        if (!dir) return;
        const std::unique_ptr<DIR, int (*)(DIR*)> closes(dir, closedir);
        while (const dirent* entry = readdir(dir))
            if (const auto writer = temporary_writer(entry->d_name, base))
                if (which == StaleTemporaries::all || has_ended(*writer)) stale.push_back(folder + "/" + entry->d_name);
    }
    for (const std::string& file : stale) unlink(file.c_str());
}

}  // namespace eng
