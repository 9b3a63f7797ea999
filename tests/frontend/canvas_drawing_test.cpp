// The drawing commands: the exact command text of every shape and line,
// and what fails or raises before anything is sent.
#include "frontend/canvas_drawing.h"

#include <gtest/gtest.h>

#include <functional>

#include "terms/error.h"
#include "terms/order.h"
#include "helpers/scripted_front_end.h"

namespace eng::testing {
namespace {

using Strings = std::vector<std::string>;

// Each row pairs one call with the exact text it must send. A float term brings a blank of its own
// besides the separating one, so 100.0 after 1 reads "1  100.0", while the integer 20 after 10
// reads "10 20". Tags end up blank-separated inside one pair of braces, whether given as a list or
// as a single atom.
TEST(DrawShapes, BoxedShapesSendTheirCommandWithFloatsAfterTwoBlanks) {
    const Term w = T("w");
    // The two boxes hold the same numbers, so the first two rows differ only in how floats and
    // integers are written.
    const Term fbox = T("[10.0,20.0,60.0,50.0]");
    const Term ibox = T("[10,20,60,50]");
    const Term fat = T("100.0");
    // The atom's text is Tcl's empty word. It has to be sent all the same, because the command's
    // words are taken by position and leaving one out would shift those after it.
    const Term none = T("'{}'");
    const Term normal = T("normal");
    const Term tags = T("[node00003]");
    // The lambdas hold the terms above by reference and run only in the loop at the end, so those
    // terms must outlive the table.
    const SendCase cases[] = {
        {"compartment, float box", [&] { return compartment(w, fbox, T("1"), fat, none, normal, tags); },
         "PutRectangle w  10.0  20.0  60.0  50.0 1  100.0 {} normal {node00003}"},
        {"compartment, integer box", [&] { return compartment(w, ibox, T("1"), fat, none, normal, tags); },
         "PutRectangle w 10 20 60 50 1  100.0 {} normal {node00003}"},
        {"function", [&] { return function(w, ibox, T("5"), fat, T("gray50"), T("select"), tags); },
         "PutHexagon w 10 20 60 50 5  100.0 gray50 select {node00003}"},
        {"variable, tag as a single atom", [&] { return variable(w, ibox, T("1"), fat, none, normal, T("node00012")); },
         "PutCrossedCirc w 10 20 60 50 1  100.0 {} normal {node00012}"},
        {"event adds 100 to code 3", [&] { return event(w, ibox, T("3"), fat, none, normal, tags); },
         "PutCrossedCirc w 10 20 60 50 103  100.0 {} normal {node00003}"},
        {"squirt valve: event with code 0",
         [&] { return event(w, ibox, T("0"), fat, none, normal, T("[arc00002,bowtie]")); },
         "PutCrossedCirc w 10 20 60 50 100  100.0 {} normal {arc00002 bowtie}"},
        {"cloud", [&] { return cloud(w, ibox, T("1"), fat, none, T("incomplete"), tags); },
         "PutCloud w 10 20 60 50 1  100.0 {} incomplete {node00003}"},
        {"channel sends its class, never its code",
         [&] { return channel(w, ibox, T("9"), fat, T("cross_flow"), normal, tags); },
         "PutShape w 10 20 60 50 cross_flow  100.0 normal {node00003}"},
        {"bowtie", [&] { return bowtie(w, ibox, fat, none, normal, T("[arc00001]")); },
         "PutBowTie w 10 20 60 50  100.0 {} normal {arc00001}"},
        {"submodel",
         [&] {
             // Float and integer arguments mixed in one command: 12.5 and 50.0 get the additional
             // blank and 30 does not, so the spacing follows each term's type and not its
             // position.
             return submodel(w, ibox, T("1"), fat, T("red"), T("'pic.gif'"), T("nw"), T("12.5"), T("30"), T("white"),
                             T("50.0"), normal, T("node00004"));
         },
         "PutRoundedRect w 10 20 60 50 1  100.0 red pic.gif nw  12.5 30 white  50.0 normal {node00004}"},
        {"rubber band",
         [&] {
             // The last number is the integer 100 here, so it is sent without the additional blank
             // that 50.0 gets in the row above. The quoted atom loses its quotes, and both tags
             // share one pair of braces.
             return submodel(w, ibox, T("1"), fat, T("clear"), T("none"), T("none"), T("0"), T("0"), T("white"),
                             T("100"), T("incomplete"), T("[unfinished_component,'/background/']"));
         },
         "PutRoundedRect w 10 20 60 50 1  100.0 clear none none 0 0 white 100 incomplete {unfinished_component "
         "/background/}"},
        {"start group", [&] { return start_drawing_group(w); }, "StartGroup w 0 0 1"},
        {"finish group", [&] { return finish_drawing_group(w); }, "EndGroup w 0 0 1"},
    };
    for (const SendCase& c : cases) expect_sends(c);
}

// The three thin arrows share PutThinArrow and differ in the word after the width: {} for
// influence, dashed for broken_influence and gray50 for ghost_link. The relation row passes 7, a
// number found nowhere else in its arguments, so a code that slipped into the command would show.
TEST(DrawLines, RoutesGoFromTheStartEndAndTheThinArrowsDifferInOneWord) {
    const Term w = T("w");
    // A route is held with its last point first. Sending reverses the points but keeps x before y
    // in each, so this one becomes {10 20 30 40} and not {40 30 20 10}.
    const Term route = T("[[30,40],[10,20]]");
    const Term fat = T("100.0");
    const Term normal = T("normal");
    const Term tags = T("[arc00001]");
    const SendCase cases[] = {
        {"flow", [&] { return flow(w, route, T("2"), fat, normal, tags); },
         "PutFatArrow w {10 20 30 40} 2  100.0 normal {arc00001}"},
        {"flow, empty route", [&] { return flow(w, T("[]"), T("2"), fat, normal, tags); },
         "PutFatArrow w {} 2  100.0 normal {arc00001}"},
        {"influence", [&] { return influence(w, route, T("1"), fat, normal, tags); },
         "PutThinArrow w {10 20 30 40} 1  100.0 {} normal {arc00001}"},
        {"broken influence", [&] { return broken_influence(w, route, T("1"), fat, normal, tags); },
         "PutThinArrow w {10 20 30 40} 1  100.0 dashed normal {arc00001}"},
        {"ghost link", [&] { return ghost_link(w, route, T("1"), fat, normal, tags); },
         "PutThinArrow w {10 20 30 40} 1  100.0 gray50 normal {arc00001}"},
        {"relation sends no code", [&] { return relation(w, route, T("7"), fat, normal, tags); },
         "PutRelation w {10 20 30 40}  100.0 normal {arc00001}"},
        {"pending link, float points",
         [&] { return influence(w, T("[[1.5,2.0],[0,0]]"), T("1"), fat, T("incomplete"), T("unfinished_line")); },
         "PutThinArrow w {0 0  1.5  2.0} 1  100.0 {} incomplete {unfinished_line}"},
    };
    for (const SendCase& c : cases) expect_sends(c);
}

// Options are braced one by one inside an outer pair: [0] gives {{0}}, [0,left] gives {{0} {left}}
// and [] gives {}. A caption is put in braces unless its own braces are unbalanced; x} would close
// the word early, so it is sent with a backslash instead.
TEST(DrawText, CaptionIsOneWordWithItsTextAndOptionsAreBracketized) {
    const Term w = T("w");
    const Term tags = T("[node00003,fillable,editable]");
    // Captions and options are kept as source text and parsed in the loop. The numeric captions
    // show that a number used as text has no leading blank: 0.1 arrives as {0.1}, while the width
    // in the same command keeps its two blanks.
    const struct {
        const char* caption;
        const char* options;
        const char* command;
    } cases[] = {
        {"'Stock'", "[0]", "PutText w {5 6} {compartment} {node00003 fillable editable}  100.0 {{0}} normal {Stock}"},
        {"''", "[0]", "PutText w {5 6} {compartment} {node00003 fillable editable}  100.0 {{0}} normal {}"},
        {"'a b'", "[0]", "PutText w {5 6} {compartment} {node00003 fillable editable}  100.0 {{0}} normal {a b}"},
        {"12", "[]", "PutText w {5 6} {compartment} {node00003 fillable editable}  100.0 {} normal {12}"},
        {"0.1", "[]", "PutText w {5 6} {compartment} {node00003 fillable editable}  100.0 {} normal {0.1}"},
        {"'x}'", "[0,left]",
         "PutText w {5 6} {compartment} {node00003 fillable editable}  100.0 {{0} {left}} normal x\\}"},
    };
    for (const auto& c : cases) {
        // A new front end for each row, scripted with a single reply, so that commands() holds
        // this row's command and nothing from the rows before.
        ScriptedFrontEnd fe(ScriptedFrontEnd::results(1));
        EXPECT_TRUE(text(w, T("[5,6]"), T("compartment"), tags, T("100.0"), T(c.options), T("normal"), T(c.caption)));
        EXPECT_EQ(fe.commands(), Strings{c.command}) << c.caption;
    }
}

// Bad geometry is reported by a false result, not by an exception. The rows cover lists that are
// too short or too long, a term that is no list, and a list whose tail is unbound, for boxes,
// routes and text anchors alike.
TEST(DrawFailures, MalformedGeometryFailsBeforeAnythingIsSent) {
    const Term w = T("w");
    const Term fat = T("100.0");
    const Term n = T("normal");
    const Term tags = T("[x]");
    // Each draw is wrapped in a function so that it runs inside the loop, after that row's front
    // end has been set up.
    const std::pair<const char*, std::function<bool()>> cases[] = {
        {"box of three", [&] { return compartment(w, T("[1,2,3]"), T("1"), fat, T("'{}'"), n, tags); }},
        {"box of five", [&] { return channel(w, T("[1,2,3,4,5]"), T("1"), fat, T("c"), n, tags); }},
        {"box not a list", [&] { return bowtie(w, T("box"), fat, T("'{}'"), n, tags); }},
        {"partial box", [&] { return cloud(w, T("[1,2,3|_]"), T("1"), fat, T("'{}'"), n, tags); }},
        {"route point of three", [&] { return flow(w, T("[[1,2,3]]"), T("1"), fat, n, tags); }},
        {"route point not a list", [&] { return relation(w, T("[[1,2],p]"), T("1"), fat, n, tags); }},
        {"route not a list", [&] { return influence(w, T("r"), T("1"), fat, n, tags); }},
        {"text anchor of one", [&] { return text(w, T("[1]"), T("k"), tags, fat, T("[0]"), n, T("c")); }},
    };
    for (const auto& [what, draw] : cases) {
        ScriptedFrontEnd fe;
        // Both checks are needed: a false result alone would also fit a draw that sent its command
        // first and failed afterwards, leaving a shape on the canvas.
        EXPECT_FALSE(draw()) << what;
        EXPECT_TRUE(fe.commands().empty()) << what;
    }
}

// Unlike bad geometry, these raise. A compound or unbound term gives no caption text, and event
// must add 100 to its code, which takes a number.
TEST(DrawFailures, BadCaptionOrCodeRaisesBeforeAnythingIsSent) {
    const Term w = T("w");
    const Term box = T("[1,2,3,4]");
    // The boxes and anchors here are well formed, so the exception can come only from the caption
    // or the code.
    const std::pair<const char*, std::function<bool()>> cases[] = {
        {"compound caption",
         [&] { return text(w, T("[1,2]"), T("k"), T("t"), T("1"), T("[0]"), T("normal"), T("f(x)")); }},
        {"unbound caption", [&] { return text(w, T("[1,2]"), T("k"), T("t"), T("1"), T("[0]"), T("normal"), T("_")); }},
        {"event code not a number", [&] { return event(w, box, T("x"), T("1.0"), T("'{}'"), T("normal"), T("t")); }},
        {"event code unbound", [&] { return event(w, box, T("_"), T("1.0"), T("'{}'"), T("normal"), T("t")); }},
    };
    for (const auto& [what, draw] : cases) {
        ScriptedFrontEnd fe;
        EXPECT_THROW(draw(), EngineError) << what;
        EXPECT_TRUE(fe.commands().empty()) << what;
    }
}

// The scripted reply is an error, and its text after the prefix becomes the exception's term:
// "error:bad window" raises the atom 'bad window'.
TEST(DrawFailures, FrontEndErrorRaisesItsText) {
    ScriptedFrontEnd fe({"error:bad window"});
    try {
        compartment(T("w"), T("[1,2,3,4]"), T("1"), T("1.0"), T("'{}'"), T("normal"), T("[n]"));
        // Reached only when the draw returns normally; without it a draw that swallowed the error
        // would pass unnoticed.
        FAIL() << "no exception";
    } catch (const EngineError& e) {
        EXPECT_TRUE(identical(e.term(), T("'bad window'")));
    }
}

// Each point in turn is put in front of what has been gathered, its x and y kept in order: [1,2],
// then [3,4,1,2], then [5,6,3,4,1,2]. The starting accumulator therefore stays at the end, as in
// [1,2,9]. A short point or an unbound tail fails the whole call, with no partial list.
TEST(UnscrambleCoords, FlattensOntoTheAccumulatorInReverse) {
    const struct {
        const char* points;
        const char* acc;
        const char* flat;  // empty: fails
    } cases[] = {
        {"[[1,2],[3,4],[5,6]]", "[]", "[5,6,3,4,1,2]"},
        {"[[1,2]]", "[9]", "[1,2,9]"},
        {"[]", "[a]", "[a]"},
        {"[[1,2],[3]]", "[]", ""},
        {"[[1,2]|_]", "[]", ""},
    };
    for (const auto& c : cases) {
        const auto flat = unscramble_coords(T(c.points), T(c.acc));
        // The empty string can mark failure because an empty result would be written "[]".
        if (*c.flat == '\0') {
            EXPECT_FALSE(flat) << c.points;
        } else {
            // A fatal check, since the next line dereferences the optional.
            ASSERT_TRUE(flat) << c.points;
            EXPECT_TRUE(identical(*flat, T(c.flat))) << c.points << " gave " << debug_text(*flat);
        }
    }
}

}  // namespace
}  // namespace eng::testing
