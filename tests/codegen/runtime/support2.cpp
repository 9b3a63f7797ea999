// Run-time support that a generated simulation program includes last,
// after its class RYN_model and its metadata table: the evaluation entry
// and the entry points through which the test runner drives the program
// and reads its values.
#include <string>
#include <vector>

int RYN_model::do_evalmodel(int phase) {
    evalmodel(phase);
    return 0;
}

namespace {

struct RynValues {
    std::string text;
    bool first = true;
    void add(const std::string& value) {
        if (!first) text += ",";
        text += value;
        first = false;
    }
};

std::string ryn_number(double x) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", x);
    return buf;
}

std::vector<int> ryn_until_zero(const int* codes) {
    std::vector<int> out;
    for (int k = 0; k < ryn_row_depth && codes[k] != 0; ++k) out.push_back(codes[k]);
    return out;
}

// The row whose member path is exactly the given one.
const node_data_line* ryn_row_at(const std::vector<int>& path) {
    for (int r = 0; r < nodecount; ++r)
        if (ryn_until_zero(nodedata[r].path) == path) return &nodedata[r];
    return nullptr;
}

// Every index combination of fixed sizes, 0-based, last index fastest.
// Empty when a size is not fixed.
std::vector<std::vector<int>> ryn_index_sets(const std::vector<int>& sizes) {
    std::vector<std::vector<int>> sets{{}};
    for (int size : sizes) {
        if (size <= 0) return {};
        std::vector<std::vector<int>> longer;
        for (const auto& set : sets)
            for (int i = 0; i < size; ++i) {
                longer.push_back(set);
                longer.back().push_back(i);
            }
        sets = longer;
    }
    return sets;
}

void* ryn_member(submodeltype* at, int id, std::vector<int> indices) {
    indices.push_back(0);
    int* cursor = indices.data();
    return at->get_pointer(id, &cursor);
}

std::string ryn_value(const node_data_line& row, void* p) {
    if (row.value_type == REAL) return ryn_number(*static_cast<double*>(p));
    return std::to_string(*static_cast<int*>(p));
}

// The values of the member that `row` describes, from level `depth` of its
// path down, inside the instance `at`.
void ryn_walk(const node_data_line& row, const std::vector<int>& path, std::size_t depth, submodeltype* at,
              RynValues& out) {
    const int id = path[depth];
    const bool list = depth + 1 < path.size() && path[depth + 1] == -1;
    const std::size_t next = depth + (list ? 2 : 1);
    if (list) {
        submodeltype* member = *static_cast<submodeltype**>(ryn_member(at, id, {}));
        if (next == path.size()) {
            int live = 0;
            for (; member; member = *static_cast<submodeltype**>(ryn_member(member, 1, {}))) ++live;
            out.add(std::to_string(live));
            return;
        }
        for (; member; member = *static_cast<submodeltype**>(ryn_member(member, 1, {})))
            ryn_walk(row, path, next, member, out);
        return;
    }
    const std::vector<int> prefix(path.begin(), path.begin() + next);
    const node_data_line* own = next == path.size() ? &row : ryn_row_at(prefix);
    const std::vector<int> sizes = own ? ryn_until_zero(own->index_types) : std::vector<int>{};
    for (const auto& indices : ryn_index_sets(sizes)) {
        void* p = ryn_member(at, id, indices);
        if (next == path.size())
            out.add(ryn_value(row, p));
        else
            ryn_walk(row, path, next, static_cast<submodeltype*>(p), out);
    }
}

RYN_model* ryn_model = nullptr;

}  // namespace

// The entry points of the runner, which loads the program with dlopen.
extern "C" {

void ryn_start(double dt) {
    for (int k = 0; k <= phasecount; ++k) {
        ts[k] = 0;
        dts[k] = dt;
    }
    ryn_model = new RYN_model;
}

void ryn_step(double dt) {
    ryn_model->updatemodel(1);
    for (int k = 0; k <= phasecount; ++k) ts[k] += dt;
}

void ryn_evaluate(int phase) { ryn_model->do_evalmodel(phase); }

// Whether a stop condition of the model has held (stop_on_id).
bool ryn_stopped() { return ryn_stop_id != 0; }

// The values a caption names, joined by commas; false for a caption that
// no row has.
bool ryn_values(const char* caption, std::string* values) {
    for (int r = 0; r < nodecount; ++r) {
        const node_data_line& row = nodedata[r];
        if (!row.strings[0] || std::string(row.strings[0]) != caption) continue;
        RynValues out;
        ryn_walk(row, ryn_until_zero(row.path), 0, ryn_model, out);
        *values = out.text;
        return true;
    }
    return false;
}

void ryn_finish() {
    ryn_model->do_exitmodel();
    ryn_model = nullptr;
}
}
