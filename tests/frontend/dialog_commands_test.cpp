// The equation dialog, the property dialogs, the progress box and the
// model and run commands: the exact command texts and how replies are
// taken apart.
#include <gtest/gtest.h>

#include <functional>

#include "support/array_types.h"
#include "terms/atom.h"
#include "support/comma_separate.h"
#include "text/command_words.h"
#include "frontend/equation_dialog.h"
#include "terms/error.h"
#include "frontend/model_run_commands.h"
#include "terms/order.h"
#include "frontend/progress_box.h"
#include "frontend/property_dialogs.h"
#include "helpers/scripted_front_end.h"

namespace eng::testing {
namespace {

using Strings = std::vector<std::string>;

// Each layer adds one size, taken from the outside in: array(list(m),3) gives 3 for the array,
// then var for the list, and leaves m. An array term with a single argument is no layer, so it
// stays whole as the base.
TEST(ArrayTypes, LayersComeOffOutermostFirst) {
    const struct {
        const char* type;
        const char* base;
        const char* sizes;
    } cases[] = {
        {"array(list(m),3)", "m", "[3,var]"},
        {"list(array(kg/s,n))", "kg/s", "[var,n]"},
        {"m", "m", "[]"},
        {"array(m)", "array(m)", "[]"},
    };
    for (const auto& c : cases) {
        const ArrayLayers layers = analyze_array(T(c.type));
        EXPECT_TRUE(identical(layers.base, T(c.base))) << c.type;
        EXPECT_TRUE(identical(Term::list(layers.sizes), T(c.sizes))) << c.type;
    }
    const Term unbound = Term::var();
    const ArrayLayers layers = analyze_array(unbound);
    EXPECT_TRUE(identical(layers.base, unbound));
    EXPECT_TRUE(layers.sizes.empty());
}

// Elements are written without quotes, so 'a b' arrives as plain a b. An empty list and a list
// with an unbound tail give no result, not an empty text, so a caller has to test the result
// before using it.
TEST(CommaSeparate, JoinsWrittenElementsAndFailsForNoElements) {
    EXPECT_EQ(comma_separate(T("[3,var]")), "3,var");
    EXPECT_EQ(comma_separate(T("[n]")), "n");
    EXPECT_EQ(comma_separate(T("['a b',2]")), "a b,2");
    EXPECT_FALSE(comma_separate(T("[]")));
    EXPECT_FALSE(comma_separate(T("[1|_]")));
}

// The expected texts fix which arguments are braced and which go bare. The name 'Birth rate' is a
// bare word with a backslash, while the function max(x, y) keeps its space inside braces. Braces
// cannot hold an unbalanced brace, so a('x}') is sent with a backslash before it instead.
TEST(EquationDialog, CommandTexts) {
    const SendCase cases[] = {
        {"no functions", [] { return prepare_equation(T("[]")); }, "AttackGlobalVariable equation (fnDefs) {}"},
        {"functions", [] { return prepare_equation(T("['abs(x)','max(x, y)']")); },
         "AttackGlobalVariable equation (fnDefs) {{abs(x)} {max(x, y)}}"},
        {"create", [] { return create_equation(T("w"), T("equation_for"), T("'Birth rate'"), T("[i,j]"), T("[]")); },
         "create_equation w {equation_for} Birth\\ rate {i j} {}"},
        {"fill",
         [] {
             return fill_equation(T("'a*b'"), T("'1/yr'"), T("[3,4]"), T("param"), T("''"), T("''"), T("0"),
                                  T("'1.0e3'"));
         },
         "fill_equation a*b 1/yr {3 4} {param} {} {} {0} {1.0e3}"},
        {"fill, state with event pairs",
         [] {
             return fill_equation(T("[['on time',1],[stop,0]]"), T("''"), T("[]"), T("none"), T("d"), T("c"), T("''"),
                                  T("''"));
         },
         "fill_equation {{on\\ time 1} {stop 0}} {} {} {none} d c {} {}"},
        {"table", [] { return fill_table(T("node00004"), T("[[1,2],[3,4]]"), T("t")); },
         "fill_table node00004 {{{1} {2}} {{3} {4}}} t"},
        {"no table", [] { return fill_table(T("node00004"), T("''"), T("'{}'")); }, "fill_table node00004 {} {}"},
        {"effect units", [] { return redo_change_of_cause(T("int"), T("[]")); }, "RedoChangeOfCause {int} {}"},
        {"effect units and sizes", [] { return redo_change_of_cause(T("kg/m"), T("[3, 2]")); },
         "RedoChangeOfCause {kg/m} {3 2}"},
        {"effect units that hold a brace", [] { return redo_change_of_cause(T("a('x}')"), T("[2]")); },
         "RedoChangeOfCause a(x\\}) {2}"},
        {"destroy", [] { return destroy_equation(); }, "destroy_equation"},
    };
    for (const SendCase& c : cases) expect_sends(c);
}

// An item holds the arguments of role_texts, the name, and the base and sizes split from the type;
// the first and fourth arguments of input_link are not sent. A size that is itself a list counts
// as one size, so array(m,[3,4]) sends {[3,4]} with its brackets. The name '007' is read as a
// number and arrives as 7.
TEST(EquationDialog, InputsAreItemsOfRoleTextsNameBaseAndCommaSizes) {
    const SendCase cases[] = {
        {"no inputs", [] { return fill_inputs(T("[]")); }, "fill_inputs {}"},
        {"array of lists",
         [] { return fill_inputs(T("[input_link(arc00001,role_texts('Birth rate',b),x,s,array(list(m),3))]")); },
         "fill_inputs {{{Birth\\ rate b} {x} {m} {3,var}}}"},
        {"no layers, no role texts, name that reads as a number",
         [] {
             return fill_inputs(
                 T("[input_link(a,role_texts,'007',s,kg),input_link(b,role_texts(r),y,s,array(m,[3,4]))]"));
         },
         "fill_inputs {{{} {7} {kg} {}} {{r} {y} {m} {[3,4]}}}"},
        {"sizes from outside stay one word",
         [] { return fill_inputs(T("[input_link(a,role_texts,p,s,array(m,'}'))]")); },
         "fill_inputs {{{} {p} {m} \\}}}"},
    };
    for (const SendCase& c : cases) expect_sends(c);
    // The bad lists have an item that is no input_link, a second argument other than role_texts,
    // an unbound item or an unbound tail. Both functions must refuse them before anything is sent.
    for (const char* bad : {"[x]", "[input_link(a,b,c,d,e)]", "[input_link(a,1,c,d,e)]", "[_]", "[i|_]"}) {
        ScriptedFrontEnd fe;
        EXPECT_FALSE(fill_inputs(T(bad))) << bad;
        EXPECT_FALSE(get_from_list(T(bad))) << bad;
        EXPECT_TRUE(fe.commands().empty()) << bad;
    }
}

TEST(EquationDialog, InteractionReplyIsTheFrontEndsListElements) {
    // The dialog's own reply comes first. Tcl is then made to split it, which takes an empty reply
    // for storing the text, the count, and one reply per element.
    ScriptedFrontEnd fe({"result:ok {a b}", "result:", "result:2", "result:ok", "result:a b"});
    const auto reply = interact_equation();
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, (Strings{"ok", "a b"}));
    EXPECT_EQ(fe.commands().front(), "interact_equation");
}

// The seventeen values of a submodel, each with a text that shows its form.
const char* const disag_values =
    "[clear,'pic one.gif',nw,fixed,'per head',1.5,[3,'a b'],0.25,'A description','A {comment}',"
    "[[colour,red,green]],proc,'inc.h',['m.lib','x y'],'kg',0,1]";

// An empty reply is still split, and its count of 0 means the dialog was not answered. The two
// spaces before 1.5 and 0.25 are the separator and the blank a float is written with. Balanced
// braces stay as they are inside a braced word, as in {A {comment}}.
TEST(PropertyDialogs, DisaggregateSendsEachValueInItsForm) {
    ScriptedFrontEnd fe({"result:", "result:", "result:0"});
    const auto answer = tk_do_disag_dialog(T("w"), T("'Sub model'"), T(disag_values));
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->answered);
    EXPECT_EQ(fe.commands().front(),
              "Disaggregate w {Sub model} clear {pic one.gif} nw fixed {per head}  1.5 {3 a\\ b}  0.25 "
              "{A description} {A {comment}} {{colour red green}} {proc} {inc.h} {{m.lib} {x y}} kg 0 1");
}

// Values after the fourteenth are optional, so fourteen give a command that ends at {}. Fourteen
// followed by an unbound tail are refused like thirteen, because the list must be closed.
TEST(PropertyDialogs, DisaggregateTakesFourteenValuesOrMoreAndFailsOnFewer) {
    {
        ScriptedFrontEnd fe({"result:", "result:", "result:0"});
        ASSERT_TRUE(tk_do_disag_dialog(T("w"), T("s"), T("[a,b,c,d,e,1,[],2,f,g,[],h,i,[]]")));
        EXPECT_EQ(fe.commands().front(), "Disaggregate w {s} a b c d {e} 1 {} 2 {f} {g} {} {h} {i} {}");
    }
    ScriptedFrontEnd fe;
    EXPECT_FALSE(tk_do_disag_dialog(T("w"), T("s"), T("[a,b,c,d,e,1,[],2,f,g,[],h,i]")));
    EXPECT_FALSE(tk_do_disag_dialog(T("w"), T("s"), T("[a,b,c,d,e,1,[],2,f,g,[],h,i,[]|_]")));
    EXPECT_TRUE(fe.commands().empty());
}

// Replies are used up in order, so the script must follow the order of the splitting. The main
// reply takes six (itself, the store, the count 3, three elements), x y four, the list of rows
// four, the row 1 2 four and the row 3 three: twenty-one in all.
TEST(PropertyDialogs, DisaggregateAnswerSplitsTheLastTwoElements) {
    // The reply {x y} {{1 2} {3}}: chopped, then its last element's
    // elements each chopped again.
    ScriptedFrontEnd fe({"result:t {x y} {{1 2} {3}}",
                         "result:",
                         "result:3",
                         "result:t",
                         "result:x y",
                         "result:{1 2} {3}",
                         "result:",
                         "result:2",
                         "result:x",
                         "result:y",
                         "result:",
                         "result:2",
                         "result:1 2",
                         "result:3",
                         "result:",
                         "result:2",
                         "result:1",
                         "result:2",
                         "result:",
                         "result:1",
                         "result:3"});
    const auto answer = tk_do_disag_dialog(T("w"), T("s"), T("[a,b,c,d,e,1,[],2,f,g,[],h,i,[]]"));
    ASSERT_TRUE(answer);
    ASSERT_TRUE(answer->answered);
    EXPECT_EQ(answer->texts, Strings{"t"});
    EXPECT_EQ(answer->second_last, (Strings{"x", "y"}));
    EXPECT_EQ(answer->last, (std::vector<Strings>{{"1", "2"}, {"3"}}));
    // As a term the answer is one list: the texts, then second_last and last as nested lists. An
    // unanswered dialog becomes the empty list.
    EXPECT_TRUE(identical(disag_answer_term(*answer), T("[\"t\",[\"x\",\"y\"],[[\"1\",\"2\"],[\"3\"]]]")));
    EXPECT_TRUE(identical(disag_answer_term(DisagAnswer{}), T("[]")));
}

// The relation dialog reads two elements as first and second, and a reply of one element gives no
// answer. The text item dialog needs only the first and keeps the others in rest, so a b c gives
// a, then b and c.
TEST(PropertyDialogs, RelationAndTextItemDialogs) {
    {
        ScriptedFrontEnd fe({"result:a b", "result:", "result:2", "result:a", "result:b"});
        const auto answer = tk_do_relation_dialog(T("w"), T("'Link {1}'"), T("influence"), T("[use_sofar,weight]"),
                                                  T("[1,'0.5']"), T("''"));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->first, "a");
        EXPECT_EQ(answer->second, "b");
        EXPECT_TRUE(answer->rest.empty());
        EXPECT_EQ(fe.commands().front(), "RelationCheck w {Link {1}} influence {{use_sofar} {weight}} {{1} {0.5}} {}");
    }
    {
        ScriptedFrontEnd fe({"result:a", "result:", "result:1", "result:a"});
        EXPECT_FALSE(tk_do_relation_dialog(T("w"), T("c"), T("relation"), T("[]"), T("[]"), T("x")));
    }
    {
        ScriptedFrontEnd fe({"result:a b c", "result:", "result:3", "result:a", "result:b", "result:c"});
        const auto answer = tk_do_text_item_dialog(T("w"), T("'Note'"), T("[10,-5]"));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->first, "a");
        EXPECT_EQ(answer->rest, (Strings{"b", "c"}));
        EXPECT_EQ(fe.commands().front(), "TextCheckAndSet w {Note} {{10} {-5}}");
    }
    {
        ScriptedFrontEnd fe({"result:", "result:", "result:0"});
        EXPECT_FALSE(tk_do_text_item_dialog(T("w"), T("n"), T("[0,0]")));
    }
}

// The share is capped, so three times the nominal count still gives 100. An eighth and a half are
// exact in binary, which allows comparison with EXPECT_EQ.
TEST(ProgressBox, PercentIsTheShareOfTheNominalAtomTableInUse) {
    EXPECT_EQ(atom_table_percent(nominal_atom_capacity / 8), 12.5);
    EXPECT_EQ(atom_table_percent(nominal_atom_capacity / 2), 50.0);
    EXPECT_EQ(atom_table_percent(nominal_atom_capacity), 100.0);
    EXPECT_EQ(atom_table_percent(nominal_atom_capacity * 3), 100.0);
    EXPECT_EQ(trim_float(Term::flt(atom_table_percent(nominal_atom_capacity / 8))), " 12.5");
    EXPECT_EQ(trim_float(Term::flt(atom_table_percent(nominal_atom_capacity / 2))), " 50.0");
}

TEST(ProgressBox, CommandTexts) {
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(5));
    EXPECT_TRUE(tk_start_progress_dialogue(T("w")));
    // Every atom of the commands is interned by the first fill.
    EXPECT_TRUE(tk_update_infobox(T("reading_file"), T("[]")));
    // The percentage depends on how many atoms exist when the command is built. Counting after one
    // fill and then repeating the same fill keeps the count still, so the exact text can be
    // expected.
    const std::string expected_percent = *trim_float(Term::flt(atom_table_percent(interned_atom_count())));
    EXPECT_TRUE(tk_update_infobox(T("reading_file"), T("[]")));
    EXPECT_TRUE(tk_update_infobox(T("writing_node"), T("['Birth rate',3]")));
    EXPECT_TRUE(tk_finish_progress_dialogue());
    const Strings sent = fe.commands();
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0], "OpenProgressBox w");
    EXPECT_EQ(sent[2], "FillProgressBox reading_file {} " + expected_percent);
    // New atoms in this call may move the percentage, so only the start is compared; rfind with
    // position 0 matches nowhere else.
    EXPECT_EQ(sent[3].rfind("FillProgressBox writing_node {Birth\\ rate 3}  ", 0), 0u) << sent[3];
    EXPECT_EQ(sent[4], "CloseProgressBox");
}

// Integers go out as they are, but the float 1.5 brings its own leading blank, hence the two
// spaces in UpdateDisplay.
TEST(ModelAndRunCommands, CommandTexts) {
    const SendCase cases[] = {
        {"alter", [] { return tk_alter_model(T("node00001")); }, "AlterModel node00001"},
        {"scrub", [] { return tk_scrub_run(T("node00001"), T("0")); }, "ScrubRun node00001 0"},
        {"helpers", [] { return tk_kill_helpers(T("node00001")); }, "DestroyHelpers node00001"},
        {"display", [] { return update_tk_variable(T("a"), T("2"), T("1.5")); }, "UpdateDisplay a 2  1.5"},
        {"graph", [] { return tk_clear_graph(T("g")); }, "ClearGraph g"},
        {"times", [] { return tk_update_sim_display(T("0"), T("10"), T("1")); }, "UpdateTimes 0 10 1"},
    };
    for (const SendCase& c : cases) expect_sends(c);
}

}  // namespace
}  // namespace eng::testing
