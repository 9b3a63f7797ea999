// Shared fixture of the model text reader tests: an empty store with
// counters reset and a running version, files written into a scratch
// folder, loads through a scripted front end that answers GetSystemName
// with the file's path and every later command with an empty result (or
// with the replies a test gives), and a plain description of the model
// read back through the vocabulary.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "helpers/engine_paths.h"
#include "helpers/scripted_front_end.h"
#include "model/vocabulary_test_support.h"
#include "modelfiles/model_text_reader.h"
#include "modelfiles/record_handlers.h"
#include "text/code_lists.h"
#include "text/internal_encoding.h"

namespace eng::testing {

// A golden model text, as the writer writes it.
inline std::string golden_text(const std::string& name = "golden_model.pl") {
    std::ifstream in(source_path("tests/modelfiles/data/" + name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string replace_all(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The golden text as another writer may have left it: CRLF line ends and a
// three-digit exponent.
inline std::string golden_text_crlf() {
    return replace_all(replace_all(golden_text(), "\n", "\r\n"), " 1.0e+20", " 1.0e+020");
}

inline Term quoted(const Term& t) { return Term::atom_from_internal(sys_writeq_to_chars(t)); }

struct Load {
    std::optional<LoadResult> result;
    std::vector<std::string> commands;  // every command sent after GetSystemName
    std::string mapping() const { return result ? sys_writeq_to_chars(result->mapping) : "failed"; }
    std::string version() const { return result ? sys_writeq_to_chars(result->program_version) : "failed"; }
    // The commands that start with a prefix.
    std::vector<std::string> sent(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& c : commands)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
    // The progress keys shown, with their arguments, without the fill level.
    std::vector<std::string> progress() const {
        std::vector<std::string> out;
        for (std::string c : sent("FillProgressBox ")) {
            c.erase(c.rfind(' '));
            c.erase(c.find_last_not_of(' ') + 1);
            out.push_back(c.substr(16));
        }
        return out;
    }
};

class ModelTextTest : public VocabularyTest {
public:
    void SetUp() override {
        VocabularyTest::SetUp();
        set_running_version("6.5");
        clear_missing_arcs();
        folder_.emplace("model-text");
    }
    void TearDown() override {
        folder_.reset();
        VocabularyTest::TearDown();
    }

    static void set_running_version(const std::string& version) {
        facts().retractall(F("version_is", {V()}));
        facts().assertz(F("version_is", {code_list(version)}));
    }

    // Writes the file into the scratch folder; its path.
    std::string write_file(const std::string& bytes, const std::string& name = "model.pl") {
        const std::string path = (*folder_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Reads the file at path into target: the model is named by the path,
    // and the front end gives the path back as the native name.  Replies
    // answer the commands after GetSystemName in order, empty results once
    // they run out.
    Load load_path(const std::string& path, const char* target = "node00000",
                   const std::vector<std::string>& replies = {}) {
        std::vector<std::string> script{"result:\"" + path + "\"."};
        script.insert(script.end(), replies.begin(), replies.end());
        for (int i = 0; i < 64; ++i) script.push_back("result:");
        ScriptedFrontEnd fe(script);
        Load load;
        load.result = ryn_merge(A(target), A(engine_path(path)), A("yes"));
        load.commands = fe.commands();
        load.commands.erase(load.commands.begin());
        return load;
    }
    Load load(const std::string& text, const char* target = "node00000", const std::vector<std::string>& replies = {}) {
        return load_path(write_file(text), target, replies);
    }

    // Places the top-level model node00000.
    static void make_top_level() { ASSERT_TRUE(is_new_part_of(A("node00000"), A("root"))); }

private:
    std::optional<ScratchFolder> folder_;
};

// The model below the first slots as plain lines: each placed node with its
// container, class, class and model refinements and geometry; each arc with
// its ends, type, attributes, geometry, the nodes on its line and the arc
// it follows.
inline Strings describe_model(int slots = 300) {
    Strings out;
    auto values = [](const Term& pattern, const Term& shown) {
        std::string text;
        query_model(pattern, [&] {
            text += (text.empty() ? "" : ",") + sys_writeq_to_chars(shown);
            return false;
        });
        return "[" + text + "]";
    };
    for (int i = 0; i < slots; ++i) {
        const Term n = N(i);
        const Term container = V(), cls = V(), k = V(), v = V();
        if (!is_part_of(n, container)) continue;
        std::string line = show(n) + " in " + show(container) + " ";
        line += has_class(n, cls) ? show(cls) : "-";
        line += " " + values(F("node_refinement", {n, k, v}), F("=", {k, v}));
        line += " " + values(F("node_attribute", {n, k, v}), F("=", {k, v}));
        line += " " + values(F("graphical_info", {n, k, v}), F("=", {k, v}));
        out.push_back(line);
    }
    for (int i = 0; i < slots; ++i) {
        const Term a = Arc(i);
        const Term from = V(), to = V(), type = V(), k = V(), v = V(), part = V();
        if (!is_connector(a, ends(from, to))) continue;
        std::string line = show(a) + " " + show(from) + "->" + show(to) + " ";
        line += has_type(a, type) ? show(type) : "-";
        line += " " + values(F("arc_info", {a, k, v}), F("=", {k, v}));
        line += " " + values(F("graphical_info", {a, k, v}), F("=", {k, v}));
        line += " " + values(F("subsystem", {a, part}), part);
        const Term prev = V();
        if (query_model(F("continues", {prev, a}))) line += " after " + show(prev);
        out.push_back(line);
    }
    return out;
}

}  // namespace eng::testing
