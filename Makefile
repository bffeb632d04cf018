# The two everyday entry points: `make run` and `make test`.
# CMAKE_ARGS goes to CMake's configure step, e.g. `make test CMAKE_ARGS=-DRS_WERROR=ON` (as CI does).
BUILD   ?= build
TYPE    ?= RelWithDebInfo
JOBS    ?= $(shell nproc)
# Ninja checks an unchanged tree in well under a second; an existing build folder keeps the
# generator it was made with (make clean starts over).
GENERATOR ?= Ninja
CMAKE_ARGS ?=
PROGDIR := $(BUILD)/Reelshelf

.PHONY: all deps configure programs build run test bench package fuzz format format-check clean

all: build

deps:
	@bash scripts/install-deps.sh

# The arguments of the last configure are kept beside the cache, so repeating them costs nothing
# (a cache written since, by any configure, takes them again).
args_quoted := '$(subst ','\'',$(CMAKE_ARGS))'
$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=$(TYPE) $(CMAKE_ARGS)
	@printf '%s' $(args_quoted) > $(BUILD)/cmake-args

# An existing build folder takes new CMAKE_ARGS too (cache values stay until changed again).
configure: deps $(BUILD)/CMakeCache.txt
ifneq ($(strip $(CMAKE_ARGS)),)
	@if [ ! $(BUILD)/cmake-args -nt $(BUILD)/CMakeCache.txt ] \
	    || [ "$$(cat $(BUILD)/cmake-args)" != $(args_quoted) ]; then \
	  echo cmake -S . -B $(BUILD) $(args_quoted); \
	  cmake -S . -B $(BUILD) $(CMAKE_ARGS) && printf '%s' $(args_quoted) > $(BUILD)/cmake-args; \
	fi
endif

# The three programs and the files shipped beside them: all `make run` and `make package` need.
# (A build folder made with "Unix Makefiles" knows a target only after CMake has checked it again.)
programs: configure
	@if [ -f $(BUILD)/Makefile ]; then cmake --build $(BUILD) --target cmake_check_build_system; fi
	cmake --build $(BUILD) -j $(JOBS) --target programs

# Everything: the programs, every test suite, the benchmarks and the fuzz replay programs.
build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: programs
	$(PROGDIR)/Reelshlf

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

package: programs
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
