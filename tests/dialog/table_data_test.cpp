// Table data texts parsed into values, units, index kinds and sizes, with
// the refusals word for word.  The front end splits each list text; its
// replies are scripted from the texts the parser is expected to have split,
// in the order it splits them (pairs last to first, each data item as its
// pair is met), so the order is checked too.
#include "dialog/table_data.h"

#include <string>
#include <vector>

#include "dialog_model_fixture.h"
#include "helpers/scripted_front_end.h"
#include "text/code_lists.h"

namespace eng::testing {
namespace {

// The elements of a Tcl list as the front end gives them (these texts hold
// only blanks and braces).
std::vector<std::string> tcl_elements(const std::string& text) {
    std::vector<std::string> out;
    std::string current;
    int depth = 0;
    bool in_element = false;
    for (char c : text) {
        if (c == ' ' && depth == 0) {
            if (in_element) out.push_back(current);
            current.clear();
            in_element = false;
            continue;
        }
        in_element = true;
        if (c == '{' && depth++ == 0) continue;
        if (c == '}' && --depth == 0) continue;
        current += c;
    }
    if (in_element) out.push_back(current);
    return out;
}

// The replies to chop_list for each text, in order: the hand-over, the
// length, each element.
std::vector<std::string> chop_replies(const std::vector<std::string>& chopped) {
    std::vector<std::string> replies;
    for (const std::string& text : chopped) {
        const std::vector<std::string> elements = tcl_elements(text);
        replies.push_back("result:");
        replies.push_back("result:" + std::to_string(elements.size()));
        for (const std::string& e : elements) replies.push_back("result:" + e);
    }
    return replies;
}

struct DataCase {
    const char* text;
    std::vector<std::string> chopped;  // the texts split, in order
    const char* expected;              // "Current Units Bounds Dims", or the error text
};

class TableDataTest : public DialogModelTest {
protected:
    // Runs one case from x, inside S, where grade, colour and shape are
    // seen; checks that every scripted split was asked for.
    std::string parsed(const DataCase& c) {
        const std::vector<std::string> replies = chop_replies(c.chopped);
        ScriptedFrontEnd fe(replies);
        const TableData t = get_table_data(x, c.text);
        EXPECT_EQ(fe.commands().size(), replies.size()) << c.text;
        if (t.error) {
            const auto message = code_list_text(*t.error);
            return message ? *message : "not a text: " + text(*t.error);
        }
        return text(t.current) + " " + text(t.units) + " " + text(t.bounds) + " " + text(t.dims);
    }
};

TEST_F(TableDataTest, DataTextsGiveValuesUnitsIndexKindsAndSizes) {
    const DataCase cases[] = {
        {"5", {}, "5 const_int [] []"},
        {"2.5", {}, "2.5 1 [] []"},
        {"\"high\"", {}, "2 a(grade) [] []"},
        {"1 10 3 30", {"1 10 3 30"}, "[10,0,30] const_int [int] [3]"},
        {"1 10 2 2.5", {"1 10 2 2.5"}, "[10,2.5] 1 [int] [2]"},
        {"2 2.5 1 10", {"2 2.5 1 10"}, "[10,2.5] 1 [int] [2]"},
        {"2 {1 5 2 6} 1 {3 7}", {"2 {1 5 2 6} 1 {3 7}", "3 7", "1 5 2 6"},
         "[[0,0,7],[5,6,0]] const_int [int,int] [2,3]"},
        {"1 {1 {2 9}}", {"1 {1 {2 9}}", "1 {2 9}", "2 9"}, "[[[0,9]]] const_int [int,int,int] [1,1,2]"},
        {"1 \"true\" 3 \"false\"", {"1 \"true\" 3 \"false\""}, "[1,0,0] boolean [int] [3]"},
        {"1 \"red\" 2 \"blue\"", {"1 \"red\" 2 \"blue\""}, "[1,3] a(colour) [int] [2]"},
        // Members index by their numbers.
        {"blue 1 red 2", {"blue 1 red 2"}, "[2,0,1] const_int [a(colour)] [3]"},
        {"high {1 1} low {2 1}", {"high {1 1} low {2 1}", "2 1", "1 1"},
         "[[0,1],[1,0]] const_int [a(grade),int] [2,2]"},
        // The same index twice with the same value.
        {"1 5 1 5", {"1 5 1 5"}, "[5] const_int [int] [1]"},
    };
    for (const DataCase& c : cases) EXPECT_EQ(parsed(c), c.expected) << c.text;
}

TEST_F(TableDataTest, EmptyTextIsZeroWithUnitsAndBoundsLeftOpen) {
    ScriptedFrontEnd fe(chop_replies({""}));
    const TableData t = get_table_data(x, "");
    EXPECT_FALSE(t.error);
    EXPECT_EQ(text(t.current), "0");
    EXPECT_EQ(text(t.dims), "[]");
    EXPECT_TRUE(t.units.is_var());
    EXPECT_TRUE(t.bounds.is_var());
}

TEST_F(TableDataTest, RefusalsNameWhatCouldNotBeRead) {
    const auto item = [](const char* text) {
        return "Table contained the data item " + std::string(text) + ", which is not a recognizable constant.";
    };
    const std::string x_item = item("x"), odd = item("1 5 2"), zero = item("0 5 1 6"), negative = item("-1 5");
    const std::string fraction = item("1.5 5"), run_time = item("var 5"), twice = item("5"), nested = item("3 4 5");
    const DataCase cases[] = {
        {"1 5 2 {1 6}", {"1 5 2 {1 6}", "1 6"}, "Index units mismatch."},
        {"red 1 2 2", {"red 1 2 2"}, "Index units mismatch."},
        {"1 5 2 x", {"1 5 2 x", "x"}, x_item.c_str()},
        // An odd count: the whole text is the data item.
        {"1 5 2", {"1 5 2"}, odd.c_str()},
        {"0 5 1 6", {"0 5 1 6"}, zero.c_str()},
        {"-1 5", {"-1 5"}, negative.c_str()},
        // An index that is a constant but no whole number.
        {"1.5 5", {"1.5 5"}, fraction.c_str()},
        {"var 5", {"var 5"}, run_time.c_str()},
        // The same index with another value: the earlier pair's data item.
        {"1 5 1 6", {"1 5 1 6", "5"}, twice.c_str()},
        // The innermost text that is no constant and no list of pairs.
        {"1 {2 {3 4 5}}", {"1 {2 {3 4 5}}", "2 {3 4 5}", "3 4 5"}, nested.c_str()},
        {"zz 5", {"zz 5"}, "Table contained the index item zz, which is not a recognizable constant."},
        // A member written in quotes is no bare index item.
        {"\"red\" 5", {"\"red\" 5"},
         "Table contained the index item \"red\", which is not a recognizable constant."},
        {"1 10 2 \"true\"", {"1 10 2 \"true\""}, "Data units mismatch."},
    };
    for (const DataCase& c : cases) EXPECT_EQ(parsed(c), c.expected) << c.text;
}

// An error of the front end while a text is split is the parse's error.
TEST_F(TableDataTest, FrontEndErrorWhileSplittingIsTheError) {
    ScriptedFrontEnd fe({"error:unmatched open brace in list"});
    const TableData t = get_table_data(x, "1 {5");
    ASSERT_TRUE(t.error);
    EXPECT_EQ(text(*t.error), "'unmatched open brace in list'");
}

TEST_F(TableDataTest, SizesCombinePlaceByPlace) {
    struct Case {
        const char* a;
        const char* b;
        const char* expected;
    };
    const Case cases[] = {
        {"[]", "[2,3]", "[2,3]"},
        {"[4]", "[]", "[4]"},
        {"[2,5]", "[3,1]", "[3,5]"},
        {"[2]", "[1,7]", "[2,7]"},
        {"[a]", "[b]", "fails"},
    };
    for (const Case& c : cases) {
        const auto joined = max_all(term(c.a), term(c.b));
        EXPECT_EQ(joined ? text(*joined) : "fails", c.expected) << c.a << " " << c.b;
    }
}

TEST_F(TableDataTest, ZeroEmptiesClosesEachLevelToItsSize) {
    struct Case {
        const char* values;
        const char* dims;
        const char* expected;
    };
    const Case cases[] = {
        {"_", "[]", "0"},
        {"7", "[]", "7"},
        {"[_, 4 | _]", "[3]", "[0,4,0]"},
        {"[[1 | _] | _]", "[2, 2]", "[[1,0],[0,0]]"},
        {"[1, 2, 3]", "[2]", "fails"},
    };
    for (const Case& c : cases) {
        const Term values = term(c.values);
        EXPECT_EQ(zero_empties(values, term(c.dims)) ? text(values) : "fails", c.expected) << c.values;
    }
}

TEST_F(TableDataTest, RecordHoldsItsSevenPairsInOrder) {
    EXPECT_EQ(text(table_data_record(A("f.csv"), A("d"), L({}), L({I(10), I(0)}), A("const_int"), L({A("int")}),
                                     L({I(2)}))),
              "[file='f.csv',data=d,indices=[],current=[10,0],units=const_int,bounds=[int],dims=[2]]");
}

}  // namespace
}  // namespace eng::testing
