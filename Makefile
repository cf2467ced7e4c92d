# The two commands of the README: `make play` and `make test`.
JOBS ?= $(shell nproc)
.PHONY: play test deps debug release asan test-asan web test-web fuzz bench sim soak report format clean

play: release
	@echo "Runehold: no window yet; runehold-sim plays the game headless for one game minute, an automatic player tapping and levelling up (see runehold-sim --help)."
	./build/release/app/sim/runehold-sim --seconds 60

test: debug
	ctest --preset debug

deps:
	@scripts/install-deps.sh native

debug: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)

release: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

asan:
	@scripts/install-deps.sh asan
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)

test-asan: asan
	ctest --preset asan

web:
	@scripts/install-deps.sh web
	JOBS=$(JOBS) scripts/build-web-deps.sh
	cmake --preset web >/dev/null
	cmake --build --preset web -j $(JOBS)

test-web: web
	ctest --preset web

fuzz:
	@scripts/install-deps.sh fuzz
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)

# Not part of `make test`: a day of game time with the automatic player, checked after every stage
# (balances, health, buffs of removed objects, memory); figures on the terminal, plots in build/soak.
soak: release
	./build/release/app/sim/runehold-sim --soak --quiet --progress --report build/soak

# The balance report of one game hour: CSV tables and SVG plots in build/report (open index.html).
report: release
	./build/release/app/sim/runehold-sim --seconds 3600 --quiet --report build/report

bench: release
	@for b in build/release/bench/bench_*; do echo "== $$b"; $$b; done

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build
