// A small model for the dimension tests, built through the model
// vocabulary: a top-level model Top with the enumerations colour (red,
// green, blue) and shape (square), a submodel S inside it with grade (low,
// high), a variable x in S and a variable y directly in Top.  Outcomes are
// shown as text, with node labels in place of identifiers.
#pragma once

#include <functional>
#include <string>

#include "equations/dimension_specs.h"
#include "equations/enum_types.h"
#include "model/enumerated_model_fixture.h"
#include "units_fixture.h"

namespace eng::testing {

class DimensionTest : public EnumeratedModelTest {
public:
    static Term quoted(const std::string& text) { return A("\"" + text + "\""); }

    // What a goal gave: its outputs shown with labels, "fails", or the
    // error term raised.
    std::string outcome(const std::function<bool()>& goal, std::initializer_list<Term> outputs) {
        try {
            if (!goal()) return "fails";
        } catch (const EngineError& e) {
            return "error " + label(e.term());
        }
        std::string out;
        for (const Term& o : outputs) out += (out.empty() ? "" : " ") + label(o);
        return out;
    }

    // get_actual_size of one spec, as "Sizes Dims Types".
    std::string size_of(const Term& component, const Term& spec, Quoting quoting = Quoting::bare) {
        const Term s = V(), d = V(), t = V();
        return outcome([&] { return get_actual_size(component, spec, quoting, s, d, t); }, {s, d, t});
    }
    std::string sizes_of(const Term& component, const Term& specs, Quoting quoting = Quoting::bare) {
        const Term s = V(), d = V(), t = V();
        return outcome([&] { return get_actual_sizes(component, specs, quoting, s, d, t); }, {s, d, t});
    }
    // enum_type_ref/6 of one name, as "Value Type Code".
    std::string reading_of(const Term& name, const Term& node, Quoting quoting = Quoting::bare) {
        const Term v = V(), t = V(), c = V();
        return outcome([&] { return enum_type_ref(name, node, quoting, v, t, c); }, {v, t, c});
    }

protected:
    // Unit names read as index names through the test units library.
    void load_units() override { load_units_library(units_library_path()); }
};

}  // namespace eng::testing
