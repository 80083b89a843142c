# Bouncero: the two set-up commands are `make play` and `make test`.
JOBS ?= $(shell nproc)
BUILD := build
TESTBUILD := build/asan

.PHONY: all play test bench deps configure clean format

all: deps configure
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@./scripts/install-deps.sh

configure:
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DBOUNCERO_TESTS=OFF

play: all
	cd $(BUILD)/bouncero && ./bouncero

# Tests build once, under AddressSanitizer and UndefinedBehaviorSanitizer (the game optimised
# a little, with line tables for the reports), and run there:
# unit and behaviour tests, replays, then the end-to-end tests of the real program under Xvfb.
test: deps
	@test -f $(TESTBUILD)/CMakeCache.txt || cmake -S . -B $(TESTBUILD) -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O1 -g1" -DBOUNCERO_SANITIZE=ON -DBOUNCERO_BENCH=OFF
	cmake --build $(TESTBUILD) -j $(JOBS)
	cd $(TESTBUILD) && ctest --output-on-failure -j $(JOBS) -LE e2e
	cd $(TESTBUILD) && ctest --output-on-failure -L e2e

bench: deps configure
	cmake --build $(BUILD) -j $(JOBS)
	./scripts/run-bench.sh $(BUILD)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD)
