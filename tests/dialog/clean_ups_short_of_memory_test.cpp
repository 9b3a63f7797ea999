// The clean-ups of a gesture, where memory runs out: the equation dialog of
// a variable and of a stock (a double click that opens it, the equation 5
// typed, the dialog closed) and a quick drag of the whole selection put
// down at its release.  Each goal is the one the front end sends, run in
// process in a session started afresh for each attempt, with memory
// failing at the goal's first allocation, then at its second, and so on
// until the goal runs through (helpers/memory_watch.h): the one allocation
// refused, or that one and every one after it, so that the clean-ups that
// run as the error leaves its scopes find no memory at all.  What a
// clean-up takes away as the goal ends (the exchange's facts, the quick
// drag's marks) it takes away asking for no memory, so that the program
// stays up: every attempt has its answer line, leaves none of those facts
// behind and the model's text writable; where the one allocation was
// refused, the model is as it was or as the goal with room leaves it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "helpers/case_names.h"
#include "helpers/engine_paths.h"
#include "helpers/folder_contents.h"
#include "helpers/in_process_session.h"
#include "helpers/memory_watch.h"
#include "helpers/test_paths.h"
#include "model/database.h"
#include "model/model_test_support.h"
#include "modelfiles/model_text_writer.h"
#include "terms/fact_store.h"

namespace eng::testing {
namespace {

namespace fs = std::filesystem;

// var1 at (300,100), var2 at (600,100) and the stock s at (400,300), each
// fed by its function node.
const char* const model_text = R"(source(program='RYN',version= 10.5,date=d).

roots([node00001,node00002,node00003,node00004,node00005,node00006]).

properties([]).

node(node00001,variable,[],[name=var1],[centre=[300,100]]).
node(node00002,function,[],[spec='1',value=1],[]).
node(node00003,variable,[],[name=var2],[centre=[600,100]]).
node(node00004,function,[],[spec='2',value=2],[]).
node(node00005,compartment,[],[name=s],[centre=[400,300]]).
node(node00006,function,[],[spec='3',value=3],[]).

arc(arc00001,node00002,node00001,influence,[attached=[]],[]).
arc(arc00002,node00004,node00003,influence,[attached=[]],[]).
arc(arc00003,node00006,node00005,influence,[attached=[]],[]).
)";

// A session whose front end answers every command as a plain front end
// does, with the preference quickDrag as asked, and that answers the
// equation dialog as a person does: while destroy_equation waits, the
// exchange runs on the holder fill_table named; its first turn is answered
// with the equation 5, the next closes the dialog.
class Session : public InProcessSession {
public:
    Session(const fs::path& folder, bool quick_drag) : InProcessSession(folder), quick_drag_(quick_drag) {}

private:
    std::optional<std::string> answer_more(const std::string& name, const std::vector<std::string>& w,
                                           int answered) override {
        if (name == "PrefValue" && w.size() == 3) {
            if (w[2] == "quickDrag") return result(quick_drag_ ? "1" : "0");
            return result(w[2] == "gridH" || w[2] == "gridV" ? "10" : "0");
        }
        if (name == "fill_table" && w.size() > 1) holder_ = w[1];
        if (name == "destroy_equation") {
            turns_ = 0;
            return answered == 0 ? "call:tk_interactively_parse(" + holder_ + ")" : result("");
        }
        if (name == "interact_equation") return result(turns_++ == 0 ? "{5} {} 0 {} {} {} {}" : "");
        return std::nullopt;
    }

    bool quick_drag_;
    std::string holder_;
    int turns_ = 0;
};

// A gesture: the goals that ready it, sent with room, then the goal that
// memory fails in.
struct Gesture {
    const char* name;
    bool quick_drag;
    std::vector<std::string> (*ready)(const Session&);
    std::string (*goal)(const Session&);
};

std::string press(const Session& s, const char* kind, int x, int y, const char* node) {
    return "tk_click_obj(" + s.window_word() + ", " + kind + ", " + std::to_string(x) + ", " + std::to_string(y) +
           ", " + node + ", 0)";
}

const Gesture gestures[] = {
    {"the dialog of a variable", false,
     [](const Session& s) { return std::vector<std::string>{press(s, "click", 600, 100, "node00003"), "tk_unclick(0, 0)"}; },
     [](const Session& s) { return press(s, "doubleclick", 600, 100, "node00003"); }},
    {"the dialog of a stock", false,
     [](const Session& s) { return std::vector<std::string>{press(s, "click", 400, 300, "node00005"), "tk_unclick(0, 0)"}; },
     [](const Session& s) { return press(s, "doubleclick", 400, 300, "node00005"); }},
    {"the release of a quick drag", true,
     [](const Session& s) {
         return std::vector<std::string>{"tk_menu(" + s.window_word() + ", edit, selall)",
                                         press(s, "click", 300, 100, "node00001"), "tk_drag(320, 120)",
                                         "tk_drag(340, 140)"};
     },
     [](const Session&) { return std::string("tk_unclick(0, 0)"); }},
};

void PrintTo(const Gesture& g, std::ostream* out) { *out << g.name; }

// The facts a clean-up is to take away as the goal ends, however it ends:
// the exchange's, and the quick drag's, which the drag holds until its
// release takes them.
std::size_t clean_up_facts() {
    return facts().count(Atom("def_unit_and_index_type_list_are"), 2) + facts().count(Atom("table_data_is"), 1) +
           facts().count(Atom("ghostly_move"), 2) + facts().count(Atom("currently_moving_set"), 1);
}

class CleanUpsShortOfMemory : public ::testing::TestWithParam<Gesture> {
public:
    void SetUp() override { std::ofstream(model_file, std::ios::binary) << model_text; }

    void ready(Session& s) {
        ASSERT_TRUE(s.start(model_file));
        for (const std::string& goal : GetParam().ready(s)) ASSERT_EQ(s.run(goal), "exit") << goal;
    }

    // The model text, without the marks the drawing derives and the
    // caption each session's first model is given; none when it cannot be
    // written.
    std::optional<std::string> text(const Session& s) {
        const fs::path file = folder / "text.pl";
        fs::remove(file);
        if (!ryn_save(Term::atom_from_internal(engine_path(file)), s.model, Term::atom("d"), Term::atom("no"),
                      Term::atom("yes")))
            return std::nullopt;
        static const std::regex marks("complete=(true|false)|caption_offset=\\[0,0\\]|name-desktop[0-9]+");
        std::string t = std::regex_replace(file_contents(file), marks, "");
        for (const auto& [gap, closed] : {std::pair{",,", ","}, {"[,", "["}, {",]", "]"}})
            for (std::size_t at; (at = t.find(gap)) != std::string::npos;) t.replace(at, 2, closed);
        return t;
    }

    const ScratchFolder folder{"clean-ups-short-of-memory"};
    const fs::path model_file = folder / "model.ryn";
};

TEST_P(CleanUpsShortOfMemory, TheGoalAnswersLeavesNothingBehindAndTheModelWhole) {
    const Gesture& g = GetParam();
    enum Refusal { one, onwards };
    int made = 0;
    std::string before, after;
    {
        Session s(folder.path(), g.quick_drag);
        ready(s);
        ASSERT_FALSE(HasFailure());
        before = text(s).value_or("");
        ASSERT_EQ(s.run(g.goal(s), counting(made)), "exit");
        after = text(s).value_or("");
        ASSERT_NE(before, after) << "the gesture changed nothing with room";
        ASSERT_EQ(clean_up_facts(), 0u);
    }
    std::fprintf(stderr, "%s: %d allocations\n", g.name, made);
    for (const Refusal refusal : {one, onwards})
    for (int n = 1; n <= made + 1; ++n) {
        SCOPED_TRACE(std::string(g.name) + (refusal == one ? ", allocation " : ", every allocation from ") +
                     std::to_string(n));
        Session s(folder.path(), g.quick_drag);
        ready(s);
        ASSERT_FALSE(HasFailure());
        const std::size_t held = clean_up_facts();
        const std::string answer = s.run(g.goal(s), [n, refusal] {
            return refusal == one ? std::make_unique<MemoryWatch>(MemoryWatch::Nth{n})
                                  : std::make_unique<MemoryWatch>(MemoryWatch::Onwards{n});
        });
        ASSERT_FALSE(answer.empty()) << "the goal was not answered";
        EXPECT_LE(clean_up_facts(), held) << "a clean-up left its facts; " << answer;
        const std::optional<std::string> now = text(s);
        ASSERT_TRUE(now) << "the model text cannot be written; " << answer;
        // A model whose log stopped may hold part of the gesture; with no
        // memory at all, the taking back of the gesture finds none either.
        if (refusal == one && std::find(s.told.begin(), s.told.end(), "no_autosave") == s.told.end()) {
            EXPECT_TRUE(*now == before || *now == after) << "the model is neither as before nor as after; " << answer;
        }
        if (::testing::Test::HasFailure()) break;
    }
}

INSTANTIATE_TEST_SUITE_P(EachGesture, CleanUpsShortOfMemory, ::testing::ValuesIn(gestures),
                         [](const ::testing::TestParamInfo<Gesture>& info) {
                             return letters_and_digits(info.param.name);
                         });

}  // namespace
}  // namespace eng::testing
