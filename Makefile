# Front door: `make run` builds and starts the game, `make test` builds and
# runs every test. Each first installs the Debian packages it lacks.

# cmake --build runs make beneath this one, which would otherwise say each
# time it enters and leaves a folder.
MAKEFLAGS += --no-print-directory

BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_TIME  ?= 60
JOBS       ?= $(shell nproc)
# Where the package installs keep apt's own output.
export QUORVEL_PACKAGE_LOG = $(BUILD)/packages.log

RUN_PACKAGES  = cmake make g++ qt6-base-dev libgl-dev libgumbo-dev libpng-dev fonts-ipafont-gothic fonts-urw-base35
# cpack's Debian generator reads the program's libraries with dpkg-shlibdeps
# and file.
PACKAGE_PACKAGES = $(RUN_PACKAGES) dpkg-dev file
TEST_PACKAGES = $(RUN_PACKAGES) googletest libgtest-dev libbenchmark-dev \
                python3 procps xvfb xauth openbox xdotool x11-utils imagemagick \
                dbus-daemon dbus-x11 locales libc-l10n \
                clang libclang-rt-dev valgrind \
                desktop-file-utils appstream lintian dpkg-dev file \
                libx11-dev libxdamage-dev libxtst-dev libxfixes-dev \
                dbus at-spi2-core python3-pyatspi qt6-wayland qt6-base-private-dev \
                sway grim weston mutter gnome-shell kwin-wayland kwin-style-breeze \
                orca speech-dispatcher fonts-noto-color-emoji

.PHONY: run test test-debian13 test-debian12 bench test-asan fuzz package format format-check build configure-game configure-all deps-run deps-test deps-package

deps-run:
	@scripts/ensure-packages.sh $(RUN_PACKAGES)

deps-test:
	@scripts/ensure-packages.sh $(TEST_PACKAGES)

deps-package:
	@scripts/ensure-packages.sh $(PACKAGE_PACKAGES)

# Playing needs only the game: its configuration leaves the tests out, so
# `make run` asks for none of their packages. Every other target configures
# with them; switching back and forth rebuilds nothing of the game.
configure-game:
	cmake -S . -B $(BUILD) -DBUILD_TESTING=OFF

configure-all:
	cmake -S . -B $(BUILD) -DBUILD_TESTING=ON

build: configure-all
	cmake --build $(BUILD) -j $(JOBS)

run: deps-run
	@$(MAKE) configure-game
	cmake --build $(BUILD) -j $(JOBS) --target quorvel
	$(BUILD)/quorvel

# After the run, each skipped test is listed with its reason.
test: deps-test
	@$(MAKE) build
	@cd $(BUILD) && status=0 && \
	  ctest --output-on-failure -j $(JOBS) --output-junit ctest-results.xml \
	    --test-output-size-passed 1000000 --test-output-size-failed 1000000 || status=$$?; \
	  python3 $(CURDIR)/tests/skip_reasons.py ctest-results.xml; exit $$status

# The same on a fresh Debian 13 or Debian 12 tree made for the run and
# removed after it (needs root or sudo, 5 GiB of disk, and 0.5 GiB of
# downloads, which /var/cache/quorvel-<release> keeps for the next run).
test-debian13:
	@scripts/test-fresh-debian.sh trixie

test-debian12:
	@scripts/test-fresh-debian.sh bookworm

bench: deps-test
	@$(MAKE) build
	cmake --build $(BUILD) --target bench

test-asan: deps-test
	cmake -S . -B $(ASAN_BUILD) -DQUORVEL_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# The fuzzers need clang's libFuzzer, so they have a build of their own.
# Each runs on a copy of its committed corpus; a failing input lands in
# $(FUZZ_BUILD) as crash-* (or timeout-*, slow-unit-*). The game's fuzzer
# saves to a scratch directory in memory when there is one. The help
# fuzzer starts from its seeds and the game's own help file; an input that
# keeps it busy for $(HELP_FUZZ_TIMEOUT) s counts as a failure.
# Neither reaches toolkit code, so the quick unwinder serves them (the
# slow one that the sanitized build uses by default costs 3/4 of the speed).
HELP_FUZZ_TIMEOUT ?= 2
fuzz: deps-test
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DQUORVEL_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target quorvel_fuzz quorvel_help_fuzz
	rm -rf $(FUZZ_BUILD)/corpus && cp -r tests/fuzz/corpus $(FUZZ_BUILD)/corpus
	cd $(FUZZ_BUILD) && if [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi && \
	  ASAN_OPTIONS=fast_unwind_on_malloc=1 tests/fuzz/quorvel_fuzz -max_total_time=$(FUZZ_TIME) -max_len=1024 \
	  -artifact_prefix=$$PWD/ -print_final_stats=1 corpus
	rm -rf $(FUZZ_BUILD)/help-corpus && cp -r tests/fuzz/help/corpus $(FUZZ_BUILD)/help-corpus && \
	  cp resources/pelq.hlp $(FUZZ_BUILD)/help-corpus/pelq.hlp
	cd $(FUZZ_BUILD) && \
	  ASAN_OPTIONS=fast_unwind_on_malloc=1 tests/fuzz/help/quorvel_help_fuzz -max_total_time=$(FUZZ_TIME) \
	  -max_len=65536 -timeout=$(HELP_FUZZ_TIMEOUT) -dict=$(CURDIR)/tests/fuzz/help/help.dict \
	  -artifact_prefix=$$PWD/ -print_final_stats=1 help-corpus

# The package needs the game and its data only, so it is made from the
# game's configuration, as `make run` builds it.
package: deps-package
	@$(MAKE) configure-game
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && cpack -G DEB

# Every C++ file in the style of .clang-format: `format` rewrites them,
# `format-check` (run by CI) only says which differ.
SOURCES = git ls-files -z '*.cpp' '*.h'

format:
	@scripts/ensure-packages.sh clang-format
	$(SOURCES) | xargs -0 clang-format -i

format-check:
	@scripts/ensure-packages.sh clang-format
	$(SOURCES) | xargs -0 clang-format --dry-run -Werror
