// Opening the equation dialog: what the four commands carry for each kind
// of component, and the dialogs that do not open.
#include <gtest/gtest.h>

#include "dialog/dialog_opening.h"
#include "dialog/index_names.h"
#include "dialog/reply_kinds.h"
#include "opening_model_fixture.h"

namespace eng::testing {
namespace {

// Each test builds a component, opens the dialog on its function node in the window .c1 and
// compares the commands sent. Every call of opened or command opens the dialog anew, so a test may
// change the component between two calls.
class DialogOpening : public OpeningModelTest {
public:
    // Pass false for a dialog that must not open; the list of commands is then empty.
    Strings opened(const Term& holder, bool expected = true) {
        return commands_of([&] { return do_equation_dialog(A(".c1"), holder); }, expected);
    }
    // The command of the opening that begins with the word.
    std::string command(const Term& holder, const std::string& word) {
        // The blank after the word keeps a longer command name with the same beginning from
        // matching. It also means that a command without arguments, such as destroy_equation, is
        // not found this way.
        for (const std::string& c : opened(holder))
            if (c.rfind(word + " ", 0) == 0) return c;
        return "none";
    }
    static std::string id(const Term& t) { return t.deref().as_atom().text(); }
};

// The last word of create_equation for a component that sees only the top model's enumeration. The
// brackets carry backslashes because the type is one element of a Tcl list.
const std::string colour_types = "{colour-\\[red,green\\]}";

TEST_F(DialogOpening, AVariableSendsItsEquationUnitsAndAnEmptyTable) {
    const Term fn = holder("b", "variable", {{"spec", "'a*2'"}, {"units", "kg"}});
    // Empties the log of what building the component wrote, so that the last check speaks of the
    // opening alone.
    drain_log();
    // After fill_equation come the equation, the unit, the array sizes, a number that is -1 for
    // the flow below and 0 elsewhere, the description, the comment, and the lower and upper
    // bounds.
    EXPECT_EQ(opened(fn), (Strings{"create_equation .c1 {equation_for} b {} " + colour_types,
                                   "fill_equation a*2 kg {} {0} {} {} {} {}", "fill_table " + id(fn) + " {} {}",
                                   "destroy_equation"}));
    EXPECT_TRUE(nothing_logged());
}

TEST_F(DialogOpening, TheDialogKindFollowsTheHostsClassStateFirst) {
    struct Case {
        const char* cls;
        const char* kind;
    } cases[] = {
        {"variable", "equation_for"}, {"compartment", "init_val_for"}, {"event", "cause_for"},
        {"state", "rules_for"},       {"creation", "init_val_for"},
    };
    // The holders have no spec, so this also shows that a dialog opens on an empty component, a
    // state included.
    for (const Case& c : cases) {
        const Term fn = holder(std::string("x_") + c.cls, c.cls);
        EXPECT_EQ(command(fn, "create_equation"),
                  std::string("create_equation .c1 {") + c.kind + "} x_" + c.cls + " {} " + colour_types)
            << c.cls;
    }
}

// The function node sits in the arc itself, so the arc is the host: the title takes the arc's
// name, and the description and comment come from the arc's attributes, not from the function
// node.
TEST_F(DialogOpening, AFlowsDescriptionAndCommentAreItsAttributes) {
    const Term from = named("c1", "compartment", top), to = named("c2", "compartment", top);
    const Term flow = arc("f", from, to, "flow");
    name_arc(flow, A("f"));
    EXPECT_TRUE(has_new_attribute(flow, of("description", A("water out"))));
    EXPECT_TRUE(has_new_attribute(flow, of("comment", A("{see}"))));
    const Term fn = node("f_fn", "function", flow);
    refine(fn, "spec", A("c1/10"));
    EXPECT_EQ(opened(fn), (Strings{"create_equation .c1 {equation_for} f {} " + colour_types,
                                   "fill_equation c1/10 {} {} {-1} water\\ out \\{see\\} {} {}",
                                   "fill_table " + id(fn) + " {} {}", "destroy_equation"}));
}

// The state s is fed by the events e1 and e2; it holds rules for reset...,
// e2 and e3, which no longer feeds it.
TEST_F(DialogOpening, AStateSendsOneEffectPerEventChoice) {
    // In each rule the effect comes first and the event second. The sent list turns this round:
    // reset... with 0, e1 with an empty effect because no rule names it, e2 with go + 1. The rule
    // for e3 is dropped.
    const Term s = component("s", "state", {{"spec", "(on('0', 'reset...'), (on('go + 1', e2), on(stop, e3)))"}});
    // The influence arcs end at the state's function node, and these arcs decide which events are
    // offered.
    for (const char* e : {"e1", "e2"}) arc(std::string(e) + ">s", component(e, "event"), fn_of(s), "influence");
    EXPECT_EQ(command(fn_of(s), "fill_equation"), "fill_equation {reset... 0 e1 {} e2 go\\ +\\ 1} {} {} {0} {} {} {} {}");
}

// Not even create_equation goes out, so the rules must be read before the first command is sent;
// otherwise a half-filled dialog would be left open.
TEST_F(DialogOpening, AStateWhoseSpecIsNoRuleTermSendsNothing) {
    const Term s = component("s", "state", {{"spec", "'a+b'"}});
    EXPECT_EQ(opened(fn_of(s), false), Strings{});
}

// Sizes are listed from the outermost layer inwards, so array(array(kg, 5), 3) gives 3 5, and a
// list layer gives var in place of a number.
TEST_F(DialogOpening, UnitsGoAsBaseAndSizesTheirMemberNamesQuotedWhenNeeded) {
    struct Case {
        const char* units;
        const char* sent;
    } cases[] = {
        {"array(array(kg, 5), 3)", "kg {3 5}"},
        {"list(array(m/s, 2))", "m/s {var 2}"},
        {"a(colour)", "a(colour) {}"},
        {"a('my colour')", "a('my\\ colour') {}"},
        {"a('o''clock')", "a('o''clock') {}"},
        {"array(a('x y'), 4)", "a('x\\ y') {4}"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const Term fn = holder("u" + std::to_string(++n), "variable", {{"units", c.units}});
        EXPECT_EQ(command(fn, "fill_equation"), std::string("fill_equation {} ") + c.sent + " {0} {} {} {} {}")
            << c.units;
    }
}

// A spec of [] counts as empty, and the value is written out as a term, without its blanks. The
// upper bound carries a leading blank inside its braces, which the comparison includes.
TEST_F(DialogOpening, TheWrittenValueStandsInForAnEmptySpecAndBoundsGoBraced) {
    const Term fn = holder("v", "variable", {{"spec", "[]"}, {"value", "a + 1"}, {"min_val", "0"}, {"max_val", "2.5"}});
    EXPECT_EQ(command(fn, "fill_equation"), "fill_equation a+1 {} {} {0} {} {} {0} { 2.5}");
}

// Bounds decide how the data are shown. With [a(colour), int], the rows [5,0] and [7,8] go under
// "red" and "green", and inside each the columns are numbered from 1. With units a(colour) the
// values are turned into names instead, so 1 and 2 become "red" and "green". The order of the
// fields in the record does not matter.
TEST_F(DialogOpening, TablePagesShowItemsAndCurrentDataByMemberName) {
    struct Case {
        const char* table_data;
        const char* page;
    } cases[] = {
        // Without bounds there is no table.
        {"[file=f, data=[], indices=[], current=[1, 2], units=kg]", "{} {}"},
        // A graph's bounds are stored as 1, a table's data as the page gave it.
        {"[file='/graph/', data=[p, q, r], indices=[s1, s2, s3, s4], current=['0', '1'], units=1, bounds=1, dims=4]",
         "{{/graph/} {p} {q} {r} {1} {s1} {s2} {s3} {s4}} {0 1}"},
        {"[file=f, data=d, indices=[], current=5, units=const_int, bounds=[], dims=[]]", "{{f} {d}} 5"},
        {"[file='/graph/', data=[[0, 1], [1, 2]], indices=[x], current=[1, 2], units=kg, bounds=[int], dims=[2]]",
         "{{/graph/} {{0} {1}} {{1} {2}} {{int}} {x}} {1 2}"},
        {"[dims=[2], bounds=[int], units=a(colour), current=[1, 2], indices=[], data=[], file=f]",
         "{{f} {}} {1 {\"red\"} 2 {\"green\"}}"},
        {"[file=f, data=[d], indices=[i, j], current=[[5, 0], [7, 8]], units=kg, bounds=[a(colour), int]]",
         "{{f} {{d}} {i} {j}} {{\"red\"} {1 5 2 0} {\"green\"} {1 7 2 8}}"},
        {"[file=f, data=[], indices=[], current=[1.5, 2], units=real, bounds=[int]]", "{{f} {}} {1 1.5 2 2}"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const Term fn = holder("t" + std::to_string(++n), "variable", {{"table_data", c.table_data}});
        EXPECT_EQ(command(fn, "fill_table"), "fill_table " + id(fn) + " " + c.page) << c.table_data;
    }
}

// Each record the table page's reply makes opens as the page it came
// from.  The front end's replies are scripted: to the number the table
// text's reading normalises (EatNumber), then to the splitting of the data
// text (the hand-over, the count, each item).
TEST_F(DialogOpening, ARecordTheTableReplyMadeOpensAsItsPage) {
    // The split replies belong to the data text: 1 10 3 30 is counted as four items, read as the
    // pairs 1 to 10 and 3 to 30, and opens with the gap at 2 filled by 0. Empty data counts no
    // items and opens as 0.
    struct Case {
        const char* table_text;
        const char* data_text;
        Strings split;
        const char* page;
    } cases[] = {
        {"['/graph/', p, q, r, 1, s1, s2, s3, s4]", "0 1", {"1 1", "", "2", "0", "1"},
         "{{/graph/} {p} {q} {r} {1} {s1} {s2} {s3} {s4}} {0 1}"},
        {"[f, d, i]", "1 10 3 30", {"", "4", "1", "10", "3", "30"}, "{{f} {d} {i}} {1 10 2 0 3 30}"},
        {"[f, d]", "5", {}, "{{f} {d}} 5"},
        {"[f, d]", "", {"", "0"}, "{{f} {d}} 0"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const Term fn = holder("r" + std::to_string(++n), "variable");
        std::optional<Term> reply;
        {
            // This scope ends the scripted front end before the dialog is opened below.
            Strings replies;
            for (const std::string& item : c.split) replies.push_back("result:" + item);
            ScriptedFrontEnd fe(replies);
            reply = table_page_reply(fn, {c.table_text, c.data_text});
        }
        // The reply must have this shape before its argument is taken as the record; storing the
        // record unchanged is what ties the reading of a page to its opening.
        ASSERT_TRUE(reply && reply->deref().is_compound(Atom("table_spec_changed_to"), 1)) << c.table_text;
        refine(fn, "table_data", reply->deref().arg(0));
        EXPECT_EQ(command(fn, "fill_table"), "fill_table " + id(fn) + " " + c.page) << c.table_text << c.data_text;
    }
}

TEST_F(DialogOpening, IndexTextsNameEachDimensionOfTheSubmodelsAround) {
    // The counts are 3 and 5, and the last dimension is named first: Dimension 2 (5), then
    // Dimension 1 (3).
    const Term grid = submodel("Grid", top, {count({I(3), I(5)})});
    const Term v = with_function("v", "variable", grid);
    EXPECT_EQ(command(fn_of(v), "create_equation"),
              "create_equation .c1 {equation_for} v "
              "{Dimension\\ 2\\ of\\ \\\"Grid\\\"\\ (5) Dimension\\ 1\\ of\\ \\\"Grid\\\"\\ (3)} " +
                  colour_types);
}

// The inner colour replaces the outer one whole: blue alone is left, with red and green not merged
// in, and size is added beside it.
TEST_F(DialogOpening, InnerEnumerationsOverrideOuterOnes) {
    const Term inner = submodel("In", top);
    refine(inner, "enum_types", term("[colour-[blue], size-[small]]"));
    const Term v = with_function("v", "variable", inner);
    EXPECT_EQ(command(fn_of(v), "create_equation"),
              "create_equation .c1 {equation_for} v {} {colour-\\[blue\\] size-\\[small\\]}");
}

// Two ways to fail: a function node that lies directly in a model and so has no host, and a
// submodel whose enum_types is an atom instead of a list.
TEST_F(DialogOpening, NothingIsSentWithoutHostOrEnumerationTypes) {
    const Term free_fn = node("free", "function", top);
    EXPECT_EQ(opened(free_fn, false), Strings{});
    const Term odd = submodel("Odd", A("root"));
    refine(odd, "enum_types", A("colours"));
    EXPECT_EQ(opened(fn_of(with_function("v", "variable", odd)), false), Strings{});
}

// The quotes become part of the name. o'clock turns into the text 'o''clock', and writing that
// atom out doubles each quote again, hence the long runs. A capital or a lone symbol stays as it
// is, and a term other than a with one argument gives no answer.
TEST_F(DialogOpening, AMemberTypeIsQuotedOnlyWhenItsNameDoesNotReadBack) {
    struct Case {
        const char* units;
        const char* out;
    } cases[] = {
        {"a(colour)", "a(colour)"},
        {"a('Colour')", "a('Colour')"},
        {"a(-)", "a(-)"},
        {"a('my colour')", "a('''my colour''')"},
        {"a('2nd')", "a('''2nd''')"},
        {"a('a+b')", "a('''a+b''')"},
        {"a('o''clock')", "a('''o''''clock''')"},
        {"a('back\\\\slash')", "a('''back\\\\\\\\slash''')"},
        {"a('X. y')", "a('''X. y''')"},
        {"a('')", "a('''''')"},
        {"kg", "none"},
        {"a(b, c)", "none"},
    };
    for (const Case& c : cases) {
        const auto out = single_enquote_et_if_dubious(term(c.units));
        EXPECT_EQ(out ? text(*out) : "none", c.out) << c.units;
    }
}

// The quoted name reads back as the name itself: a quote or a backslash
// inside it is doubled.
TEST_F(DialogOpening, AQuotedMemberNameReadsBack) {
    for (const char* name : {"o'clock", "back\\slash", "my colour", "it''s"}) {
        const auto out = single_enquote_et_if_dubious(F("a", {A(name)}));
        ASSERT_TRUE(out);
        // Parses the quoted text as source and compares the atom it yields with the name that went
        // in.
        EXPECT_EQ(term(out->arg(0).as_atom().text()).as_atom().text(), name);
    }
}

// The arguments are the owner's caption, the dimension's number, its size and its meaning. The
// size may be a name such as pop, but the number may not: two gives no answer.
TEST_F(DialogOpening, DimensionsAreNamedByNumberOwnerAndMeaning) {
    const auto named = index_names_and_sizes(term("ind_spec('\"Grid\"', 2, 5, none)"));
    ASSERT_TRUE(named);
    EXPECT_EQ(named->first.as_atom().text(), "Dimension 2 of \"Grid\" (5)");
    EXPECT_EQ(text(named->second), "5");
    EXPECT_EQ(text(index_names_and_sizes(term("ind_spec('\"P\" in role \"r\" for \"S\"', 1, pop, a1)"))->first),
              "'Dimension 1 of \"P\" in role \"r\" for \"S\" (pop)'");
    EXPECT_FALSE(index_names_and_sizes(term("ind_spec(a, two, 5, none)")));
    EXPECT_FALSE(index_names_and_sizes(term("spec(a, 1, 5, none)")));
    EXPECT_EQ(text(get_default_lower_limit(A("n"))), "''");
    EXPECT_EQ(text(get_default_upper_limit(A("n"))), "''");
}

}  // namespace
}  // namespace eng::testing
