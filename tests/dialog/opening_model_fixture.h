// Small models for opening the equation dialog, checking unused inputs and
// changing parameter kinds, built through the vocabulary: a top-level
// model T that defines the enumeration colour (red, green), to which each
// test adds the components it needs, most with an implicit function node
// that holds the equation's properties.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "editing/input_link_fixture.h"
#include "helpers/parsed_terms.h"
#include "helpers/scripted_front_end.h"
#include "model/change_log.h"

namespace eng::testing {

using Properties = std::initializer_list<std::pair<const char*, const char*>>;

class OpeningModelTest : public InputLinkTest {
public:
    void SetUp() override {
        InputLinkTest::SetUp();
        refine(top, "enum_types", term("[colour-[red, green]]"));
    }

    // A component in T with its function node, which gets the properties
    // (each value read as a term).
    Term component(const std::string& label, const char* cls, Properties properties = {}) {
        const Term host = with_function(label, cls, top);
        const Term fn = fn_of(host);
        for (const auto& [key, value] : properties) refine(fn, key, term(value));
        return host;
    }
    // The same, giving the function node.
    Term holder(const std::string& label, const char* cls, Properties properties = {}) {
        return fn_of(component(label, cls, properties));
    }

    // The commands a call sends, every command answered with an empty result.
    template <class Call>
    Strings commands_of(Call&& call, bool expected = true, std::size_t replies = 4) {
        ScriptedFrontEnd fe(ScriptedFrontEnd::results(replies));
        EXPECT_EQ(call(), expected);
        return fe.commands();
    }

    static bool nothing_logged() { return !anything_done(); }
};

}  // namespace eng::testing
