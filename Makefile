# The two commands of the README are `make play` and `make test`; `make sim ARGS=...` and
# `make save ARGS=...` run the two programs without installing them.
JOBS ?= $(shell nproc)
SIM := ./build/release/app/sim/runehold-sim
SAVE := ./build/release/app/save/runehold-save
GAME := ./build/release/app/runehold/runehold
.PHONY: play programs sim save test check-layers deps debug release asan test-asan web serve-web test-web fuzz bench soak report format clean

# The game in a window, in the game's own data folder (the next `make play` goes on from the save,
# and runehold-save sees it). ARGS go to the program (make play ARGS="--window 720x1280").
play: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target runehold $$(ninja -C build/release -t targets all 2>/dev/null | grep -q '^runehold_art:' && echo runehold_art)
	$(GAME) $(ARGS)

# Only what playing needs: the simulator and the save tool.
programs: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target runehold-sim runehold-save

sim: programs
	$(SIM) $(ARGS)

save: programs
	$(SAVE) $(ARGS)

# ctest shows a skipped test's reason only with -V: the reasons follow the summary.
test: check-layers debug
	@status=0; ctest --preset debug || status=$$?; scripts/skip-reasons.sh build/debug; exit $$status

# The include direction between the game's layers (docs/architecture.md).
check-layers:
	@python3 scripts/check-layers.py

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
	@status=0; ctest --preset asan || status=$$?; scripts/skip-reasons.sh build/asan; exit $$status

web:
	@scripts/install-deps.sh web
	JOBS=$(JOBS) scripts/build-web-deps.sh
	cmake --preset web >/dev/null
	cmake --build --preset web -j $(JOBS)

# The page on http://127.0.0.1:$(WEB_PORT)/ (build/web/site, which `make web` puts together).
WEB_PORT ?= 8080
serve-web: web
	python3 scripts/serve-web.py $(WEB_PORT) build/web/site

# The browser build's tests under node, and the page in headless chromium (web.page).
test-web: web
	ctest --preset web

fuzz:
	@scripts/install-deps.sh fuzz
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)

# Not part of `make test`: a day of game time with the automatic player, checked after every stage
# (balances, health, buffs of removed objects, memory); figures on the terminal, plots in build/soak.
soak: programs
	$(SIM) --soak --quiet --progress --report build/soak

# The balance report of one game hour: CSV tables and SVG plots in build/report (open index.html).
report: programs
	$(SIM) --seconds 3600 --quiet --report build/report

bench: release
	@for b in build/release/bench/bench_*; do echo "== $$b"; $$b; done

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build
