// The judging of the equation dialog's replies end to end: the probe under
// the test front end, on a model built through the vocabulary goals.  Each
// table runs its replies in one engine, in order, and compares what each
// printed: the questions asked on the way, then the outcome.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// top (node00001, equations with units) holds the variable y (node00002,
// function node00003) fed by the variables a, b and c (units kg, arcs
// arc00005 to arc00007), the event e (node00010, function node00011) and
// the state s (node00012, function node00013).  ExpandMessage gives a
// label key back in angle brackets.  Query prints its question and
// answers the next of ::answers, or the first button when none is left.
// `judge` prints a goal's outcome R, fail, or what it raised.
const std::string prelude = R"TCL(
    fe::record_bindings
    proc PrefValue {name key} { return 0 }
    proc ExpandMessage {key} {
        if {$key eq "prolog_misparse"} { return "misparse: %s|%s|%s" }
        return "<$key>"
    }
    set answers {}
    proc Query {message icon parent extra buttons} {
        puts [list Query $message $icon $parent $buttons]
        if {$::answers eq {}} { return [lindex $buttons 0] }
        set answer [lindex $::answers 0]
        set ::answers [lrange $::answers 1 end]
        return $answer
    }
    proc judge {goal} {
        fe::record_bindings
        set fe::last_bindings {}
        set answer [fe::call $goal]
        if {$answer eq "exit"} {
            puts [regsub -all {_[0-9]+} [dict get $fe::last_bindings R] _]
        } elseif {$answer eq "fail"} {
            puts fail
        } else {
            regsub { calling .*$} $answer {} raised
            puts "raised [regsub -all {_[0-9]+} [string trim $raised "{}"] _]"
        }
    }
    fe::start $ENGINE
    interp alias {} component {} fe::component
    interp alias {} feeds {} fe::feeds
    fe::build [concat\
        {{is_new_part_of(node00001, root)} {has_new_class(node00001, submodel)}
         {has_new_class_refinement(node00001, of(name, top))}
         {has_new_class_refinement(node00001, of(eqn_units, 'Yes'))}}\
        [component node00002 node00003 arc00001 variable y]\
        [component node00004 node00005 arc00002 variable a]\
        {{has_new_class_refinement(node00005, of(units, kg))}}\
        [component node00006 node00007 arc00003 variable b]\
        {{has_new_class_refinement(node00007, of(units, kg))}}\
        [component node00008 node00009 arc00004 variable c]\
        {{has_new_class_refinement(node00009, of(units, kg))}}\
        [feeds arc00005 node00004 node00003] [feeds arc00006 node00006 node00003]\
        [feeds arc00007 node00008 node00003]\
        [component node00010 node00011 arc00008 event e]\
        [component node00012 node00013 arc00009 state s]\
        {{assertz(baseline(kg, kg))} {assertz(baseline(s, s))}
         {assertz(unit_definition(g, kg / 1000))} {assertz(unit_definition(percent, 1 / 100))}}] drained
)TCL";

// The input records of y's function node, as get_input_info/2 lists them.
std::string link(const std::string& name, const std::string& arc, const std::string& param) {
    // `name` fills only the role text, while `param` is the name an equation uses for the input.
    // Keeping them apart lets the rename test expect link("a", "arc00005", "z"), where the
    // parameter is z and the role text still says a. The pieces are joined without quotes or
    // spaces, because the result is compared with printed output character by character; a name
    // that Prolog prints in quotes would have to be passed in already quoted.
    return "input_link(id(" + arc + ",none,in_hierarchy),role_texts(" + name +
           ",'/none/',in_hierarchy,'/none/')," + param + ",kg,kg)";
}
// These strings must stay above `listed`, which is built from them when the namespace's constants
// are initialised in order of definition.
const std::string link_a = link("a", "arc00005", "a"), link_b = link("b", "arc00006", "b"),
                  link_c = link("c", "arc00007", "c");
// The order a, b, c is part of what is expected. Rename replies count positions in it from 0, so
// "0" picks a, "1" picks b and "3" is already past the end.
const std::string listed = "[" + link_a + "," + link_b + "," + link_c + "]";

// One row of a table, filled by position, so the order of the fields matters. Rows are not
// independent: asserted defaults stay for the rows after them, and an input removed by one row is
// gone for the next. Moving a row, or adding one in the middle, can therefore change what later
// rows should print.
struct ReplyCase {
    // Shown only when the row's comparison fails; it never reaches the script.
    const char* what;
    // Asserted in front of the exchange's earlier defaults before the reply,
    // as the exchange does; "" asserts nothing.
    const char* defaults;
    // The function node the reply is meant for, put into the goals as a bare atom: node00003 for
    // the variable y, node00011 for the event e, node00013 for the state s.
    const char* holder;
    // The inputs: a list, or "" for the holder's own as listed.
    const char* inputs;
    // The reply as the text of a Prolog list, written in raw strings so that its own quotes and
    // backslashes arrive unchanged. Its length sets how it is judged: seven items make an
    // equation, five a rule effect, eight a rule entry, three an input rename and two a table
    // page.
    const char* reply;
    // The answers to the questions the reply asks ("" for the first button).
    const char* answers;
    // What the reply printed: its questions, then its outcome.
    std::string printed;
};

// The text as one Tcl word, whatever braces and backslashes it holds.
std::string tcl_quoted(const std::string& text) {
    // A double-quoted word is used rather than a braced one because a reply may hold an unmatched
    // brace, as "1 {5" does, and Tcl could not find the end of a braced word around that.
    std::string word = "\"";
    for (char ch : text) {
        // Inside double quotes Tcl would run [...] as a command, replace $name, and end the word
        // at a quote, and replies are full of brackets and quotes. The text ["5"] becomes
        // \[\"5\"\] and reads back as it was. Escaping the braces does not alter the value, and
        // the backslash must be in the set so that a reply's own \" survives as two characters.
        if (std::string_view("\\{}[]$\"").find(ch) != std::string_view::npos) word += '\\';
        word += ch;
    }
    return word + "\"";
}

// Runs the cases in order in one engine, after the goals of `setup`, and
// checks what each printed.
void expect_judged(const std::vector<ReplyCase>& cases, const std::string& setup = "") {
    // `setup` follows the prelude because its goals need the started engine and the built model.
    // All the cases are then added to this one script.
    std::string script = prelude + setup + "\n";
    for (const ReplyCase& c : cases) {
        // Tests the first character, so "" adds no line. The text supplies both arguments of the
        // fact: "1-[3], []" gives def_unit_and_index_type_list_are(1-[3], []). The surrounding Tcl
        // braces keep its square brackets from being run as commands, which holds as long as any
        // braces in the text are balanced.
        if (*c.defaults) script += "fe::call {asserta(def_unit_and_index_type_list_are(" + std::string(c.defaults) + "))}\n";
        // Set for each row, even to an empty list, so that answers an earlier row left unused
        // cannot answer this row's questions.
        script += "set answers {" + std::string(c.answers) + "}\n";
        // "I" is a Prolog variable here, bound by the listing goal put in front. "" and "[]"
        // differ: the first takes the holder's inputs from the model, the second says there are
        // none.
        const std::string inputs = *c.inputs ? c.inputs : "I";
        const std::string listing = *c.inputs ? "" : "get_input_info(" + std::string(c.holder) + ", I), ";
        // The outcome variable must be called R, because `judge` looks up that name in the
        // recorded bindings. A row with inputs "[]" yields a goal such as
        // update_equation(node00003, [], ["", ...], R), quoted as a single argument for `judge`.
        script += "judge " + tcl_quoted(listing + "update_equation(" + c.holder + ", " + inputs + ", " + c.reply + ", R)") +
                  "\n";
        // Ends the row's output. A newline alone would not do, since a row that asks questions
        // prints several lines.
        script += "puts --\n";
    }
    // The whole table runs before anything is compared, so a script that stops early shows up as
    // missing pieces in the count below.
    const std::string output = run_front_end(script + "fe::finish\n", true).output;
    std::vector<std::string> printed;
    // Each piece runs up to the next marker, and the search resumes 3 characters on, past "--\n".
    // For "fail\n--\n" the marker is found at 5, the piece is "fail\n" and the next search starts
    // at 8. Anything printed before the first row would land in the first piece, and anything
    // after the last marker is dropped.
    for (std::size_t start = 0, end; (end = output.find("--\n", start)) != std::string::npos; start = end + 3)
        printed.push_back(output.substr(start, end - start));
    // Must be fatal: the loop below indexes `printed` by row, and would read past its end if the
    // script had stopped early. The whole output is shown, as the last thing printed tells where
    // that happened. ASSERT_EQ returns from the enclosing function, which is why this helper
    // returns void.
    ASSERT_EQ(printed.size(), cases.size()) << output;
    // The pieces keep the newline of their last line, while the tables leave it out, so it is
    // added here. EXPECT_EQ lets the remaining rows be checked after a mismatch.
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(printed[i], cases[i].printed + "\n") << cases[i].what;
}

// Both arguments of the defaults fact: a units-dimensions pair left open, and an empty list of
// index types. Rows use it to start an exchange, or to put unconstrained defaults in front of a
// stricter set asserted by an earlier row.
const char* none = "_-_, []";

// The first row has to stay first: its reply has a valid length and kind and fails only because no
// defaults have been asserted in this engine yet. The second row asserts them for the rest. The
// last row is accepted with the same seven items and kind -1, which shows that the failures before
// it come from the length or the kind (the third item) and not from the setting.
TEST(ReplyValidationFrontEnd, EquationRepliesOfOtherLengthsOrKindsGiveNoOutcome) {
    expect_judged({
        {"outside an exchange", "", "node00003", "[]", R"r(["", "", "0", "", "", "", ""])r", "", "fail"},
        {"four texts", none, "node00003", "[]", R"r(["", "", "0", ""])r", "", "fail"},
        {"six texts", "", "node00003", "[]", R"r(["", "", "0", "", "", ""])r", "", "fail"},
        {"nine texts", "", "node00003", "[]", R"r(["", "", "0", "", "", "", "", "", ""])r", "", "fail"},
        {"a kind without a row", "", "node00003", "[]", R"r(["", "", "5", "", "", "", ""])r", "", "fail"},
        {"a kind that is no number", "", "node00003", "[]", R"r(["", "", "x", "", "", "", ""])r", "", "fail"},
        {"the same reply with kind -1", "", "node00003", "[]", R"r(["", "", "-1", "", "", "", ""])r", "",
         "eqn_accepted(-1,'',_,'','',_,'','','','',[])"},
    });
}

// Several rows come in pairs that fix which error wins. "a + 1" is a units mismatch for kind 0,
// but for kind 2, which takes no inputs, naming a is reported instead. "[5, 6]" with units "kg +"
// is a syntax error in the units under open defaults, but under the defaults 1-[] the dimensions
// are refused first, before the units are complained about.
TEST(ReplyValidationFrontEnd, EquationRepliesAreAcceptedOrRefusedByTheFirstError) {
    // The last two rows depend on the goals passed as `setup` at the end of this call, which
    // declare f as a function of one real and give it table data. f(1) + f(2) lists f/1 once, and
    // f(table(1)) turns the sixth field of the outcome from an unbound variable, printed as _,
    // into 1.
    expect_judged(
        {
            {"all empty keeps the inputs without a question", none, "node00003", "",
             R"r(["", "", "0", "", "", "", ""])r", "", "eqn_accepted(0,'',_,'','',_,'','','',''," + listed + ")"},
            {"all empty against default dimensions", "1-[3], []", "node00003", "[]",
             R"r(["", "", "0", "", "", "", ""])r", "", "user_advice_generated(mismatched_arrays(array(1,3),[3],[]))"},
            {"all empty against a channel's empty dimensions; units 1 for a parameter", "cond_spec-[], []",
             "node00003", "[]", R"r(["", "", "2", "", "", "", ""])r", "", "eqn_accepted(2,'','','',1,_,'','','','',[])"},
            {"a plain parameter needs both bounds", none, "node00003", "[]", R"r(["5", "", "1", "", "", "", ""])r", "",
             "user_advice_generated(field_needs_value('<minval>'))"},
            {"an event's file parameter needs one bound", "", "node00011", "[]",
             R"r(["5", "", "1", "", "", "", ""])r", "",
             "user_advice_generated(some_field_needs_value(['<maxval>','<minval>']))"},
            {"one bound given makes an event's bound type boolean", "", "node00011", "[]",
             R"r(["5", "", "1", "", "", "0", ""])r", "", "eqn_accepted(1,5,'','5',boolean,_,0,'','','',[])"},
            {"a kind without inputs naming one", "", "node00003", "", R"r(["a * 2", "", "2", "", "", "", ""])r", "",
             "user_advice_generated(bad_link_use(a))"},
            {"naming an input outweighs a compile error", "", "node00003", "", R"r(["a + 1", "", "2", "", "", "", ""])r",
             "", "user_advice_generated(bad_link_use(a))"},
            {"the compile error where inputs are allowed", "", "node00003", "",
             R"r(["a + 1", "", "0", "", "", "", ""])r", "",
             "user_advice_generated(mismatched_units(+,a+1,[kg,const_int],[real,real]))"},
            {"an unreadable equation", "", "node00003", "[]", R"r(["5 +", "", "0", "", "", "", ""])r", "",
             "user_advice_generated(bad_syntax('Equation','misparse: unexpected end of file|5 +|'))"},
            {"a condition spec where none is due", "_-_, [int]", "node00003", "[]",
             R"r(["index(1) is 2", "", "0", "", "", "", ""])r", "", "user_advice_generated(misplaced_cond_spec)"},
            {"a condition spec where one is due", "cond_spec-[], [int]", "node00003", "[]",
             R"r(["index(1) is 2", "", "0", "", "", "", ""])r", "",
             "eqn_accepted(0,index(1) is 2,'','index(1) is 2',cond_spec,_,'','','','',[])"},
            {"a truth value bounded by numbers", none, "node00003", "[]", R"r(["1 < 2", "", "0", "", "", "0", ""])r",
             "", "user_advice_generated(minmax_wrong(boolean))"},
            {"a dimension of size 1", "", "node00003", "[]", R"r(["[5]", "", "0", "", "", "", ""])r", "",
             "user_advice_generated(bad_array_size([5],1))"},
            {"a dimension of variable length", "", "node00003",
             "[input_link(id(u, none, in_hierarchy), t, [u], array(kg, _), array(kg, _))]",
             R"r(["[u]", "", "0", "", "", "", ""])r", "", "user_advice_generated(expr_denotes_list)"},
            {"unreadable units", "", "node00003", "[]", R"r(["[5, 6]", "kg +", "0", "", "", "", ""])r", "",
             "user_advice_generated(bad_syntax('Units','misparse: unexpected end of file|''kg'' +|'))"},
            {"unreadable units with dimensions other than the defaults", "1-[], []", "node00003", "[]",
             R"r(["[5, 6]", "kg +", "0", "", "", "", ""])r", "", "user_advice_generated(mismatched_arrays(1,[],[2]))"},
            {"bounds, description and comment kept; a comment 12 stays an atom", none, "node00003", "[]",
             R"r(["5 * 2", "", "0", "desc", "12", "0", "100"])r", "",
             "eqn_accepted(0,5*2,'','5 * 2',int,_,0,100,desc,'12',[])"},
            {"array units", "", "node00003", "[]", R"r(["[5, 6]", "", "0", "", "", "", ""])r", "",
             "eqn_accepted(0,[5,6],'','[5, 6]',array(int,2),_,'','','','',[])"},
            {"the spec loses its backslashes", "", "node00003", "[]", R"r(["2 =\\= 3", "", "0", "", "", "", ""])r",
             "", "eqn_accepted(0,2==3,'','2 == 3',boolean,_,'','','','',[])"},
            {"a user function called twice is listed once", "", "node00003", "[]",
             R"r(["f(1) + f(2)", "", "0", "", "", "", ""])r", "",
             "eqn_accepted(0,f(1)+f(2),[f/1],'f(1) + f(2)',1,_,'','','','',[])"},
            {"a table call marks the table", "", "node00003", "[]", R"r(["f(table(1))", "", "0", "", "", "", ""])r",
             "", "eqn_accepted(0,f(table(1)),[f/1],'f(table(1))',1,1,'','','','',[])"},
        },
        R"TCL(fe::build {
            {assertz(function('Local', f, real, [real]))}
            {assertz(table_data_is([file=f, data=d, indices=[], current=[1, 2], units=const_int, bounds=[int], dims=[2]]))}
        })TCL");
}

// A units question answered ok passes to the next candidate; cancel keeps
// the typed units and refuses them.  Dimensionless units with a factor are
// warned about before the equation is accepted.
TEST(ReplyValidationFrontEnd, UnitsQuestionsAndWarningsComeBeforeTheOutcome) {
    // Both of the first two rows ask this, because 5.5 has units 1 and the typed units are
    // boolean. `Query` prints its arguments as a Tcl list, hence the braces around a message with
    // spaces, and leaves out its `extra` argument.
    const std::string question = "Query {replace_units 1 boolean} question fill_equation {ok cancel}\n";
    // In the last row 0.01 comes from the prelude's definition of percent as 1 / 100. That row
    // answers "cancel" and the equation is still accepted, so the warning's answer does not decide
    // the outcome. The comparison is exact, down to the space printed before a decimal number, as
    // in "(0, 5.5".
    expect_judged({
        {"ok takes the value's units", none, "node00003", "[]", R"r(["5.5", "boolean", "0", "", "", "", ""])r", "ok",
         question + "eqn_accepted(0, 5.5,'','5.5',1,_,'','','','',[])"},
        {"cancel refuses the typed units", "", "node00003", "[]", R"r(["5.5", "boolean", "0", "", "", "", ""])r",
         "cancel", question + "user_advice_generated(bad_type_conversion(1,boolean))"},
        {"a scale factor", "", "node00003", "[]", R"r(["0.5", "percent", "0", "", "", "", ""])r", "cancel",
         "Query {is_scale_factor percent \\ 0.01} warning top ok\n"
         "eqn_accepted(0, 0.5,'','0.5',percent,_,'','','','',[])"},
    });
}

// The question's ok removes the influence from the model at once; a later
// cancel keeps the dialog open with the input list as it then stands.
TEST(ReplyValidationFrontEnd, UnusedInputsAreOfferedOneAtATime) {
    // The rows build on each other. "5" uses none of a, b and c; ok removes a, cancel at b stops
    // the asking, so c is never offered and b and c remain. The second row therefore lists just
    // those two and uses both. In the third, b * 2 leaves c over, and as kind 0 allows inputs the
    // question is extra_links instead of unwanted_links.
    expect_judged({
        {"ok, then cancel", none, "node00003", "", R"r(["5", "", "2", "", "", "", ""])r", "ok cancel",
         "Query {unwanted_links a} question fill_equation {ok cancel}\n"
         "Query {unwanted_links b} question fill_equation {ok cancel}\n"
         "input_list_changed_to([" + link_b + "," + link_c + "])"},
        {"the inputs left, used", "", "node00003", "", R"r(["b + c", "", "0", "", "", "", ""])r", "",
         "eqn_accepted(0,b+c,'','b + c',kg,_,'','','',''," "[" + link_b + "," + link_c + "])"},
        {"extra inputs where they are allowed", "", "node00003", "", R"r(["b * 2", "", "0", "", "", "", ""])r",
         "ok", "Query {extra_links c} question fill_equation {ok cancel}\n"
               "eqn_accepted(0,b*2,'','b * 2',kg,_,'','','','',[" + link_b + "])"},
    });
}

// The items begin with the effect, the trigger and the effect's units. The effect is judged before
// the units: with "5 +" and "kg +" both unreadable, only the effect is reported. A trigger that
// reads as a number becomes one, so "3" gives 3 while "e" stays an atom.
TEST(ReplyValidationFrontEnd, RuleRepliesCheckOnlyTheEffectAndItsUnits) {
    // Follows the prelude's text for prolog_misparse: the reader's message, then the input before
    // and after the place where reading stopped, the latter empty at the end of the text. The
    // opening quote belongs to the printed atom, so each use must close it, and quotes inside the
    // atom are doubled, as in ''kg''.
    const std::string misparse = "'misparse: unexpected end of file|";
    // The last row shows how an eight-item entry is rearranged. Items four to eight are "1", "12",
    // "note", "abc" and "2"; the outcome puts 1 first, then the bounds abc and 2, then 12 and
    // note. abc passes although it is no number, and the input list comes back as it was given.
    expect_judged({
        {"outside an exchange", "", "node00013", "[]", R"r(["", "3", "", "", ""])r", "", "fail"},
        {"an empty effect", none, "node00013", "[]", R"r(["", "3", "", "", ""])r", "",
         "new_effect_accepted(3,'','',any-[])"},
        {"a trigger that is no number", "", "node00013", "[]", R"r(["", "e", "", "", ""])r", "",
         "new_effect_accepted(e,'','',any-[])"},
        {"an effect with its units", "", "node00013", "[]", R"r(["[5, 6]", "e", "", "", ""])r", "",
         "new_effect_accepted(e,'[5, 6]',[5,6],int-[2])"},
        {"unreadable units are the reader's text alone", "", "node00013", "[]", R"r(["5", "e", "kg +", "", ""])r",
         "", "user_advice_generated(" + misparse + "''kg'' +|')"},
        {"an unreadable effect", "", "node00013", "[]", R"r(["5 +", "e", "kg +", "", ""])r", "",
         "user_advice_generated(bad_syntax('Rule outcome'," + misparse + "5 +|'))"},
        {"a compile error", "", "node00013", "[]", R"r(["zz", "e", "", "", ""])r", "",
         "user_advice_generated(undefined_parameter(zz))"},
        {"units that do not fit", "", "node00013", "[]", R"r(["5", "e", "kg", "", ""])r", "",
         "user_advice_generated(mismatched_dimensions(kg,kg,int,int))"},
        {"a rule entry whose effect is refused", "", "node00013", "[]",
         R"r(["zz", "e", "", "1", "12", "note", "abc", ""])r", "", "user_advice_generated(undefined_parameter(zz))"},
        {"a rule entry passes its bounds unchecked", "", "node00013", "[input_link(i, r, q, 1, 1)]",
         R"r(["5", "e", "", "1", "12", "note", "abc", "2"])r", "",
         "rule_list_accepted(e,'5',5,int-[],1,abc,2,12,note,[input_link(i,r,q,1,1)])"},
    });
}

// A reply holds a position, a name and units, and the rows fix the order of the checks: the name
// is read, its brackets are compared with the source, and then the units are looked at. "[z]" with
// units s reports the brackets although s does not fit kg either. A position past the list simply
// fails, while a negative one or one that is no number raises an error, which `judge` prints
// without the goal it came from.
TEST(ReplyValidationFrontEnd, InputRenamesCheckBracketsThenUnits) {
    // No row asserts defaults, so unlike equation and rule replies a rename is judged without
    // them. In the array row only the unit inside the array changes: array(g,3) with "kg" gives
    // array(kg,3), which fits because the prelude defines g from kg. s and kg are separate
    // baselines, so they cannot be converted.
    expect_judged({
        {"the first of three renamed", "", "node00003", "", R"r(["0", "z", ""])r", "",
         "input_list_changed_to([" + link("a", "arc00005", "z") + "," + link_b + "," + link_c + "])"},
        {"a position past the list", "", "node00003", "", R"r(["3", "z", ""])r", "", "fail"},
        {"a position that is no number", "", "node00003", "", R"r(["x", "z", ""])r", "",
         "raised error(type_error(integer,x),_)"},
        {"a negative position", "", "node00003", "", R"r(["-1", "z", ""])r", "",
         "raised error(domain_error(not_less_than_zero,-1),_)"},
        {"new units keep the source's layers", "", "node00003", "[input_link(i, r, q, array(g, 3), array(g, 3))]",
         R"r(["0", "[z]", "kg"])r", "", "input_list_changed_to([input_link(i,r,[z],array(g,3),array(kg,3))])"},
        {"brackets that do not fit come before the units", "", "node00003", "", R"r(["1", "[z]", "s"])r", "",
         "user_advice_generated(wrong_bracket_count('<ip_name>',[z],'an array of single values','a single "
         "value',z))"},
        {"units the source cannot be used in", "", "node00003", "", R"r(["1", "z", "s"])r", "",
         "user_advice_generated(mismatched_dimensions(s,s,kg,kg))"},
        {"an unreadable name; the units are not read", "", "node00003", "", R"r(["1", "z +", "s +"])r", "",
         "user_advice_generated(bad_syntax('<param>','misparse: unexpected end of file|''z'' +|'))"},
        {"unreadable units", "", "node00003", "", R"r(["1", "z", "s +"])r", "",
         "user_advice_generated(bad_syntax('<in_units>','misparse: unexpected end of file|''s'' +|'))"},
        {"a scale factor is warned about", "", "node00003", "[input_link(i, r, q, 1, 1)]",
         R"r(["0", "z", "percent"])r", "",
         "Query {is_scale_factor percent \\ 0.01} warning top ok\n"
         "input_list_changed_to([input_link(i,r,z,1,percent)])"},
    });
}

// The second item is a flat list of position and value pairs for a table: "1 10 3 30" sets
// positions 1 and 3, the gap at 2 is filled with 0, and the result is current=[10,0,30] with
// dims=[3]. A graph keeps its values as atoms, unread, and takes its data from the three items
// after '/graph/', its dims from the next and its indices from the last two.
TEST(ReplyValidationFrontEnd, TablePagesGiveTheTableDataRecord) {
    // Two kinds of refusal are kept apart. A first item of the wrong shape just fails, without a
    // message for the user. Once its shape is right, bad values give bad_table_data with the
    // reason: a number mixed with "true", or text such as "1 {5" that is not a well-formed Tcl
    // list.
    expect_judged({
        {"a graph", "", "node00003", "[]", R"r(["['/graph/', a, b, c, d, e, f]", "0 1 2"])r", "",
         "table_spec_changed_to([file='/graph/',data=[a,b,c],indices=[e,f],current=['0','1','2'],units=1,"
         "bounds=1,dims=d])"},
        {"a graph of three items", "", "node00003", "[]", R"r(["['/graph/', a, b, c]", "0 1 2"])r", "", "fail"},
        {"a table", "", "node00003", "[]", R"r(["[f, d, i]", "1 10 3 30"])r", "",
         "table_spec_changed_to([file=f,data=d,indices=[i],current=[10,0,30],units=const_int,bounds=[int],"
         "dims=[3]])"},
        {"a table of one item", "", "node00003", "[]", R"r(["[f]", "1 10"])r", "", "fail"},
        {"no list", "", "node00003", "[]", R"r(["f", "1 10"])r", "", "fail"},
        {"no table text", "", "node00003", "[]", R"r(["", "1 10"])r", "", "fail"},
        {"data the reader refuses", "", "node00003", "[]", R"r(["[f, d]", "1 10 2 {\"true\"}"])r", "",
         "user_advice_generated(bad_table_data('Data units mismatch.'))"},
        {"data the front end cannot split", "", "node00003", "[]", R"r(["[f, d]", "1 {5"])r", "",
         "user_advice_generated(bad_table_data('unmatched open brace in list'))"},
    });
}

}  // namespace
}  // namespace eng::testing
