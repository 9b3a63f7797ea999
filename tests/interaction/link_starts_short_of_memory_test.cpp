// A flow waiting at the new cloud its press made, given up, or set aside
// and put back around the move end of a scroll, with memory failing at the
// goal's first allocation, then at its second, and so on until the goal
// runs through (helpers/memory_watch.h refuses the one allocation named).
// The goals are the ones the front end sends, run in process in a session
// started afresh for each attempt, on a model of one stock.  After every
// attempt the goal has its answer line, the model's text can be written,
// and each fact the cloud was made of is in the model with its entry (the
// move's pending addition, or the step a move end made of it) or is gone
// with it: memory running out never parts the cloud from the model's log.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "helpers/case_names.h"
#include "helpers/engine_paths.h"
#include "helpers/in_process_session.h"
#include "helpers/memory_watch.h"
#include "model/change_log.h"
#include "model/database.h"
#include "model/model_test_support.h"
#include "model/struct_db.h"
#include "modelfiles/model_text_writer.h"
#include "session/gesture_state.h"
#include "session/undo_ring.h"
#include "terms/order.h"

namespace eng::testing {
namespace {

namespace fs = std::filesystem;

// One stock, where a flow can end.
const char* const stock_model = R"(source(program='RYN',version= 10.5,date=d).

roots([node00001]).

properties([]).

node(node00001,compartment,[],[name=s],[centre=[400,300]]).
)";

// A session whose front end answers as a plain front end does.
using Session = InProcessSession;

// A flow begun on empty canvas, waiting for its second press at the new
// cloud; then what the way readies before its goal.
struct Way {
    const char* name;
    std::vector<std::string> (*ready)(const Session&);  // goals sent with room
    std::string (*goal)(const Session&);
};

std::vector<std::string> nothing_more(const Session&) { return {}; }
std::vector<std::string> scrolled(const Session& s) {
    return {"tk_visible(" + s.window_word() + ", 0, 0, 1200, 900)"};
}

const Way ways[] = {
    {"a tool chosen", nothing_more, [](const Session&) { return std::string("tk_menu_select(variable, from_box)"); }},
    {"a mode chosen", nothing_more, [](const Session&) { return std::string("tk_mode_select(select)"); }},
    {"a menu command", nothing_more,
     [](const Session& s) { return "tk_menu(" + s.window_word() + ", edit, selall)"; }},
    {"Undo", nothing_more, [](const Session& s) { return "tk_undo(0, [" + s.window_word() + "])"; }},
    {"Redo", nothing_more, [](const Session& s) { return "tk_redo(0, [" + s.window_word() + "])"; }},
    // The scroll's move end comes first, the cloud set aside from it.
    {"the press on the stock after a scroll", scrolled,
     [](const Session& s) { return "tk_click(" + s.window_word() + ", 400, 300, 0)"; }},
    {"a menu command after a scroll", scrolled,
     [](const Session& s) { return "tk_menu(" + s.window_word() + ", edit, selall)"; }},
};

void PrintTo(const Way& w, std::ostream* out) { *out << w.name; }

bool in_model(const Term& fact) {
    const Term& f = fact.deref();
    if (f.is_compound(Atom("is_node"), 1)) return struct_db().node_exists(f.arg(0).deref().as_atom());
    TrailScope undo;
    return query_model(f);
}

bool has(const std::vector<Term>& entries, const Term& entry) {
    return std::any_of(entries.begin(), entries.end(), [&](const Term& e) { return identical(e, entry); });
}

class LinkStartShortOfMemory : public ::testing::TestWithParam<Way> {
public:
    void SetUp() override { std::ofstream(model_file, std::ios::binary) << stock_model; }

    // The session with the flow waiting at its cloud and the way readied;
    // the facts the cloud was made of, as its pending additions.
    std::vector<Term> ready(Session& s) {
        if (!s.start(model_file)) {
            ADD_FAILURE() << "the session did not start";
            return {};
        }
        for (const std::string& goal : {std::string("tk_menu_select(flow, from_box)"),
                                        "tk_click(" + s.window_word() + ", 700, 240, 0)", std::string("tk_unclick(0, 0)")})
            EXPECT_EQ(s.run(goal), "exit") << goal;
        for (const std::string& goal : GetParam().ready(s)) EXPECT_EQ(s.run(goal), "exit") << goal;
        const Term start = Term::var();
        TrailScope undo;
        if (!get_line_start_obj(start)) {
            ADD_FAILURE() << "no flow waits";
            return {};
        }
        std::vector<Term> cloud;
        for (const Term& entry : pending_entries(s.model.as_atom())) {
            const Term& e = entry.deref();
            const Term& fact = e.arg(0).deref();
            const bool about = fact.is_compound(Atom("subsystem"), 2) ? identical(fact.arg(1), start)
                                                                       : identical(fact.arg(0), start);
            if (e.is_compound(Atom("add"), 1) && about) cloud.push_back(copy_term(fact));
        }
        EXPECT_GE(cloud.size(), 3u) << "the cloud's facts are not pending";
        return cloud;
    }

    bool writable(const Session& s) {
        fs::remove(folder / "text.pl");
        return ryn_save(Term::atom_from_internal(engine_path(folder / "text.pl")), s.model, Term::atom("d"),
                        Term::atom("no"), Term::atom("yes"));
    }

    const ScratchFolder folder{"link-starts-short-of-memory"};
    const fs::path model_file = folder / "stock.ryn";
};

TEST_P(LinkStartShortOfMemory, LeavesEveryFactOfTheCloudWithItsEntryOrNeither) {
    int made = 0;
    {
        Session s(folder.path());
        ready(s);
        ASSERT_FALSE(HasFailure());
        s.run(GetParam().goal(s), counting(made));
    }
    std::fprintf(stderr, "%s: %d allocations\n", GetParam().name, made);
    for (int n = 1; n <= made + 1; ++n) {
        SCOPED_TRACE(std::string(GetParam().name) + ", allocation " + std::to_string(n));
        Session s(folder.path());
        const std::vector<Term> cloud = ready(s);
        ASSERT_FALSE(HasFailure());
        const int before = ring_markers(s.model)->current;
        const std::string goal = GetParam().goal(s);
        const std::string answer = s.run(goal, refusing(n));
        EXPECT_FALSE(answer.empty()) << "the goal was not answered";
        EXPECT_TRUE(writable(s)) << "the model text cannot be written; " << answer;
        // A model whose log stopped may hold what its log does not.
        if (std::find(s.told.begin(), s.told.end(), "no_autosave") != s.told.end()) continue;
        const std::vector<Term> pending = pending_entries(s.model.as_atom());
        std::vector<Term> recorded;
        for (int slot = before; slot != ring_markers(s.model)->current; slot = next_slot(slot))
            for (const Term& entry : slot_entries(s.model, slot)) recorded.push_back(entry);
        for (const Term& fact : cloud) {
            const Term entry = Term::compound("add", {fact});
            EXPECT_EQ(in_model(fact), has(pending, entry) || has(recorded, entry))
                << show(fact) << (in_model(fact) ? " without its entry; " : " gone, its entry left; ") << answer;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachWay, LinkStartShortOfMemory, ::testing::ValuesIn(ways),
                         [](const ::testing::TestParamInfo<Way>& info) {
                             return letters_and_digits(info.param.name);
                         });

}  // namespace
}  // namespace eng::testing
