// Run-time support that a generated simulation program includes first: the
// base classes its classes derive from, the types of its metadata table,
// the codes the table is written in, and the routines its statements call.
// This is the test stand-in for the front end's own support code, with the
// same names and argument orders; its only users are the test runners.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <type_traits>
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
// The run's own sequence lives in ryn_state; a model that keeps a seed of
// its own (seed_rand, use_rand) steps that seed by the same rule.
constexpr uint64_t ryn_state_mask = 0xFFFFFFFFFFFFULL;
inline uint64_t ryn_state = 0x1234ABCD330EULL;

// The state a seed starts from: the seed above the fixed low bits 0x330E.
// seed_rand(N) and ryn_seed(N) start the same sequence.
inline uint64_t seed_rand(int64_t seed) { return ((static_cast<uint64_t>(seed) << 16) | 0x330EULL) & ryn_state_mask; }

inline void ryn_seed(int64_t seed) { ryn_state = seed_rand(seed); }

// The next draw from the state, which steps on.
inline double ryn_next(uint64_t& state) {
    state = (0x5DEECE66DULL * state + 0xBULL) & ryn_state_mask;
    return static_cast<double>(state) / 281474976710656.0;
}

inline double ryn_draw() { return ryn_next(ryn_state); }

inline double ryn_rand(double lo, double hi) { return lo + (hi - lo) * ryn_draw(); }
inline double ryn_rand() { return ryn_draw(); }

// use_rand(&Seed): the next draw of the sequence that Seed holds; Seed steps
// on.  A seed kept in a double stays exact: a state has 48 bits.
template <class Seed>
double use_rand(Seed* seed) {
    uint64_t state = static_cast<uint64_t>(*seed) & ryn_state_mask;
    const double draw = ryn_next(state);
    *seed = static_cast<Seed>(state);
    return draw;
}

// loses(Rate, Phase): a member goes in this stage with probability Rate
// times the stage's time step.
inline bool loses(double rate, int phase) { return ryn_draw() < rate * dts[phase]; }

inline double myabs(double x) { return std::fabs(x); }
inline int myabs(int x) { return x < 0 ? -x : x; }

// max(A, B) and min(A, B) of the equations, always called with two numbers:
// two integers (an int, a truth value) give an int; any other pair compares
// as doubles and gives a double, so that max(ts[1], 5) is the time or 5.0.
// Of two equal values the first is kept, as std::max and std::min keep it.
template <class A, class B>
using ryn_extreme = std::conditional_t<std::is_integral_v<A> && std::is_integral_v<B>, int, double>;

template <class A, class B>
    requires std::is_arithmetic_v<A> && std::is_arithmetic_v<B>
ryn_extreme<A, B> max(A a, B b) {
    const ryn_extreme<A, B> x = static_cast<ryn_extreme<A, B>>(a), y = static_cast<ryn_extreme<A, B>>(b);
    return x < y ? y : x;
}

template <class A, class B>
    requires std::is_arithmetic_v<A> && std::is_arithmetic_v<B>
ryn_extreme<A, B> min(A a, B b) {
    const ryn_extreme<A, B> x = static_cast<ryn_extreme<A, B>>(a), y = static_cast<ryn_extreme<A, B>>(b);
    return y < x ? y : x;
}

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

// check_limit(Value, Min, Max, Bounds, Position, Phase, &History): whether
// Value lies outside the bounds that Bounds names (bit 1 Min, bit 2 Max;
// the value on a bound is inside).  With one bound the answer is 1 outside
// and 0 inside; with both it also tells the side, -1 below Min and 1 above
// Max.  The answer of the last check is kept in the history store.
inline int check_limit(double value, double min, double max, int bounds, int, int, diffs* history) {
    int outside = 0;
    if ((bounds & 1) && value < min)
        outside = (bounds & 2) ? -1 : 1;
    else if ((bounds & 2) && value > max)
        outside = 1;
    history->k[0] = outside;
    return outside;
}

// assign_if_min(Value, Payload, &Best, &Kept): a candidate of an aggregate
// with a payload.  When Value beats the best so far, it becomes the best
// and its payload is kept; a tie keeps the earlier candidate.
template <class V, class P, class B, class K>
void assign_if_min(V value, P payload, B* best, K* kept) {
    if (value < *best) {
        *best = value;
        *kept = payload;
    }
}
template <class V, class P, class B, class K>
void assign_if_max(V value, P payload, B* best, K* kept) {
    if (value > *best) {
        *best = value;
        *kept = payload;
    }
}

// A delay pipe: the values on their way, each with the time it is due.
template <class T>
struct delay {
    struct item {
        double due;
        T value;
    };
    std::vector<item> items;
};

// The time the delay pipes keep, that of the first phase, and how far a
// due time may lie ahead of it and still count as now: half a step, so
// that a delay of D arrives D / DT steps later whatever the rounding of
// the times added up.
inline double ryn_pipe_now() { return ts[0]; }
inline double ryn_pipe_slack() { return dts[0] / 2; }

// insert_to_pipe(&Pipe, Delay, Value): Value goes in, due Delay time units
// from now.  It arrives after the whole number of steps nearest to the
// delay, one at least: within a step the pipe is emptied before it is
// filled.
template <class T, class D, class V>
void insert_to_pipe(delay<T>* pipe, D delay_time, V value) {
    pipe->items.push_back({ryn_pipe_now() + static_cast<double>(delay_time), static_cast<T>(value)});
}

// retract_from_pipe(&Pipe, Id): the sum of the values that are due, which
// leave the pipe; 0 when none is.
template <class T>
T retract_from_pipe(delay<T>* pipe, int) {
    T due{};
    const double now = ryn_pipe_now() + ryn_pipe_slack();
    std::size_t kept = 0;
    for (const auto& item : pipe->items) {
        if (item.due <= now)
            due += item.value;
        else
            pipe->items[kept++] = item;
    }
    pipe->items.resize(kept);
    return due;
}

// Graph tables, by the name number of their component: the points of a
// curve over evenly spaced inputs from the first point's to the last's.
struct ryn_graph {
    bool steps;  // hold each point's value up to the next point
    double first, last;
    std::vector<double> points;
};
inline std::map<int, ryn_graph> ryn_graphs;

// setup_graph_data(Id, I1, I2, I3, D1, D2, D3, I4, Count, Point...): the
// curve of the graph Id.  D1 and D2 are the inputs of the first and the
// last point; I1 is 1 for a curve in steps and any other number for
// straight lines between the points.  I2, I3, D3, I4 and Count belong to
// the front end's graph editor (the number of points is the number given).
template <class... Points>
void setup_graph_data(int id, int steps, int, int, double first, double last, double, int, int, Points... points) {
    ryn_graphs[id] = ryn_graph{steps == 1, first, last, {static_cast<double>(points)...}};
}

// graphpoint(Value, Id): the curve of graph Id at Value, held at its end
// points outside their range; a graph without a curve, or with no points,
// passes Value through.
inline double graphpoint(double value, int id) {
    const auto found = ryn_graphs.find(id);
    if (found == ryn_graphs.end() || found->second.points.empty()) return value;
    const ryn_graph& g = found->second;
    const std::size_t last = g.points.size() - 1;
    if (last == 0 || g.last == g.first) return g.points[0];
    const double at = (value - g.first) / (g.last - g.first) * static_cast<double>(last);
    if (!(at > 0)) return g.points[0];
    if (at >= static_cast<double>(last)) return g.points[last];
    const std::size_t below = static_cast<std::size_t>(at);
    if (g.steps) return g.points[below];
    const double part = at - static_cast<double>(below);
    return g.points[below] + part * (g.points[below + 1] - g.points[below]);
}

// stop_on_id(Id, Condition): Condition; when it holds, the run is asked to
// stop (ryn_stop_id names the component that asked first).  The runner
// ends the run after the step in which the request was made.
inline int ryn_stop_id = 0;
template <class C>
C stop_on_id(int id, C condition) {
    if (condition && !ryn_stop_id) ryn_stop_id = id;
    return condition;
}

// collect(&Target, Item, Count, Index...): the value of a parameter or the
// count of a record submodel from the front end's run settings.  Without
// that feed a run here keeps the value the program computed.
template <class T, class... Indices>
void collect(T*, int, Indices...) {}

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

// locate(&Pointer, Count, Ids...): the member with these ids of the list
// whose head Pointer holds; Pointer is aimed at it.  False, and Pointer
// left as it was, when the list has no such member.
template <class T, class... Ids>
bool locate(T** found, int, Ids... ids) {
    const int wanted[] = {static_cast<int>(ids)...};
    for (T* m = *found; m; m = m->next) {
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
