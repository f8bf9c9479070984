# The two ways in: `make run` plays the game, `make test` runs every test.
# Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

WEB_BUILD ?= build-web
PORT ?= 8080
VERSION := $(shell sed -n 's/^project.kalovra VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

.PHONY: all deps build game run test install dist deb sanitize fuzz bench monkey assets contact-sheet screenshots clean web serve web-test web-bench

all: build

deps:
	@tools/install-deps.sh

# The game alone: no test library needed. A tree that `make test` configured keeps its
# tests but builds only the game here.
game:
	@tools/install-deps.sh play
	@[ -f $(BUILD)/CMakeCache.txt ] || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALOVRA_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS) --target kalovra

# Everything: the game, the tests, the galleries and the benchmarks.
build: deps
	@grep -qs '^KALOVRA_TESTS:BOOL=ON' $(BUILD)/CMakeCache.txt || \
	  cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALOVRA_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)

run: game
	$(BUILD)/kalovra $(ARGS)

# Into PREFIX (DESTDIR= stages it elsewhere, as a package does).
install: game
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

# The source of the checked-in HEAD as kalovra-VERSION.tar.gz.
dist:
	mkdir -p $(BUILD)
	git archive --format=tar.gz --prefix=kalovra-$(VERSION)/ -o $(BUILD)/kalovra-$(VERSION).tar.gz HEAD
	@echo $(BUILD)/kalovra-$(VERSION).tar.gz

# A Debian package of the game, built apart from the tests: kalovra_VERSION_ARCH.deb.
deb:
	@tools/install-deps.sh play
	cmake -S . -B $(BUILD)-deb -DCMAKE_BUILD_TYPE=Release -DKALOVRA_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr
	cmake --build $(BUILD)-deb -j $(JOBS) --target kalovra
	packaging/make-deb.sh $(BUILD)-deb $(BUILD)-deb

# Every test sets its own time limit; --timeout is the limit of any that does not.
test: build
	cd $(BUILD) && ctest --output-on-failure --timeout 120 -j $(JOBS)

# AddressSanitizer and UndefinedBehaviorSanitizer over the whole test suite.
sanitize: deps
	cmake -S . -B $(BUILD)-asan -DCMAKE_BUILD_TYPE=Debug -DKALOVRA_SANITIZE=ON -DKALOVRA_TESTS=ON -DKALOVRA_BENCH=OFF
	cmake --build $(BUILD)-asan -j $(JOBS)
	cd $(BUILD)-asan && ctest --output-on-failure --timeout 600 -j $(JOBS)

# The five file readers under libFuzzer with the sanitizers, FUZZ_SECONDS (300) each,
# from their corpus in tests/fuzz/corpus; what they find is kept in $(BUILD)-fuzz.
FUZZ_SECONDS ?= 300
fuzz: deps
	cmake -S . -B $(BUILD)-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DKALOVRA_FUZZ=ON -DKALOVRA_SANITIZE=ON -DKALOVRA_TESTS=ON -DKALOVRA_BENCH=OFF
	cmake --build $(BUILD)-fuzz -j $(JOBS) --target fuzz_photo fuzz_exif fuzz_deck fuzz_charset fuzz_script
	for t in photo exif deck charset script; do \
	  $(BUILD)-fuzz/tests/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -timeout=10 \
	    $(BUILD)-fuzz/tests/fuzz/found/$$t tests/fuzz/corpus/$$t || exit 1; \
	done

# The scene, start and rest measures open windows: under xvfb-run where it is installed.
bench: build
	$(if $(shell command -v xvfb-run),xvfb-run -a )$(BUILD)/bench/scene_bench
	$(BUILD)/bench/frame_bench
	$(if $(shell command -v xvfb-run),xvfb-run -a )$(BUILD)/bench/start_bench
	$(if $(shell command -v xvfb-run),xvfb-run -a $(BUILD)/bench/idle_bench)

# A million random touches over seeds 1 to 8 (TOUCHES=, SEEDS=, FIRST= to change): run
# before a release.
monkey: build
	$(BUILD)/tests/kalovra_monkey $(or $(TOUCHES),1000000) $(or $(SEEDS),8) $(or $(FIRST),1)

# The browser version: a static site in $(WEB_BUILD)/site (see the README).
web:
	@tools/install-deps.sh web
	JOBS=$(JOBS) tools/web/build.sh $(WEB_BUILD)

# Serves the site on this machine; `make serve LAN=1` lets a phone on the same network in,
# and TLS=1 serves https with a self-signed certificate (offline copy and wake lock).
serve: web
	/usr/bin/python3 tools/web/serve.py $(WEB_BUILD)/site --port $(PORT) $(if $(LAN),--lan) $(if $(TLS),--tls)

# Plays a party in a phone-sized headless browser and checks it against the native runner.
web-test: build web
	tools/web/test.sh $(BUILD) $(WEB_BUILD)

# The site's size and the time to its first frame, in a headless browser.
web-bench: web
	tools/web/test.sh $(BUILD) $(WEB_BUILD) --bench

assets:
	@tools/install-deps.sh assets
	/usr/bin/python3 tools/assets/generate.py

contact-sheet:
	@tools/install-deps.sh assets
	/usr/bin/python3 tools/assets/contact_sheet.py $(or $(OUT),/tmp/contact_sheet.png)

# The README's strip: the headless runner plays tools/screenshots/tour.txt, and the
# shots, at a phone's three pixels a point, are laid side by side into docs/screenshots.jpg.
screenshots: build
	@tools/install-deps.sh assets
	rm -rf $(BUILD)/shots && mkdir -p $(BUILD)/shots
	cp tests/photos/ball.jpg $(BUILD)/shots/
	cd $(BUILD)/shots && $(abspath $(BUILD))/kalovra --headless --script $(CURDIR)/tools/screenshots/tour.txt --seed 7 --scale 3
	/usr/bin/python3 tools/screenshots/strip.py $(BUILD)/shots docs/screenshots.jpg

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-deb $(WEB_BUILD)
