// The links of one component and the links that cross the border of a set
// of elements.
#include <gtest/gtest.h>

#include "editing/component_links.h"
#include "link_model_fixture.h"
#include "model/change_log.h"

namespace eng::testing {
namespace {

class ComponentLinks : public LinkModel {
public:
    Strings links_of(const Term& component) {
        const Term link = V();
        return labels(link, [&](Cont k) { return find_all_links(component, link, k); });
    }
    Strings crossing(const Term& set) {
        const Term link = V();
        return labels(link, [&](Cont k) { return one_end_in(set, link, k); });
    }
};

TEST_F(ComponentLinks, ALinkToTheComponentsOwnFunctionNodeIsNeverListed) {
    // v: starting at it (newest first), ending at it, then those at fv.
    EXPECT_EQ(links_of(v), (Strings{"k1", "gl", "cf"}));
    // c: its flows and influences, then nothing at fc but the hidden link.
    EXPECT_EQ(links_of(c), (Strings{"fl1", "cf", "f1"}));
    // Without a function node: those starting first, then those ending.
    link("back", g, v2, "influence");
    EXPECT_EQ(links_of(g), (Strings{"back", "gl"}));
    EXPECT_EQ(links_of(v2), Strings{"back"});
    EXPECT_EQ(links_of(tx), Strings{});
}

TEST_F(ComponentLinks, LinksCrossingTheBorderOfASet) {
    const struct {
        const char* name;
        Term set;
        Strings links;
    } cases[] = {
        {"a submodel: the sections at its node", L({s}), {"i2", "fl1", "k1"}},
        // The hidden link from c's function node crosses as well, since the
        // function node is not in the set.
        {"both ends and the link in the set", L({c, cl1, f1}), {"fl1", "cf", "fc>"}},
        {"a link alone in the set", L({f1}), {"f1"}},
        {"a link whose end is in the set", L({f1, cl1}), {"f1"}},
        {"a component and the submodel it feeds", L({v, s}), {"gl", "fv>", "i2", "fl1"}},
        {"nothing", L({}), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(crossing(c.set), c.links) << c.name;
    EXPECT_TRUE(in_one_of(fu, L({s})));
    EXPECT_TRUE(in_one_of(k2, L({s})));
    EXPECT_FALSE(in_one_of(k1, L({s})));
    EXPECT_FALSE(in_one_of(s, L({})));
    EXPECT_FALSE(anything_done());
}

TEST_F(ComponentLinks, SpansAndSectionsAreEnumeratedApart) {
    const Term link = V();
    const Term set = L({f1, c});
    EXPECT_EQ(labels(link, [&](Cont k) { return spans_border(set, link, k); }),
              (Strings{"fl1", "cf", "f1", "fc>"}));
    EXPECT_EQ(labels(link, [&](Cont k) { return link_section(set, link, k); }), Strings{});
    EXPECT_EQ(labels(link, [&](Cont k) { return link_section(L({f1, fl1}), link, k); }), (Strings{"f1", "fl1"}));
    // A link counted by both is given once.
    EXPECT_EQ(crossing(set), (Strings{"fl1", "cf", "f1", "fc>"}));
}

}  // namespace
}  // namespace eng::testing
