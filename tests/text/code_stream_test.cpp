/*
 * Tests the path from raw input to readable source text. reopen_stream_internally_formatted takes
 * in a whole stream, spells characters beyond ASCII as codes that begin with X, lets an optional
 * pre-pass rewrite the outcome and returns a CodeStream over it. Files are closed even when the
 * bytes are not UTF-8 and no stream results. The CodeStream hands out one code at a time up to
 * end_of_file and raises once it is closed, whereas swallow_to_chars returns the bytes
 * unconverted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "helpers/test_paths.h"
#include "text/code_stream.h"
#include "terms/error.h"
#include "terms/order.h"
#include "text/reader.h"

namespace eng {
namespace {

// A file in a scratch folder of the test's own, removed again at the end.
class TempFile {
public:
    explicit TempFile(const std::string& bytes) : folder_("code-stream"), path_(folder_ / "file") {
        // The temporary stream is destroyed at the end of this statement, so the bytes are written
        // out before a test opens the file.
        std::ofstream(path_, std::ios::binary) << bytes;
    }
    const std::filesystem::path& path() const { return path_; }

private:
    // Members are initialised in the order of declaration, and path_ is built from this one, so it
    // has to come first.
    testing::ScratchFolder folder_;
    std::filesystem::path path_;
};

std::string read_all(CodeStream& stream) {
    std::string codes;
    // The code stays an int until it has been compared with end_of_file, and is narrowed to char
    // only after that.
    for (int c = stream.get(); c != CodeStream::end_of_file; c = stream.get())
        codes.push_back(static_cast<char>(c));
    return codes;
}

TEST(CodeStream, FileIsReadConvertedAndClosed) {
    TempFile file("f('\xc3\xa9'). g(2.5).\n");
    std::ifstream in(file.path(), std::ios::binary);
    std::optional<CodeStream> stream = reopen_stream_internally_formatted(in);
    EXPECT_FALSE(in.is_open());
    ASSERT_TRUE(stream);
    EXPECT_EQ(read_all(*stream), "f('X9b'). g(2.5).\n");
    EXPECT_TRUE(stream->at_end());
    EXPECT_EQ(stream->peek(), CodeStream::end_of_file);
}

TEST(CodeStream, TermReaderReadsTheConvertedFile) {
    // There is no line break after the last full stop, so the end of the text must also finish a
    // term.
    TempFile file("f('\xc3\xa9'). g(2.5).");
    std::ifstream in(file.path(), std::ios::binary);
    std::optional<CodeStream> stream = reopen_stream_internally_formatted(in);
    ASSERT_TRUE(stream);
    TermReader reader(*stream);
    const Term first = reader.read().term;
    ASSERT_TRUE(first.is_compound(Atom("f"), 1));
    EXPECT_EQ(first.arg(0).as_atom().text(), "X9b");
    EXPECT_TRUE(identical(reader.read().term, Term::compound("g", {Term::flt(2.5)})));
    // Reading past the last term yields this atom and not an exception.
    EXPECT_TRUE(reader.read().term.is_atom(Atom("end_of_file")));
    close_internally_formatted_stream(*stream);
}

TEST(CodeStream, FileThatIsNotUtf8OpensNoStreamAndIsClosed) {
    TempFile file("caf\xe9 au lait");  // Latin-1: 233 announces two continuation bytes
    std::ifstream in(file.path(), std::ios::binary);
    EXPECT_FALSE(reopen_stream_internally_formatted(in));
    EXPECT_FALSE(in.is_open());
}

TEST(CodeStream, ByteOrderMarkIsKept) {
    std::istringstream in("\xef\xbb\xbfm.");
    // The mark is not stripped: its three bytes turn into the letters in front of m.
    EXPECT_EQ(reopen_stream_internally_formatted(in)->text(), "XUMUVm.");
}

TEST(CodeStream, EmptyFileMeetsEndAtOnce) {
    std::istringstream in("");
    std::optional<CodeStream> stream = reopen_stream_internally_formatted(in);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->get(), CodeStream::end_of_file);
}

TEST(CodeStream, PrePassRewritesTheTextThatIsRead) {
    std::istringstream in("a. % \xe2\x82\xac\nb.");
    std::string seen;
    std::optional<CodeStream> stream =
        reopen_stream_internally_formatted(in, [&](std::string_view text) {
            seen = text;
            return std::string("rewritten.");
        });
    // The pre-pass runs after the conversion, so it meets the euro sign as XB5c, and comments are
    // still in the text.
    EXPECT_EQ(seen, "a. % XB5c\nb.");
    EXPECT_EQ(stream->text(), "rewritten.");
    EXPECT_EQ(read_all(*stream), "rewritten.");
}

TEST(CodeStream, PositionAdvanceAndRest) {
    CodeStream stream("f(a). g.");
    EXPECT_EQ(stream.get(), 'f');
    // get has moved to position 1, so four more codes lead to 5, just behind the first full stop.
    // The later advance by 100 stops at the length, 8.
    stream.advance(4);
    EXPECT_EQ(stream.position(), 5u);
    EXPECT_EQ(stream.rest(), " g.");
    stream.advance(100);
    EXPECT_TRUE(stream.at_end());
    EXPECT_EQ(stream.position(), 8u);
}

TEST(CodeStream, ReadingAfterCloseRaises) {
    CodeStream stream("a.");
    close_internally_formatted_stream(stream);
    EXPECT_FALSE(stream.is_open());
    EXPECT_THROW(stream.get(), EngineError);
}

TEST(CodeStream, SwallowReadsLargeInputWhole) {
    std::string big(200000, 'x');
    // The one odd byte would expose blocks that were lost, repeated or swapped.
    big[123456] = 'y';
    std::istringstream in(big);
    EXPECT_EQ(swallow_to_chars(in), big);
}

TEST(CodeStream, SwallowTakesTheRestOfAFileOnDisk) {
    std::string big(200000, 'x');
    big[123456] = 'y';
    const TempFile file(big);
    {
        std::ifstream in(file.path(), std::ios::binary);
        EXPECT_EQ(swallow_to_chars(in), big);
        EXPECT_FALSE(in.is_open());
    }
    {
        std::ifstream in(file.path(), std::ios::binary);
        char skipped[10];
        ASSERT_TRUE(in.read(skipped, sizeof skipped));
        // Ten bytes were read beforehand, so 199,990 remain.
        EXPECT_EQ(swallow_to_chars(in), big.substr(sizeof skipped)) << "only what was not read yet";
    }
    {
        // A path below a regular file cannot be opened, and such a stream gives an empty string
        // instead of an exception.
        std::ifstream in(file.path() / "missing", std::ios::binary);
        EXPECT_EQ(swallow_to_chars(in), "");
    }
}

}  // namespace
}  // namespace eng
