# The two commands of the README. Each one installs what is missing, configures and builds.
.PHONY: run test test-asan test-web fuzz fuzz-play bench setup readme-shot web serve-web bench-web \
  deb install

JOBS ?= $(shell nproc)

setup:
	@scripts/setup

run: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target crumple
	./build/release/src/crumple $(ARGS)

# The whole suite, optimised with warnings as errors, the browser build's tests among them,
# then again under the sanitizers.
test: setup web
	cd tests/web && npm ci --no-audit --no-fund --silent
	cmake --preset ci -DCRUMPLE_WEB_TESTS=ON
	cmake --build --preset ci -j $(JOBS)
	ctest --preset ci -j $(JOBS)
	$(MAKE) --no-print-directory test-asan
	$(MAKE) --no-print-directory fuzz

# Only the browser tests: the page in headless Chromium against build/web/, its screenshots
# left in build/web-test/. npm ci installs puppeteer-core as the lock file pins it (no browser).
test-web: setup web
	cd tests/web && npm ci --no-audit --no-fund --silent
	cmake --preset ci -DCRUMPLE_WEB_TESTS=ON
	ctest --preset ci -L browser --output-on-failure

test-asan: setup
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# The loader's fuzz target and the model files' readers, briefly: seeded, from the committed
# corpora (left unchanged; new inputs go to the build folder). A crash leaves its input in
# build/fuzz/ and fails the target.
FUZZ_SECONDS ?= 45
FUZZ_MODEL_SECONDS ?= 20
FUZZ_FLAGS = -seed=1 -dict=../../fuzz/scene.dict -max_len=65536 -timeout=20 -rss_limit_mb=2048
fuzz: setup
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS) --target fuzz_scene_loader fuzz_model_files
	rm -rf build/fuzz/corpus build/fuzz/model-corpus
	mkdir -p build/fuzz/corpus build/fuzz/model-corpus
	cd build/fuzz && ./fuzz/fuzz_scene_loader -max_total_time=$(FUZZ_SECONDS) $(FUZZ_FLAGS) \
	  corpus ../../fuzz/corpus/scene_loader
	cd build/fuzz && ./fuzz/fuzz_model_files -max_total_time=$(FUZZ_MODEL_SECONDS) $(FUZZ_FLAGS) \
	  model-corpus ../../fuzz/corpus/model_files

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
	bench/peak-memory.sh build/release/src/crumple

# The picture at the top of the README, rendered offscreen from the arena.
readme-shot: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target crumple
	./build/release/src/crumple shot --camera follow --time 8 --seed 3 --out docs/arena.png
	./build/release/src/crumple shot --camera closeup:1 --time 9 --seed 19 --out docs/dents.png

# The browser build into build/web/: scripts/setup-web installs Emscripten and Chromium and
# compiles the libraries once into a cache outside the tree (CRUMPLE_WEB_CACHE moves it).
web:
	@scripts/setup-web
	scripts/web/build

# Serves build/web/ on 127.0.0.1; WEB_BIND=ADDRESS opens it to other machines as well.
WEB_PORT ?= 8000
WEB_BIND ?= 127.0.0.1
serve-web: web
	scripts/web/serve.py --bind $(WEB_BIND) --port $(WEB_PORT)

# Sizes, load time, arena frame rate (against the native offscreen renderer) and heap.
bench-web: web
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target bench_render
	cd bench/web && npm ci --no-audit --no-fund --silent && node bench.mjs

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
