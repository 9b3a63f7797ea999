// The metadata of instances: the declarations of their texts, enumerations
// and ghosts, and the rows of the table nodedata recorded for them.
#include "codegen/instance_metadata.h"

#include "codegen/string_constants.h"
#include "model/model_query_test_support.h"
#include "program_text_test_support.h"
#include "text/code_lists.h"
#include "text/internal_encoding.h"

namespace eng::testing {
namespace {

// One model M holding:
//   Cells   a submodel with the enumeration colour (red, green)
//   Pool    a submodel with two ghosts: H of Count, reached from outside
//           through its border, and G of the variable Src drawn beside it
//   Fish    a population with the creation channel Births (its function
//           node Fb) and the immigration channel Arrive
//   Growth  a variable with its function node Fg (spec, units, bounds)
//   Count   a variable without a function node, a description and a comment
//   Alert   an event whose function node takes its value from a file
//   Rec, Grid, Hex, Ring  submodels by records, on a square and a hexagonal
//           grid, and with an interpretation that has no data kind
class InstanceMetadataTest : public ModelQueryTest {
protected:
    // The model facts and the node_data rows live in a store shared through facts(), so the rows
    // are cleared before the fixture adds its own nodes. Without this, a row from earlier work
    // would appear in the first call of rows().
    void SetUp() override {
        set_up_initial_state();
        ModelQueryTest::SetUp();
        facts().retractall(F("node_data", {V()}));
        model = named("M", "submodel", A("root"));
        // The enumeration hangs on Cells, not on M, so only nodes inside Cells have colour in
        // sight. The a(colour) case therefore uses Shade, a variable made inside Cells.
        cells = named("Cells", "submodel", model);
        set(cells, "enum_types", term("[colour-[red, green]]"));
        fish = named("Fish", "submodel", model);
        set(fish, "multiplication_spec", term("[type = population]"));
        // The function node is joined to its channel by an influence arc. Arrive gets no such
        // node.
        births = named("Births", "creation", fish);
        births_fn = node("Fb", "function", fish);
        arc("ib", births_fn, births, "influence");
        arrive = named("Arrive", "immigration", fish);
        growth = named("Growth", "variable", model);
        growth_fn = node("Fg", "function", model);
        arc("ig", growth_fn, growth, "influence");
        // Count has no function node, so bounds, spec and comment are set on the variable itself.
        // For Growth the spec, units and bounds are set on Fg instead.
        count = named("Count", "variable", model);
        set(count, "description", A("How many"));
        set(count, "comment", A("set by hand"));
        // Alert pairs an event with a function node. ValueTypesBoundsAndDataKinds compares it with
        // Tick, an event that has none.
        alert = named("Alert", "event", model);
        alert_fn = node("Fa", "function", model);
        arc("ia", alert_fn, alert, "influence");
        set(alert_fn, "param_type", A("file"));
        pool = named("Pool", "submodel", model);
        // H gets its value across the border of Pool: one arc runs from Count to Pool, a second
        // from the border node to H, and tie joins the two. The ghost table must follow both arcs
        // to name Count as the base of H.
        far_ghost = named("H", "variable", pool);
        const Term border = node("Bp", "border", pool);
        tie(arc("outer", count, pool, "influence"), arc("inner", border, far_ghost, "influence"));
        source = named("Src", "variable", pool);
        // G needs no border, because its source stands in the same submodel and a single influence
        // arc links them.
        near_ghost = named("G", "variable", pool);
        arc("near", source, near_ghost, "influence");
        rec = named("Rec", "submodel", model);
        set(rec, "multiplication_spec", term("[type = records]"));
        grid = named("Grid", "submodel", model);
        set(grid, "multiplication_spec", term("[count = [2, 2], interpretation = rect_grid(2, 2)]"));
        hex = named("Hex", "submodel", model);
        set(hex, "multiplication_spec", term("[count = [2, 2], interpretation = hex_grid(2, 2)]"));
        // The ring interpretation is there to fail: FailureLeavesNothingBehind expects no
        // declarations for this node, while the square and hexagonal grids give GRID and
        // HONEYCOMB.
        ring = named("Ring", "submodel", model);
        set(ring, "multiplication_spec", term("[count = [6], interpretation = ring(6)]"));
    }
    // Rows are dropped before the base fixture takes its state down, so a test that never calls
    // rows() leaves none for the next one.
    void TearDown() override {
        facts().retractall(F("node_data", {V()}));
        ModelQueryTest::TearDown();
    }

    // Creates the node and then gives it the same caption as its name, which is the text the name
    // declarations are expected to show.
    Term named(const std::string& caption, const char* cls, const Term& container) {
        const Term n = node(caption, cls, container);
        name_node(n, A(caption));
        return n;
    }
    // Adds a property the node does not have yet. A refusal is reported through EXPECT_TRUE, so
    // the test goes on but is marked as failed. To replace a stored value, use
    // has_changed_class_refinement, as TextsFromTheStore does.
    static void set(const Term& node, const char* key, const Term& value) {
        EXPECT_TRUE(has_new_class_refinement(node, of(key, value)));
    }
    // Builds the five-argument instance term: kind, node, a fresh variable, the identifier in the
    // program, and the units paired with an empty list. The units text is parsed, so a(colour)
    // becomes a compound term and not an atom.
    static Term instance(const char* kind, const Term& node, const Term& target, const char* units) {
        return F("instance", {A(kind), node, V(), target, F("-", {term(units), L({})})});
    }

    // What generate_data_decls writes, or "(fails)".
    std::string declared(Language language, const Term& inst, const Term& used, const char* index_types = "[]",
                         const char* path = "[1]") {
        MemoryOutput out;
        // On failure the marker replaces whatever was written, so it can be told apart from an
        // empty result, which means success with nothing to declare.
        if (!generate_data_decls(language, term(index_types), term(path), inst, used, out)) return "(fails)";
        return out.text();
    }
    // The rows recorded so far, taken out, each in its quoted text.
    static std::vector<std::string> rows() {
        std::vector<std::string> out;
        // Retracting binds row to the fact it removes, so each turn needs a fresh variable; the
        // bound one would only match that same row again. Rows come out in the order they were
        // recorded, and a second call returns only those added since.
        for (Term row = V(); facts().retract(F("node_data", {row})); row = V()) out.push_back(text(row));
        return out;
    }
    // Node constants are made while the test runs, so expected texts are put together from this
    // printed form instead of being written out.
    static std::string id(const Term& node) { return show(node); }

    Term model, cells, pool, far_ghost, source, near_ghost, fish, births, births_fn, arrive, growth, growth_fn;
    Term count, alert, alert_fn, rec, grid, hex, ring;
};

// The used-names list the metadata section extends: the reserved words
// first, then what was generated.
Term used_names() { return term("[int, double | _]"); }

// The names a used-names list holds, without its open end.
std::string taken(const Term& used) {
    std::vector<Term> items;
    // The list ends in an unbound variable, and adding a name binds that variable. This is why
    // callers can pass a const Term and still see it grow. The walk follows the bindings with
    // deref and stops at the first tail that is not a list cell.
    for (const Term* rest = &used; rest->deref().is_cons(); rest = &rest->deref().arg(1))
        items.push_back(rest->deref().arg(0));
    return text(Term::list(items));
}

// Tcl has no nested initialisers, so the enumeration table is an array keyed by entry and field:
// 1,1 holds the member count 2, 1,2 the variable with the name and 1,3 the array of members.
TEST_F(InstanceMetadataTest, CellsWorkedExampleInTcl) {
    const Term used = used_names();
    EXPECT_EQ(declared(tcl, instance("submodel", cells, A("cells"), "cellstype"), used),
              "variable cells_txt_colour\n"
              "set cells_txt_colour colour\n"
              "variable cells_txt_red\n"
              "set cells_txt_red red\n"
              "variable cells_txt_green\n"
              "set cells_txt_green green\n"
              "variable cells_mems_colour\n"
              "array set cells_mems_colour {1 cells_txt_red 2 cells_txt_green}\n"
              "variable cells_ets\n"
              "array set cells_ets {1,1 2 1,2 cells_txt_colour 1,3 cells_mems_colour}\n"
              "variable cells_name\n"
              "set cells_name Cells\n");
    // Names are reserved in another order than they are declared: the member array comes before
    // the texts it refers to, although its declaration follows theirs.
    EXPECT_EQ(taken(used),
              "[int,double,cells,cells_mems_colour,cells_txt_colour,cells_txt_red,cells_txt_green,cells_ets,"
              "cells_name]");
    // The pointer id is the place of the identifier in the used-names list: int, double, cells
    // makes it 3. The Tcl row also carries the identifier as a fifth text after the four strings.
    EXPECT_EQ(rows(), std::vector<std::string>{"[" + id(cells) +
                                               ",'VALUELESS',1,cells_ets,0,'NULL','BLOCK',[0],[1,0],3,0,0,"
                                               "'SUBMODEL',[cells_name,'NULL','NULL','NULL',cells]]"});
}

TEST_F(InstanceMetadataTest, CellsWorkedExampleInCxx) {
    const Term used = term("[int, cells, double | _]");
    EXPECT_EQ(declared(c, instance("submodel", cells, A("cells"), "cellstype"), used),
              "char cells_txt_colour[] = \"colour\";\n"
              "char cells_txt_red[] = \"red\";\n"
              "char cells_txt_green[] = \"green\";\n"
              "char* cells_mems_colour[2] = {cells_txt_red, cells_txt_green};\n"
              "enum_type_data cells_ets[1] = {{2, cells_txt_colour, cells_mems_colour}};\n"
              "char cells_name[] = \"Cells\";\n");
    // cells stands second in the list already, so the pointer id is 2.
    EXPECT_EQ(rows(), std::vector<std::string>{"[" + id(cells) +
                                               ",'VALUELESS',1,cells_ets,0,'NULL','BLOCK',[0],[1,0],2,0,0,"
                                               "'SUBMODEL',[cells_name,'NULL','NULL','NULL']]"});
}

TEST_F(InstanceMetadataTest, GhostsAreSortedPairsOfNodeConstants) {
    // Each pair is the ghost and then its base. The pairs are ordered by node constant and not by
    // caption, so H, made first, stands before G.
    const std::string pairs_cxx = "{{\"" + id(far_ghost) + "\", \"" + id(count) + "\"}, {\"" + id(near_ghost) +
                                  "\", \"" + id(source) + "\"}}";
    EXPECT_EQ(declared(c, instance("submodel", pool, A("pool"), "pooltype"), used_names()),
              "ghost_ref_data pool_ghosts[2] = " + pairs_cxx + ";\nchar pool_name[] = \"Pool\";\n");
    // The same pairs in Tcl, keyed by pair and field: 2,1 is the second ghost and 2,2 its base.
    EXPECT_EQ(declared(tcl, instance("submodel", pool, A("pool"), "pooltype"), used_names()),
              "variable pool_ghosts\narray set pool_ghosts {1,1 " + id(far_ghost) + " 1,2 " + id(count) + " 2,1 " +
                  id(near_ghost) + " 2,2 " + id(source) + "}\nvariable pool_name\nset pool_name Pool\n");
    const auto recorded = rows();
    ASSERT_EQ(recorded.size(), 2u);
    // The count of 2 and the table name take the place of the 0 and 'NULL' that a submodel without
    // ghosts has in these fields. The two rows are one for each language call above.
    EXPECT_NE(recorded[0].find(",0,'NULL',2,pool_ghosts,'BLOCK',"), std::string::npos) << recorded[0];
}

TEST_F(InstanceMetadataTest, SomeInstancesGetNoRow) {
    // Reproduction joins immigration as a channel whose init_function instance gets no row; the
    // creation channel Births, tested at the end, does get one.
    const Term breed = named("Breed", "reproduction", fish);
    const Term classless = node("Nothing", "submodel", model);
    // The node stays in the model but loses its class, so the row would have no type name to give.
    EXPECT_TRUE(no_longer_has_class(classless, A("submodel")));
    const Term none[] = {
        instance("internal", growth, A("growth_int"), "real"),
        instance("loss", growth, A("growth_loss"), "real"),
        instance("init_function", arrive, A("arrive"), "real"),
        instance("init_function", breed, A("breed"), "real"),
        instance("variable", classless, A("nothing"), "real"),
        // The derivative store of a component names no node of its own.
        F("instance", {A("internal"), F("st", {growth}), A("none"), term("elt([], sx, diffs-[])"), term("diffs-[]")}),
    };
    for (const Term& inst : none) {
        SCOPED_TRACE(show(inst));
        const Term used = used_names();
        // An empty text means that the call succeeded. A failure would show as "(fails)", so these
        // instances are skipped and not refused.
        EXPECT_EQ(declared(c, inst, used), "");
        // A skipped instance must not reserve its identifier either, since that would shift the
        // pointer ids of everything generated after it.
        EXPECT_EQ(taken(used), "[int,double]");
    }
    EXPECT_EQ(rows(), std::vector<std::string>{});
    // The creation channel is named together with its population, as Fish/Births, where Growth in
    // FailureLeavesNothingBehind's model would be named by its caption alone.
    EXPECT_EQ(declared(c, instance("init_function", births, A("births"), "real"), used_names()),
              "char births_name[] = \"Fish/Births\";\n");
    EXPECT_EQ(rows().size(), 1u);
}

// The fields 2, 7, 11, 12 and 13 of the row: value type, data kind,
// minimum, maximum, type name.
std::string kinds_and_bounds(const std::string& row) {
    // The row comes as text and is parsed back into a term. The vector counts from zero, so field
    // 2 is list[1] and field 13 is list[12].
    const Term fields = term(row);
    std::vector<Term> list;
    list_to_vector(fields, list);
    return text(L({list[1], list[6], list[10], list[11], list[12]}));
}

TEST_F(InstanceMetadataTest, ValueTypesBoundsAndDataKinds) {
    const Term inside = named("Shade", "variable", cells);
    // Plain carries param_type on the variable itself and has no function node, which gives TABLE.
    // Count, with neither, gives INPUT, and Growth, with a function node, gives DERIVED.
    const Term plain = named("Plain", "variable", model);
    set(plain, "param_type", A("file"));
    const Term tick = named("Tick", "event", model);
    // The expected text is the five fields picked by kinds_and_bounds, in the same order.
    struct Case {
        const char* kind;
        Term node;
        const char* units;
        const char* expected;
    };
    // Units decide the value type and default bounds: boolean runs from 0 to 1, and a(colour) from
    // 1 to 2 because colour has two members. The type name follows the class of the node and not
    // the kind of instance, so a condition instance of Count is still a VARIABLE.
    const Case cases[] = {
        {"variable", growth, "real", "['REAL','DERIVED',-1.0e+100,1.0e+100,'VARIABLE']"},
        {"variable", growth, "kg", "['REAL','DERIVED',-1.0e+100,1.0e+100,'VARIABLE']"},
        {"variable", count, "int", "['INTEGER','INPUT',-268435455,268435455,'VARIABLE']"},
        {"variable", count, "const_int", "['INTEGER','INPUT',-268435455,268435455,'VARIABLE']"},
        {"variable", count, "n(colour)", "['INTEGER','INPUT',-268435455,268435455,'VARIABLE']"},
        {"variable", count, "boolean", "['FLAG','INPUT',0,1,'VARIABLE']"},
        {"condition", count, "cond_spec", "['FLAG','INPUT',0,1,'VARIABLE']"},
        {"variable", inside, "a(colour)", "[-10,'INPUT',1,2,'VARIABLE']"},
        // The program spells the code with the letter X.
        {"variable", growth, "a(hex_nbr)", "['HEX_NBR','DERIVED',1,6,'VARIABLE']"},
        {"variable", plain, "real", "['REAL','TABLE',-1.0e+100,1.0e+100,'VARIABLE']"},
        {"event", alert, "real", "['REAL','LIMIT',-1.0e+100,1.0e+100,'EVENT']"},
        {"event", tick, "real", "['REAL','INPUT',-1.0e+100,1.0e+100,'EVENT']"},
        {"submodel", pool, "pooltype", "['VALUELESS','BLOCK',0,0,'SUBMODEL']"},
        {"submodel", fish, "fishtype", "['VALUELESS','POPULATION',0,0,'SUBMODEL']"},
        {"submodel", rec, "rectype", "['VALUELESS','TABLE',0,0,'SUBMODEL']"},
        {"submodel", grid, "gridtype", "['VALUELESS','GRID',0,0,'SUBMODEL']"},
        {"submodel", hex, "hextype", "['VALUELESS','HONEYCOMB',0,0,'SUBMODEL']"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.kind) + " " + label(k.node) + " " + k.units);
        MemoryOutput out;
        ASSERT_TRUE(generate_data_decls(c, L({}), L({}), instance(k.kind, k.node, A("x"), k.units), used_names(), out));
        // Taking the rows out on each turn keeps the cases apart; otherwise the size check would
        // fail from the second case on.
        const auto recorded = rows();
        ASSERT_EQ(recorded.size(), 1u);
        EXPECT_EQ(kinds_and_bounds(recorded[0]), k.expected);
    }
}

// Each bound is judged on its own and replaces the default only when it is a number. Growth takes
// 0 as its minimum but keeps 1.0e+100 as its maximum, because high is an atom. An integer variable
// may have a fractional bound: -2.5 is passed on unrounded.
TEST_F(InstanceMetadataTest, NumericBoundsReplaceTheDefaults) {
    set(growth_fn, "min_val", I(0));
    set(growth_fn, "max_val", A("high"));
    set(count, "min_val", Term::flt(-2.5));
    set(count, "max_val", I(99));
    set(alert_fn, "min_val", A("5"));  // a text, though it reads as a number
    declared(c, instance("variable", growth, A("growth"), "real"), used_names());
    declared(c, instance("variable", count, A("count"), "int"), used_names());
    declared(c, instance("event", alert, A("alert"), "real"), used_names());
    const auto recorded = rows();
    ASSERT_EQ(recorded.size(), 3u);
    EXPECT_EQ(kinds_and_bounds(recorded[0]), "['REAL','DERIVED',0,1.0e+100,'VARIABLE']");
    EXPECT_EQ(kinds_and_bounds(recorded[1]), "['INTEGER','INPUT',-2.5,99,'VARIABLE']");
    EXPECT_EQ(kinds_and_bounds(recorded[2]), "['REAL','LIMIT',-1.0e+100,1.0e+100,'EVENT']");
}

// A zero closes both lists, so an empty list of index types becomes [0] and the path [1,3] becomes
// [1,3,0]. Negative path steps and symbolic index types pass through unchanged.
TEST_F(InstanceMetadataTest, IndexTypesAndPathEndInZero) {
    declared(c, instance("variable", growth, A("growth"), "real"), used_names(), "[]", "[2]");
    declared(tcl, instance("submodel", fish, A("fish"), "fishtype"), used_names(), "['MEMBERS']", "[1, -1]");
    declared(c, instance("variable", count, A("count"), "real"), used_names(), "[3, 'FLAG']", "[1, 3]");
    const auto recorded = rows();
    ASSERT_EQ(recorded.size(), 3u);
    EXPECT_NE(recorded[0].find(",[0],[2,0],"), std::string::npos) << recorded[0];
    EXPECT_NE(recorded[1].find(",['MEMBERS',0],[1,-1,0],"), std::string::npos) << recorded[1];
    EXPECT_NE(recorded[2].find(",[3,'FLAG',0],[1,3,0],"), std::string::npos) << recorded[2];
}

// One instance draws on two nodes: name and comment come from Growth, spec and units from its
// function node.
TEST_F(InstanceMetadataTest, TextsOfTheInstance) {
    set(growth_fn, "spec", code_list("rate*2"));
    set(growth_fn, "units", term("kg/m^2"));
    set(growth, "description", A("Yearly growth"));
    EXPECT_EQ(declared(c, instance("variable", growth, A("growth"), "real"), used_names()),
              "char growth_name[] = \"Growth\";\n"
              "char growth_spec[] = \"rate*2\";\n"
              "char growth_units[] = \"kg/m^2\";\n"
              "char growth_comment[] = \"Yearly growth\";\n");
    // Description and comment are joined by a line break into one text. In Tcl the break is
    // written as backslash n and each space is escaped, so set receives a single word. Missing
    // spec and units give 'NULL' and no declaration.
    EXPECT_EQ(declared(tcl, instance("variable", count, A("count"), "real"), used_names()),
              "variable count_name\nset count_name Count\n"
              "variable count_comment\nset count_comment How\\ many\\nset\\ by\\ hand\n");
    const auto recorded = rows();
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_NE(recorded[0].find(",[growth_name,growth_spec,growth_units,growth_comment]]"), std::string::npos);
    EXPECT_NE(recorded[1].find(",[count_name,'NULL','NULL',count_comment,count]]"), std::string::npos);
}

// A failed call must take back the names it reserved and record no row, so that a caller can go on
// with the same list and store.
TEST_F(InstanceMetadataTest, FailureLeavesNothingBehind) {
    const Term odd_enum = named("Odd", "submodel", model);
    set(odd_enum, "enum_types", term("[colour]"));
    const Term unsure = named("Unsure", "variable", model);
    const Term unsure_fn = node("Fu", "function", model);
    // The function node is linked to Unsure, so its file parameter is found from the variable.
    // Alert, an event with the same setting, succeeds.
    arc("iu", unsure_fn, unsure, "influence");
    set(unsure_fn, "param_type", A("file"));
    const Term failing[] = {
        instance("submodel", ring, A("ring"), "ringtype"),             // an interpretation without a data kind
        instance("variable", growth, A("growth"), "a(shade)"),         // an enumeration not in sight
        instance("submodel", odd_enum, A("odd"), "oddtype"),           // enum_types of another shape
        instance("variable", unsure, A("unsure"), "real"),             // no parameter code
        F("instance", {A("variable"), growth, V(), V(), A("real")}),  // no identifier
    };
    for (Language language : {c, tcl}) {
        for (const Term& inst : failing) {
            SCOPED_TRACE(show(inst));
            // A fresh list for each attempt shows that its tail is unbound again after the
            // failure; a shared one would mix the attempts.
            const Term used = used_names();
            EXPECT_EQ(declared(language, inst, used), "(fails)");
            EXPECT_EQ(taken(used), "[int,double]");
        }
    }
    // Checked once at the end, this covers all ten attempts, five instances in each of two
    // languages.
    EXPECT_EQ(rows(), std::vector<std::string>{});
}

// A missing spec is replaced by the stored value, so Fg with the value 42 yields the text "42".
TEST_F(InstanceMetadataTest, TextsFromTheStore) {
    set(growth_fn, "value", I(42));
    set(count, "spec", code_list("caf\xc3\xa9"));  // UTF-8 bytes, as the dialog stores them
    const Term used = used_names();
    // The calls share one used-names list, so clashes build up from call to call. The result is
    // the chosen name, a space and the declaration; with 'NULL' nothing is declared and the space
    // is left at the end.
    const auto string_of = [&](Language language, const Term& node, const char* key) {
        MemoryOutput out;
        const Term result = make_runtime_string(language, A("x"), used, node, A(key), out);
        return text(result) + " " + out.text();
    };
    EXPECT_EQ(string_of(c, growth_fn, "spec"), "x_spec char x_spec[] = \"42\";\n");
    // x_spec is taken by the call before, so a numbered suffix is added, starting at 0. The third
    // spec below becomes x_spec_1.
    EXPECT_EQ(string_of(c, count, "spec"), "x_spec_0 char x_spec_0[] = \"caf\xc3\xa9\";\n");
    EXPECT_EQ(string_of(c, growth_fn, "units"), "'NULL' ");
    EXPECT_EQ(string_of(c, growth, "comment"), "'NULL' ");
    EXPECT_EQ(string_of(c, growth, "colour"), "'NULL' ");
    EXPECT_EQ(string_of(tcl, births, "name"), "x_name variable x_name\nset x_name Fish/Births\n");
    // The three 'NULL' results have reserved no names.
    EXPECT_EQ(taken(used), "[int,double,x_spec,x_spec_0,x_name]");
    // The equation standing in for a missing text is written as a term, a
    // list of small integers too, never as the characters of their codes.
    ASSERT_TRUE(has_changed_class_refinement(growth_fn, of("value", term("[4,5,6]"))));
    EXPECT_EQ(string_of(c, growth_fn, "spec"), "x_spec_1 char x_spec_1[] = \"[4,5,6]\";\n");
}

TEST_F(InstanceMetadataTest, EnumerationEntryAndItsDeclarations) {
    const Term used = used_names();
    MemoryOutput out;
    // The returned entry holds the member count, the name of the text and the name of the member
    // array, ready to be placed in the table of enumerations. The integer member 2 is turned into
    // text and names its variable x_txt_2.
    const auto entry = make_runtime_enum_data(c, A("x"), term("size-[small, 2, large]"), used, out);
    ASSERT_TRUE(entry);
    EXPECT_EQ(text(*entry), "[3,x_txt_size,x_mems_size]");
    EXPECT_EQ(out.text(),
              "char x_txt_size[] = \"size\";\n"
              "char x_txt_small[] = \"small\";\n"
              "char x_txt_2[] = \"2\";\n"
              "char x_txt_large[] = \"large\";\n"
              "char* x_mems_size[3] = {x_txt_small, x_txt_2, x_txt_large};\n");
    EXPECT_EQ(taken(used), "[int,double,x_mems_size,x_txt_size,x_txt_small,x_txt_2,x_txt_large]");
    // Refused shapes: no member list, a list with an open end, a member that is a compound term,
    // and an unbound enumeration name.
    for (const char* odd : {"size", "size-[a|_]", "size-[f(a)]", "F-[a]"}) {
        SCOPED_TRACE(odd);
        MemoryOutput none;
        EXPECT_FALSE(make_runtime_enum_data(c, A("x"), term(odd), used_names(), none));
        EXPECT_EQ(none.text(), "");
    }
}

// A text as the engine holds it, from its UTF-8 form.
Term internal(const char* utf8) { return Term::atom_from_internal(*all_utf8_to_ttfn(utf8)); }

TEST_F(InstanceMetadataTest, TemplatifyKeepsTheTextAsTyped) {
    // C++ text is wrapped in double quotes, Tcl text is not and has its spaces escaped. For a line
    // break C++ gets backslash n and then a backslash before a real line break, which the compiler
    // splices away, so the source line is split without changing the string. Tcl gets backslash n
    // alone.
    const std::tuple<Term, const char*, const char*> cases[] = {
        {A("007"), "[char,x,void,'\"007\"']", "[char,x,void,'007']"},
        {A("1.50"), "[char,x,void,'\"1.50\"']", "[char,x,void,'1.50']"},
        {A("say \"hi\"\n\\"), "[char,x,void,'\"say \\\\\"hi\\\\\"\\\\n\\\\\\n\\\\\\\\\"']",
         "[char,x,void,'say\\\\ \\\\\"hi\\\\\"\\\\n\\\\\\\\']"},
        {internal("Xylem \xc3\xa9t\xc3\xa9"), "[char,x,void,'\"Xylem \xc3\xa9t\xc3\xa9\"']",
         "[char,x,void,'Xylem\\\\ \xc3\xa9t\xc3\xa9']"},
    };
    for (const auto& [input, cxx, tcl_text] : cases) {
        SCOPED_TRACE(input.as_atom().text());
        // Comparing the printed term shows the quoting: '007' in quotes is an atom, while a bare 7
        // would mean that the text had been read as a number.
        EXPECT_EQ(text(templatify(c, input.as_atom().text(), A("x"))), cxx);
        EXPECT_EQ(text(templatify(tcl, input.as_atom().text(), A("x"))), tcl_text);
    }
}

// Follows such a caption from the model through to the declaration, where the leading zeros must
// survive.
TEST_F(InstanceMetadataTest, CaptionThatReadsAsANumberStaysText) {
    const Term agent = named("007", "variable", model);
    EXPECT_EQ(declared(c, instance("variable", agent, A("v007"), "real"), used_names()),
              "char v007_name[] = \"007\";\n");
    EXPECT_EQ(rows().size(), 1u);
}

}  // namespace
}  // namespace eng::testing
