// Autosave logs and session files read a record at a time: records come
// back in order across the pieces the file is read in, with the lines a
// reader's error names counted from the file's start; a cut-off last line
// is told, and a zero byte stops the reading at once, so that a log with a
// hole of gigabytes is read, copied and cut back in the memory and the
// time of its records.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "helpers/engine_paths.h"
#include "helpers/folder_contents.h"
#include "helpers/scripted_front_end.h"
#include "session/log_streams.h"
#include "session_test_support.h"

namespace eng::testing {
namespace {

class LogStreams : public SessionTest {
protected:
    Term log(const std::string& name) const { return Term::atom_from_internal(engine_path(folder_ / name)); }
    // The front end's answer to the request for the native name.
    std::string native(const std::string& name) const { return "result:\"" + (folder_ / name).string() + "\"."; }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }
    // Each record of the open log as quoted text, then "end" ("end, cut"
    // when a tail was cut off) or "fault: " and its reason, the folder's
    // path written F.
    std::vector<std::string> read_all(const Term& stream) const {
        std::vector<std::string> read;
        for (;;) {
            const LogRead r = next_record(stream);
            if (r.kind == LogRead::Kind::record) {
                read.push_back(text(r.term));
                record_obeyed(stream);
                continue;
            }
            if (r.kind == LogRead::Kind::end) {
                read.push_back(log_tail_cut_off(stream) ? "end, cut" : "end");
            } else {
                std::string reason = text(r.term);
                const std::string folder = engine_path(folder_.path());
                for (std::size_t at; (at = reason.find(folder)) != std::string::npos;) reason.replace(at, folder.size(), "F");
                read.push_back("fault: " + reason);
            }
            return read;
        }
    }
    std::vector<std::string> read_file(const std::string& name, const std::string& content) {
        write(name, content);
        ScriptedFrontEnd fe({native(name)});
        const std::optional<Term> stream = open_log(log(name));
        EXPECT_TRUE(stream.has_value());
        if (!stream) return {};
        std::vector<std::string> read = read_all(*stream);
        close_log(*stream);
        return read;
    }

    const ScratchFolder folder_{"log-streams"};
};

// Records of the size a move writes, more of them than one piece of the
// file holds.
std::string many_records(int count, std::vector<std::string>& read) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        const std::string record = "[add(node_refinement(node00001,k," + std::to_string(i) + "))]";
        text += record + ".\n";
        read.push_back(record);
    }
    return text;
}

TEST_F(LogStreams, RecordsComeBackInOrderAcrossPiecesAndTheReadersErrorsCountLinesFromTheStart) {
    std::vector<std::string> records;
    const std::string many = many_records(4000, records);
    ASSERT_GT(many.size(), 2u * 64 * 1024);
    const auto then = [&](std::vector<std::string> more) {
        std::vector<std::string> all = records;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> read;
    };
    const Case cases[] = {
        {"many records", many, then({"end"})},
        {"a record over two lines, a comment, two records on a line",
         "[a,\n b].\n% a comment.\n[c]. [d].\n", {"[a,b]", "[c]", "[d]", "end"}},
        {"a cut-off last line", many + "[add(node_re", then({"end, cut"})},
        {"blanks after the last line", many + "  \n\t", then({"end"})},
        {"a syntax error after many records", many + "[a b].\n[c].\n",
         then({"fault: error(syntax_error('F/a.vrx:4001 (char:4) operator expected'),position(4001,4))"})},
        {"a zero byte after many records", many + std::string("[a,\0b].\n[c].\n", 12),
         then({"fault: error(syntax_error('F/a.vrx:4001 (char:4) illegal character'),position(4001,4))"})},
        {"the word end_of_file before more", "[a].\nend_of_file.\n[c].\n",
         {"[a]", "fault: unknown_record(end_of_file/0)"}},
        {"the word end_of_file last", "[a].\nend_of_file.\n \n", {"[a]", "end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read_file("a.vrx", c.text), c.read);
    }
}

// A crash can leave a hole where records were to be: a file of its full
// length whose end holds zero bytes.  Three gigabytes of them, a hole
// that takes no disk, are never read: the reading stops at the first, the
// copy kept of the log is as long and as sparse, and the log is cut back
// to its records.
TEST_F(LogStreams, AHoleOfGigabytesStopsTheReadingAtItsFirstByteAndIsCopiedAsAHole) {
    const std::string records = "continues(new_model).\n[add(node_refinement(node00001,k,1))].\n";
    write("h.vrx", records);
    constexpr off_t size = off_t{3} << 30;
    ASSERT_EQ(::truncate((folder_ / "h.vrx").c_str(), size), 0);
    ScriptedFrontEnd fe({native("h.vrx"), native("h.vrx.bad"), native("h.vrx")});
    const std::optional<Term> stream = open_log(log("h.vrx"));
    ASSERT_TRUE(stream.has_value());
    EXPECT_EQ(read_all(*stream),
              (std::vector<std::string>{
                  "continues(new_model)", "[add(node_refinement(node00001,k,1))]",
                  "fault: error(syntax_error('F/h.vrx:3 (char:1) illegal character'),position(3,1))"}));
    keep_bad_copy(*stream);
    cut_log_back(*stream);
    close_log(*stream);

    struct stat copy;
    ASSERT_EQ(::stat((folder_ / "h.vrx.bad").c_str(), &copy), 0);
    EXPECT_EQ(copy.st_size, size);
    EXPECT_LT(copy.st_blocks * 512, 1 << 20);  // its hole takes no disk
    std::string head(records.size() + 4, 'x');
    std::ifstream(folder_ / "h.vrx.bad", std::ios::binary).read(head.data(), static_cast<std::streamsize>(head.size()));
    EXPECT_EQ(head, records + std::string(4, '\0'));
    EXPECT_EQ(file_contents(folder_ / "h.vrx"), records);
}

}  // namespace
}  // namespace eng::testing
