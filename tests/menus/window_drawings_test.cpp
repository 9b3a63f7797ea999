// The follower of what windows draw (helpers/window_drawings.h): the front
// end's item commands applied as its canvas applies them, and a window
// compared with its redraw whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "diagram/window_drawing.h"
#include "helpers/in_process_session.h"
#include "helpers/test_paths.h"

namespace eng::testing {
namespace {

namespace fs = std::filesystem;

// The items of a window, one line each: element, then the item.
std::vector<std::string> listed(const WindowDrawings& d, const std::string& window) {
    std::vector<std::string> lines;
    // Element and description are joined by one space, so a box of n1 reads "n1 PutHexagon {10 20
    // 30 40}", the form the expected lists below are written in.
    for (const WindowDrawings::Item& i : d.items(window)) lines.push_back(i.element() + " " + WindowDrawings::describe(i));
    return lines;
}

// One case: the commands are observed in order on a window just opened, and the items left must
// equal the list exactly, so a change of order fails as well.
struct Following {
    const char* name;
    std::vector<std::string> commands;
    std::vector<std::string> items;  // of .w, in order
};

class FollowedCommands : public ::testing::TestWithParam<Following> {};

// The last braces of a box hold its tags, the element first. The extra tag selected lets a case
// reach n1 by something other than its name, and caption_a carries n1 too, so that one element can
// own two items.
const std::string box_a = "PutHexagon .w 10 20 30 40 1 100 {} normal {n1 selected}";
const std::string box_b = "PutRectangle .w 50 50 70 60 1 100 {} normal {n2}";
const std::string caption_a = "PutText .w {20 30} {name} {n1 caption} 100 {} normal {var one}";
const std::string line_c = "PutFatArrow .w {30 30 50 55} 1 100 normal {a1}";

TEST_P(FollowedCommands, LeaveTheItemsTheFrontEndKeeps) {
    WindowDrawings d;
    d.observe("MainWindowDraw .top .w {A model} 0 0 800 600 {white} 1 1");
    for (const std::string& c : GetParam().commands) d.observe(c);
    EXPECT_EQ(listed(d, ".w"), GetParam().items);
}

// The expected coordinates follow from the commands. Moving n2 by {5 -5} takes 50 50 70 60 to 55
// 45 75 55, and the move after dtag finds no item with the tag. ChangeScale sets the scale rather
// than multiplying it: 2 then 0.5 ends at half the drawn size, 25 25 35 30, where a product would
// give back 50 50 70 60. ZoomBitsIn multiplies by 2 and then adds 5, so 50 becomes 105 and 70
// becomes 145, for n2 alone. After the renaming, deleting n2 matches nothing.
INSTANTIATE_TEST_SUITE_P(
    Commands, FollowedCommands,
    ::testing::Values(
        Following{"drawn", {box_a, caption_a, line_c},
                  {"n1 PutHexagon {10 20 30 40}", "n1 PutText {20 30} var one", "a1 PutFatArrow {30 30 50 55}"}},
        Following{"deleted_by_any_tag", {box_a, box_b, ".w delete selected"}, {"n2 PutRectangle {50 50 70 60}"}},
        Following{"moved_by_a_tag_added_then_dropped",
                  {box_a, box_b, ".w addtag /moving/ withtag n2", "MoveObj .w /moving/ {5 -5}", ".w dtag /moving/",
                   "MoveObj .w /moving/ {100 100}"},
                  {"n1 PutHexagon {10 20 30 40}", "n2 PutRectangle {55 45 75 55}"}},
        Following{"texts_alone_moved_and_retitled",
                  {box_a, caption_a, "MoveText .w n1 {1 2}", "ChangeObjectTitle .w n1 {var two}"},
                  {"n1 PutHexagon {10 20 30 40}", "n1 PutText {21 32} var two"}},
        Following{"a_route_anew", {line_c, "MoveLine .w a1 {0 0 10 10 20 0}"}, {"a1 PutFatArrow {0 0 10 10 20 0}"}},
        Following{"cleared", {box_a, box_b, "ClearWindow .w", box_b}, {"n2 PutRectangle {50 50 70 60}"}},
        Following{"rescaled_about_the_origin", {box_b, "ChangeScale .w 2", "ChangeScale .w 0.5"},
                  {"n2 PutRectangle {25 25 35 30}"}},
        Following{"zoomed_inside", {box_a, box_b, "ZoomBitsIn .w sub 2 5 5 n2"},
                  {"n1 PutHexagon {10 20 30 40}", "n2 PutRectangle {105 105 145 125}"}},
        Following{"renamed", {box_b, "TransCnvNames .w n2 n7", ".w delete n2"}, {"n7 PutRectangle {50 50 70 60}"}},
        Following{"other_windows_apart", {box_b, "PutRectangle .v 1 1 2 2 1 100 {} normal {n2}", "ZapWindow .v"},
                  {"n2 PutRectangle {50 50 70 60}"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowDrawingsCompared, NameEachElementDrawnOtherwise) {
    WindowDrawings drawn, wanted;
    for (const std::string& c : {box_a, box_b, caption_a}) drawn.observe(c);
    // The literal is wrapped in std::string so that the braced list has a single element type.
    // Against the drawn window, n2 lies 10 further right, the caption of n1 is absent and a1 is
    // extra.
    for (const std::string& c :
         {box_a, std::string("PutRectangle .w 60 50 80 60 1 100 {} normal {n2}"), line_c})
        wanted.observe(c);
    // Differences come by element name, not in drawing order, one line per element. The line for
    // n1 gives all its items on both sides, though only the caption differs.
    EXPECT_EQ(drawn.differences(".w", wanted),
              (std::vector<std::string>{".w: a1 is not drawn (wanted PutFatArrow {30 30 50 55})",
                                        ".w: n1 drawn as PutHexagon {10 20 30 40}, PutText {20 30} var one, wanted "
                                        "PutHexagon {10 20 30 40}",
                                        ".w: n2 drawn as PutRectangle {50 50 70 60}, wanted PutRectangle {60 50 80 60}"}));
    EXPECT_TRUE(wanted.differences(".w", wanted).empty());
}

// A session's window, against its redraw whole.
class Redrawn : public ::testing::Test {
protected:
    void SetUp() override {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the session reads it.
        std::ofstream(folder / "three.ryn") << "source(program='RYN',version= 10.5,date=d).\n\n"
                                               "roots([node00001,node00002,node00003]).\n\nproperties([]).\n\n"
                                               "node(node00001,variable,[],[name=a],[centre=[100,100]]).\n"
                                               "node(node00002,variable,[],[name=b],[centre=[200,100]]).\n"
                                               "node(node00003,variable,[],[name=c],[centre=[300,100]]).\n";
        ASSERT_TRUE(s.start(folder / "three.ryn"));
    }
    // Declared before the session, whose path is built from it, and so also destroyed after it.
    const ScratchFolder folder{"window-drawings"};
    InProcessSession s{folder / "session"};
};

TEST_F(Redrawn, AWindowOpenedOnAModelDrawsItWhole) {
    const std::string w = s.window.deref().as_atom().text();
    EXPECT_EQ(s.drawings.elements(w), (std::set<std::string>{"node00001", "node00002", "node00003"}));
    EXPECT_EQ(s.undrawn(), std::vector<std::string>{});
}

TEST_F(Redrawn, AnElementTakenOffTheWindowIsNamedUndrawn) {
    // The model keeps node00002, so a whole redraw still has it and the comparison reports it
    // missing.
    off(Term::atom("node00002"));
    const std::vector<std::string> differences = s.undrawn();
    // An assertion that stops the test, since the next line indexes the first entry.
    ASSERT_EQ(differences.size(), 1u);
    EXPECT_NE(differences[0].find("node00002 is not drawn"), std::string::npos) << differences[0];
}

TEST_F(Redrawn, AnElementMovedInTheModelAloneIsNamedDrawnElsewhere) {
    EXPECT_EQ(s.run("tk_menu(" + s.window_word() + ", edit, selall)"), "exit");
    // This command is given to the follower alone: the drawn node00003 shifts by 40 while the
    // model keeps its centre at 300. The single difference expected also shows that selecting
    // everything beforehand adds none.
    s.drawings.observe("MoveObj " + s.window.deref().as_atom().text() + " node00003 {40 0}");
    const std::vector<std::string> differences = s.undrawn();
    ASSERT_EQ(differences.size(), 1u);
    EXPECT_NE(differences[0].find("node00003 drawn as"), std::string::npos) << differences[0];
}

}  // namespace
}  // namespace eng::testing
