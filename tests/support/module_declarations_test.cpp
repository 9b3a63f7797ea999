// The module declarations: thirty modules in declaration order, their
// export and import lists, and the two meta-predicate declarations.
#include "support/module_declarations.h"

#include <gtest/gtest.h>

#include <set>

#include "terms/order.h"
#include "terms/unify.h"
#include "helpers/scripted_front_end.h"

namespace eng::testing {
namespace {

struct Module {
    std::string name;
    std::vector<Term> exports;
};

// Returning false from the callback makes sys_module go on to its next solution. The same two
// variables are bound anew each time, so the name is copied to a string and the list elements to a
// vector before the callback returns.
std::vector<Module> all_modules() {
    std::vector<Module> modules;
    const Term m = Term::var();
    const Term e = Term::var();
    sys_module(m, e, [&] {
        Module module{m.as_atom().text(), {}};
        EXPECT_TRUE(list_to_vector(e, module.exports));
        modules.push_back(std::move(module));
        return false;
    });
    return modules;
}

// Gives nothing when no declaration matches the name, as the callback then never runs. The
// callback returns true to stop at the first match, and dereferences e while it is bound.
std::optional<Term> exports_of(const char* module) {
    const Term e = Term::var();
    std::optional<Term> found;
    sys_module(T(module), e, [&] {
        found = e.deref();
        return true;
    });
    return found;
}

// The per-module set proves that no module lists a relation twice, so the difference between the
// totals, 642 - 629 = 13, comes from relations exported by more than one module.
TEST(ModuleDeclarations, ThirtyModulesInOrderWithTheirExportCounts) {
    const std::pair<const char*, std::size_t> expected[] = {
        {"tcltk", 3},   {"database", 20}, {"text", 8},     {"graphics", 5}, {"m_struct", 11}, {"node", 12},
        {"link", 26},   {"build", 7},     {"utility", 29}, {"ryn_gen", 52}, {"library", 2},   {"units", 7},
        {"render", 22}, {"instance", 5},  {"inters", 15},  {"language", 2}, {"compile", 1},   {"m_update", 56},
        {"code", 2},    {"submodel", 2},  {"dialogue", 3}, {"output", 89},  {"state", 59},    {"backup", 15},
        {"image", 58},  {"draw", 53},     {"forms", 13},   {"event", 22},   {"menu", 12},     {"input", 31},
    };
    const std::vector<Module> modules = all_modules();
    // This has to stop the test on a mismatch, because the loop below indexes the thirty expected
    // pairs by position in the result.
    ASSERT_EQ(modules.size(), 30u);
    std::size_t entries = 0;
    std::set<std::string> distinct;
    for (std::size_t i = 0; i < modules.size(); ++i) {
        EXPECT_EQ(modules[i].name, expected[i].first);
        EXPECT_EQ(modules[i].exports.size(), expected[i].second) << modules[i].name;
        std::set<std::string> own;
        for (const Term& x : modules[i].exports) {
            // Each export must have the form name/arity before its parts are read as an atom and
            // an integer.
            ASSERT_TRUE(x.is_compound(Atom("/"), 2) && x.arg(0).is_atom() && x.arg(1).is_int()) << debug_text(x);
            const std::string indicator = x.arg(0).as_atom().text() + "/" + std::to_string(x.arg(1).as_int());
            EXPECT_TRUE(own.insert(indicator).second) << indicator << " twice in " << modules[i].name;
            distinct.insert(indicator);
        }
        entries += modules[i].exports.size();
    }
    EXPECT_EQ(entries, 642u);
    EXPECT_EQ(distinct.size(), 629u);
}

// The three names looked up without success have no declaration of their own, though sp_only does
// appear in import lists. The comparison by identical also fixes the order of the exports.
TEST(ModuleDeclarations, LookupByModule) {
    const auto compile = exports_of("compile");
    ASSERT_TRUE(compile);
    EXPECT_TRUE(identical(*compile, T("[compile/4]")));
    EXPECT_FALSE(exports_of("gmain"));
    EXPECT_FALSE(exports_of("gstr_db"));
    EXPECT_FALSE(exports_of("sp_only"));
    const auto tcltk = exports_of("tcltk");
    ASSERT_TRUE(tcltk);
    EXPECT_TRUE(identical(*tcltk, T("[tk_main_loop/0,any_tcl_eval/3,all_ttfn_to_utf8/2]")));
    // Relations that a module exports on behalf of the module that defines them.
    for (const auto& [module, relation] : {std::pair{"output", "exit_RYN/0"}, std::pair{"draw", "exit_RYN/0"},
                                           std::pair{"state", "set_box_size/5"}, std::pair{"menu", "set_box_size/5"}}) {
        const auto exports = exports_of(module);
        ASSERT_TRUE(exports);
        std::vector<Term> items;
        ASSERT_TRUE(list_to_vector(*exports, items));
        // The init-capture gives the lambda an ordinary reference, since before C++20 a structured
        // binding could not be captured directly.
        EXPECT_TRUE(std::any_of(items.begin(), items.end(),
                                [&, &relation = relation](const Term& x) { return identical(x, T(relation)); }))
            << relation << " in " << module;
    }
}

// A solution carries only the import list, not its module, so position is the sole link between
// them: going by the order in the first test, index 9 is ryn_gen, 11 is units and 29 is input.
TEST(ModuleDeclarations, ImportListsInModuleOrder) {
    std::vector<Term> lists;
    const Term imports = Term::var();
    sys_use_module(imports, [&] {
        lists.push_back(imports.deref());
        return false;
    });
    ASSERT_EQ(lists.size(), 30u);
    EXPECT_TRUE(identical(lists[0], T("[library(lists),sp_only]")));
    EXPECT_TRUE(identical(lists[9], T("[library(lists),sp_only,utility,text,m_class]")));
    EXPECT_TRUE(identical(lists[29], T("[library(lists),backup,event,menu,sp_only,utility]")));
    EXPECT_TRUE(identical(lists[11], T("[ryn_gen]")));
}

TEST(ModuleDeclarations, MetaPredicates) {
    std::vector<Term> declarations;
    const Term declaration = Term::var();
    sys_meta_predicate(declaration, [&] {
        // The declaration is copied because the variable is bound again for the next solution.
        declarations.push_back(copy_term(declaration));
        return false;
    });
    ASSERT_EQ(declarations.size(), 2u);
    EXPECT_TRUE(identical(declarations[0], T("any_setof(+,:,+)")));
    const Term a = Term::var(), b = Term::var(), c = Term::var();
    // Accepting the solution with true keeps its bindings, so the modes can be read from a, b and
    // c afterwards: foreach has +, + and :. A term with no declaration, such as all/3, gives
    // false.
    EXPECT_TRUE(sys_meta_predicate(Term::compound("foreach", {a, b, c}), [] { return true; }));
    EXPECT_TRUE(identical(Term::list({a, b, c}), T("[+,+,:]")));
    EXPECT_FALSE(sys_meta_predicate(T("all(X,Y,Z)"), [] { return true; }));
}

}  // namespace
}  // namespace eng::testing
