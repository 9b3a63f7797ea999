// The default file names offered for a model, from its recorded file.
#include <gtest/gtest.h>

#include "helpers/scripted_front_end.h"
#include "menus/default_names.h"
#include "session/session_state.h"

namespace eng::testing {
namespace {

TEST(DefaultNames, TheLastPathLevelWithoutItsLastExtensionTakesTheNewOne) {
    const struct {
        const char* file;
        const char* extension;
        const char* name;
    } cases[] = {
        {"C:/work/pond.vrl", ".pl", "pond.pl"},
        {"a.b.vrl", ".txt", "a.b.txt"},
        {"old.runs/pond", ".pl", "pond.pl"},  // a full stop in a folder name only
        {".vrl", ".pl", ".pl"},
        {"C:/x/pond", ".pl", "pond.pl"},
        {"C:/x/pond.", ".pl", "pond.pl"},
        {"C:\\x\\pond.vrl", ".pl", "C:\\x\\pond.pl"},  // a backslash separates nothing
        {"/a/b/", ".isf", ".isf"},
    };
    for (const auto& c : cases) EXPECT_EQ(default_name_text(c.file, c.extension), c.name) << c.file;
}

TEST(DefaultNames, AModelWithoutAFileIsUntitledAndOneWithAFileIsNamedAfterIt) {
    const Term model = T("m");
    clear_model_file(model);
    EXPECT_EQ(get_default_export_name(model, ".vrl").as_atom().text(), "untitled.vrl");
    set_model_file(model, Term::atom("/work/pond.vrl"));
    EXPECT_EQ(get_default_export_name(model, ".ssn").as_atom().text(), "pond.ssn");
    clear_model_file(model);
}

}  // namespace
}  // namespace eng::testing
