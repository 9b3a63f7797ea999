// In-process tests run in a working folder of their own, made for the run
// and removed after it.  Tests write only into scratch folders they name:
// a file written at a relative path would land wherever the tests are run
// from (the source tree, when run from there), so anything left in the
// working folder fails the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "helpers/test_paths.h"

namespace {

class ScratchWorkingFolder : public ::testing::Environment {
public:
    void SetUp() override {
        folder_.emplace("working-folder");
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_->path());
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        for (const auto& left : std::filesystem::directory_iterator(folder_->path()))
            ADD_FAILURE() << "a test left " << left.path().filename() << " in its working folder";
        folder_.reset();
    }

private:
    std::optional<eng::testing::ScratchFolder> folder_;
    std::filesystem::path previous_;
};

const auto* const working_folder = ::testing::AddGlobalTestEnvironment(new ScratchWorkingFolder);

}  // namespace
