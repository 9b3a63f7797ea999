// The engine's file streams: a file written whole replaces the old one only
// when it is complete, so no failure leaves a cut-short file behind; appends
// reach the file record by record; failures name the file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "helpers/engine_paths.h"
#include "helpers/folder_contents.h"
#include "terms/error.h"
#include "text/file_pieces.h"
#include "text/file_streams.h"
#include "text/operators.h"
#include "text/writer.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

class FileStreams : public ::testing::Test {
protected:
    void SetUp() override { set_up_initial_state(); }

    // A file of the scratch folder by the engine's name for it (internal
    // text, as every path the engine takes) and by the system's.
    std::string path(const std::string& name) const { return testing::engine_path(folder_ / name); }
    fs::path file(const std::string& name) const { return folder_ / name; }

    static std::string contents(const fs::path& file) { return testing::file_contents(file); }
    static void put(const fs::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }

    // The names in the folder: a temporary file left behind shows here.
    std::vector<std::string> names() const { return testing::names_in(folder_.path()); }

    // The text of the error a call raises ("" when it raises none).
    template <class F>
    static std::string error_of(F&& f) {
        try {
            f();
        } catch (const EngineError& e) {
            return term_text(e.term(), WriteOptions{true, false, nullptr});
        }
        return "";
    }

    const testing::ScratchFolder folder_{"file-streams"};
};

using Strings = std::vector<std::string>;

TEST_F(FileStreams, WholeWriteReplacesTheTargetOnlyWhenClosed) {
    const std::string model = path("model.pl");
    put(file("model.pl"), "old text\n");
    FileOutput out(model, FileOutput::Mode::whole);
    out.write("new ");
    out.write(std::string(200000, 'x'));  // more than one buffer's worth reaches the disk
    EXPECT_EQ(contents(file("model.pl")), "old text\n");
    out.close();
    EXPECT_EQ(contents(file("model.pl")), "new " + std::string(200000, 'x'));
    EXPECT_EQ(names(), Strings{"model.pl"});
    out.close();  // a second close does nothing
    EXPECT_TRUE(error_of([&] { out.write("more"); }).starts_with("error(existence_error(stream,'" + model + "'),"));
}

TEST_F(FileStreams, WholeWriteMakesAMissingFile) {
    write_file_whole(path("new.pl"), "a.\n");
    EXPECT_EQ(contents(file("new.pl")), "a.\n");
    EXPECT_EQ(names(), Strings{"new.pl"});
}

TEST_F(FileStreams, StreamDroppedUnclosedLeavesTheOldFileAndNoTemporary) {
    const std::string clip = path("clipboard.pl");
    put(file("clipboard.pl"), "good copy\n");
    const std::string before = contents(file("clipboard.pl"));
    try {
        FileOutput out(clip, FileOutput::Mode::whole);
        out.write(std::string(100000, 'y'));
        throw EngineError(Term::atom("writer_gave_up"));
    } catch (const EngineError&) {
    }
    EXPECT_EQ(contents(file("clipboard.pl")), before);
    EXPECT_EQ(names(), Strings{"clipboard.pl"});
}

TEST_F(FileStreams, WriteThatFailsMidwayLeavesTheOldFileByteIdentical) {
    // A file-size limit makes the disk "full" part way through the write;
    // the write runs in a child process so the limit stays there.
    const std::string model = path("model.cpp");
    std::string old;
    for (int i = 0; i < 300; ++i) old += "line " + std::to_string(i) + "\n";
    put(file("model.cpp"), old);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{8192, 8192};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        int status = 1;
        try {
            FileOutput out(model, FileOutput::Mode::whole);
            for (int i = 0; i < 100; ++i) out.write(std::string(4096, 'z'));
            out.close();
        } catch (const EngineError& e) {
            const std::string text = term_text(e.term(), WriteOptions{true, false, nullptr});
            status = text.starts_with("error(io_error(write,'" + model + "'),context(write/2,") ? 0 : 2;
        }
        ::_exit(status);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write did not fail; 2: it failed with another error";
    EXPECT_EQ(contents(file("model.cpp")), old);
    EXPECT_EQ(names(), Strings{"model.cpp"});
}

TEST_F(FileStreams, WholeWriteKeepsTheOldFilesPermissions) {
    put(file("run.ssn"), "x");
    ::chmod(file("run.ssn").c_str(), 0640);
    write_file_whole(path("run.ssn"), "y");
    struct stat st;
    ASSERT_EQ(::stat(file("run.ssn").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(FileStreams, WholeWriteThroughASymbolicLinkReplacesTheLinkedFile) {
    put(file("real.pl"), "old");
    fs::create_symlink(file("real.pl"), file("link.pl"));
    write_file_whole(path("link.pl"), "new");
    EXPECT_TRUE(fs::is_symlink(file("link.pl")));
    EXPECT_EQ(contents(file("real.pl")), "new");
}

// A whole write cut short leaves its temporary beside the target; the
// clean-up for that target removes it, and no other file, also for a target
// whose name is too long to go whole into its temporaries' names.
TEST_F(FileStreams, StaleTemporariesOfATargetAreRemovedAndNothingElse) {
    for (const std::string& target : {std::string("model.pl"), std::string(150, 'm') + ".pl"}) {
        std::string left;
        {
            FileOutput out(path(target), FileOutput::Mode::whole);
            out.write("x");
            for (const std::string& name : names())
                if (name != target) left = name;
            out.close();
        }
        ASSERT_FALSE(left.empty()) << target;
        put(file(left), "cut short");
        Strings kept{target, "." + target + ".12-3.tmp.bak", "." + target + ".x-3.tmp", ".other.pl.1-2.tmp",
                     target + ".1-2.tmp"};
        for (const std::string& name : kept)
            if (name != target) put(file(name), "");
        remove_stale_temporaries(path(target));
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(names(), kept) << target;
        for (const std::string& name : kept) fs::remove(file(name));
    }
}

// Beside a file that several engines write, only the temporaries whose
// writing process has ended are stale: one of a process that runs (this
// one) may be a write in progress.
TEST_F(FileStreams, StaleTemporariesOfEndedWritersAloneAreRemovedWhereEnginesShareAFolder) {
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ASSERT_GT(ended, 0);
    ::waitpid(ended, nullptr, 0);
    const std::string running = std::to_string(::getpid()), gone = std::to_string(ended);
    Strings made{".clipboard.pl." + running + "-1.tmp", ".clipboard.pl." + gone + "-1.tmp",
                 ".clipboard.pl." + gone + "-2.tmp", ".clipboard.pl.99999999999999999999-1.tmp",
                 "." + gone + ".other.pl." + gone + "-1.tmp"};
    for (const std::string& name : made) put(file(name), "cut short");
    remove_stale_temporaries(path("clipboard.pl"), StaleTemporaries::of_ended_writers);
    EXPECT_EQ(names(), (Strings{"." + gone + ".other.pl." + gone + "-1.tmp", ".clipboard.pl." + running + "-1.tmp"}));
}

TEST_F(FileStreams, WholeWriteToAPipeWritesInPlace) {
    const fs::path pipe = file("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    write_file_whole(path("pipe"), "through");
    char got[16] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 7);
    EXPECT_STREQ(got, "through");
    ::close(reader);
    EXPECT_TRUE(fs::is_fifo(pipe));
}

TEST_F(FileStreams, OpeningErrorsNameTheFile) {
    const std::string missing_folder = path("no/such/model.pl");
    EXPECT_EQ(error_of([&] { FileOutput(missing_folder, FileOutput::Mode::whole); }),
              "error(existence_error(source_sink,'" + missing_folder + "'),context(open/3,'No such file or directory'))");
    EXPECT_EQ(error_of([&] { FileOutput(missing_folder, FileOutput::Mode::append); }),
              "error(existence_error(source_sink,'" + missing_folder + "'),context(open/3,'No such file or directory'))");
    fs::create_directory(file("sub"));
    EXPECT_EQ(error_of([&] { FileOutput(path("sub"), FileOutput::Mode::whole); }),
              "error(io_error(open,'" + path("sub") + "'),context(open/3,'Is a directory'))");
    EXPECT_EQ(names(), Strings{"sub"});
}

TEST_F(FileStreams, AFileNameHoldingAZeroByteNamesNoFile) {
    const std::string cut = path("a") + std::string(1, '\0') + "b";
    EXPECT_NE(error_of([&] { FileOutput(cut, FileOutput::Mode::whole); }), "");
    EXPECT_NE(error_of([&] { read_file_whole(cut); }), "");
    EXPECT_TRUE(names().empty());
}

TEST_F(FileStreams, AppendedRecordsReachTheFileOneByOne) {
    const std::string log = path("model.vrx");
    put(file("model.vrx"), "first.\n");
    FileOutput out(log, FileOutput::Mode::append);
    out.write("second.\n");
    EXPECT_EQ(contents(file("model.vrx")), "first.\nsecond.\n");
    out.close();
    FileOutput again(log, FileOutput::Mode::append);
    again.write("third.\n");
    again.close();
    EXPECT_EQ(contents(file("model.vrx")), "first.\nsecond.\nthird.\n");
}

TEST_F(FileStreams, ReadWholeGivesEveryByteOrNamesTheFile) {
    const std::string bytes("a\0b\xff\n", 5);
    put(file("data"), bytes);
    EXPECT_EQ(read_file_whole(path("data")), bytes);
    EXPECT_EQ(error_of([&] { read_file_whole(path("none")); }),
              "error(existence_error(source_sink,'" + path("none") + "'),context(open/3,'No such file or directory'))");
    const std::string folder = testing::engine_path(folder_.path());
    EXPECT_EQ(error_of([&] { read_file_whole(folder); }),
              "error(io_error(open,'" + folder + "'),context(open/3,'Is a directory'))");
}

// A reader that looks at a file without keeping it gets it in pieces of
// at most 64 KiB, in order, and no piece after it says it has seen
// enough; a name that gives no regular file is never opened.
TEST_F(FileStreams, ReadingInPiecesStopsWhereTheReaderHasSeenEnoughAndOpensOnlyARegularFile) {
    std::string bytes;
    for (int i = 0; i < 200000; ++i) bytes += static_cast<char>('a' + i % 26);
    put(file("data"), bytes);
    const auto pieces_taken = [&](std::size_t wanted) {
        std::vector<std::size_t> sizes;
        std::string seen;
        read_regular_file_in_pieces(path("data"), [&](std::string_view piece) {
            sizes.push_back(piece.size());
            seen += piece;
            return seen.size() < wanted;
        });
        EXPECT_EQ(seen, bytes.substr(0, seen.size()));
        for (std::size_t size : sizes) EXPECT_LE(size, std::size_t{1} << 16);
        return std::make_pair(sizes.size(), seen.size());
    };
    EXPECT_EQ(pieces_taken(bytes.size() + 1), std::make_pair(std::size_t{4}, bytes.size()));
    EXPECT_EQ(pieces_taken(1), std::make_pair(std::size_t{1}, std::size_t{1} << 16));

    ASSERT_EQ(::mkfifo(file("pipe").c_str(), 0600), 0);
    fs::create_symlink(file("data"), file("link"));
    for (const char* name : {"pipe", "link"}) {
        bool taken = false;
        EXPECT_EQ(error_of([&] {
                      read_regular_file_in_pieces(path(name), [&](std::string_view) { return taken = true; });
                  }),
                  "error(permission_error(open,source_sink,'" + path(name) + "'),context(open/3,'not a regular file'))")
            << name;
        EXPECT_FALSE(taken) << name;
    }
}

TEST_F(FileStreams, NonAsciiNamesAreTheirUtf8Form) {
    // The internal text of "é.pl" names the file whose name is its UTF-8 form.
    const std::string internal = testing::engine_path(folder_.path()) + "/X9b.pl";
    write_file_whole(internal, "x");
    EXPECT_EQ(names(), Strings{"\xc3\xa9.pl"});
    EXPECT_EQ(read_file_whole(internal), "x");
}

}  // namespace
}  // namespace eng
