# The two everyday entry points: `make run` and `make test`.
BUILD   ?= build
TYPE    ?= RelWithDebInfo
JOBS    ?= $(shell nproc)
PROGDIR := $(BUILD)/Reelshelf

.PHONY: all deps configure build run test bench package format clean

all: build

deps:
	@bash scripts/install-deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(TYPE)

configure: $(BUILD)/CMakeCache.txt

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

format:
	find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD)
