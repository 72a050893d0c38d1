# The two commands of the README. Each one installs what is missing, configures and builds.
.PHONY: run test test-asan bench setup readme-shot

JOBS ?= $(shell nproc)

setup:
	@scripts/setup

run: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target crumple
	./build/release/src/crumple $(ARGS)

# The whole suite, optimised with warnings as errors, then again under the sanitizers.
test: setup
	cmake --preset ci
	cmake --build --preset ci -j $(JOBS)
	ctest --preset ci -j $(JOBS)
	$(MAKE) --no-print-directory test-asan

test-asan: setup
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	for b in build/release/bench/bench_*; do $$b; done

# The picture at the top of the README, rendered offscreen from the arena.
readme-shot: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target crumple
	./build/release/src/crumple shot --camera overview --time 4 --out docs/arena.png
