# Bouncero: the two set-up commands are `make play` and `make test`.
JOBS ?= $(shell nproc)
# make format and the format check run the same clang-format: the one install-deps.sh installs.
CLANG_FORMAT ?= clang-format
BUILD := build
TESTBUILD := build/asan

PREFIX ?= /usr/local
RELEASE_CONFIG := cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DBOUNCERO_TESTS=OFF

.PHONY: all play test bench fuzz install deps configure clean format format-check

all: deps configure
	cmake --build $(BUILD) -j $(JOBS)

# Only what building and playing need; the tests and benchmarks bring their own tools.
deps:
	@./scripts/install-deps.sh play

configure:
	@test -f $(BUILD)/CMakeCache.txt || $(RELEASE_CONFIG)

play: all
	cd $(BUILD)/bouncero && ./bouncero

# Tests build once, under AddressSanitizer and UndefinedBehaviorSanitizer (the game optimised
# a little, with line tables for the reports, every warning an error), and run there: first the
# format check (seconds, before the long build), then unit and behaviour tests and replays, then
# the end-to-end tests of the real program, each on its own Xvfb display, side by side.
# The release build of make play keeps warnings as warnings: a newer compiler's new one must not
# stop a player building.
test:
	@./scripts/install-deps.sh test
	@./scripts/format-check.sh $(CLANG_FORMAT)
	@test -f $(TESTBUILD)/CMakeCache.txt || cmake -S . -B $(TESTBUILD) -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O1 -g1" -DBOUNCERO_SANITIZE=ON -DBOUNCERO_WERROR=ON -DBOUNCERO_BENCH=OFF
	cmake --build $(TESTBUILD) -j $(JOBS)
	cd $(TESTBUILD) && ctest --output-on-failure -j $(JOBS) -LE e2e
	cd $(TESTBUILD) && ctest --output-on-failure -j $(JOBS) -L e2e

# Fuzzing: the readers of maps, settings, bitmaps and choices under libFuzzer, built with clang in
# build/fuzz, each run for FUZZ_SECONDS on FUZZ_JOBS processes (fuzz/README.md). make test only
# replays the checked-in corpus through them.
FUZZBUILD ?= build/fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 4
fuzz:
	@./scripts/install-deps.sh test
	@test -f $(FUZZBUILD)/CMakeCache.txt || CXX=clang++ cmake -S . -B $(FUZZBUILD) -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O1 -g" -DBOUNCERO_SANITIZE=ON -DBOUNCERO_FUZZ=ON -DBOUNCERO_TESTS=OFF -DBOUNCERO_BENCH=OFF
	cmake --build $(FUZZBUILD) -j $(JOBS) --target fuzz_map fuzz_settings fuzz_bitmap fuzz_choices
	./scripts/run-fuzz.sh $(FUZZBUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS)

# The benchmark library first, then a configure pass even over an existing build folder, so
# that one configured by make play finds the library it did not have then.
bench:
	@./scripts/install-deps.sh bench
	$(RELEASE_CONFIG)
	cmake --build $(BUILD) -j $(JOBS)
	./scripts/run-bench.sh $(BUILD)

format:
	$(CLANG_FORMAT) -i $$(git ls-files '*.cpp' '*.h')

# Every tracked source as make format leaves it; names the files that are not.
format-check:
	@./scripts/format-check.sh $(CLANG_FORMAT)

# The whole game under PREFIX (DESTDIR is honoured, for packaging).
install: all
	cmake --install $(BUILD) --prefix $(PREFIX)

# Everything built goes; a player's settings and best score in the game folder stay.
clean:
	@./scripts/clean.sh $(BUILD)
