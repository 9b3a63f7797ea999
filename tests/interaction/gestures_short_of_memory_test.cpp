// The press and the motions of a drag of the selection that run out of
// memory part way, on a model of twenty variables joined by ten influences
// and a stock, all selected: a motion refused for want of memory moves
// nothing, so that the next one measures from the last accepted point and
// the release records every element moved alike, as the model, its log
// and the window all have it; a press refused near its end leaves no drag
// under way, so that the motions after it move nothing and its release
// records nothing.  Each attempt in a session started afresh in a folder
// of its own, the goals sent as the front end sends them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "helpers/in_process_session.h"
#include "helpers/test_paths.h"
#include "model/containment.h"
#include "model/database.h"
#include "session/log_holds.h"
#include "session/undo_ring.h"
#include "text/writer.h"

namespace eng::testing {
namespace {

namespace fs = std::filesystem;

// Twenty variables, five to a row 60 apart and rows 50 apart from (50, 50),
// each with its function node; ten influences, from each odd variable
// into the function of the next; a stock below them.
fs::path drag_model(const fs::path& file) {
    std::ofstream out(file, std::ios::binary);
    const auto node = [](int i) {
        char id[16];
        std::snprintf(id, sizeof id, "node%05d", i);
        return std::string(id);
    };
    const int variables = 20, stock = 2 * variables + 1;
    out << "source(program='RYN',version= 10.5,date=d).\n\nroots([";
    for (int i = 1; i <= stock + 1; ++i) out << (i > 1 ? "," : "") << node(i);
    out << "]).\n\nproperties([]).\n\n";
    for (int v = 1; v <= variables; ++v)
        out << "node(" << node(2 * v - 1) << ",variable,[],[name=v" << v << "],[centre=[" << 50 + 60 * ((v - 1) % 5)
            << "," << 50 + 50 * ((v - 1) / 5) << "]]).\nnode(" << node(2 * v) << ",function,[],[spec='" << v
            << "',value=" << v << "],[]).\n";
    out << "node(" << node(stock) << ",compartment,[],[name=s],[centre=[170,300]]).\nnode(" << node(stock + 1)
        << ",function,[],[spec='0',value=0],[]).\n\n";
    int arc = 0;
    const auto arc_line = [&](int from, int to) {
        char id[16];
        std::snprintf(id, sizeof id, "arc%05d", ++arc);
        out << "arc(" << id << "," << node(from) << "," << node(to) << ",influence,[attached=[]],[]).\n";
    };
    for (int v = 1; v <= variables; ++v) arc_line(2 * v, 2 * v - 1);
    arc_line(stock + 1, stock);
    for (int v = 1; v < variables; v += 2) arc_line(2 * v - 1, 2 * v + 2);
    return file;
}

class Session : public InProcessSession {
public:
    using InProcessSession::InProcessSession;

private:
    std::optional<std::string> answer_more(const std::string& name, const std::vector<std::string>& w,
                                           int) override {
        if (name == "PrefValue" && w.size() > 2) return result(w[2] == "gridH" || w[2] == "gridV" ? "10" : "0");
        return packed_model_files(name, w);
    }
};

// The last variable, v20, where it is drawn.
constexpr int pressed_x = 290, pressed_y = 200;

std::string press(const Session& s) {
    return "tk_click_obj(" + s.window_word() + ", click, " + std::to_string(pressed_x) + ", " +
           std::to_string(pressed_y) + ", node00039, 0)";
}
std::string drag(int by) {
    return "tk_drag(" + std::to_string(pressed_x + by) + ", " + std::to_string(pressed_y + by) + ")";
}
const std::string release = "tk_unclick(0, 0)";

// Each component's caption with where the model has it.
std::map<std::string, std::string> places(const Term& model) {
    std::map<std::string, std::string> found;
    const Term part = Term::var();
    descendent(model, part, [&] {
        const Term name = Term::var(), centre = Term::var();
        TrailScope undo;
        if (query_model(Term::compound("node_refinement", {part, Term::atom("name"), name})) &&
            query_model(Term::compound("graphical_info", {part, Term::atom("centre"), centre})))
            found[show(name)] = show(centre);
        return false;
    });
    return found;
}

// The places as the model had them at start, each moved by (by, by).
std::map<std::string, std::string> moved_by(const std::map<std::string, std::string>& start, int by) {
    std::map<std::string, std::string> moved;
    for (const auto& [name, centre] : start) {
        int x = 0, y = 0;
        std::sscanf(centre.c_str(), "[%d,%d]", &x, &y);
        moved[name] = "[" + std::to_string(x + by) + "," + std::to_string(y + by) + "]";
    }
    return moved;
}

// The places a fresh engine gives the model it restores from a copy of
// `log`, as after a kill.  Lets go of this engine's logs.
std::map<std::string, std::string> restored_places(const fs::path& log, const fs::path& folder) {
    fs::create_directories(folder);
    const fs::path copy = folder / "left.vrx";
    fs::copy_file(log, copy);
    let_go_of_every_log();
    Session again(folder);
    again.pressed_buttons = {"apply"};
    if (!again.start(copy)) return {};
    return places(again.model);
}

class DragShortOfMemory : public ::testing::Test {
public:
    // A session in a folder of its own on the model, everything selected.
    void ready(Session& s) {
        ASSERT_TRUE(s.start(drag_model(folder / "drag.ryn")));
        for (const std::string& goal : {std::string("tk_mode_select(select)"),
                                        "tk_menu(" + s.window_word() + ", edit, selall)"})
            ASSERT_EQ(s.run(goal), "exit") << goal;
        start = places(s.model);
        ASSERT_EQ(start.size(), 21u);
    }
    // The allocations the last of `goals` makes with room, after the
    // others.
    int allocations(const std::vector<std::string (*)(const Session&)>& goals) {
        Session s(folder / "counted");
        ready(s);
        int made = 0;
        for (std::size_t i = 0; i < goals.size(); ++i) {
            const std::string goal = goals[i](s);
            EXPECT_EQ(i + 1 < goals.size() ? s.run(goal) : s.run(goal, counting(made)), "exit") << goal;
        }
        return made;
    }
    void TearDown() override { let_go_of_every_log(); }

    const ScratchFolder folder{"gestures-short-of-memory"};
    std::map<std::string, std::string> start;
};

TEST_F(DragShortOfMemory, AMotionRefusedPartWayMovesNothingAndTheReleaseRecordsEveryElementMovedAlike) {
    const int made = allocations(
        {press, [](const Session&) { return drag(10); }, [](const Session&) { return drag(20); }});
    ASSERT_GT(made, 100);
    int refused = 0;
    // Refusals spread over the motion, where it moves one member after
    // another and re-routes their links.
    for (int n = made / 10; n <= made; n += made / 10) {
        SCOPED_TRACE("the motion's allocation " + std::to_string(n) + " of " + std::to_string(made));
        Session s(folder / ("at-" + std::to_string(n)));
        ready(s);
        ASSERT_EQ(s.run(press(s)), "exit");
        ASSERT_EQ(s.run(drag(10)), "exit");
        const std::string answer = s.run(drag(20), refusing(n));
        if (answer != "exit") {
            ++refused;
            EXPECT_NE(answer.find("resource_error(memory)"), std::string::npos) << answer;
            EXPECT_EQ(places(s.model), moved_by(start, 10)) << "the refused motion moved part of the selection";
            for (const std::string& line : s.undrawn()) ADD_FAILURE() << "after the refused motion, " << line;
        }
        ASSERT_EQ(s.run(drag(30)), "exit");
        ASSERT_EQ(s.run(release), "exit");
        EXPECT_EQ(places(s.model), moved_by(start, 30)) << answer;
        for (const std::string& line : s.undrawn()) ADD_FAILURE() << "after the release, " << line;
        // The move as the log records it.
        const std::optional<fs::path> log = autosave_log_of(s.model);
        ASSERT_TRUE(log);
        EXPECT_EQ(restored_places(*log, folder / ("restore-" + std::to_string(n))), moved_by(start, 30)) << answer;
    }
    std::fprintf(stderr, "the motion: %d allocations, %d refused\n", made, refused);
    EXPECT_GE(refused, 5) << "too few motions ran short";
}

TEST_F(DragShortOfMemory, APressRefusedNearItsEndLeavesNoDragUnderWay) {
    const int made = allocations({press});
    ASSERT_GT(made, 100);
    int refused = 0;
    // The press's last allocations, where the drag it begins is set up:
    // the moving set, the phase, the menus that follow the selection.
    // One refused; or memory gone for good from there, the room kept aside
    // included, so that putting the gesture back is owed, finished once a
    // goal ends with room.
    for (int n = made - 240; n <= made; n += 6)
        for (const bool for_good : {false, true}) {
            SCOPED_TRACE("the press's allocation " + std::to_string(n) + (for_good ? " onwards" : "") + " of " +
                         std::to_string(made));
            Session s(folder / ("at-" + std::to_string(n) + (for_good ? "-onwards" : "")));
            ready(s);
            const int slot = ring_markers(s.model)->current;
            const std::string answer =
                for_good ? s.run(press(s), [n] { return std::make_unique<MemoryWatch>(MemoryWatch::Onwards{n}); })
                         : s.run(press(s), refusing(n));
            if (answer == "exit") continue;
            ++refused;
            if (for_good) EXPECT_EQ(s.run("true"), "exit");
            for (const std::string& line : s.undrawn()) ADD_FAILURE() << "after the refused press, " << line;
            // The motions find no drag to move.
            EXPECT_NE(s.run(drag(10)), "exit") << answer;
            EXPECT_NE(s.run(drag(20)), "exit") << answer;
            EXPECT_EQ(places(s.model), start) << answer;
            s.run(release);
            EXPECT_EQ(ring_markers(s.model)->current, slot) << "the release recorded a move; " << answer;
            EXPECT_EQ(places(s.model), start) << answer;
            for (const std::string& line : s.undrawn()) ADD_FAILURE() << "after the release, " << line;
        }
    std::fprintf(stderr, "the press: %d allocations, %d refused\n", made, refused);
    EXPECT_GE(refused, 10) << "too few presses ran short";
}

}  // namespace
}  // namespace eng::testing
