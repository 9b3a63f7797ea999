#include "frontend_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace eng::testing {

namespace {

// Runs `command` with the text in a temporary file as its last argument.
FrontEndRun run_with_file(const std::string& command, const std::string& text) {
    char path[] = "/tmp/fe-script-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return {};
    close(fd);
    std::ofstream(path) << text;
    FrontEndRun run;
    if (FILE* pipe = popen((command + " " + path).c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) run.output.append(buf, n);
        const int status = pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::remove(path);
    return run;
}

}  // namespace

FrontEndRun run_front_end(const std::string& script, bool probe) {
    return run_with_file(std::string("tclsh ") + FRONTEND_TCL + " script " + (probe ? PROBE_PATH : ENGINE_PATH),
                         script);
}

FrontEndRun run_console(const std::string& goals) {
    std::string engine = ENGINE_PATH;
    const std::string build = engine.substr(0, engine.rfind("/bin/"));
    return run_with_file(std::string("sh ") + RUN_CONSOLE + " " + build, goals);
}

}  // namespace eng::testing
