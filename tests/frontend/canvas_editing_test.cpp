// Canvas editing, hit tests, windows and canvas descriptions: the exact
// command texts, and how the reading relations take their replies.
#include "frontend/canvas_editing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <sstream>

#include "frontend/canvas_description.h"
#include "terms/error.h"
#include "terms/order.h"
#include "frontend/window_commands.h"
#include "helpers/scripted_front_end.h"

namespace eng::testing {
namespace {

using Strings = std::vector<std::string>;

// An offset goes out as one braced word, and a float keeps its own blank even right after the
// brace: [2.5,-1.0] gives { 2.5  -1.0}. Titles are braced even when empty, so the word is still
// there. The mark, move and unmark rows share the tag /moving/: mark_obj adds it to an element,
// shift_obj can then move all that carry it, and unmark_objs takes it off again.
TEST(CanvasEditing, CommandTexts) {
    const Term w = T("w");
    const Term n = T("node00004");
    const SendCase cases[] = {
        {"enable", [&] { return enable_text_editing_in(w); }, "EnableEdits w"},
        {"disable", [&] { return disable_text_editing_in(w); }, "DisableEdits w"},
        {"select", [&] { return select_text(w, n); }, "SelectText w node00004"},
        {"go edit", [&] { return force_edit(w, n); }, "GoEdit w node00004"},
        {"go edit, no element", [&] { return force_edit(w, T("'{}'")); }, "GoEdit w {}"},
        {"title", [&] { return change_text_to(w, n, T("'Birth rate'")); },
         "ChangeObjectTitle w node00004 {Birth rate}"},
        {"empty title", [&] { return change_text_to(w, n, T("''")); }, "ChangeObjectTitle w node00004 {}"},
        {"move text", [&] { return shift_text(w, n, T("[2.5,-1.0]")); }, "MoveText w node00004 { 2.5  -1.0}"},
        {"move marked", [&] { return shift_obj(w, T("'/moving/'"), T("[3,4]")); }, "MoveObj w /moving/ {3 4}"},
        {"mark", [&] { return mark_obj(w, n); }, "w addtag /moving/ withtag node00004"},
        {"unmark", [&] { return unmark_objs(w); }, "w dtag /moving/"},
        {"reroute", [&] { return zap_route(w, T("arc00001"), T("[[30,40],[10,20]]")); },
         "MoveLine w arc00001 {10 20 30 40}"},
        {"move valve", [&] { return zap_bowtie(w, T("arc00001"), T("[1,2]")); }, "MoveBowtie w arc00001 {1 2}"},
        {"delete", [&] { return kill_featured(w, T("unfinished_line")); }, "w delete unfinished_line"},
        {"clear", [&] { return clear_display(w); }, "ClearWindow w"},
    };
    for (const SendCase& c : cases) expect_sends(c);
}

// Every list argument is checked before the command goes out, so a malformed one can't leave the
// canvas half changed. This covers wrong lengths, terms that are no list, an unbound tail, and a
// mapping with an element that is not a pair.
TEST(CanvasEditing, MalformedOffsetOrRouteFailsBeforeAnythingIsSent) {
    const Term w = T("w");
    const std::pair<const char*, std::function<bool()>> cases[] = {
        {"offset of three", [&] { return shift_text(w, T("n"), T("[1,2,3]")); }},
        {"offset not a list", [&] { return shift_obj(w, T("n"), T("o")); }},
        {"route point of one", [&] { return zap_route(w, T("a"), T("[[1]]")); }},
        {"box of two", [&] { return tk_grow_canvas(w, T("[1,2]")); }},
        {"point of three", [&] { return zoom_bits_in(w, T("s"), T("2.0"), T("[1,2,3]"), T("[]")); }},
        {"elements not a list", [&] { return zoom_bits_in(w, T("s"), T("2.0"), T("[1,2]"), T("e")); }},
        {"depths not a list", [&] { return save_canvas(w, T("f"), T("[0|_]"), T("d")); }},
        {"images not a list", [&] { return shift_images(T("f"), T("i"), T("out")); }},
        {"mapping not pairs", [&] { return translate_canvas_pl_names(w, T("[a-b,c]")); }},
        {"mapping not a list", [&] { return translate_canvas_pl_names(w, T("copy")); }},
    };
    for (const auto& [what, send] : cases) {
        ScriptedFrontEnd fe;
        EXPECT_FALSE(send()) << what;
        EXPECT_TRUE(fe.commands().empty()) << what;
    }
    // These two calls give an optional value instead of a bool, so they stand outside the table.
    // Both get a box of three numbers.
    ScriptedFrontEnd fe;
    EXPECT_FALSE(tk_add_window(T("n"), T("m"), T("t"), T("[0,0,1]"), T("[white]"), T("1"), T("[]"), T("1")));
    EXPECT_FALSE(tk_get_group_from_gui(w, T("[0,0,1]")));
    EXPECT_TRUE(fe.commands().empty());
}

// What counts as "nothing found" differs by call: current_edit fails on the reply 0 and
// get_component_from_gui on an empty reply. Other replies are converted, so 12 becomes a number,
// whereas get_text keeps the same reply as the atom '12'. Each block has its own front end, so
// replies and commands don't mix.
TEST(HitTests, RepliesAreTestedThenConverted) {
    {
        // The four calls below take these replies in order. Only 0 means that no element is being
        // edited; the empty last reply succeeds and gives the empty atom.
        ScriptedFrontEnd fe({"result:0", "result:node00004", "result:12", "result:"});
        EXPECT_FALSE(current_edit(T("w")));
        const auto named = current_edit(T("w"));
        const auto number = current_edit(T("w"));
        const auto empty = current_edit(T("w"));
        ASSERT_TRUE(named && number && empty);
        EXPECT_TRUE(identical(*named, T("node00004")));
        EXPECT_TRUE(identical(*number, T("12")));
        EXPECT_TRUE(identical(*empty, T("''")));
        EXPECT_EQ(fe.commands(), Strings(4, "GetEdit w"));
    }
    {
        // Here the empty reply is the one that fails, and 3 is an ordinary name that converts to a
        // number.
        ScriptedFrontEnd fe({"result:", "result:node00007", "result:3"});
        EXPECT_FALSE(get_component_from_gui(T("w"), T("10"), T("20")));
        const auto found = get_component_from_gui(T("w"), T("10.5"), T("20"));
        const auto number = get_component_from_gui(T("w"), T("1"), T("2"));
        ASSERT_TRUE(found && number);
        EXPECT_TRUE(identical(*found, T("node00007")));
        EXPECT_TRUE(identical(*number, T("3")));
        // The list has its own parentheses because the macro would otherwise split it at its
        // commas.
        EXPECT_EQ(fe.commands(), (Strings{"FindObj w 10 20", "FindObj w  10.5 20", "FindObj w 1 2"}));
    }
    {
        // A caption that looks like a number must stay text, so the result is compared with the
        // quoted atom and not with 12.
        ScriptedFrontEnd fe({"result:12"});
        EXPECT_TRUE(identical(get_text(T("w"), T("node00004")), T("'12'")));
        EXPECT_EQ(fe.commands(), Strings{"GetText w node00004"});
    }
}

TEST(HitTests, GroupReplyIsSplitByTheFrontEnd) {
    // The list goes to the front end, which gives its length and elements.
    ScriptedFrontEnd fe({"result:", "result:", "result:2", "result:node00001", "result:arc00002"});
    // FindAllObjs takes the first, empty reply, so the group can't come from there: it is built
    // from the count 2 and the two element replies that follow it.
    const auto group = tk_get_group_from_gui(T("w"), T("[0,0,100,100]"));
    ASSERT_TRUE(group);
    EXPECT_EQ(*group, (Strings{"node00001", "arc00002"}));
    EXPECT_EQ(fe.commands().front(), "FindAllObjs w 0 0 100 100");
}

// The list after a title is bracketized item by item, as {{white} {bg.gif}}, whereas a region's
// numbers and the elements to zoom are sent as loose words. With no elements the zoom command
// simply ends after the point. The menu entry in the ability row is passed on unchanged, so the
// caller has to supply its braces.
TEST(Windows, CommandTexts) {
    const Term w = T("w");
    const SendCase cases[] = {
        {"title", [&] { return change_title_to(w, T("'Pop (model: pop.vrl)'"), T("[white]")); },
         "ChangeParentTitle w {Pop (model: pop.vrl)} {{white}}"},
        {"title, colour and image", [&] { return change_title_to(w, T("t"), T("[white,'bg.gif']")); },
         "ChangeParentTitle w {t} {{white} {bg.gif}}"},
        {"region", [&] { return tk_grow_canvas(w, T("[0,0,800.0,600]")); }, "ChangeRegion w 0 0  800.0 600"},
        {"scale", [&] { return tk_refatten(w, T("0.5")); }, "ChangeScale w  0.5"},
        {"zoom, no elements", [&] { return zoom_bits_in(w, T("node00002"), T("2.0"), T("[5,6]"), T("[]")); },
         "ZoomBitsIn w node00002  2.0 5 6"},
        {"zoom, elements",
         [&] { return zoom_bits_in(w, T("node00002"), T("2.0"), T("[5,6]"), T("[node00003,arc00001]")); },
         "ZoomBitsIn w node00002  2.0 5 6 node00003 arc00001"},
        {"display area", [&] { return tk_display_area(T("a")); }, "DisplayArea a"},
        {"ability, entry with blanks",
         [&] { return tk_update_ability(T("none"), T("none"), T("file"), T("'{Save selection as...}'"), T("0")); },
         "UpdateAbility none none file {Save selection as...} 0"},
        {"mode", [&] { return tk_display_mode(T("add")); }, "AttackGlobalVariable modes {} add"},
        {"menu", [&] { return tk_display_menu(T("none")); }, "AttackGlobalVariable adds {} none"},
        {"colour", [&] { return tk_change_color(w, T("node00001"), T("variable"), T("unchanged"), T("select")); },
         "ColorSymbol w node00001 variable unchanged select"},
        {"update", [] { return update_tk(); }, "update idletasks"},
    };
    for (const SendCase& c : cases) expect_sends(c);
}

// The list is the last argument but one, yet its elements end the command as loose words, after
// both of the 1s. The window name also changes place: it is given first but sent after the node.
TEST(Windows, NewWindowIsNamedByTheReply) {
    ScriptedFrontEnd fe({"result:.mswindow00001"});
    const auto window =
        tk_add_window(T("'.mswindow00001'"), T("node00001"), T("'Pop (model: unsaved)'"), T("[0,0,600,400]"),
                      T("[white]"), T("1"), T("[0,32,32,32,32,32,32,32,showAll]"), T("1"));
    ASSERT_TRUE(window);
    EXPECT_TRUE(identical(*window, T("'.mswindow00001'")));
    EXPECT_EQ(fe.commands(), Strings{"MainWindowDraw node00001 .mswindow00001 {Pop (model: unsaved)} 0 0 600 400 "
                                     "{{white}} 1 1 0 32 32 32 32 32 32 32 showAll"});
}

// Paths and the date are braced as one word each. WriteDesc gets the date before the depths,
// although save_canvas takes it after them, because the depths are loose words that run to the end
// of the command.
TEST(CanvasDescription, CommandTexts) {
    const Term w = T("w");
    // Folder and image names are treated differently. In the folder a * becomes a blank and a part
    // that is only a blank becomes _, so /tmp/a*b/ /c gives /tmp/a b/_/c. Image names keep their
    // characters and are braced only when needed: one with a blank would split, [x].gif would run
    // as a Tcl command, and an empty name would vanish.
    const SendCase cases[] = {
        {"inject", [&] { return inject_graphics(w, T("'/tmp/m/model.cnv'")); }, "InjectGraphics w {/tmp/m/model.cnv}"},
        {"write",
         [&] { return save_canvas(w, T("'C:/t/model.cnv'"), T("[0,32]"), T("'Sun Dec 13 04:46:23 GMT 2026'")); },
         "WriteDesc w {C:/t/model.cnv} {Sun Dec 13 04:46:23 GMT 2026} 0 32"},
        {"images out", [&] { return shift_images(T("'/tmp/m'"), T("['a.gif','b.png']"), T("out")); },
         "ShiftImages {/tmp/m} out a.gif b.png"},
        {"no images", [&] { return shift_images(T("'/tmp/m'"), T("[]"), T("in")); }, "ShiftImages {/tmp/m} in"},
        {"folder windowized", [&] { return shift_images(T("'/tmp/a*b/ /c'"), T("[]"), T("in")); },
         "ShiftImages {/tmp/a b/_/c} in"},
        {"image names from the model stay one word each",
         [&] { return shift_images(T("'/m'"), T("['my pic.gif','[x].gif','']"), T("in")); },
         "ShiftImages {/m} in {my pic.gif} {[x].gif} {}"},
    };
    for (const SendCase& c : cases) expect_sends(c);
}

// The inner brackets are sent as they are, so that the front end works out the time itself. The
// reply becomes a single atom, blanks included.
TEST(CanvasDescription, DateIsTheFrontEndsClockNameConverted) {
    ScriptedFrontEnd fe({"result:Mon Dec 14 10:00:00 GMT 2026"});
    EXPECT_TRUE(identical(date_is(), T("'Mon Dec 14 10:00:00 GMT 2026'")));
    EXPECT_EQ(fe.commands(), Strings{"clock format [clock seconds] -gmt true"});
}

// Renames as the front end applies them to its items, one at a time: each
// must find an item of the old name and no item of the new one.
struct Canvas {
    // Maps each current name to the number of its item, so that an item can be followed through
    // several renames.
    std::map<std::string, int> item_named;

    // Replays the commands in the order they were sent. A failed assertion leaves only this
    // method, with the renames before it already applied.
    void apply(const std::vector<std::string>& commands) {
        for (const std::string& c : commands) {
            std::istringstream words(c);
            std::string word, window, from, to;
            words >> word >> window >> from >> to;
            ASSERT_EQ(word, "TransCnvNames");
            // Checked before the lookup below, which would otherwise add an entry for a name that
            // has no item.
            ASSERT_TRUE(item_named.count(from)) << "no item named " << from << " for " << c;
            // A rename onto a name still in use would merge two items. This also catches renaming
            // a name to itself, so a pair such as a-a must send nothing.
            ASSERT_FALSE(item_named.count(to)) << "two items named " << to << " after " << c;
            item_named[to] = item_named[from];
            item_named.erase(from);
        }
    }
};

// Translates one mapping and returns what was sent. The front end is given one reply for each
// expected command. The result is a copy, because the front end ends with this function.
std::vector<std::string> renames_sent(const std::string& mapping, std::size_t expected) {
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(expected));
    EXPECT_TRUE(translate_canvas_pl_names(T("w"), T(mapping)));
    return fe.commands();
}

// In [a-b,b-c] the item b has to move to c first; renaming a first would leave two items named b,
// and both would then go to c. In [a-b,x-y,b-c] the whole chain is sent where its first pair
// stands, ahead of the unrelated x-y. A pair of equal names sends nothing.
TEST(TranslateCanvasNames, ChainsGoFromTheirFarEndBack) {
    const struct {
        const char* mapping;
        Strings commands;
    } cases[] = {
        {"[]", {}},
        {"[a-a]", {}},
        {"[a-b,b-c]", {"TransCnvNames w b c", "TransCnvNames w a b"}},
        {"[a-b,b-c,c-d]", {"TransCnvNames w c d", "TransCnvNames w b c", "TransCnvNames w a b"}},
        {"[a-b,x-y,b-c]", {"TransCnvNames w b c", "TransCnvNames w a b", "TransCnvNames w x y"}},
        {"[node00001-node00007,node00002-node00001]",
         {"TransCnvNames w node00001 node00007", "TransCnvNames w node00002 node00001"}},
    };
    for (const auto& c : cases) EXPECT_EQ(renames_sent(c.mapping, c.commands.size()), c.commands) << c.mapping;
}

// A cycle has no far end to start from, so one item is parked under a temporary name to free its
// place. For [a-b,b-a], a is parked, b moves to a, and the parked item becomes b: three commands
// for two pairs.
TEST(TranslateCanvasNames, CyclesTurnThroughATemporaryName) {
    EXPECT_EQ(renames_sent("[a-b,b-a]", 3),
              (Strings{"TransCnvNames w a /renaming1/", "TransCnvNames w b a", "TransCnvNames w /renaming1/ b"}));
    // One command more than the cycle is long: a is parked, c takes a, b takes c, and the parked
    // item takes b.
    EXPECT_EQ(renames_sent("[a-b,b-c,c-a]", 4), (Strings{"TransCnvNames w a /renaming1/", "TransCnvNames w c a",
                                                         "TransCnvNames w b c", "TransCnvNames w /renaming1/ b"}));
    // A temporary name never clashes with a name of the mapping.
    EXPECT_EQ(renames_sent("['/renaming1/'-b,b-'/renaming1/']", 3),
              (Strings{"TransCnvNames w /renaming1/ /renaming2/", "TransCnvNames w b /renaming1/",
                       "TransCnvNames w /renaming2/ b"}));
}

// Checks the outcome and not a fixed command text: Canvas rejects any order that makes names
// collide, and the last loop checks where every item ended.
TEST(TranslateCanvasNames, EveryPermutationEndsWithEachItemRenamedAndNoNameTakenTwice) {
    // Mappings over the names n0..n5 drawn from permutations (fixed points,
    // chains into fresh names, cycles of every length), in varied orders.
    std::mt19937 random(20261214);
    // The seed is fixed, so a failing round comes up again on the next run with the same library.
    for (int round = 0; round < 300; ++round) {
        const int size = 1 + static_cast<int>(random() % 6);
        // Two more targets than there are items: names n0 up to the item count are mapped, and a
        // target may be one of two fresh names, which gives open chains as well as cycles.
        // Shuffling a run of distinct numbers ensures that no two items get the same target.
        std::vector<int> target(size + 2);
        std::iota(target.begin(), target.end(), 0);
        std::shuffle(target.begin(), target.end(), random);
        std::vector<std::pair<std::string, std::string>> pairs;
        for (int i = 0; i < size; ++i) pairs.emplace_back("n" + std::to_string(i), "n" + std::to_string(target[i]));
        std::shuffle(pairs.begin(), pairs.end(), random);
        std::string mapping = "[";
        for (const auto& [from, to] : pairs) mapping += (mapping.size() > 1 ? "," : "") + from + "-" + to;
        mapping += "]";

        Canvas canvas;
        for (int i = 0; i < size; ++i) canvas.item_named["n" + std::to_string(i)] = i;
        // An upper bound on the replies needed. Cycles of two cost the most, three commands for
        // two names, so no mapping takes more than one and a half times its size.
        ScriptedFrontEnd fe(ScriptedFrontEnd::results(2 * size));
        ASSERT_TRUE(translate_canvas_pl_names(T("w"), T(mapping))) << mapping;
        canvas.apply(fe.commands());
        // Item i began as the name n followed by i, so its number must now be found under the name
        // it was mapped to.
        for (int i = 0; i < size; ++i) EXPECT_EQ(canvas.item_named["n" + std::to_string(target[i])], i) << mapping;
    }
}

// The first rename succeeds and the second gets the error. The exception ends the work at once:
// x-y is never sent, and the rename of b to c is not taken back.
TEST(TranslateCanvasNames, FrontEndErrorStopsItAndTheRenamesSentStay) {
    ScriptedFrontEnd fe({"result:", "error:no such item"});
    EXPECT_THROW(translate_canvas_pl_names(T("w"), T("[a-b,b-c,x-y]")), EngineError);
    EXPECT_EQ(fe.commands(), (Strings{"TransCnvNames w b c", "TransCnvNames w a b"}));
}

}  // namespace
}  // namespace eng::testing
