// Opening a model window in process: the name proposed, the front end
// asked to open it with the model's title, drawing area, background and
// display depths, and the path it answers recorded as the current window
// of a model marked saved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpers/scripted_front_end.h"
#include "interaction/model_windows.h"
#include "model/graphics_vocabulary.h"
#include "model/model_query_test_support.h"
#include "session/save_status.h"
#include "session/session_state.h"
#include "session/session_windows.h"
#include "terms/fact_store.h"

namespace eng::testing {
namespace {

// The fixture builds one submodel, Lake, with everything a window needs: a name, a drawing area
// and a file. Each test scripts the front end's replies in the order the requests come, calls
// `new_window_for` or `window_size_for`, then checks the commands sent and the session's window
// records. Those records and the `model_file` facts outlive a test, so they are wiped both before
// and after it.
class ModelWindows : public ModelQueryTest {
public:
    void SetUp() override {
        ModelQueryTest::SetUp();
        forget();
        lake = node("Lake", "submodel", A("root"));
        name_node(lake, A("Lake"));
        EXPECT_TRUE(has_new_graphical_attribute(lake, of("internal_extent", Ints({0, 0, 800, 480}))));
        // Only the last part of this path, `lake.vrl`, shows up in the window title.
        set_model_file(lake, A("C:/work/lake.vrl"));
    }
    void TearDown() override {
        forget();
        ModelQueryTest::TearDown();
    }
    static void forget() {
        kill_windows();
        facts().clear(Atom("model_file"), 2);
    }
    Term lake;
};

const char* const desktop_depths = "[0, 32, 32, 32, 32, 32, 32, 32, showAll]";

TEST_F(ModelWindows, ANewWindowIsOpenedUnderTheNameProposedAndRecordedUnderThePathAnswered) {
    // One reply per request, in order: `W` answers `ExpandMessage` and ends up in the title,
    // `.lake.c` answers `MainWindowDraw` and is bound to `window`.
    ScriptedFrontEnd fe({"result:W", "result:.lake.c"});
    const Term window = V();
    ASSERT_TRUE(new_window_for(lake, lake, window, T(desktop_depths), I(1)));
    const std::vector<std::string> commands = fe.commands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0], "ExpandMessage model");
    const std::string& open = commands[1];
    ASSERT_EQ(open.find("MainWindowDraw " + show(lake) + " .mswindow"), 0u) << open;
    // "MainWindowDraw " is 15 characters, so 16 plus the length of the shown term is where
    // `.mswindow` starts. The next space ends the proposed name, which keeps its varying number
    // out of the comparison.
    EXPECT_EQ(open.substr(open.find(' ', 16 + show(lake).size())),
              " {Lake (W: lake.vrl)} 0 0 800 480 {{white}} 1 1 0 32 32 32 32 32 32 32 showAll");
    EXPECT_EQ(show(window), ".lake.c");
    EXPECT_TRUE(shows_model(window, lake));
    EXPECT_TRUE(find_current(window));
    EXPECT_TRUE(get_save_status(lake, A("safe")));
}

TEST_F(ModelWindows, AModelWithoutADrawingAreaGetsNoWindowAndTheFrontEndIsNotAsked) {
    const Term bare = node("Bare", "submodel", lake);
    // No replies are scripted, since the missing `internal_extent` must stop the call before even
    // the title is asked for.
    ScriptedFrontEnd fe;
    EXPECT_FALSE(new_window_for(bare, lake, V(), T(desktop_depths), I(0)));
    EXPECT_EQ(fe.commands(), std::vector<std::string>{});
    EXPECT_FALSE(shows_model(V(), bare));
}

// The number of the proposed name in a MainWindowDraw command.
int proposed_number(const std::string& command) {
    const std::size_t at = command.find(".mswindow");
    // `.mswindow` is 9 characters and the number takes the next 5, so `.mswindow00012` gives 12;
    // -1 means no name was found.
    return at == std::string::npos ? -1 : std::stoi(command.substr(at + 9, 5));
}

TEST_F(ModelWindows, WindowsOpenedInARowProposeConsecutiveNumbersAndAFailedOneUsesItsNumberUp) {
    const Term bare = node("Bare", "submodel", lake);
    ScriptedFrontEnd fe({"result:W", "result:.first", "result:W", "result:.second"});
    ASSERT_TRUE(new_window_for(lake, lake, V(), T(desktop_depths), I(1)));
    EXPECT_FALSE(new_window_for(bare, lake, V(), T(desktop_depths), I(0)));
    ASSERT_TRUE(new_window_for(lake, lake, V(), T(desktop_depths), I(1)));
    const std::vector<std::string> commands = fe.commands();
    ASSERT_EQ(commands.size(), 4u);
    const int first = proposed_number(commands[1]);
    ASSERT_GT(first, 0) << commands[1];
    // If the first window proposes 12, the failed call uses up 13 without sending a command, and
    // the last one proposes 14.
    EXPECT_EQ(proposed_number(commands[3]), first + 2) << commands[3];
    // The number is zero-padded to five digits; the padding length is only valid for a number of
    // at most five digits.
    EXPECT_EQ(commands[1].find(".mswindow" + std::string(5 - std::to_string(first).size(), '0') +
                               std::to_string(first)),
              16 + show(lake).size());
    EXPECT_TRUE(find_current(A(".second")));
}

TEST_F(ModelWindows, TheWindowSizeIsTheDrawingAreaAndOne) {
    const Term extent = V(), one = V();
    ASSERT_TRUE(window_size_for(lake, extent, one));
    EXPECT_EQ(show(extent), "[0,0,800,480]");
    EXPECT_EQ(show(one), "1");
    EXPECT_FALSE(window_size_for(node("Bare", "submodel", lake), V(), V()));
}

TEST_F(ModelWindows, AWindowTheFrontEndCannotOpenIsNotRecorded) {
    // The title request succeeds, so the error strikes the draw command itself and surfaces as an
    // exception, not as a false result.
    ScriptedFrontEnd fe({"result:W", "error:no display"});
    EXPECT_ANY_THROW(new_window_for(lake, lake, V(), T(desktop_depths), I(1)));
    EXPECT_FALSE(shows_model(V(), lake));
}

}  // namespace
}  // namespace eng::testing
