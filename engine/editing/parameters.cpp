#include "editing/parameters.h"

#include "model/link_vocabulary.h"
#include "model/node_vocabulary.h"

namespace eng {

namespace {

struct LevelWords {
    bool (*remove)(const Term&, const Term&);
    bool (*add)(const Term&, const Term&);
};

const LevelWords* words_for(const Term& level) {
    static const LevelWords class_level{no_longer_has_class_refinement, has_new_class_refinement};
    static const LevelWords model_level{no_longer_has_model_refinement, has_new_model_refinement};
    static const LevelWords arc_level{no_longer_has_attribute, has_new_attribute};
    const Term& l = level.deref();
    if (!l.is_int()) return nullptr;
    switch (l.as_int()) {
    case 0: return &class_level;
    case 1: return &model_level;
    case 2: return &arc_level;
    default: return nullptr;
    }
}

}  // namespace

bool add_parameter(const Term& node, const Term& level, const Term& key, const Term& value) {
    const LevelWords* words = words_for(level);
    if (!words) return false;
    if (key.deref().is_atom(atoms::empty)) return true;
    // Each removal takes the first stored value; repeat until none is left.
    for (;;) {
        TrailScope scope;
        if (!words->remove(node, Term::compound("of", {key, Term::var()}))) break;
    }
    if (value.deref().is_atom(atoms::empty)) return true;
    return words->add(node, Term::compound("of", {key, value}));
}

}  // namespace eng
