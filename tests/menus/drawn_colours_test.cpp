// What each window shows selected, lit or incomplete is what the engine
// holds: every way a goal changes the selection, a highlight or whether a
// component draws complete, driven in process through the goals the front
// end sends, and after every goal of it each element every window draws
// carries, on all its items, the colour key it was last drawn or
// recoloured with equal to get_flash/2 (helpers/window_drawings.h follows
// the keys from the commands sent).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "helpers/case_names.h"
#include "helpers/in_process_session.h"
#include "helpers/test_paths.h"
#include "session/session_windows.h"
#include "terms/order.h"

namespace eng::testing {
namespace {

namespace fs = std::filesystem;

// Two stocks joined by a flow, three variables each fed by its function
// node (var1 feeding var2, var2 the valve), a text box, and two submodels
// joined by a relation, sub1 holding a variable; var5 has no equation, so
// it and the influence from it draw incomplete.
const char* const model_text = R"(source(program='RYN',version= 10.5,date=d).

roots([node00001,node00002,node00003,node00004,node00006,node00007,node00008,node00009,node00010,node00011,node00012,node00013,node00016,node00017,node00018]).

properties([]).

node(node00001,compartment,[],[name=stock1],[centre=[150,250]]).
node(node00002,function,[],[spec='100',value=100],[]).
node(node00003,compartment,[],[name=stock2],[centre=[450,250]]).
node(node00004,function,[],[spec='0',value=0],[]).
node(node00005,function,[],[spec=var2,value=var2],[along=500]).
node(node00006,variable,[],[name=var1],[centre=[300,100]]).
node(node00007,function,[],[spec='1',value=1],[]).
node(node00008,variable,[],[name=var2],[centre=[600,100]]).
node(node00009,function,[],[spec=var1,value=var1],[]).
node(node00010,variable,[],[name=var3],[centre=[703,247]]).
node(node00011,function,[],[spec='2',value=2],[]).
node(node00012,text,[],[name=note],[centre=[700,400]]).
node(node00013,submodel,[node00014,node00015],[name=sub1],[bounding_box=[100,340,220,440],internal_extent=[0,0,300,300]]).
node(node00014,variable,[],[name=var4],[centre=[50,50]]).
node(node00015,function,[],[spec='3',value=3],[]).
node(node00016,submodel,[],[name=sub2],[bounding_box=[400,340,520,440],internal_extent=[0,0,300,300]]).
node(node00017,variable,[],[name=var5],[centre=[300,500]]).
node(node00018,variable,[],[name=var6],[centre=[500,500]]).

arc(arc00001,node00001,node00003,flow,[attached=[node00005],name=flow1],[curve=[500,1000]]).
arc(arc00002,node00002,node00001,influence,[attached=[]],[]).
arc(arc00003,node00004,node00003,influence,[attached=[]],[]).
arc(arc00004,node00007,node00006,influence,[attached=[]],[]).
arc(arc00005,node00009,node00008,influence,[attached=[]],[]).
arc(arc00006,node00006,node00009,influence,[attached=[]],[]).
arc(arc00007,node00008,node00005,influence,[attached=[]],[curve=[500,0]]).
arc(arc00008,node00011,node00010,influence,[attached=[]],[]).
arc(arc00009,node00015,node00014,influence,[attached=[]],[]).
arc(arc00010,node00013,node00016,relation,[attached=[]],[]).
arc(arc00011,node00017,node00018,influence,[attached=[]],[]).
)";

// The elements of the model, and where they are drawn.
struct Place {
    // The id the element has in model_text. It has to match, because press_on sends it with the
    // coordinates as the thing pressed.
    const char* element;
    int x, y;
};
// The points follow the centres in model_text, and the submodels take the middle of their bounding
// box: sub1 spans 100 to 220 by 340 to 440, so 160, 390. var1_caption is the same element as var1,
// pressed 25 lower where its caption is, so moving a node in model_text means moving its Place
// too.
constexpr Place stock1{"node00001", 150, 250}, stock2{"node00003", 450, 250}, var1{"node00006", 300, 100},
    var2{"node00008", 600, 100}, var3{"node00010", 700, 250}, var5{"node00017", 300, 500},
    var6{"node00018", 500, 500}, sub1{"node00013", 160, 390}, sub2{"node00016", 460, 390},
    var1_caption{"node00006", 300, 125};
// A point away from every centre in model_text. The nearest are var3 at 703, 247 and var2 at 600,
// 100, so a node added near here would turn the empty presses into presses on it.
constexpr int empty_x = 750, empty_y = 150;

// A session whose front end answers the file chooser, the equation
// dialog, the caption being edited and the preferences as a case asks.
class Session : public InProcessSession {
public:
    // pressed_buttons is inherited, so it is set in the body; an initialiser list can name only
    // the class's own members and its bases.
    explicit Session(const fs::path& folder) : InProcessSession(folder) { pressed_buttons = {"abandon"}; }

    // The answer to every ChooseFile until a case changes it. It has to be set before the menu
    // goal that asks for a file, since the question is answered while that goal runs.
    fs::path chosen;
    // Left empty, it is answered as /no_caption/, so a case cannot use it to give an empty
    // caption.
    std::string caption;
    // Used from the front, one for each interact_equation. A waiting reply is also what lets
    // destroy_equation start the parse, so a double click meant to change an equation needs its
    // reply queued beforehand.
    std::vector<std::string> equation_replies;

private:
    // Whatever none of the tests below answers falls through to packed_model_files, including a
    // PrefValue with too few words to hold a preference name.
    std::optional<std::string> answer_more(const std::string& name, const std::vector<std::string>& w,
                                           int answered) override {
        // Only the two grid preferences get 10; any other gets 0. The size is tested first because
        // w[2] is read next.
        if (name == "PrefValue" && w.size() > 2) return result(w[2] == "gridH" || w[2] == "gridV" ? "10" : "0");
        if (name == "GetText") return result(caption.empty() ? "/no_caption/" : caption);
        // Only noted here, with no return, so the command still gets its answer from
        // packed_model_files at the end.
        if (name == "fill_table" && w.size() > 1) holder_ = w[1];
        // Stands in for a person confirming the dialog: the answer is a call back into the engine
        // with the holder noted from fill_table. It is given once, for the first answer only, and
        // the exchange empties holder_ so that a later destroy_equation starts nothing until
        // another fill_table comes.
        if (name == "destroy_equation" && answered == 0 && !holder_.empty() && !equation_replies.empty())
            return "call:tk_interactively_parse(" + std::exchange(holder_, "") + ")";
        if (name == "interact_equation") {
            if (equation_replies.empty()) return result("");
            // Copied before the erase, which would otherwise shift the remaining replies under a
            // reference or destroy the string it refers to.
            const std::string reply = equation_replies.front();
            equation_replies.erase(equation_replies.begin());
            return result(reply);
        }
        if (name == "RelationCheck") return result("1 seen");
        if (name == "TextCheckAndSet") return result("1 20 -10");
        if (name == "ChooseFile") return result(chosen.string());
        return packed_model_files(name, w);
    }

    // The word from the latest fill_table, empty when no dialog is waiting for its parse.
    std::string holder_;
};

// A case: the goals a person sends, each checked as it is answered.
struct Case {
    // Also the source of the test's name, so two cases must still differ once reduced to letters
    // and digits; gtest refuses duplicate names.
    std::string name;
    // Takes the fixture's folder as well as the session, for the cases that write or choose files.
    std::function<void(Session&, const fs::path&)> play;
};

// gtest finds this overload through the argument's namespace and uses it to describe the
// parameter; otherwise it would print the bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Puts the window first among the arguments, so menu(window, "edit", "delete") becomes tk_menu(W,
// edit, delete), W being the window's word.
std::string in(const Term& window, const std::string& goal, const std::string& rest) {
    return goal + "(" + Session::word(window) + ", " + rest + ")";
}
// For var1 with the defaults this gives tk_click_obj(W, click, 300, 100, node00006, 0). The code
// is 0 for a plain press, 1 in the cases with shift and 2 for the context press.
std::string press_on(const Term& window, const Place& p, int code = 0, const char* kind = "click") {
    return in(window, "tk_click_obj", std::string(kind) + ", " + std::to_string(p.x) + ", " + std::to_string(p.y) +
                                          ", " + p.element + ", " + std::to_string(code));
}
// Names no element, for empty canvas and for things whose id is not known beforehand, such as
// those a case has just made.
std::string press_at(const Term& window, int x, int y, int code = 0) {
    return in(window, "tk_click", std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(code));
}
// Names no window, so it belongs to the press before it; each case that drags sends a press first.
std::string drag(int x, int y) { return "tk_drag(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }
// The same 0, 0 ends every gesture, wherever it happened, so a gesture that must end elsewhere
// than its press needs a drag before this.
const std::string release = "tk_unclick(0, 0)";
std::string menu(const Term& window, const char* menu, const char* item) {
    return in(window, "tk_menu", std::string(menu) + ", " + item);
}
// The short form for the session's first window; goals for any other window use the overload
// above.
std::string menu(const Session& s, const char* m, const char* item) { return menu(s.window, m, item); }
std::string tool(const char* cls) { return std::string("tk_menu_select(") + cls + ", from_box)"; }
// The window goes inside a list here, unlike the goals built by in.
std::string undo(const Term& window) { return "tk_undo(0, [" + Session::word(window) + "])"; }
std::string redo(const Term& window) { return "tk_redo(0, [" + Session::word(window) + "])"; }

// The goal sent, then the colours every window shows checked.
void go(Session& s, const std::string& goal) {
    // The check comes after each single goal, so a wrong colour in the middle of a gesture is
    // reported even if the release would put it right. ADD_FAILURE does not stop the case, and the
    // message names the goal that left the colour wrong.
    s.run(goal);
    for (const std::string& line : s.miscoloured()) ADD_FAILURE() << "after " << goal << ": " << line;
}
// A press and its release in mode select; a mode chosen would clear the
// selection on its own.
void selected(Session& s, const Place& p, int code = 0) {
    // The code goes with the press only. Both goals pass through go, so the colours are checked
    // while the button is down and again once it is up.
    go(s, press_on(s.window, p, code));
    go(s, release);
}
// The press is one corner and the drag the opposite one: 550, 60 to 650, 140 encloses var2 at 600,
// 100 and leaves out var1 at 300, 100.
void rubber_band(Session& s, int x1, int y1, int x2, int y2, int code) {
    go(s, press_at(s.window, x1, y1, code));
    go(s, drag(x2, y2));
    go(s, release);
}
// The window other than the session's first that shows a model, the
// latest made.
Term other_window(const Session& s) {
    // Starts as the session's own window, which is what a caller gets if no other window shows a
    // model.
    Term found = s.window;
    const Term w = Term::var(), m = Term::var();
    shows_model(w, m, [&] {
        // Each further window overwrites the last one found, and deref takes the value while w is
        // bound, rather than keeping the variable itself. Returning false lets the enumeration go
        // on to later windows.
        if (!identical(w, s.window)) found = w.deref();
        return false;
    });
    return found;
}
// A file of one variable and its function node, which Model > Insert
// finds room for, and the file chooser's answer.
void saved_elsewhere(Session& s, const fs::path& folder) {
    s.chosen = folder / "other.ryn";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before any menu goal reads it. Its ids node00001 and node00002 are also in model_text, so
    // inserting it brings in ids the open model already uses.
    std::ofstream(s.chosen) << "source(program='RYN',version= 10.5,date=d).\n\n"
                               "roots([node00001,node00002]).\n\nproperties([]).\n\n"
                               "node(node00001,variable,[],[name=var7],[centre=[100,100]]).\n"
                               "node(node00002,function,[],[spec='7',value=7],[]).\n\n"
                               "arc(arc00001,node00002,node00001,influence,[attached=[]],[]).\n";
}
// Each end is its own press and release, not one drag, and an end given as nullopt is pressed on
// empty canvas. The tool is still chosen afterwards, so callers go back to mode select themselves.
void linked(Session& s, const char* cls, const std::optional<Place>& from, const std::optional<Place>& to) {
    go(s, tool(cls));
    go(s, from ? press_on(s.window, *from) : press_at(s.window, empty_x, empty_y));
    go(s, release);
    // Offset from the first empty point, giving 770, 350, so that two empty ends are not the same
    // place.
    go(s, to ? press_on(s.window, *to) : press_at(s.window, empty_x + 20, empty_y + 200));
    go(s, release);
}

// Building the list sends no goals; a play runs only within its own test, on a session newly
// started from model_text, so no case relies on another having run.
std::vector<Case> cases() {
    std::vector<Case> all = {
        {"a press on another element", [](Session& s, const fs::path&) {
             selected(s, var1);
             selected(s, var2);
         }},
        {"a drag of another element", [](Session& s, const fs::path&) {
             selected(s, var1);
             // Pressed and dragged without a release between, so var3 is moved while var1 was the
             // element selected before.
             go(s, press_on(s.window, var3));
             go(s, drag(690, 270));
             go(s, release);
         }},
        {"Edit > influence and flow after a context press", [](Session& s, const fs::path&) {
             selected(s, var2);
             // The context press lands on var1 while var2 is selected, so the menu acts with the
             // two differing. Mode select at the end of each round gives up the link before the
             // next class is tried.
             for (const char* cls : {"influence", "flow"}) {
                 go(s, press_on(s.window, var1, 2));
                 go(s, "tk_bar_edit_menu(" + s.window_word() + ")");
                 go(s, menu(s, "edit", cls));
                 go(s, "tk_mode_select(select)");
             }
         }},
        {"a press with shift", [](Session& s, const fs::path&) {
             selected(s, var1);
             selected(s, var2, 1);
             // The second press with shift is on an element already selected, where the first was
             // on one that was not.
             selected(s, var1, 1);
         }},
        {"a press on empty canvas", [](Session& s, const fs::path&) {
             selected(s, var1);
             go(s, press_at(s.window, empty_x, empty_y));
             go(s, release);
         }},
        {"a rubber band round another element", [](Session& s, const fs::path&) {
             selected(s, var1);
             rubber_band(s, 550, 60, 650, 140, 0);
         }},
        {"a rubber band round nothing", [](Session& s, const fs::path&) {
             selected(s, var1);
             // This box surrounds the empty point 750, 150 and stops at 180, above var3 at 247.
             rubber_band(s, 720, 120, 780, 180, 0);
         }},
        {"a rubber band with shift", [](Session& s, const fs::path&) {
             selected(s, var1);
             rubber_band(s, 550, 60, 650, 140, 1);
         }},
        {"Edit > selall, unselall and invsel", [](Session& s, const fs::path&) {
             selected(s, var1);
             go(s, menu(s, "edit", "selall"));
             go(s, menu(s, "edit", "unselall"));
             // Selected afresh because unselall has just emptied the selection; invsel then starts
             // from one element selected and the others not.
             selected(s, var1);
             go(s, menu(s, "edit", "invsel"));
         }},
        {"Edit > delete and its Undo and Redo", [](Session& s, const fs::path&) {
             // var2 is fed from var1 and is itself the equation of the flow's valve, so deleting
             // it can change how other elements draw, not only remove its own drawing.
             selected(s, var2);
             go(s, menu(s, "edit", "delete"));
             go(s, undo(s.window));
             go(s, redo(s.window));
         }},
        {"Edit > cut, copy and paste", [](Session& s, const fs::path&) {
             selected(s, var3);
             go(s, menu(s, "edit", "copy"));
             go(s, menu(s, "edit", "paste"));
             selected(s, var1);
             go(s, menu(s, "edit", "cut"));
             go(s, menu(s, "edit", "paste"));
             selected(s, var2);
         }},
        {"Model > Insert", [](Session& s, const fs::path& f) {
             saved_elsewhere(s, f);
             selected(s, var1);
             go(s, menu(s, "model", "insert"));
             // Without this the case could pass with nothing inserted, since the colours of an
             // unchanged model would still agree.
             EXPECT_EQ(std::count(s.told.begin(), s.told.end(), "overlap"), 0) << "the insertion found no room";
             selected(s, var3);
         }},
        {"File > save and save_as", [](Session& s, const fs::path& f) {
             selected(s, var1);
             s.chosen = f / "saved.ryn";
             go(s, menu(s, "file", "save"));
             selected(s, var2);
             // Changed between the two goals so that save_as writes a different file from save.
             s.chosen = f / "again.ryn";
             go(s, menu(s, "file", "save_as"));
         }},
        {"a move, its Undo and Redo", [](Session& s, const fs::path&) {
             selected(s, var1);
             go(s, press_on(s.window, var1));
             go(s, drag(320, 140));
             go(s, release);
             go(s, undo(s.window));
             go(s, redo(s.window));
             go(s, undo(s.window));
         }},
        {"a wrap and a dissolve", [](Session& s, const fs::path&) {
             selected(s, var1);
             go(s, tool("submodel"));
             // The box from 250, 60 to 650, 140 takes in var1 and var2. The new submodel has no id
             // known here, so it is later pressed by position at 252, 62, two units inside the
             // corner where the drag began.
             go(s, press_at(s.window, 250, 60));
             go(s, drag(650, 140));
             go(s, release);
             go(s, "tk_mode_select(select)");
             go(s, menu(s, "edit", "unselall"));
             go(s, press_at(s.window, 252, 62));
             go(s, release);
             go(s, menu(s, "edit", "delete"));
             go(s, undo(s.window));
         }},
        {"a caption", [](Session& s, const fs::path&) {
             selected(s, var2);
             go(s, press_on(s.window, var1_caption, 0, "clicktext"));
             go(s, release);
             // Set only after the press and release, so any text asked for before then is answered
             // as /no_caption/ and only the later goals can see the new caption.
             s.caption = "named";
             go(s, "tk_mode_select(select)");
             selected(s, var1);
         }},
        {"an equation that makes a component complete, then incomplete", [](Session& s, const fs::path&) {
             selected(s, var5);
             // var5 starts with no equation, so the constant 4 completes it, and Undo and Redo
             // take it through both states again.
             s.equation_replies = {"4 {} 0 {} {} {} {}"};
             go(s, press_on(s.window, var5, 0, "doubleclick"));
             go(s, release);
             go(s, undo(s.window));
             go(s, redo(s.window));
             selected(s, var2);
             // var6 has no influence into var2, so naming it beside var1 makes a complete
             // component incomplete.
             s.equation_replies = {"var1+var6 {} 0 {} {} {} {}"};
             go(s, press_on(s.window, var2, 0, "doubleclick"));
             go(s, release);
             go(s, undo(s.window));
         }},
        {"an influence into a submodel, its Undo and Redo", [](Session& s, const fs::path&) {
             go(s, tool("influence"));
             go(s, press_on(s.window, var1));
             // The end point is var4 inside sub1, in the outer window's coordinates: its 50, 50 in
             // an extent of 300 by 300 scales into a box of 120 by 100 at 100, 340, giving x = 100
             // + 20 and y = 340 + 16.7, near 357.
             go(s, drag(120, 357));
             go(s, release);
             go(s, undo(s.window));
             go(s, redo(s.window));
             go(s, undo(s.window));
             // A second undo in a row, going one step further back than the first; the two redos
             // then come forward again.
             go(s, undo(s.window));
             go(s, redo(s.window));
             go(s, redo(s.window));
         }},
        {"a link drawn, given up and to itself", [](Session& s, const fs::path&) {
             selected(s, var1);
             go(s, tool("influence"));
             go(s, press_on(s.window, var3));
             go(s, drag(300, 500));
             go(s, release);
             linked(s, "influence", var6, var1);
             go(s, tool("influence"));
             // Only a first end is given before mode select, so this link is the one given up; the
             // links before it had both ends.
             go(s, press_on(s.window, var6));
             go(s, release);
             go(s, "tk_mode_select(select)");
             linked(s, "influence", var1, var1);
             go(s, "tk_mode_select(select)");
         }},
        {"a mode or tool choice", [](Session& s, const fs::path&) {
             selected(s, var1);
             go(s, tool("variable"));
             go(s, "tk_mode_select(select)");
             selected(s, var2);
             go(s, "tk_mode_select(ghost)");
             go(s, "tk_mode_select(select)");
         }},
        {"a submodel's window", [](Session& s, const fs::path&) {
             go(s, "tk_mode_select(select)");
             go(s, press_on(s.window, sub1, 0, "doubleclick"));
             go(s, release);
             // Can be asked for only after the double click, since until then other_window would
             // return the first window. Later points in inner are in the submodel's own
             // coordinates, so 50, 50 is var4 and the band from 10, 10 to 200, 200 encloses it.
             const Term inner = other_window(s);
             selected(s, var1);
             go(s, press_at(inner, 50, 50));
             go(s, release);
             go(s, press_at(inner, 10, 10));
             go(s, drag(200, 200));
             go(s, release);
             go(s, menu(inner, "edit", "delete"));
             go(s, undo(inner));
             go(s, press_on(s.window, var2));
             go(s, release);
         }},
        {"a second top-level window", [](Session& s, const fs::path&) {
             go(s, menu(s, "file", "new_toplevel"));
             const Term second = other_window(s);
             go(s, tool("variable"));
             // The variable made here has no id known to the case, so it is selected below by
             // pressing the same point again. Presses then alternate between the windows to check
             // both whenever the selection moves.
             go(s, press_at(second, 200, 200));
             go(s, release);
             go(s, "tk_mode_select(select)");
             selected(s, var1);
             go(s, press_at(second, 200, 200));
             go(s, release);
             go(s, press_at(s.window, empty_x, empty_y));
             go(s, release);
         }},
        {"File > new and open", [](Session& s, const fs::path& f) {
             saved_elsewhere(s, f);
             selected(s, var1);
             go(s, menu(s, "file", "new"));
             go(s, menu(s, "file", "open"));
             selected(s, var2);
         }},
        {"a replayed step", [](Session& s, const fs::path& f) {
             selected(s, var1);
             go(s, menu(s, "edit", "delete"));
             selected(s, var5);
             s.chosen = f / "moves.ssn";
             // Writes the file that run_session reads further down, so it has to come before File
             // > new and before the choice of what to replay.
             go(s, menu(s, "file", "export_session"));
             selected(s, var2);
             go(s, menu(s, "file", "new"));
             s.chosen = f / "moves.ssn";
             go(s, menu(s, "file", "run_session"));
             go(s, redo(s.window));
             go(s, redo(s.window));
         }},
    };
    // Each link tool pressed on an element and on empty canvas, the
    // selection lit before, the link then given up.
    for (const char* cls : {"flow", "squirt", "influence", "relation"}) {
        // cls is captured by value because the play runs long after this loop has ended; the
        // copied pointer stays valid since it points to a string literal.
        all.push_back({std::string("the ") + cls + " tool", [cls](Session& s, const fs::path&) {
                           selected(s, var1);
                           go(s, tool(cls));
                           go(s, press_on(s.window, stock1));
                           go(s, release);
                           go(s, "tk_mode_select(select)");
                           selected(s, var2);
                           go(s, tool(cls));
                           go(s, press_on(s.window, var3));
                           go(s, release);
                           // Sent with the tool still chosen and the link only begun, unlike the
                           // other rounds, which leave through mode select.
                           go(s, undo(s.window));
                           go(s, tool(cls));
                           go(s, press_at(s.window, empty_x, empty_y));
                           go(s, release);
                           go(s, "tk_mode_select(select)");
                       }});
    }
    return all;
}

class DrawnColours : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        // The temporary stream closes at the end of the statement, so the model is complete on
        // disk before start opens it. If start fails, the fatal assertion in SetUp keeps the test
        // body from running.
        std::ofstream(folder.path() / "whole.ryn") << model_text;
        ASSERT_TRUE(s.start(folder.path() / "whole.ryn"));
    }
    // Has to be declared before s, whose initialiser uses its path. Members are destroyed in
    // reverse, so the session also ends before the folder object does.
    const ScratchFolder folder{"drawn-colours"};
    Session s{folder.path() / "session"};
};

TEST_P(DrawnColours, EveryWindowShowsEachElementInItsFlashColourAfterEveryGoal) {
    // Nothing is asserted here, because go checks the colours within the play; a goal sent by
    // s.run directly would go unchecked.
    GetParam().play(s, folder.path());
}

// The case names hold spaces, commas and signs such as >, which gtest does not accept in a test
// name, hence the reduction to letters and digits.
INSTANTIATE_TEST_SUITE_P(Ways, DrawnColours, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return letters_and_digits(info.param.name); });

}  // namespace
}  // namespace eng::testing
