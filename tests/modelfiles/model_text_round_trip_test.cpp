// Model text read and written back: a load of the golden text saves as the
// same bytes, whatever line ends and exponent form the file used.
#include "model_text_test_support.h"
#include "modelfiles/model_text_writer.h"
#include "session/highlight.h"

namespace eng::testing {
namespace {

class ModelTextRoundTrip : public ModelTextTest {
protected:
    void SetUp() override {
        ModelTextTest::SetUp();
        provide_highlight();  // the writer asks what is selected and what is top level
    }

    // Loads text into a fresh top-level model, then saves it whole; the
    // saved text, or "failed".
    std::string load_and_save(const std::string& text) {
        make_top_level();
        if (!load(text).result) return "load failed";
        const std::string path = write_file("", "saved.pl");
        std::vector<std::string> replies{"result:\"" + path + "\"."};  // the native name, then progress
        replies.resize(16, "result:");
        ScriptedFrontEnd front_end(replies);
        if (!ryn_save(A(engine_path(path)), A("node00000"), A("Mon Jan 05 10:00:00 GMT 2026"), A("no"), A("yes"))) return "save failed";
        std::ifstream in(path, std::ios::binary);
        std::stringstream saved;
        saved << in.rdbuf();
        return saved.str();
    }
};

TEST_F(ModelTextRoundTrip, GoldenTextSavesBackByteForByte) { EXPECT_EQ(load_and_save(golden_text()), golden_text()); }

TEST_F(ModelTextRoundTrip, CrLfAndThreeDigitExponentSaveAsTheGoldenText) {
    EXPECT_EQ(load_and_save(golden_text_crlf()), golden_text());
}

}  // namespace
}  // namespace eng::testing
