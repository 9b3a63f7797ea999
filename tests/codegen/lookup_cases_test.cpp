// The cases of get_pointer: the reference to each instance's data with the
// indices it takes from the caller's index stream, and the test that lets a
// records submodel give its count of members made.
#include "codegen/lookup_cases.h"

#include "model/model_query_test_support.h"
#include "program_text_test_support.h"

namespace eng::testing {
namespace {

// A model M holding a population fish, a records submodel cell, a derived
// submodel crop and a single submodel lake.
class LookupCasesTest : public ModelQueryTest {
protected:
    // The model node has to exist before the submodels, which are placed under it. Lake gets no
    // multiplication_spec, and that makes it the single submodel of these tests.
    void SetUp() override {
        set_up_initial_state();
        ModelQueryTest::SetUp();
        model = node("M", "submodel", A("root"));
        fish = submodel("Fish", "[type = population]");
        cell = submodel("Cell", "[type = records]");
        crop = submodel("Crop", "[type = derived]");
        lake = node("Lake", "submodel", model);
    }
    // The kind of a submodel comes from the refinement added here, so a test gets another kind by
    // passing another spec, such as one with two types at once.
    Term submodel(const std::string& label, const char* spec) {
        const Term n = node(label, "submodel", model);
        EXPECT_TRUE(has_new_class_refinement(n, of("multiplication_spec", term(spec))));
        return n;
    }
    // For an array instance the number of entries in dims decides how many indices are taken;
    // their values do not appear in the expected texts.
    static Term instance(const char* kind, const Term& node, const Term& target, const char* dims) {
        return F("instance", {A(kind), node, V(), target, F("-", {A("real"), term(dims)})});
    }
    // Expects success, so the tests of failing input call the generator directly.
    static std::string cases(Language language, int64_t first, std::initializer_list<Term> instances) {
        MemoryOutput out;
        EXPECT_TRUE(generate_all_case_entries(language, first, L(instances), out));
        return out.text();
    }
    Term model, fish, cell, crop, lake;
};

TEST_F(LookupCasesTest, ArrayTakesItsIndicesEarliestFirst) {
    // The C++ text moves the caller's pointer past the indices first and then reads them back:
    // with *dims at p, two indices move it to p+2, and *dims-2 and *dims-1 read p[0] and p[1]. The
    // Tcl text has no such first step and calls step_list once per index. The elt target is
    // written by its name x alone.
    const Term x = instance("variable", A("node09999"), term("elt(p, x, real-[2, 3])"), "[2, 3]");
    EXPECT_EQ(cases(c, 2, {x}),
              "        case 2:\n"
              "        *dims += 2;\n"
              "        return(&(x[*(*dims-2)][*(*dims-1)]));\n"
              "        break; // end(case,2)\n");
    EXPECT_EQ(cases(tcl, 2, {x}),
              "        2 {\n"
              "        return x([step_list $dims 2],[step_list $dims 2])\n"
              "        } ;# end(case,2)\n");
    const Term y = instance("variable", A("node09999"), A("y"), "[2, 3, 4]");
    EXPECT_EQ(cases(c, 1, {y}),
              "        case 1:\n"
              "        *dims += 3;\n"
              "        return(&(y[*(*dims-3)][*(*dims-2)][*(*dims-1)]));\n"
              "        break; // end(case,1)\n");
    // A single index is stepped over with ++ instead of += 1.
    const Term z = instance("compartment", A("node09999"), A("z"), "[5]");
    EXPECT_EQ(cases(c, 1, {z}),
              "        case 1:\n"
              "        ++*dims;\n"
              "        return(&(z[*(*dims-1)]));\n"
              "        break; // end(case,1)\n");
}

TEST_F(LookupCasesTest, RecordsSubmodelMayGiveItsCountOfMembersMade) {
    // A records submodel takes one index although its dims are empty. C++ has advanced past it
    // before the test and so tests *dims-1; Tcl tests $dims as it stands and steps in whichever
    // branch is taken, so the index is consumed in the count branch too, where its value goes
    // unused.
    const Term records = instance("submodel", cell, A("cell"), "[]");
    EXPECT_EQ(cases(c, 3, {records}),
              "        case 3:\n"
              "        ++*dims;\n"
              "        if (requests_record_count(*dims-1)) {\n"
              "            return(&(cellmade));\n"
              "        } else { /* requests_record_count(*dims-1) */\n"
              "            return(&(cell[*(*dims-1)]));\n"
              "        }; /* end(if,requests_record_count(*dims-1)) */\n"
              "        break; // end(case,3)\n");
    EXPECT_EQ(cases(tcl, 3, {records}),
              "        3 {\n"
              "        if {[requests_record_count $dims]} {\n"
              "            step_list $dims 2\n"
              "            return cellmade\n"
              "        } else { ;# [requests_record_count $dims]\n"
              "            return cell<[step_list $dims 2]>\n"
              "        } ;# end(if,[requests_record_count $dims])\n"
              "        } ;# end(case,3)\n");
    // A derived submodel with a dimension is treated like records, with the same test.
    const Term derived = instance("submodel", crop, A("crop"), "[4]");
    EXPECT_EQ(cases(c, 1, {derived}),
              "        case 1:\n"
              "        ++*dims;\n"
              "        if (requests_record_count(*dims-1)) {\n"
              "            return(&(cropmade));\n"
              "        } else { /* requests_record_count(*dims-1) */\n"
              "            return(&(crop[*(*dims-1)]));\n"
              "        }; /* end(if,requests_record_count(*dims-1)) */\n"
              "        break; // end(case,1)\n");
}

TEST_F(LookupCasesTest, InstancesReachedByNameAlone) {
    // The fish row shows that the [var] dimension of a population takes no index. In Tcl the
    // single submodel is written lake<>, with empty brackets, where fish and crop are bare names.
    const std::tuple<Term, const char*, const char*> table[] = {
        {instance("variable", A("node09999"), A("growth"), "[]"),
         "        case 1:\n        return(&(growth));\n        break; // end(case,1)\n",
         "        1 {\n        return growth\n        } ;# end(case,1)\n"},
        {instance("submodel", fish, A("fish"), "[var]"),
         "        case 1:\n        return(&(fish));\n        break; // end(case,1)\n",
         "        1 {\n        return fish\n        } ;# end(case,1)\n"},
        {instance("submodel", lake, A("lake"), "[]"),
         "        case 1:\n        return(&(lake));\n        break; // end(case,1)\n",
         "        1 {\n        return lake<>\n        } ;# end(case,1)\n"},
        // Derived without dimensions takes no index: reached by name, with
        // no test of an index.
        {instance("submodel", crop, A("crop"), "[]"),
         "        case 1:\n        return(&(crop));\n        break; // end(case,1)\n",
         "        1 {\n        return crop\n        } ;# end(case,1)\n"},
    };
    for (const auto& [inst, cxx, tcl_text] : table) {
        SCOPED_TRACE(show(inst));
        EXPECT_EQ(cases(c, 1, {inst}), cxx);
        EXPECT_EQ(cases(tcl, 1, {inst}), tcl_text);
    }
    // Tcl gives instanceid as a whole and leaves the index unread, although there is a dimension;
    // C++ takes the index as for other arrays.
    const Term id = instance("variable", A("node09999"), A("instanceid"), "[3]");
    EXPECT_EQ(cases(tcl, 1, {id}), "        1 {\n        return instanceid\n        } ;# end(case,1)\n");
    EXPECT_EQ(cases(c, 1, {id}),
              "        case 1:\n        ++*dims;\n        return(&(instanceid[*(*dims-1)]));\n"
              "        break; // end(case,1)\n");
}

TEST_F(LookupCasesTest, PopulationThatIsAlsoRecordsIsReachedByName) {
    // With both types the population wins: neither an index nor the record count test is written,
    // for [] in C++ or for [var] in Tcl.
    const Term both = submodel("Both", "[type = population, type = records]");
    EXPECT_EQ(cases(c, 1, {instance("submodel", both, A("both"), "[]")}),
              "        case 1:\n        return(&(both));\n        break; // end(case,1)\n");
    EXPECT_EQ(cases(tcl, 1, {instance("submodel", both, A("both"), "[var]")}),
              "        1 {\n        return both\n        } ;# end(case,1)\n");
}

TEST_F(LookupCasesTest, CasesAreNumberedInListOrderFromTheFirstNumber) {
    const Term a = instance("variable", A("node09999"), A("a"), "[]");
    const Term b = instance("variable", A("node09999"), A("b"), "[]");
    const Term d = instance("variable", A("node09999"), A("d"), "[]");
    const std::string text = cases(c, 1, {a, b, d});
    EXPECT_EQ(text,
              "        case 1:\n        return(&(a));\n        break; // end(case,1)\n"
              "        case 2:\n        return(&(b));\n        break; // end(case,2)\n"
              "        case 3:\n        return(&(d));\n        break; // end(case,3)\n");
    EXPECT_EQ(cases(tcl, 7, {a, b}),
              "        7 {\n        return a\n        } ;# end(case,7)\n"
              "        8 {\n        return b\n        } ;# end(case,8)\n");
    // An empty list succeeds and writes nothing.
    EXPECT_EQ(cases(c, 1, {}), "");
}

TEST_F(LookupCasesTest, NoCaseForWhatIsNoInstance) {
    MemoryOutput out;
    const Term a = instance("variable", A("node09999"), A("a"), "[]");
    // Cases are written as the list is walked, so the case of a is already out when junk fails; a
    // caller cannot take an empty output as the sign of failure.
    EXPECT_FALSE(generate_all_case_entries(c, 1, L({a, A("junk")}), out));
    EXPECT_EQ(out.text(), "        case 1:\n        return(&(a));\n        break; // end(case,1)\n");
    MemoryOutput none;
    // Here the dims list is open, so its length is unknown, and the failure comes before the case
    // head is written.
    EXPECT_FALSE(generate_case_entry(c, 1, instance("variable", A("node09999"), A("a"), "[2|_]"), none));
    EXPECT_FALSE(generate_all_case_entries(c, 1, term("[_|_]"), none));
    EXPECT_EQ(none.text(), "");
}

TEST_F(LookupCasesTest, SubscriptsReadBackFromBeforeTheAdvancedPointer) {
    const auto texts = [](const std::vector<Term>& list) { return plain_text(Term::list(list)); };
    // The result depends on the pointer having been advanced by the same count: of 3 indices the
    // first is read at *dims-3 and the last at *dims-1.
    EXPECT_EQ(texts(make_subscript_list(c, A("*dims"), 2)), "[*(*dims-2),*(*dims-1)]");
    EXPECT_EQ(texts(make_subscript_list(c, A("*dims"), 0)), "[]");
    EXPECT_EQ(texts(make_subscript_list(c, A("*dims"), 3)), "[*(*dims-3),*(*dims-2),*(*dims-1)]");
}

}  // namespace
}  // namespace eng::testing
