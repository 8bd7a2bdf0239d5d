# make run: install what is missing, build, start the game (headless autoplay without a display).
# make test: the same set-up, then every test, a short kill test and a short soak (what CI runs).
# make sanitize: every test and a 20-level autoplay under AddressSanitizer and UBSan (build-asan).
# make fuzz: the libFuzzer targets for FUZZ_SECONDS each (clang, build-fuzz).
# make soak / make kill-test: the long forms (SOAK_LEVELS levels, KILLS kills).
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

SANITIZE_DIR ?= build-asan
FUZZ_DIR ?= build-fuzz
# The checked builds are heavy: they leave cores to everyone else on a shared machine.
CHECK_JOBS ?= 4
FUZZ_SECONDS ?= 600
SOAK_LEVELS ?= 2000
KILLS ?= 300
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:strict_init_order=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0

.PHONY: all deps configure build run test bench clean sanitize fuzz soak kill-test

all: build

deps:
	@scripts/install-deps

$(BUILD_DIR)/build.ninja: CMakeLists.txt
	cmake -S . -B $(BUILD_DIR) -G Ninja

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@scripts/run-game $(BUILD_DIR)/plimtor $(ARGS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)
	scripts/kill-test --kills 20 --binary $(BUILD_DIR)/plimtor
	scripts/soak --levels 200 --binary $(BUILD_DIR)/plimtor
	$(MAKE) sanitize CHECK_JOBS=$(JOBS)

# Measured: the sanitizer build takes about 60 CPU minutes and its suite 90 s on 5 cores, so on a
# 2-core CI machine the whole of make test stays near an hour, inside the 90-minute limit.
# The two screenshot tests run a GL child under a virtual display whose driver leaks from
# modules it unloads; they run in the plain suite only.
sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DPLIMTOR_SANITIZE=ON
	cmake --build $(SANITIZE_DIR) -j $(CHECK_JOBS)
	cd $(SANITIZE_DIR) && $(SANITIZER_ENV) ctest --output-on-failure -j $(CHECK_JOBS) -E '^(Screenshot|WindowRun)\.'
	d=$$(mktemp -d) && $(SANITIZER_ENV) $(SANITIZE_DIR)/plimtor --headless --data-dir $$d --autoplay --levels 20; \
	  code=$$?; rm -rf $$d; exit $$code

fuzz:
	@scripts/install-deps --fuzz
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DPLIMTOR_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_DIR) -j $(CHECK_JOBS) --target fuzz_template_loader fuzz_dictionary fuzz_script_runner fuzz_store_codecs
	scripts/run-fuzzers $(FUZZ_DIR) $(FUZZ_SECONDS)

soak: build
	scripts/soak --levels $(SOAK_LEVELS) --binary $(BUILD_DIR)/plimtor

kill-test: build
	scripts/kill-test --kills $(KILLS) --binary $(BUILD_DIR)/plimtor

bench: build
	@scripts/run-benchmarks $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
