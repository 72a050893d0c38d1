# The two commands of the README. Each one installs what is missing, configures and builds.
.PHONY: run test test-asan fuzz fuzz-play bench setup readme-shot deb install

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
	$(MAKE) --no-print-directory fuzz

test-asan: setup
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# The loader's fuzz target, briefly: seeded, from the committed corpus (left unchanged; new
# inputs go to the build folder). A crash leaves its input in build/fuzz/ and fails the target.
FUZZ_SECONDS ?= 45
FUZZ_FLAGS = -seed=1 -dict=../../fuzz/scene.dict -max_len=65536 -timeout=20 -rss_limit_mb=2048
fuzz: setup
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS) --target fuzz_scene_loader
	rm -rf build/fuzz/corpus && mkdir -p build/fuzz/corpus
	cd build/fuzz && ./fuzz/fuzz_scene_loader -max_total_time=$(FUZZ_SECONDS) $(FUZZ_FLAGS) \
	  corpus ../../fuzz/corpus/scene_loader

# The same inputs, each also playing a second of the match: a few inputs a second, so for long
# runs (FUZZ_PLAY_SECONDS) by hand; its corpus folder is kept between runs.
FUZZ_PLAY_SECONDS ?= 1800
fuzz-play: setup
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS) --target fuzz_match_play
	mkdir -p build/fuzz/play-corpus
	cd build/fuzz && ./fuzz/fuzz_match_play -max_total_time=$(FUZZ_PLAY_SECONDS) $(FUZZ_FLAGS) \
	  play-corpus ../../fuzz/corpus/scene_loader

bench: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	for b in build/release/bench/bench_*; do $$b; done

# The picture at the top of the README, rendered offscreen from the arena.
readme-shot: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target crumple
	./build/release/src/crumple shot --camera follow --time 8 --seed 3 --out docs/arena.png
	./build/release/src/crumple shot --camera closeup:1 --time 9 --seed 27 --out docs/dents.png

# The Debian package, from a release build: build/release/packages/crumple_VERSION_ARCH.deb.
deb: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target crumple
	cpack --config build/release/CPackConfig.cmake -B build/release/packages

# The game installed under PREFIX: bin/crumple, share/crumple/, the desktop entry, icons,
# metadata and manual page. The prefix can be moved afterwards.
PREFIX ?= /usr/local
install: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target crumple
	cmake --install build/release --prefix $(PREFIX) --strip
