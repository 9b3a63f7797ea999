// The engine's own output streams, and whole-file reading.  Paths are
// internal text (converted to UTF-8 for the operating system here); every
// failure raises an EngineError whose term names the path:
//   error(existence_error(source_sink, Path), context(Pred, Message))
//   error(permission_error(open, source_sink, Path), context(Pred, Message))
//   error(io_error(Action, Path), context(Pred, Message))
// Message is the system's text of the cause.
#pragma once

#include <string>
#include <string_view>

#include "terms/term.h"
#include "text/file_system.h"

namespace eng {

// Where writers put their text: a file or text in memory.
class OutputStream {
public:
    virtual ~OutputStream() = default;
    virtual void write(std::string_view bytes) = 0;
};

// Output collected in memory.
class MemoryOutput final : public OutputStream {
public:
    void write(std::string_view bytes) override { text_ += bytes; }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// Which temporaries of a target count as left over: every one, beside a
// file that only this engine writes, or only those whose writing process
// no longer runs, beside a file that several engines may write at once.
enum class StaleTemporaries { all, of_ended_writers };

// Removes the temporary files that whole writes of the file at `path` (an
// internal path) left beside it when their process ended before the write
// was finished.  Nothing else is touched; a folder that cannot be read, or
// a file that cannot be removed, is passed over.
void remove_stale_temporaries(std::string_view path, StaleTemporaries which = StaleTemporaries::all);

// An output file.
//   whole:  the file is written whole.  The text goes to a temporary file
//           beside the target, which takes the target's place only when
//           close() completes; until then, and for ever when a write or the
//           close fails or the stream is dropped unclosed, the target keeps
//           its old bytes.  A target that exists keeps its permissions; a
//           symbolic link is followed and its file replaced; a target that is
//           no regular file (a device, a pipe) is written in place.
//   append: each write goes to the end of the file (made when missing).
class FileOutput final : public OutputStream {
public:
    enum class Mode { whole, append };

    // Raises when the file cannot be opened (for whole: the temporary file
    // cannot be made, or the target is a folder or may not be written).
    FileOutput(std::string_view path, Mode mode);
    FileOutput(FileOutput&& other) noexcept;
    FileOutput& operator=(FileOutput&&) = delete;
    FileOutput(const FileOutput&) = delete;
    ~FileOutput() override;  // an unclosed whole write is thrown away

    // Raises io_error(write, Path) on a failed write; a whole write is then
    // thrown away at once and the stream is closed.  Writing a closed stream
    // raises existence_error(stream, Path).
    void write(std::string_view bytes) override;

    // Finishes the file (for whole: puts it in the target's place).  Raises
    // io_error(write, Path) when that fails; the target then keeps its old
    // bytes.  Closing a closed stream does nothing.
    void close();

    bool is_open() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

private:
    void flush();
    void discard();
    [[noreturn]] void fail(int error_number);

    std::string path_;       // as the caller named it (internal text)
    std::string target_;     // the file replaced on close (whole, renamed)
    std::string temporary_;  // empty when writing in place
    Mode mode_;
    int fd_ = -1;
    std::string buffer_;
};

// Writes `bytes` as the whole new text of the file at `path`, as
// FileOutput's whole mode does.
void write_file_whole(std::string_view path, std::string_view bytes);

// Every byte of the file at `path`.  Raises when it cannot be opened or
// read (a folder cannot be read).
std::string read_file_whole(std::string_view path);

// The error term of a failed file operation (see above) for errno's cause;
// `predicate` is the relation that failed, as Name/Arity.
Term file_error(std::string_view action, std::string_view path, const Term& predicate, int error_number);

}  // namespace eng
