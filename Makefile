# Thin driver over CMake + Ninja.  `make` builds, `make test` builds and runs
# every test, `make run` starts the engine under the console front end.
BUILD   ?= build
JOBS    ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps configure test run bench clean

all: configure
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@sh scripts/install-deps

configure: deps
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

test: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# ARGS, a file of goals, reaches the console as one word whatever its path
# holds (blanks, quotes, non-ASCII letters): the shell takes it from the
# environment, where make puts a variable given on its command line.
export ARGS
run: all
	@sh scripts/run-console "$(BUILD)" $${ARGS:+"$$ARGS"}

# `make bench` runs every benchmark program in turn, naming each as it
# starts; `make bench BENCH=name` runs build/bench/name alone.
bench: all
	@if [ -n "$(BENCH)" ]; then \
	    test -x "$(BUILD)/bench/$(BENCH)" || { echo "no benchmark $(BUILD)/bench/$(BENCH)"; exit 1; }; \
	    "$(BUILD)/bench/$(BENCH)"; \
	else \
	    status=0; \
	    for b in $(BUILD)/bench/*; do \
	        [ -f "$$b" ] && [ -x "$$b" ] || continue; \
	        echo "== $$b"; "$$b" || status=1; \
	    done; \
	    exit $$status; \
	fi

clean:
	rm -rf $(BUILD)
