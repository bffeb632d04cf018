# The two everyday entry points: `make run` and `make test`.
# CMAKE_ARGS goes to CMake's configure step, e.g. `make test CMAKE_ARGS=-DRS_WERROR=ON` (as CI does).
BUILD   ?= build
TYPE    ?= RelWithDebInfo
JOBS    ?= $(shell nproc)
CMAKE_ARGS ?=
PROGDIR := $(BUILD)/Reelshelf

.PHONY: all deps configure build run test bench package fuzz format format-check clean

all: build

deps:
	@bash scripts/install-deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(TYPE) $(CMAKE_ARGS)

# An existing build folder takes new CMAKE_ARGS too (cache values stay until changed again).
configure: $(BUILD)/CMakeCache.txt
ifneq ($(strip $(CMAKE_ARGS)),)
	cmake -S . -B $(BUILD) $(CMAKE_ARGS)
endif

build: deps configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(PROGDIR)/Reelshlf

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

package: build
	bash scripts/make-deb.sh $(BUILD) $(BUILD)/package

bench: build
	bash bench/run.sh $(BUILD)

# The fuzz targets under libFuzzer (needs clang), each run FUZZ_SECONDS in its own build folder.
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz: deps
	JOBS=$(JOBS) bash scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The C++ sources as .clang-format describes them; format-check lists the files that differ.
format:
	bash scripts/check-format.sh --fix

format-check:
	bash scripts/check-format.sh

clean:
	rm -rf $(BUILD)
