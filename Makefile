# The two ways in: `make run` plays the game, `make test` runs every test.
# Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps build run test sanitize bench monkey assets contact-sheet clean

all: build

deps:
	@tools/install-deps.sh

$(BUILD)/Makefile: CMakeLists.txt
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/kalovra $(ARGS)

# Every test sets its own time limit; --timeout is the limit of any that does not.
test: build
	cd $(BUILD) && ctest --output-on-failure --timeout 120 -j $(JOBS)

# AddressSanitizer and UndefinedBehaviorSanitizer over the whole test suite.
sanitize: deps
	cmake -S . -B $(BUILD)-asan -DCMAKE_BUILD_TYPE=Debug -DKALOVRA_SANITIZE=ON -DKALOVRA_BENCH=OFF
	cmake --build $(BUILD)-asan -j $(JOBS)
	cd $(BUILD)-asan && ctest --output-on-failure --timeout 600 -j $(JOBS)

bench: build
	$(BUILD)/bench/scene_bench
	$(BUILD)/bench/frame_bench

# A million random touches over seeds 1 to 8 (TOUCHES=, SEEDS=, FIRST= to change): run
# before a release.
monkey: build
	$(BUILD)/tests/kalovra_monkey $(or $(TOUCHES),1000000) $(or $(SEEDS),8) $(or $(FIRST),1)

assets:
	@tools/install-deps.sh assets
	/usr/bin/python3 tools/assets/generate.py

contact-sheet:
	@tools/install-deps.sh assets
	/usr/bin/python3 tools/assets/contact_sheet.py $(or $(OUT),/tmp/contact_sheet.png)

clean:
	rm -rf $(BUILD) $(BUILD)-asan
