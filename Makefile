BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PROGRAM_DIR := $(CURDIR)/$(BUILD_DIR)/bin
# Where `cmake --install` and the package put the program.
PREFIX ?= /opt/tarvio

.PHONY: all deps configure build test run demo bench clean format format-check layers tidy smoke sanitize fuzz package

# The sources clang-format keeps: the same set is formatted and checked.
FORMAT_FILES = $(shell find src tests tools bench -type f \( -name '*.cpp' -o -name '*.h' \) | LC_ALL=C sort)
SANITIZE_DIR ?= build-sanitize

all: build

deps:
	@./scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DTARVIO_WERROR=ON -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

demo: build
	@if [ -x $(PROGRAM_DIR)/tarvio-demo ]; then $(PROGRAM_DIR)/tarvio-demo $(PROGRAM_DIR); fi

run: demo
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
		echo "Sem tela gráfica: rode 'xvfb-run -a make run'"; exit 1; fi
	@cd $(PROGRAM_DIR) && ./tarvio

# The Debian package of the program, its tools, metrics, desktop entry and icon, in
# $(BUILD_DIR) (tarvio_VERSION_ARCH.deb).
package: build
	@cd $(BUILD_DIR) && cpack -G DEB

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do if [ -f "$$b" ] && [ -x "$$b" ]; then "$$b" || exit 1; fi; done

format: deps
	@clang-format -i $(FORMAT_FILES)

format-check: deps
	@clang-format --dry-run -Werror $(FORMAT_FILES)

# No file of src/ includes a header of a layer above its own, and no screen reaches a
# grid's cell by a bare column number.
layers:
	@./scripts/check-layers
	@./scripts/check-grid-columns

# Static analysis of the program's sources with the checks of .clang-tidy, over the
# build's compile commands (the build makes the generated headers it reads).
tidy: build
	@run-clang-tidy -p $(BUILD_DIR) -quiet -j $(JOBS) -extra-arg=-Wno-error "$(CURDIR)/src/" >$(BUILD_DIR)/tidy.log 2>&1 || \
		{ grep -E 'warning:|error:' $(BUILD_DIR)/tidy.log | sort -u; echo "Análise estática: veja $(BUILD_DIR)/tidy.log"; exit 1; }
	@echo "análise estática: nada a apontar"

# The real program on a demo installation under a virtual screen, up to its login.
smoke: build
	@./scripts/smoke-login $(PROGRAM_DIR)

# The tests built with AddressSanitizer and UndefinedBehaviorSanitizer, apart. A test
# that lets an exception escape Qt's event dispatch on purpose leaves Qt's own event
# data behind: it runs without the leak check, every other test with it. Line tables
# only, -O1 and lld: the reports keep their file and line, and the build takes half the
# time and disk of a full debug build, which two-core CI machines need.
LEAKS_EXPECTED := AnErrorEscapingAnEventHandler
SANITIZE_FLAGS := -DTARVIO_SANITIZE=address,undefined -DTARVIO_BENCH=OFF \
	"-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
	-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld
sanitize:
	@$(MAKE) --no-print-directory build BUILD_DIR=$(SANITIZE_DIR) BUILD_TYPE=RelWithDebInfo \
		CMAKE_FLAGS='$(SANITIZE_FLAGS)'
	@cd $(SANITIZE_DIR) && export QT_QPA_PLATFORM=offscreen UBSAN_OPTIONS=print_stacktrace=1 && \
		ctest --output-on-failure -j $(JOBS) -E '$(LEAKS_EXPECTED)' && \
		ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS) -R '$(LEAKS_EXPECTED)'

# The readers of outside files (transport document, .xlsx, .xls, .csv) fuzzed with
# libFuzzer under AddressSanitizer and UBSan, FUZZ_SECONDS each from small seed corpora;
# any report fails.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz: deps
	@cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
		-DTARVIO_SANITIZE=fuzzer-no-link,address,undefined -DTARVIO_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_leitores
	@./scripts/fuzz-readers $(FUZZ_DIR)/fuzz $(FUZZ_SECONDS)

clean:
	@rm -rf $(BUILD_DIR)
