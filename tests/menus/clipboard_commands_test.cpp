// Which ghosts a cut or copy notes as leaving their base behind, in
// process, on the link model of the editing tests: T holds v and its ghost
// g; the flow fl1 from c (its valve holding the value) continues as fl2
// inside the submodel S.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editing/link_model_fixture.h"
#include "menus/clipboard_commands.h"
#include "menus/inserted_material.h"
#include "session/highlight.h"
#include "terms/fact_store.h"

namespace eng::testing {
namespace {

class LostGhosts : public LinkModel {
public:
    void TearDown() override {
        facts().clear(Atom("lost_ghost_in_seln"), 2);
        LinkModel::TearDown();
    }
    Strings noted() {
        Strings out;
        const Term element = V(), base = V();
        lost_ghost_in_seln(element, base, [&] {
            out.push_back(label(element) + "-" + label(base));
            return false;
        });
        return out;
    }
};

TEST_F(LostGhosts, AnElementIsNotedWithItsBaseUnlessTheBaseIsSelectedInsideTheCopiedModel) {
    const struct {
        const char* what;
        Term LinkModel::*model;
        Term LinkModel::*selected;  // null: nothing selected
        const char* pair;
        bool noted;
    } cases[] = {
        {"a ghost whose base stays", &LostGhosts::t, nullptr, "g-v", true},
        {"a ghost copied with its base", &LostGhosts::t, &LostGhosts::v, "g-v", false},
        {"a section whose bow tie stays", &LostGhosts::t, nullptr, "fl2-fl1", true},
        {"a section copied with its bow tie", &LostGhosts::t, &LostGhosts::fl1, "fl2-fl1", false},
        {"a bow tie selected outside the copied submodel", &LostGhosts::s, &LostGhosts::fl1, "fl2-fl1", true},
        {"a ghost outside the copied submodel", &LostGhosts::s, nullptr, "g-v", false},
    };
    for (const auto& c : cases) {
        facts().clear(Atom("lost_ghost_in_seln"), 2);
        if (c.selected) set_highlit_obj(I(0), this->*c.selected);
        record_lost_ghosts(this->*c.model);
        const Strings found = noted();
        EXPECT_EQ(std::find(found.begin(), found.end(), c.pair) != found.end(), c.noted) << c.what;
        if (c.selected) forget_highlit_obj(I(0), this->*c.selected);
    }
}

// S was added to T after g: its contents come first.
TEST_F(LostGhosts, RecordingAddsToWhatWasNotedInContainmentOrder) {
    record_lost_ghosts(s);
    EXPECT_EQ(noted(), (Strings{"fl2-fl1"}));
    record_lost_ghosts(t);
    EXPECT_EQ(noted(), (Strings{"fl2-fl1", "fl2-fl1", "g-v"}));
}

}  // namespace
}  // namespace eng::testing
