// A small model for the dialog's field checks, built through the model
// vocabulary: a top-level model Top with the enumerations colour (red,
// green, blue) and shape (square), a submodel S inside it with grade (low,
// high), a variable x in S and a variable y directly in Top.  Unit names
// are the few unit facts asserted here (m, s, kg, day), so that no library
// file is read.
#pragma once

#include "helpers/parsed_terms.h"
#include "model/enumerated_model_fixture.h"
#include "terms/fact_store.h"

namespace eng::testing {

class DialogModelTest : public EnumeratedModelTest {
protected:
    void load_units() override {
        for (const char* fact : {"baseline(m, m)", "baseline(s, s)", "baseline(kg, kg)", "unit_definition(day, 86400*s)"})
            facts().assertz(term(fact));
    }
};

}  // namespace eng::testing
