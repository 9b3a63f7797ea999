// Files a running engine holds: made exclusively and whole, held under a
// lock that any other open sees, written at their end, rewritten without
// letting go, and removed only while they are the file their name gives.
#include <gtest/gtest.h>

#include <sys/stat.h>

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
    EXPECT_EQ(HeldFile::take(path("a.vrx"), false, second), Outcome::in_use);
    first.reset();  // the holder ends
    EXPECT_FALSE(HeldFile::in_use(path("a.vrx")));
    EXPECT_EQ(HeldFile::take(path("a.vrx"), false, second), Outcome::held);
    EXPECT_TRUE(HeldFile::in_use(path("a.vrx")));
    EXPECT_FALSE(second->empty());

    std::optional<HeldFile> missing;
    EXPECT_EQ(HeldFile::take(path("b.vrx"), false, missing), Outcome::missing);
    EXPECT_FALSE(fs::exists(file("b.vrx")));
    EXPECT_FALSE(HeldFile::in_use(path("b.vrx")));
    EXPECT_EQ(HeldFile::take(path("b.vrx"), true, missing), Outcome::held);
    EXPECT_TRUE(missing->empty());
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
    std::optional<HeldFile> other;
    EXPECT_EQ(HeldFile::take(path("a.vrx"), false, other), Outcome::in_use);
    EXPECT_EQ(names(), Strings{"a.vrx"});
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

    // A device is written to, never removed nor replaced.
    std::optional<HeldFile> device;
    ASSERT_EQ(HeldFile::take("/dev/full", false, device), Outcome::held);
    EXPECT_THROW(device->replace("text.\n"), EngineError);
    device->remove();
    struct stat st;
    ASSERT_EQ(::stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

}  // namespace
}  // namespace eng
