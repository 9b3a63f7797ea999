// The mirror of model facts in the front end: packed words, the commands
// sent, and the answers read back from a reply.
#include "model/mirror.h"

#include "text/command_words.h"
#include "terms/goals.h"
#include "text/text_relations.h"
#include "model/model_goals.h"

#include "model_test_support.h"

namespace eng::testing {
namespace {

// The fallback text makes a term of the wrong kind show up as a failed comparison in the test.
std::string text_of_codes(const Term& codes) { return code_list_text(codes).value_or("(not a code list)"); }

// Splits a front-end list of plain words and braced groups.
std::optional<std::vector<std::string>> split_list(const std::string& list) {
    // Only the outermost braces are dropped, so "{.a {b c}} .d" gives ".a {b c}" and ".d". A
    // backslash has no special meaning here. The result is always a list, though a chop_list
    // service may also return no value, for a text it cannot split.
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < list.size()) {
        if (list[i] == ' ') {
            ++i;
        } else if (list[i] == '{') {
            int depth = 0;
            const std::size_t start = i + 1;
            for (; i < list.size(); ++i) {
                if (list[i] == '{') ++depth;
                if (list[i] == '}' && --depth == 0) break;
            }
            out.push_back(list.substr(start, i - start));
            ++i;
        } else {
            const std::size_t start = i;
            while (i < list.size() && list[i] != ' ') ++i;
            out.push_back(list.substr(start, i - start));
        }
    }
    return out;
}

// Replaces the front end with recording services. A command sent is kept in its decoded form and
// answered with reply. writeq and read mark their results with "W:" and read(...), so an expected
// value shows whether the service was used.
class MirrorTest : public ModelStoreTest {
public:
    void SetUp() override {
        ModelStoreTest::SetUp();
        MirrorServices& s = mirror_services();
        s.send = [this](const Term& command) {
            sent.push_back(decode_command(command));
            return reply;
        };
        s.chop_list = split_list;
        s.writeq = [](const Term& t) { return "W:" + show(t); };
        s.read = [this](const std::string& text) {
            read_texts.push_back(text);
            return F("read", {A(text)});
        };
    }
    void TearDown() override {
        // The services are shared by all tests and the functions set above hold a pointer to this
        // fixture, so they must be cleared before it is destroyed.
        mirror_services() = MirrorServices{};
        ModelStoreTest::TearDown();
    }

    // Returned for every command, whatever it is. A test sets it before the call; otherwise it is
    // empty.
    std::string reply;
    Strings sent, read_texts;
};

TEST_F(MirrorTest, PackedWordText) {
    // A variable, or a compound that contains one, packs to a star. Atoms and numbers get a
    // leading dot, and other terms are left to writeq. 0.1 is written with 17 significant digits,
    // which is enough to read any double back exactly.
    const std::pair<Term, const char*> cases[] = {
        {V(), "*"},
        {F("f", {A("x"), V()}), "*"},
        {A("abc"), ".abc"},
        {A("hello world"), ".hello world"},
        {I(12), ".12"},
        {I(-3), ".-3"},
        {Term::flt(2.5), ".2.5"},
        {Term::flt(0.1), ".0.10000000000000001"},
        {F("f", {A("x")}), "W:f(x)"},
        {Ints({1, 2}), "W:[1,2]"},
    };
    for (const auto& [term, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(packed_text(term), text);
    }
    // packed_text gives the bare text; pack_term makes it one word of a command, normally by
    // putting it in braces.
    EXPECT_EQ(decode_command(pack_term(A("abc"))), "{.abc}");
    EXPECT_EQ(decode_command(pack_term(V())), "{*}");
    // A text that braces cannot keep whole is escaped, still one word.
    EXPECT_EQ(decode_command(pack_term(A("a}b c"))), ".a\\}b\\ c");
}

TEST_F(MirrorTest, UnpackingADottedTextGivesANumberOrAnAtom) {
    // The whole text after the dot must be a number, so 12abc and 1. become atoms, as does a lone
    // minus sign. Twenty nines do not fit a 64-bit integer and also give an atom, not a float.
    const std::pair<const char*, Term> cases[] = {
        {".12", I(12)},       {".-4", I(-4)},         {".1.5", Term::flt(1.5)}, {".2.0e3", Term::flt(2000.0)},
        {".abc", A("abc")},   {".12abc", A("12abc")}, {".1.", A("1.")},         {".", A("")},
        {".-", A("-")},       {".99999999999999999999", A("99999999999999999999")},
    };
    for (const auto& [text, term] : cases) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(identical(unpack_term(text), term)) << show(unpack_term(text));
    }
    // Dotted texts are settled without the read service.
    EXPECT_TRUE(read_texts.empty());
}

TEST_F(MirrorTest, UnpackingAnyOtherTextReadsItWithAFullStop) {
    EXPECT_EQ(show(unpack_term("f(x)")), "read(f(x).)");
    EXPECT_EQ(read_texts, (Strings{"f(x)."}));
}

TEST_F(MirrorTest, TclAssertSendsPrologAssertAndBindsNothing) {
    EXPECT_TRUE(tcl_assert(F("node_class", {A("node00001"), A("variable")})));
    const Term c = V();
    // An unbound argument is sent as a star, and c must still be unbound after the call.
    EXPECT_TRUE(tcl_assert(F("node_class", {A("node00001"), c})));
    EXPECT_TRUE(c.is_var());
    EXPECT_EQ(sent, (Strings{"PrologAssert node_class {.node00001} {.variable}",
                             "PrologAssert node_class {.node00001} {*}"}));
}

TEST_F(MirrorTest, TclCallAnswersEachReplyElementInOrder) {
    // The second element has one field where the pattern has two arguments, so it is passed over
    // and does not end the search.
    reply = "{.node00001 .variable} {.node00002} {.node00003 .stock}";
    const Term n = V(), c = V(), name = V(), answer = V();
    Strings seen;
    // The callback returns false to ask for the next answer. As it accepts none, tcl_call itself
    // fails and leaves n unbound again.
    EXPECT_FALSE(tcl_call(F("node_class", {n, c}), name, answer, [&] {
        seen.push_back(show(n) + " " + show(c) + " " + show(name) + " " + text_of_codes(answer));
        return false;
    }));
    EXPECT_EQ(sent, (Strings{"PrologQuery node_class {*} {*}"}));
    EXPECT_EQ(seen, (Strings{"node00001 variable node_class .node00001 .variable",
                             "node00003 stock node_class .node00003 .stock"}));
    EXPECT_TRUE(n.is_var());

    // A bound argument must agree with the answer's field.
    seen.clear();
    // The first element has variable where stock is given, so the callback sees only node00003.
    // Returning true ends the search and keeps the binding.
    EXPECT_TRUE(tcl_call(F("node_class", {n, A("stock")}), name, answer, [&] {
        seen.push_back(show(n));
        return true;
    }));
    EXPECT_EQ(seen, (Strings{"node00003"}));
    EXPECT_EQ(show(n), "node00003");
}

TEST_F(MirrorTest, TclRetractSendsTheAnswerTextUnbraced) {
    reply = "{.node00001 .variable} {.node00003 .stock}";
    const Term n = V();
    // The query is sent first, then a retraction made of the fields of the answer as they came,
    // without braces. The callback accepts the first answer, so node00003 is not retracted.
    EXPECT_TRUE(tcl_retract(F("node_class", {n, V()}), [] { return true; }));
    EXPECT_EQ(show(n), "node00001");
    EXPECT_EQ(sent, (Strings{"PrologQuery node_class {*} {*}", "PrologRetract node_class .node00001 .variable"}));

    sent.clear();
    // Each answer is retracted before the callback sees it, so refusing them all removes both
    // facts in the front end.
    tcl_retract(F("node_class", {V(), V()}), [] { return false; });
    EXPECT_EQ(sent, (Strings{"PrologQuery node_class {*} {*}", "PrologRetract node_class .node00001 .variable",
                             "PrologRetract node_class .node00003 .stock"}));
}

TEST_F(MirrorTest, ServiceLeftEmptyRaisesAnExistenceError) {
    // An empty service is reported by an error naming the procedure it stands for, here
    // safe_tcl_eval with two arguments.
    mirror_services().send = nullptr;
    try {
        tcl_assert(F("node_class", {A("node00001"), A("variable")}));
        FAIL() << "no exception";
    } catch (const EngineError& e) {
        EXPECT_EQ(show(e.term()), "error(existence_error(procedure,/(safe_tcl_eval,2)),_)");
    }
    // f(x) is used because it needs these services: atoms, numbers and dotted texts are handled
    // without them.
    mirror_services().writeq = nullptr;
    mirror_services().read = nullptr;
    EXPECT_THROW(packed_text(F("f", {A("x")})), EngineError);
    EXPECT_THROW(unpack_term("f(x)"), EngineError);
}

TEST_F(MirrorTest, FloatsSurviveAPackingRoundTrip) {
    // These values need all 17 digits, an exponent or a sign, and each must come back as the
    // identical float, not as an atom.
    for (double d : {2.5, 0.1, -1e-300, 123456789.125}) {
        SCOPED_TRACE(d);
        EXPECT_TRUE(identical(unpack_term(packed_text(Term::flt(d))), Term::flt(d)));
    }
}

TEST_F(MirrorTest, ReplyTheFrontEndCannotSplitGivesNoAnswer) {
    // The callback below would accept any answer, so the failure shows that it was not reached.
    mirror_services().chop_list = [](const std::string&) { return std::optional<std::vector<std::string>>(); };
    EXPECT_FALSE(tcl_call(F("node_class", {V(), V()}), V(), V(), [] { return true; }));
}

// The goals as the front end (or the probe) calls them: the first answer,
// its bindings kept.
TEST_F(MirrorTest, StoreAndMirrorRelationsAreGoals) {
    register_model_store_goals();
    EXPECT_TRUE(call_goal(F("tcl_assert", {F("node_class", {A("node00001"), A("variable")})})));
    EXPECT_EQ(sent, (Strings{"PrologAssert node_class {.node00001} {.variable}"}));

    EXPECT_TRUE(call_goal(F("assert_model", {F("is_node", {A("node00001")})})));
    EXPECT_TRUE(call_goal(F("my_assert", {F("node_class", {A("node00001"), A("variable")})})));
    const Term c = V(), entry = V(), word = V(), unpacked = V();
    EXPECT_TRUE(call_goal(F("query_model", {F("node_class", {A("node00001"), c})})));
    EXPECT_EQ(show(c), "variable");
    EXPECT_TRUE(call_goal(F("anything_done", {})));
    EXPECT_TRUE(call_goal(F("fetch_update", {entry})));
    EXPECT_EQ(show(entry), "add(is_node(node00001))");
    // Only the fact from assert_model was logged. The one stored with my_assert was found by the
    // query but left no entry, so nothing more can be fetched.
    EXPECT_FALSE(call_goal(F("fetch_update", {V()})));
    EXPECT_TRUE(call_goal(F("pack_term", {A("abc"), word})));
    EXPECT_EQ(decode_command(word), "{.abc}");
    // As a goal, unpack_term takes its text as a list of character codes, here those of ".12".
    EXPECT_TRUE(call_goal(F("unpack_term", {Ints({'.', '1', '2'}), unpacked})));
    EXPECT_TRUE(identical(unpacked, I(12)));
}

}  // namespace
}  // namespace eng::testing
