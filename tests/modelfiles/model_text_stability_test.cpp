// Model text that the engine has loaded and saved loads and saves again to
// the same bytes, so that saving an opened model never changes it by
// itself.
#include <stdlib.h>

#include <cctype>
#include <filesystem>
#include <random>

#include "model_text_test_support.h"
#include "modelfiles/model_text_writer.h"
#include "session/highlight.h"
#include "text/operators.h"

namespace eng::testing {
namespace {

// Result of one load, save, load, save cycle. Both strings may hold a message such as "load
// failed" in place of model text, so equal strings alone don't prove that a model was saved.
struct RoundTrip {
    std::string first;                  // the first save, or why there is none
    std::string second;                 // the saved text loaded and saved again
    std::vector<std::string> questions;  // what the first load asked
};

// Puts each text through the reader and writer under fixed conditions: the same target, the same
// save date and freshly reset state. A difference between two saves then comes from the text and
// not from what ran before it.
class ModelTextStability : public ModelTextTest {
protected:
    void SetUp() override {
        // The static local runs set_up_initial_state() once per process, at the first test that
        // gets here. The comma expression only gives that call a value to initialise the flag
        // with.
        static const bool ready = (set_up_initial_state(), true);
        (void)ready;
        ModelTextTest::SetUp();
        provide_highlight();
        // Saves are synced to disk; a memory-backed folder keeps thousands
        // of them quick.
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        // mkdtemp writes the generated name over the six X's in place, so it needs a modifiable
        // buffer and not a temporary or const string.
        std::string pattern = (base / "model-text-stability-XXXXXX").string();
        scratch_ = mkdtemp(pattern.data());
    }
    void TearDown() override {
        std::filesystem::remove_all(scratch_);
        ModelTextTest::TearDown();
    }

    // Empties the store, loads text into a fresh top-level model node00000
    // (copy mode) and saves it whole; the saved text, or what went wrong.
    std::string load_and_save(const std::string& text, std::vector<std::string>* questions = nullptr) {
        // The qualified call reruns only the store's own set-up. Going through
        // ModelTextTest::SetUp would also set the running version and make the base scratch folder
        // again for every text.
        ModelStoreTest::SetUp();
        // Numbering restarts from the same point before every load. Without this, identifiers the
        // engine makes up could depend on how many texts came earlier, and fixed expectations such
        // as arc00101 would not hold.
        set_counter("node", -1);
        set_counter("arc", -1);
        // The fixture's SetUp does this once per test, but one test loads many texts, so it has to
        // be repeated for each of them.
        clear_missing_arcs();
        make_top_level();
        const std::string model = scratch_ + "/model.pl", saved = scratch_ + "/saved.pl";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the load opens it. Binary mode keeps line ends and control bytes exactly
        // as the test made them.
        std::ofstream(model, std::ios::binary) << text;
        // An EngineError becomes a returned message, so one raising text doesn't end the whole
        // run. The 64 `more` replies come after the path reply that load_path puts first, and
        // empty results follow once they are used up.
        try {
            // Every question is answered `more`: a misparsed record is passed over.
            const Load loaded = load_path(model, "node00000", std::vector<std::string>(64, "result:more"));
            // Questions are collected before the result is checked, so a load that fails still
            // reports what it asked. They are appended, not assigned: the caller passes an empty
            // vector if it wants only this load's.
            if (questions)
                for (const std::string& c : loaded.sent("Query ")) questions->push_back(c);
            // Both load failure messages begin with "load ", and the mutation test skips texts by
            // that prefix. Saved text begins with "source(", so the two can't be confused. Keep
            // the prefix if the wording changes.
            if (!loaded.result) return "load failed";
        } catch (const EngineError& e) {
            return std::string("load raised ") + e.what();
        }
        // The first reply is the native file name; resize then adds 15 empty results, making 16
        // replies for the save.
        std::vector<std::string> replies{"result:\"" + saved + "\"."};
        replies.resize(16, "result:");
        ScriptedFrontEnd front_end(replies);
        // The date is the one in `header`, which lets whole files be compared as bytes. Returning
        // early on failure also matters because saved.pl is reused: reading on could pick up the
        // file of an earlier save.
        if (!ryn_save(A(latin1_to_ttfn(saved)), A("node00000"), A("Mon Jan 05 10:00:00 GMT 2026"), A("no"), A("yes")))
            return "save failed";
        std::ifstream in(saved, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // The first result is fed back unchecked, even when it is a message, so callers must also
    // check `first`. Only the first load's questions are kept.
    RoundTrip round_trip(const std::string& text) {
        RoundTrip trip;
        trip.first = load_and_save(text, &trip.questions);
        trip.second = load_and_save(trip.first);
        return trip;
    }

private:
    std::string scratch_;
};

// Serves both as input and as the expected start of every save, including the case whose input has
// no header. Its date must match the one passed to ryn_save.
const std::string header = "source(program='RYN',version= 10.5,date='Mon Jan 05 10:00:00 GMT 2026').\n";

// The saved text of a model whose node records and arc records are given.
std::string saved_text(const std::string& roots, const std::string& properties, const std::string& nodes = "",
                       const std::string& arcs = "") {
    // The separators stay even when a section is empty: with no nodes and no arcs the text ends in
    // "properties([]).", its line end and two blank lines.
    return header + "\nroots(" + roots + ").\n\nproperties(" + properties + ").\n\n" + nodes + "\n" + arcs;
}

// Questions with every variable written as _, whatever its number.
std::vector<std::string> without_variable_numbers(std::vector<std::string> lines) {
    // Digits directly after an underscore are erased one at a time, so `[units-_42]` becomes
    // `[units-_]`. Underscores followed by a letter, as in bad_model_format, are left alone.
    for (std::string& line : lines)
        for (std::size_t at = line.find('_'); at != std::string::npos; at = line.find('_', at + 1))
            while (at + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[at + 1]))) line.erase(at + 1, 1);
    return lines;
}

// Texts that once saved differently the second time, or not at all.
struct Case {
    // Printed when an expectation fails, to tell which row of the table it was.
    const char* fault;
    std::string text;
    std::string saved;                   // the first save, which the second must repeat
    std::vector<std::string> questions;  // what the first load asks
};

TEST_F(ModelTextStability, TextsThatOnceChangedOnTheirSecondSaveNowSaveTheSame) {
    // These records are shared between inputs and expected saves. node00004 sits on the flow
    // through the arc's attached list, so it isn't listed in roots unless a case does that on
    // purpose.
    const std::string valve_line = "node(node00004,function,[],[],[along=550]).\n";
    const std::string flow_line = "arc(arc00001,node00003,node00001,flow,[attached=[node00004]],[]).\n";
    const std::string stock_and_cloud = "node(node00001,compartment,[],[],[centre=[130,120]]).\n"
                                        "node(node00003,cloud,[],[],[centre=[40,120]]).\n";
    const Case cases[] = {
        {"control characters in an atom are written as escapes, never raw",
         header + "properties([k-'a\\x01\\b']).\n", saved_text("[]", "[k-'a\\x1\\b']"), {}},
        {"an atom whose internal text holds a line feed escape is quoted (a file without header is internal text)",
         "properties([kXe-1]).\n", saved_text("[]", "['k\\x58\\e'-1]"), {}},
        {"enumerated types keep the order of the file",
         header + "properties([enum_types-[colour-[red,green],size-[s,m]]]).\n",
         saved_text("[]", "[enum_types-[colour-[red,green],size-[s,m]]]"), {}},
        {"a second roots record naming a node placed on a flow is refused",
         header + "roots([node00001,node00003]).\n" + stock_and_cloud + valve_line + flow_line + "roots([node00004]).\n",
         saved_text("[node00001,node00003]", "[]", stock_and_cloud + valve_line, flow_line),
         {"Query {bad_model_format \\[roots(\\[node00004\\])\\]} warning top {} {ok}"}},
        {"a flow whose node is already a root is refused whole, not left without its type",
         header + "roots([node00001,node00003]).\n" + stock_and_cloud + "roots([node00004]).\n" + valve_line + flow_line,
         saved_text("[node00001,node00003,node00004]", "[]", stock_and_cloud + valve_line),
         {"Query {bad_model_format \\[arc(arc00001,node00003,node00001,flow,\\[attached=\\[node00004\\]\\],\\[\\])\\]} "
          "warning top {} {ok}"}},
        {"a node record for the target itself is refused and changes nothing",
         header + "properties([]).\nnode(node00000,variable,[],[name=alone],[]).\n", saved_text("[]", "[]"),
         {"Query {bad_model_format \\[node(node00000,variable,\\[\\],\\[name=alone\\],\\[\\])\\]} warning top {} {ok}"}},
        {"the target named as a root is refused", header + "roots([node00000]).\n", saved_text("[]", "[]"),
         {"Query {bad_model_format \\[roots(\\[node00000\\])\\]} warning top {} {ok}"}},
        {"a node whose own record never comes is dropped and named", header + "roots([node00001]).\n",
         saved_text("[]", "[]"), {"Query {bad_model_format \\[node00001\\]} warning top {} {ok}"}},
        {"a second arc record under the identifier of an arc placed already is placed under a fresh one",
         header + "roots([node00001,node00003]).\n" + stock_and_cloud +
             "arc(arc00001,node00003,node00001,flow,[attached=[]],[]).\n"
             "arc(arc00001,node00001,node00003,influence,[attached=[]],[]).\n",
         saved_text("[node00001,node00003]", "[]", stock_and_cloud,
                    "arc(arc00001,node00003,node00001,flow,[attached=[]],[]).\n"
                    "arc(arc00101,node00001,node00003,influence,[attached=[]],[]).\n"),
         {}},
        {"an older arc record that would put a submodel on a line inside itself is refused",
         header + "roots([node00001]).\nnode(node00001,submodel,[node00002,node00003],[],[]).\n"
                  "node(node00002,variable,[],[],[]).\nnode(node00003,variable,[],[],[]).\n"
                  "arc(arc00001,node00002,node00003,relation,[attached=[]],[]).\n"
                  "arc(arc00002,node00001,arc00001,relation,[attached=[]],[]).\n",
         saved_text("[node00001]", "[]",
                    "node(node00001,submodel,[node00002,node00003],[],[]).\n"
                    "node(node00002,variable,[],[],[]).\nnode(node00003,variable,[],[],[]).\n",
                    "arc(arc00001,node00002,node00003,relation,[attached=[]],[]).\n"),
         {"Query {bad_model_format \\[arc(arc00002,node00001,arc00001,relation,\\[attached=\\[\\]\\],\\[\\])\\]} "
          "warning top {} {ok}"}},
        {"an older arc record that would leave an arc at the moved node joining two levels is refused",
         header + "roots([node00001,node00004,node00006]).\nnode(node00001,submodel,[node00002,node00003],[],[]).\n"
                  "node(node00002,variable,[],[],[]).\nnode(node00003,variable,[],[],[]).\n"
                  "node(node00004,variable,[],[],[]).\nnode(node00006,function,[],[],[]).\n"
                  "arc(arc00001,node00002,node00003,relation,[attached=[]],[]).\n"
                  "arc(arc00004,node00006,node00004,influence,[attached=[]],[]).\n"
                  "arc(arc00005,node00006,arc00001,influence,[attached=[]],[]).\n",
         saved_text("[node00001,node00004,node00006]", "[]",
                    "node(node00001,submodel,[node00002,node00003],[],[]).\n"
                    "node(node00002,variable,[],[],[]).\nnode(node00003,variable,[],[],[]).\n"
                    "node(node00004,variable,[],[],[]).\nnode(node00006,function,[],[],[]).\n",
                    "arc(arc00001,node00002,node00003,relation,[attached=[]],[]).\n"
                    "arc(arc00004,node00006,node00004,influence,[attached=[]],[]).\n"),
         {"Query {bad_model_format \\[arc(arc00005,node00006,arc00001,influence,\\[attached=\\[\\]\\],\\[\\])\\]} "
          "warning top {} {ok}"}},
        {"a record that holds a variable is refused", header + "properties([units-U]).\n", saved_text("[]", "[]"),
         {"Query {bad_model_format \\[properties(\\[units-_\\])\\]} warning top {} {ok}"}},
    };
    for (const Case& c : cases) {
        const RoundTrip trip = round_trip(c.text);
        // The first save is held to a fixed text, since two equal but wrong saves would pass the
        // next check. An empty question list in a case means the load must ask nothing at all.
        EXPECT_EQ(trip.first, c.saved) << c.fault;
        EXPECT_EQ(trip.second, trip.first) << c.fault;
        EXPECT_EQ(without_variable_numbers(trip.questions), c.questions) << c.fault;
    }
}

// Model texts made by mutating the golden texts: cut short, bytes
// changed, records repeated, dropped and moved, atoms and identifiers
// swapped for odd ones.  Fixed seed, so every run sees the same inputs.
class Mutator {
public:
    explicit Mutator(uint64_t seed) : rng_(seed) {}

    // Applies one to three mutations, each to the result of the one before, so damage can pile up
    // in a single text. The seed list must not be empty.
    std::string next(const std::vector<std::string>& seeds) {
        std::string text = seeds[pick(seeds.size())];
        for (std::size_t n = 1 + pick(3); n-- > 0;) mutate(text);
        return text;
    }

private:
    // Gives 0 to n - 1, both included. n must be at least 1, because 0 - 1 wraps round to the
    // largest size; callers therefore test for empty text or lines first. All choices draw on one
    // generator, so adding or removing a call changes every text that follows.
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

    // Each piece keeps its line feed, and a last line without one is kept too, so joined()
    // restores the exact bytes: "a\nb" gives "a\n" and "b". A record that contains a raw line feed
    // counts as two pieces.
    static std::vector<std::string> lines_of(const std::string& text) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end + 1 - start));
        if (start < text.size()) lines.push_back(text.substr(start));
        return lines;
    }
    static std::string joined(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line;
        return text;
    }

    // The start and length of a random name or quoted atom in the text.
    std::optional<std::pair<std::size_t, std::size_t>> some_atom(const std::string& text) {
        // A random position counts only if a word starting with a lower-case letter begins there.
        // In "roots([node00001])" position 0 gives length 5 and position 7 gives length 9, while
        // position 2 is passed over. For a quoted atom the range excludes the quotes. After 20
        // misses the caller gets nothing.
        for (int tries = 0; tries < 20 && !text.empty(); ++tries) {
            std::size_t at = pick(text.size());
            const auto c = static_cast<unsigned char>(text[at]);
            if (!(c >= 'a' && c <= 'z') || (at > 0 && is_alnum_char(static_cast<unsigned char>(text[at - 1]))))
                continue;
            std::size_t end = at;
            while (end < text.size() && is_alnum_char(static_cast<unsigned char>(text[end]))) ++end;
            return std::pair{at, end - at};
        }
        return std::nullopt;
    }

    void mutate(std::string& text) {
        // Not all of these are single atoms: numbers, lists, a compound term and a variable are
        // included, so a swap can also change the kind of term. node00000 is the load target
        // itself.
        static const char* const odd_atoms[] = {
            "'a\\x01\\b'", "kXe", "'X'", "'\xc3\xa9'", "'{}'", "{}", "[]", "node00000", "root", "node00001",
            "node00004", "node00007", "arc00001", "arc00009", "''", "'a b'", "'Zone'", "caf\xc3\xa9", "'a\nb'",
            "'deg\xc2\xb0'", "X", "'\\x58\\'", "-1", " 2.5", "[a,b]", "f(x)", "'don''t'", "enum_types", "name",
            "properties", "variable", "function", "flow", "submodel", "complete"};
        static const char bytes[] = "aXx0_'\\[](),.-=| \n\x01\xc3\xa9\xb0";
        std::vector<std::string> lines = lines_of(text);
        // Cases 0 to 4 have one chance in seven each and the swap of atoms has two. Cases that
        // edit `lines` break to the join at the end; those that edit `text` return, since joining
        // would overwrite their change.
        switch (pick(7)) {
        case 0:  // cut short
            // The + 1 lets the cut keep the whole text, and makes the call valid for an empty one.
            text.resize(pick(text.size() + 1));
            return;
        case 1:  // a byte changed, put in or taken out
            if (text.empty()) return;
            switch (pick(3)) {
            // sizeof counts the literal's closing NUL, and the - 1 keeps it out of the choice.
            case 0: text[pick(text.size())] = bytes[pick(sizeof bytes - 1)]; return;
            case 1: text.insert(pick(text.size() + 1), 1, bytes[pick(sizeof bytes - 1)]); return;
            default: text.erase(pick(text.size()), 1); return;
            }
        case 2:  // a record repeated elsewhere
            if (lines.empty()) return;
            // The inserted element belongs to the same vector; insert is required to handle that
            // even when it reallocates. The + 1 allows a place after the last record.
            lines.insert(lines.begin() + pick(lines.size() + 1), lines[pick(lines.size())]);
            break;
        case 3:  // two records swapped
            if (lines.size() < 2) return;
            // Both picks may name the same record, which leaves the text unchanged.
            std::swap(lines[pick(lines.size())], lines[pick(lines.size())]);
            break;
        case 4:  // a record dropped
            if (lines.empty()) return;
            lines.erase(lines.begin() + pick(lines.size()));
            break;
        default:  // an atom swapped for an odd one
            if (const auto found = some_atom(text)) text.replace(found->first, found->second, odd_atoms[pick(std::size(odd_atoms))]);
            return;
        }
        text = joined(lines);
    }

    std::mt19937_64 rng_;
};

// Checks a property and not fixed outputs: any text that loads may lose records on the first save,
// but what was saved must then come back unchanged.
TEST_F(ModelTextStability, WhateverLoadsSavesAndTheSavedTextSavesBackTheSame) {
    const std::vector<std::string> seeds{golden_text(), golden_text("golden_submodel.pl")};
    // The unchanged golden texts must survive first. ASSERT ends the test here, as results for
    // mutated texts would mean little otherwise.
    for (const std::string& seed : seeds) ASSERT_EQ(load_and_save(seed), seed);
    Mutator mutator(20261214);
    int loaded = 0, failures = 0;
    // Stops after five failures to keep the report readable. An early stop can also leave `loaded`
    // below the final threshold, so that expectation may fail as a consequence.
    for (int i = 0; i < 3000 && failures < 5; ++i) {
        const std::string text = mutator.next(seeds);
        const std::string first = load_and_save(text);
        if (first.starts_with("load ")) continue;  // refused as a whole: nothing to save
        ++loaded;
        // If the saved text can't be loaded again, `second` is a message, differs from `first` and
        // is reported like any other change.
        const std::string second = load_and_save(first);
        if (first != second) {
            ++failures;
            ADD_FAILURE() << "input:\n" << text << "\nfirst save:\n" << first << "\nsecond save:\n" << second;
        }
    }
    // Most mutations leave a text that loads, with warnings or without.
    EXPECT_GT(loaded, 2000);
}

}  // namespace
}  // namespace eng::testing
