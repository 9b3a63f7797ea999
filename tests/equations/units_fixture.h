// Unit tests run over the small units library in data/Functions/units.pl,
// read as the function library loader reads it: UTF-8 into the internal
// encoding, each unit fact added at the front of its relation.
#pragma once

#include <string>

#include "helpers/engine_paths.h"
#include "helpers/parsed_terms.h"
#include "terms/fact_store.h"
#include "text/code_stream.h"
#include "text/file_streams.h"
#include "text/internal_encoding.h"

namespace eng::testing {

// The library's path as the engine takes it.
inline std::string units_library_path() { return engine_path(source_path("tests/equations/data/Functions/units.pl")); }

inline void forget_unit_facts() {
    for (const char* relation : {"baseline", "unit_definition", "longhand"})
        facts().clear(Atom(relation), 2);
}

// Adds every record of the library file at the front of its relation.
inline void load_units_library(const std::string& path) {
    const auto text = all_utf8_to_ttfn(read_file_whole(path));
    ASSERT_TRUE(text) << path << " is not UTF-8";
    // The plain reader: the library pre-pass would ask the front end to read
    // numbers, and an in-process test has none.
    CodeStream stream(*text);
    TermReader reader(stream, ReadOptions{.full_stop = true, .source = "units"});
    for (Term record = reader.read().term; !record.is_atom(Atom("end_of_file")); record = reader.read().term)
        facts().asserta(record);
}

class UnitsTest : public TermsTest {
protected:
    void SetUp() override {
        TermsTest::SetUp();
        forget_unit_facts();
        load_units_library(units_library_path());
    }
    void TearDown() override { forget_unit_facts(); }

    // Adds one more fact, as a library loaded later would.
    static void add_fact(std::string_view fact) { facts().asserta(term(fact)); }
};

}  // namespace eng::testing
