// Files a running engine holds: made exclusively and whole, held under a
// lock that any other open sees, written at their end, rewritten without
// letting go, and removed only while they are the file their name gives.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>

#include "helpers/engine_paths.h"
#include "helpers/folder_contents.h"
#include "terms/error.h"
#include "text/held_files.h"
#include "text/operators.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using Outcome = HeldFile::Outcome;

class HeldFiles : public ::testing::Test {
protected:
    void SetUp() override { set_up_initial_state(); }

    std::string path(const std::string& name) const { return testing::engine_path(folder_ / name); }
    fs::path file(const std::string& name) const { return folder_ / name; }

    static std::string contents(const fs::path& file) { return testing::file_contents(file); }
    std::vector<std::string> names() const { return testing::names_in(folder_.path()); }

    const testing::ScratchFolder folder_{"held-files"};
};

using Strings = std::vector<std::string>;

TEST_F(HeldFiles, AFileIsMadeWholeAndHeldAndANameThatIsTakenIsLeftAsItWas) {
    std::optional<HeldFile> held;
    ASSERT_EQ(HeldFile::create(path("a.vrx"), "continues(new_model).\n", held), Outcome::held);
    EXPECT_EQ(contents(file("a.vrx")), "continues(new_model).\n");
    EXPECT_TRUE(HeldFile::in_use(path("a.vrx")));
    EXPECT_EQ(names(), Strings{"a.vrx"});

    std::optional<HeldFile> second;
    EXPECT_EQ(HeldFile::create(path("a.vrx"), "other.\n", second), Outcome::exists);
    EXPECT_FALSE(second.has_value());
    EXPECT_EQ(contents(file("a.vrx")), "continues(new_model).\n");
    EXPECT_EQ(names(), Strings{"a.vrx"});  // no temporary file left behind
}

TEST_F(HeldFiles, OnlyAFileNoOpenHoldsCanBeTaken) {
    std::optional<HeldFile> first;
    ASSERT_EQ(HeldFile::create(path("a.vrx"), "h.\n", first), Outcome::held);
    std::optional<HeldFile> second;
    EXPECT_EQ(HeldFile::take(path("a.vrx"), second), Outcome::in_use);
    first.reset();  // the holder ends
    EXPECT_FALSE(HeldFile::in_use(path("a.vrx")));
    EXPECT_EQ(HeldFile::take(path("a.vrx"), second), Outcome::held);
    EXPECT_TRUE(HeldFile::in_use(path("a.vrx")));
    EXPECT_FALSE(second->empty());

    std::optional<HeldFile> missing;
    EXPECT_EQ(HeldFile::take(path("b.vrx"), missing), Outcome::missing);
    EXPECT_FALSE(fs::exists(file("b.vrx")));
    EXPECT_FALSE(HeldFile::in_use(path("b.vrx")));
}

TEST_F(HeldFiles, AppendsGoToTheEndAtOnceAndARewrittenFileStaysHeld) {
    std::optional<HeldFile> held;
    ASSERT_EQ(HeldFile::create(path("a.vrx"), "h.\n", held), Outcome::held);
    held->append("[r1].\n");
    EXPECT_EQ(contents(file("a.vrx")), "h.\n[r1].\n");
    held->replace("h2.\n");
    EXPECT_EQ(contents(file("a.vrx")), "h2.\n");
    held->append("[r2].\n");
    EXPECT_EQ(contents(file("a.vrx")), "h2.\n[r2].\n");
    // Read through its holder, whatever the name gives meanwhile.
    fs::rename(file("a.vrx"), file("moved.vrx"));
    EXPECT_EQ(held->contents(), "h2.\n[r2].\n");
    fs::rename(file("moved.vrx"), file("a.vrx"));
    std::optional<HeldFile> other;
    EXPECT_EQ(HeldFile::take(path("a.vrx"), other), Outcome::in_use);
    EXPECT_EQ(names(), Strings{"a.vrx"});
}

// Copies are made a piece at a time: a file of gigabytes with a hole in
// it (a crash's log) is copied in a moment, the hole kept and the bytes
// behind it in their place; a rewrite keeps a range of the file's own
// bytes behind a new head.
TEST_F(HeldFiles, ACopyKeepsTheHolesOfItsSourceAndARewriteKeepsARangeOfItsOwnBytes) {
    constexpr off_t far = off_t{2} << 30;
    {
        std::ofstream big(file("big.vrx"), std::ios::binary);
        big << "head.\n";
        big.seekp(far);
        big << "tail.\n";
    }
    const int from = ::open(file("big.vrx").c_str(), O_RDONLY);
    ASSERT_GE(from, 0);
    std::optional<HeldFile> copy;
    EXPECT_EQ(HeldFile::create_copy(path("big.vrx.bad"), from, copy), Outcome::held);
    ::close(from);
    EXPECT_TRUE(HeldFile::in_use(path("big.vrx.bad")));
    struct stat st;
    ASSERT_EQ(::stat(file("big.vrx.bad").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, far + 6);
    EXPECT_LT(st.st_blocks * 512, 1 << 20);
    std::ifstream in(file("big.vrx.bad"), std::ios::binary);
    std::string head(8, 'x'), tail(6, 'x');
    in.read(head.data(), 8);
    in.seekg(far);
    in.read(tail.data(), 6);
    EXPECT_EQ(head, std::string("head.\n\0\0", 8));
    EXPECT_EQ(tail, "tail.\n");

    std::optional<HeldFile> held;
    ASSERT_EQ(HeldFile::create(path("a.vrx"), "h.\n[r1].\n[r2].\n", held), Outcome::held);
    held->replace_keeping("h2.\n", 3, UINT64_MAX);
    EXPECT_EQ(contents(file("a.vrx")), "h2.\n[r1].\n[r2].\n");
    held->replace_keeping("", 0, 10);
    EXPECT_EQ(contents(file("a.vrx")), "h2.\n[r1].\n");
    held->append("[r3].\n");
    EXPECT_EQ(contents(file("a.vrx")), "h2.\n[r1].\n[r3].\n");
    std::optional<HeldFile> other;
    EXPECT_EQ(HeldFile::take(path("a.vrx"), other), Outcome::in_use);
}

TEST_F(HeldFiles, RemovingTakesAwayOnlyTheRegularFileTheNameStillGives) {
    std::optional<HeldFile> held;
    ASSERT_EQ(HeldFile::create(path("a.vrx"), "h.\n", held), Outcome::held);
    held->remove();
    EXPECT_FALSE(fs::exists(file("a.vrx")));

    // A file put in its place since is not the held one.
    ASSERT_EQ(HeldFile::create(path("b.vrx"), "h.\n", held), Outcome::held);
    std::ofstream(file("c.vrx")) << "another.\n";
    fs::rename(file("c.vrx"), file("b.vrx"));
    held->remove();
    EXPECT_EQ(contents(file("b.vrx")), "another.\n");

}

// Names that give no regular file, made in the scratch folder: a named
// pipe (whose opening would wait for a peer), a device node where the
// system lets this process make one, a link to a file of the person's
// and a link to nowhere.  None is taken, counted as in use, or written
// through; creating a file at such a name leaves what lies there.
TEST_F(HeldFiles, ANameThatGivesNoRegularFileIsNeverOpenedOrWrittenThrough) {
    std::ofstream(file("person.txt")) << "mine.\n";
    ASSERT_EQ(::mkfifo(file("pipe.vrx").c_str(), 0666), 0);
    fs::create_symlink(file("person.txt"), file("link.vrx"));
    fs::create_symlink(file("nowhere.txt"), file("dangling.vrx"));
    std::vector<std::string> names{"pipe.vrx", "link.vrx", "dangling.vrx"};
    // A node like the system's null device, made here: writing to it
    // would lose the text, reading it would give nothing.
    if (::mknod(file("device.vrx").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) names.push_back("device.vrx");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::optional<HeldFile> held;
        EXPECT_EQ(HeldFile::take(path(name), held), Outcome::not_regular);
        EXPECT_FALSE(held.has_value());
        EXPECT_FALSE(HeldFile::in_use(path(name)));
        EXPECT_EQ(HeldFile::create(path(name), "h.\n", held), Outcome::exists);
        EXPECT_FALSE(held.has_value());
        struct stat st;
        ASSERT_EQ(::lstat(file(name).c_str(), &st), 0);
        EXPECT_FALSE(S_ISREG(st.st_mode));
    }
    EXPECT_EQ(contents(file("person.txt")), "mine.\n");
    EXPECT_FALSE(fs::exists(file("nowhere.txt")));
}

}  // namespace
}  // namespace eng
