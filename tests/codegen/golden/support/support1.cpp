// The run-time support a generated program includes first, reduced to the
// declarations the golden programs name, so that a compiler can check
// their syntax.
#include <cstddef>
struct InstanceOfModel {};
struct submodeltype {
    virtual ~submodeltype() {}
};
struct vm_submodeltype : submodeltype {};
struct diffs {
    double k[4];
};
double stage_incr(double value, diffs* extras, int order, double rate, int a, int b, int c, int id);
struct enum_type_data {
    int count;
    const char* name;
    char** members;
};
struct ghost_ref_data {
    const char* ghost;
    const char* base;
};
enum value_type { VALUELESS, FLAG, INTEGER, REAL };
enum data_kind { DERIVED, INPUT, LIMIT, TABLE, POPULATION, GRID, HONEYCOMB, BLOCK };
enum type_name { SUBMODEL, VARIABLE, COMPARTMENT, FLOW, CONDITION, ALARM, CREATION, REPRODUCTION, IMMIGRATION,
                 LOSS, EVENT, SQUIRT, STATE };
enum index_type { MEMBERS = -1, RECORDS = -2 };
struct node_data_line {
    const char* host;
    int value_type;
    int enum_count;
    enum_type_data* enums;
    int ghost_count;
    ghost_ref_data* ghosts;
    int data_kind;
    int index_types[4];
    int path[5];
    int pointer_id;
    double min, max;
    int type_name;
    const char* strings[4];
};
