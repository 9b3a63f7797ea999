// Run-time support that a generated simulation program includes first: the
// base classes its classes derive from, the types of its metadata table,
// the codes the table is written in, and the routines its statements call.
// This is the test stand-in for the front end's own support code, with the
// same names and argument orders; its only users are the test runners.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

// The step tables and phase count, defined by the program.
extern int phasecount;
extern double ts[];
extern double dts[];

typedef int BOOLEAN;

// Codes of the metadata table.  Constants rather than macros: a model may
// name a component after one of them.  The eight codes an index list can
// hold run from -2 to -9, below every size.
constexpr int MEMBERS = -2;
constexpr int RECORDS = -3;
constexpr int START_VM = -4;
constexpr int END_VM = -5;
constexpr int RECT_NBR = -6;
constexpr int HEX_NBR = -7;
constexpr int FLAG = -8;
constexpr int var = -9;

constexpr int VALUELESS = 1;
constexpr int INTEGER = 2;
constexpr int REAL = 3;

constexpr int DERIVED = 11;
constexpr int INPUT = 12;
constexpr int LIMIT = 13;
constexpr int TABLE = 14;
constexpr int POPULATION = 15;
constexpr int GRID = 16;
constexpr int HONEYCOMB = 17;
constexpr int BLOCK = 18;

constexpr int SUBMODEL = 21;
constexpr int VARIABLE = 22;
constexpr int COMPARTMENT = 23;
constexpr int FLOW = 24;
constexpr int CONDITION = 25;
constexpr int ALARM = 26;
constexpr int CREATION = 27;
constexpr int REPRODUCTION = 28;
constexpr int IMMIGRATION = 29;
constexpr int LOSS = 30;
constexpr int EVENT = 31;
constexpr int SQUIRT = 32;
constexpr int STATE = 33;

// Longest index list and member path a row can hold, their ending 0
// included.
constexpr int ryn_row_depth = 16;

struct enum_type_data {
    int count;
    const char* name;
    char** members;
};

struct ghost_ref_data {
    const char* ghost;
    const char* base;
};

// One row of the metadata table nodedata.
struct node_data_line {
    const char* host;
    int value_type;
    int enum_count;
    enum_type_data* enums;
    int ghost_count;
    ghost_ref_data* ghosts;
    int data_kind;
    int index_types[ryn_row_depth];
    int path[ryn_row_depth];
    int pointer_id;
    double min;
    double max;
    int type_name;
    const char* strings[4];
};

// An instance of a submodel type: its members are reached by number.
class submodeltype {
public:
    virtual ~submodeltype() {}
    virtual void* get_pointer(int id, int** dims) = 0;
};

// An instance of a submodel whose instances come and go; members are
// linked by their `next` member.
class vm_submodeltype : public submodeltype {
public:
    int new_instance = 1;
};

// The model as a whole.
class InstanceOfModel : public submodeltype {};

// A neighbour list of a grid submodel: one link per neighbour that
// exists, tagged with its direction (see the neighbour lists at the end).
template <class T>
struct nbrlist {
    T* payload;
    nbrlist* next;
    int direction;
};

// Frees a list of instances, or a neighbour list, from its head on.
template <class T>
void delete_list(T* head) {
    while (head) {
        T* next = head->next;
        delete head;
        head = next;
    }
}

// A run is never stopped from outside here.
inline void abort_check(void*) {}

// One sequence of draws, the same in the C++ and the Tcl support: a 48-bit
// linear congruential generator, each state an exact double in [0, 1).
inline uint64_t ryn_state = 0x1234ABCD330EULL;

inline void ryn_seed(uint64_t seed) { ryn_state = seed & 0xFFFFFFFFFFFFULL; }

inline double ryn_draw() {
    ryn_state = (0x5DEECE66DULL * ryn_state + 0xBULL) & 0xFFFFFFFFFFFFULL;
    return static_cast<double>(ryn_state) / 281474976710656.0;
}

inline double ryn_rand(double lo, double hi) { return lo + (hi - lo) * ryn_draw(); }
inline double ryn_rand() { return ryn_draw(); }

// use_rand(&X): a draw, kept in X as well.
inline double use_rand(double* x) { return *x = ryn_draw(); }

// loses(Rate, Phase): a member goes in this stage with probability Rate
// times the stage's time step.
inline bool loses(double rate, int phase) { return ryn_draw() < rate * dts[phase]; }

inline double myabs(double x) { return std::fabs(x); }
inline int myabs(int x) { return x < 0 ? -x : x; }

// The derivative store of an integrated level: Euler integration has one
// stage, so it keeps one change.
struct diffs {
    double k[1];
};

// stage_incr(Level, &Store, Phase, Change, Bounds, Min, Max, Position): the
// Euler increment of Level over one stage.  The change is kept in the
// store; bit 1 of Bounds keeps the new level at Min or above, bit 2 at Max
// or below.  The time step is read before the store is written, which the
// compiler must otherwise assume may change it; without bounds the
// increment is the product itself, not a difference of two levels.
inline double stage_incr(double level, diffs* store, int phase, double change, int bounds, double min, double max,
                         int) {
    const double increment = change * dts[phase];
    store->k[0] = change;
    if (!(bounds & 3)) return increment;
    double next = level + increment;
    if ((bounds & 1) && next < min) next = min;
    if ((bounds & 2) && next > max) next = max;
    return next - level;
}

// check_limit(Value, Limits..., &Flag): Value; the flag tells whether it
// lay outside the limits given (a lower, then an upper one).
inline double check_limit(double value, double* flag) {
    *flag = 0;
    return value;
}
inline double check_limit(double value, double low, double* flag) {
    *flag = value < low;
    return value;
}
inline double check_limit(double value, double low, double high, double* flag) {
    *flag = value < low || value > high;
    return value;
}

// The better of two candidates with the payload that goes with it.
inline void assign_if_min(double a, double b, double* which, double* best) {
    *best = a <= b ? a : b;
    *which = a <= b ? 1 : 2;
}
inline void assign_if_max(double a, double b, double* which, double* best) {
    *best = a >= b ? a : b;
    *which = a >= b ? 1 : 2;
}

// A delay pipe of one value: it holds what goes in, scaled by the delay.
inline void insert_to_pipe(double* pipe, double value, int delay) { *pipe = value * delay; }

// Graph output and stops belong to the front end's run display; a run
// here passes the values through.
inline double graphpoint(double value, int) { return value; }
inline double stop_on_id(int, double value) { return value; }
template <class... Args>
void setup_graph_data(Args...) {}

// Parameter values come from the front end's run settings; a run here
// keeps the values the program computed.
template <class T, class... Args>
void collect(T*, Args...) {}

// A record submodel is asked for its count when the index is negative.
inline bool requests_record_count(int* index) { return *index < 0; }

// A new member: its id, its channel, new in this step, the end of the
// list, and no progenitor yet (a breeding channel records the parent
// after this; the member loops read the slot for every member).
template <class T>
void init_pop_member(T* member, int id, int channel) {
    member->instanceid[0] = id;
    member->channelId = channel;
    member->new_instance = 1;
    member->next = nullptr;
    if constexpr (requires { member->baseptrs[0] = nullptr; }) member->baseptrs[0] = nullptr;
}

// init_pop(&Meta, Count, Made, Channel): Count new members linked at the
// insertion point; the number made so far, Made, grows by as many.

template <class T>
int init_pop(T*** meta, double count, int made, int channel) {
    for (int k = 0; k < static_cast<int>(count); ++k) {
        **meta = new T;
        init_pop_member(**meta, ++made, channel);
        *meta = &((**meta)->next);
    }
    return made;
}

// prune(Meta, Count, Ids...): the member at the insertion point is the one
// with these ids.
template <class T, class... Ids>
bool prune(T** meta, int, Ids... ids) {
    if (!*meta) return false;
    const int wanted[] = {static_cast<int>(ids)...};
    for (std::size_t k = 0; k < sizeof...(Ids); ++k)
        if ((*meta)->instanceid[k] != wanted[k]) return false;
    return true;
}

// locate(&Found, Head, Count, Ids...): the member of the list with these
// ids.
template <class T, class... Ids>
bool locate(T** found, T* head, int, Ids... ids) {
    const int wanted[] = {static_cast<int>(ids)...};
    for (T* m = head; m; m = m->next) {
        bool same = true;
        for (std::size_t k = 0; k < sizeof...(Ids); ++k) same = same && m->instanceid[k] == wanted[k];
        if (same) {
            *found = m;
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// Neighbour lists of grid submodels
// ---------------------------------------------------------------------------
//
// A grid of Width x Height cells is indexed (I1, I2), 1 <= I1 <= Width and
// 1 <= I2 <= Height, the first index counting rows from the south, the
// second columns from the west.  A cell's neighbour list holds the cells
// next to it that lie inside the grid, in the order of the directions of
// its neighbourhood, each link tagged with its direction counted from 1 in
// that order: sw s se w e nw n ne for a rectangular grid (kind 1), 7h 5h
// 9h 3h 11h 1h for a hexagonal one (kind 2), the order in which the
// equations number them.  The grid does not wrap: a neighbour beyond an
// edge is missing from the list, so a walk over the list sees only cells
// that exist (a corner of a rectangular grid has 3 neighbours, an edge
// cell 5, an inner cell 8), and a lookup by direction finds nothing there.
//
// The rows of a hexagonal grid are offset by half a cell: an even row lies
// half a cell east of the odd rows around it.  The parity of a row is
// 1 + I1 % 2, 1 for an even row and 2 for an odd one, the value the
// generated program passes to fill_nbr_ptrs.

// One neighbour: its direction and where it lies from the cell.
struct ryn_nbr_step {
    int direction, rows, columns;
};

// The neighbourhood of a cell of the given parity: kind 1 the eight cells
// around, kind 2 the six hexagon neighbours.  Empty for another kind.
inline std::vector<ryn_nbr_step> ryn_nbr_steps(int kind, int parity) {
    if (kind == 1) return {{1, -1, -1}, {2, -1, 0}, {3, -1, 1}, {4, 0, -1}, {5, 0, 1}, {6, 1, -1}, {7, 1, 0}, {8, 1, 1}};
    if (kind != 2) return {};
    if (parity == 2) return {{1, -1, -1}, {2, -1, 0}, {3, 0, -1}, {4, 0, 1}, {5, 1, -1}, {6, 1, 0}};
    return {{1, -1, 0}, {2, -1, 1}, {3, 0, -1}, {4, 0, 1}, {5, 1, 0}, {6, 1, 1}};
}

inline int ryn_row_parity(int row) { return 1 + ((row % 2) + 2) % 2; }

// The neighbours of cell (I1, I2) that lie inside the grid, in direction
// order.  Empty for a kind other than 1 and 2, or a cell outside the grid.
inline std::vector<ryn_nbr_step> ryn_grid_nbrs(int kind, int width, int height, int i1, int i2) {
    std::vector<ryn_nbr_step> inside;
    if (i1 < 1 || i1 > width || i2 < 1 || i2 > height) return inside;
    for (const ryn_nbr_step& s : ryn_nbr_steps(kind, ryn_row_parity(i1))) {
        const int r = i1 + s.rows, c = i2 + s.columns;
        if (r >= 1 && r <= width && c >= 1 && c <= height) inside.push_back(s);
    }
    return inside;
}

// The direction that leads back: a cell is its neighbour's neighbour in
// the opposite direction, which the order of the directions puts at the
// mirrored position.
inline int ryn_opposite_direction(int kind, int direction) { return (kind == 1 ? 9 : 7) - direction; }

// Links Neighbour into the list at Head, behind the links already there.
template <class T>
void ryn_append_nbr(nbrlist<T>** head, T* neighbour, int direction) {
    while (*head) head = &(*head)->next;
    *head = new nbrlist<T>{neighbour, nullptr, direction};
}

// make_fixed_nbr_list(Cell, Kind, Width, Height, I1, I2): the neighbour
// list of cell (I1, I2) of a grid submodel of fixed membership, made anew.
// The cells of such a grid are an array whose last two dimensions are the
// grid's, the second innermost, so the cell at (R, C) lies
// (R - I1) * Height + (C - I2) cells from Cell.  A kind other than 1 and 2
// or indices outside the grid are reported on standard error and leave
// the list empty.
template <class T>
void make_fixed_nbr_list(T* cell, int kind, int width, int height, int i1, int i2) {
    delete_list(cell->nbrs);
    cell->nbrs = nullptr;
    if ((kind != 1 && kind != 2) || i1 < 1 || i1 > width || i2 < 1 || i2 > height) {
        std::fprintf(stderr, "make_fixed_nbr_list: no cell (%d, %d) in a grid of kind %d, %d x %d\n", i1, i2, kind,
                     width, height);
        return;
    }
    for (const ryn_nbr_step& s : ryn_grid_nbrs(kind, width, height, i1, i2))
        ryn_append_nbr(&cell->nbrs, cell + s.rows * height + s.columns, s.direction);
}

// fill_nbr_ptrs(X, Trail, TrailPt, Parity, Length): the neighbour list of
// the cell X of a grid whose cells come and go, made from the trail of the
// cells met before it, X's old list having been released.  The cells are
// met row by row (I1 outer, I2 inner) and the cell (I1, I2) stands at
// TrailPt % Length in the trail, TrailPt = Width + I2 - I1 and Length =
// Height + 2; so the slot before it holds (I1, I2 - 1), its own slot
// still holds (I1 - 1, I2 - 1), and the two after it (I1 - 1, I2) and
// (I1 - 1, I2 + 1).  A slot is empty where that cell does not exist or
// lies beyond an edge.  Each of those that is X's neighbour gets X into
// its list in the opposite direction, so every list ends up in direction
// order once the whole grid has been met; then X takes its own slot.
// Parity 0 is a rectangular grid, 1 and 2 a hexagonal one.
template <class T>
void fill_nbr_ptrs(T* x, T** trail, int trail_pt, int parity, int length) {
    x->nbrs = nullptr;
    if (length < 3 || parity < 0 || parity > 2) {
        std::fprintf(stderr, "fill_nbr_ptrs: no grid of parity %d with a trail of %d\n", parity, length);
        return;
    }
    const int kind = parity == 0 ? 1 : 2;
    const int here = ((trail_pt % length) + length) % length;
    // The earlier cells by their place in the trail: slot offset, and the
    // rows and columns from X.
    const struct {
        int offset, rows, columns;
    } earlier[] = {{0, -1, -1}, {1, -1, 0}, {2, -1, 1}, {-1, 0, -1}};
    for (const ryn_nbr_step& s : ryn_nbr_steps(kind, parity)) {
        for (const auto& e : earlier) {
            if (e.rows != s.rows || e.columns != s.columns) continue;
            T* neighbour = trail[(here + e.offset + length) % length];
            if (!neighbour) continue;
            ryn_append_nbr(&x->nbrs, neighbour, s.direction);
            ryn_append_nbr(&neighbour->nbrs, x, ryn_opposite_direction(kind, s.direction));
        }
    }
    trail[here] = x;
}

// locate_nbr(Neighbours, &Found, K): the neighbour in direction K.
template <class T>
bool locate_nbr(nbrlist<T>* nbrs, T** found, int k) {
    for (; nbrs; nbrs = nbrs->next)
        if (nbrs->direction == k && nbrs->payload) {
            *found = nbrs->payload;
            return true;
        }
    return false;
}
