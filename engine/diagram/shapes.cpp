/*
 * Packs key and value into one of(Key, Value) term for the model's graphical attribute operation,
 * and offers that through model editing's hook.
 */
#include "diagram/shapes.h"

#include "editing/session_services.h"
#include "model/graphics_vocabulary.h"

namespace eng {

bool set_shape(const Term& element, const Term& key, const Term& value) {
    return has_new_graphical_attribute(element, Term::compound("of", {key, value}));
}

void provide_shapes() {
    hooks::set_shape.fill([](const Term& element, const Term& key, const Term& value) {
        return set_shape(element, key, value);
    });
}

}  // namespace eng
