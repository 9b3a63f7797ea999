// model-runner LIB DT STEPS CAPTION...: loads a simulation program built as
// a shared library, sets every phase's time step to DT and its time to 0,
// evaluates the set-up phase and prints line 0, then STEPS times updates,
// advances the times by DT, evaluates and prints the next line, and ends
// the program.  A line is the step number and, for each caption, the
// values it names joined by commas.  A stop condition that holds ends the
// stepping after the line of the evaluation that found it (line 0 for the
// set-up phase); the program is still ended.  Status 2 for an unknown
// caption or a bad argument, 3 for a program that does not load.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Program {
    void (*start)(double);
    void (*step)(double);
    void (*evaluate)(int);
    bool (*values)(const char*, std::string*);
    bool (*stopped)();
    void (*finish)();
};

template <class F>
bool find(void* library, const char* name, F& entry) {
    entry = reinterpret_cast<F>(dlsym(library, name));
    return entry != nullptr;
}

bool print_line(const Program& program, int step, const std::vector<std::string>& captions) {
    std::string line = std::to_string(step);
    for (const std::string& caption : captions) {
        std::string values;
        if (!program.values(caption.c_str(), &values)) {
            std::fprintf(stderr, "model-runner: no value is named %s\n", caption.c_str());
            return false;
        }
        line += " " + values;
    }
    std::printf("%s\n", line.c_str());
    return true;
}

bool number(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    double dt = 0, steps = 0;
    if (argc < 4 || !number(argv[2], dt) || !number(argv[3], steps) || steps < 0) {
        std::fprintf(stderr, "usage: model-runner LIB DT STEPS CAPTION...\n");
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    Program program{};
    if (!library || !find(library, "ryn_start", program.start) || !find(library, "ryn_step", program.step) ||
        !find(library, "ryn_evaluate", program.evaluate) || !find(library, "ryn_values", program.values) ||
        !find(library, "ryn_stopped", program.stopped) || !find(library, "ryn_finish", program.finish)) {
        std::fprintf(stderr, "model-runner: %s\n", library ? "not a simulation program" : dlerror());
        return 3;
    }
    const std::vector<std::string> captions(argv + 4, argv + argc);
    program.start(dt);
    program.evaluate(-2);
    bool known = print_line(program, 0, captions);
    for (int n = 1; known && !program.stopped() && n <= static_cast<int>(steps); ++n) {
        program.step(dt);
        program.evaluate(1);
        known = print_line(program, n, captions);
    }
    program.finish();
    std::fflush(stdout);
    dlclose(library);
    return known ? 0 : 2;
}
