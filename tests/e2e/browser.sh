#!/usr/bin/env bash
# The browser build in a real browser (Debian's Chromium, headless, WebGL on the CPU), against
# the desktop game on the same runs:
#   frame    a frame of the browser differs from the desktop's same frame by at most 1 % RMSE
#            (3 % drawn at render scale 0.5, chosen in the page's settings: the copy, stretch and
#            overlay work in WebGL too);
#   victory  the route tool's victory script replayed in the browser gives the desktop's trace,
#            byte for byte;
#   input    real keys and mouse sent through the browser walk and turn the player, and the
#            session's recording replays on the desktop to the browser's trace, byte for byte;
#   missing  a level naming a model file that is not there shows the game's message on the page;
#   foreign  a ?file= and a ?demo= of another origin are refused on the page, naming them, and
#            nothing is fetched from there;
#   nostorage  a browser refusing the site's storage (localStorage throws) still plays on the
#            player's click, and the page says the settings will not be kept;
#   pad      a scripted game pad plugged in while the game runs walks and turns the player, and
#            unplugged leaves it standing;
#   offline  after one visit, a second with the site's server stopped starts the game on the click.
# The site is built with ./web.sh --build; puppeteer-core comes from tests/web/package-lock.json.
set -euo pipefail
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
source_dir=${OSTRAVEL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
STEP=40

# Each tool with the Debian package that brings it. Under CI a missing one fails, naming it.
for tool in emcc:emscripten chromium:chromium node:nodejs npm:npm compare:imagemagick; do
  if ! command -v "${tool%%:*}" > /dev/null; then
    if [ "${CI:-}" = true ]; then
      fail "${tool%%:*} not found: install the Debian package ${tool#*:}"
    fi
    echo "SKIP: ${tool%%:*} not found (Debian package ${tool#*:})"
    exit 77
  fi
done

"$source_dir/web.sh" --build > "$work/web.out" 2>&1 || { tail -n 30 "$work/web.out"; fail "./web.sh --build failed"; }
site=$source_dir/build-web/site
web_tests=$source_dir/tests/web
# npm ci installs exactly the lock file and keeps a copy of it beside the packages; its own
# node_modules/.package-lock.json is written in another form (no root entry) and never equals
# it. The packages are reused while the lock file is the one they were installed from.
installed_lock=$web_tests/node_modules/.ostravel-installed-lock.json
if ! cmp -s "$web_tests/package-lock.json" "$installed_lock" 2> /dev/null; then
  if ! (cd "$web_tests" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund) \
       > "$work/npm.out" 2>&1; then
    cat "$work/npm.out"
    # The registry's certificate is checked always. A machine whose HTTPS goes through its own
    # proxy has a certificate authority of its own, which node does not take from the system.
    if grep -qE 'SELF_SIGNED_CERT|UNABLE_TO_GET_ISSUER_CERT|UNABLE_TO_VERIFY_LEAF' "$work/npm.out"; then
      fail "npm cannot verify the registry's certificate: this machine needs its extra" \
        "certificate authority; name its PEM file in NODE_EXTRA_CA_CERTS and run the test again"
    fi
    fail "npm ci in tests/web failed"
  fi
  cp "$web_tests/package-lock.json" "$installed_lock"
fi

# ---- the desktop's side, in a working directory with the build's data ----
enter_run_dir
scratch=$work/scratch
mkdir -p "$scratch/Data/Levels" "$work/out"
echo "800 600 32" > Data/Setup.ini
SDL_VIDEODRIVER=offscreen run_game frame --windowed --fixed-step "$STEP" --frames 30 --seed 1 \
  --capture 25:"$work/desktop_frame.bmp"
[ "$RC" -eq 0 ] || fail "desktop frame run: exit $RC"
# The same frame with the world drawn at half size and stretched.
SDL_VIDEODRIVER=offscreen run_game scaled --windowed --fixed-step "$STEP" --frames 30 --seed 1 \
  --render-scale 0.5 --capture 25:"$work/desktop_scaled.bmp"
[ "$RC" -eq 0 ] || fail "desktop scaled frame run: exit $RC"

# The replays run in a 160 x 120 window on both sides, as the playthrough tests do.
echo "160 120 32" > Data/Setup.ini
cp Data/Setup.ini "$scratch/Data/Setup.ini"
run_route victory
cp "$work/route.txt" "$scratch/route.txt"
replay_route
compare_traces
cp "$trace" "$work/desktop_victory.txt"

# A level whose first scenery object names a model that is not there.
awk '!done && NR > 1 && $2 != "Soldier" && $2 != "Letters" { $3 = "Missing.md2"; done = 1 } { print }' \
  "$build/Data/Levels/Level01.olv" > "$scratch/Data/Levels/Level01.olv"
rm Data/Levels && mkdir Data/Levels && cp "$scratch/Data/Levels/Level01.olv" Data/Levels/
SDL_VIDEODRIVER=offscreen run_game missing --windowed --dialogs=stderr --frames 3
expected=$(grep -m 1 '^Error: ' "$work/missing.err" | sed 's/^Error: //') ||
  fail "the desktop said nothing of the missing model"
rm -r Data/Levels && ln -s "$build/Data/Levels" Data/Levels

# ---- the browser's side ----
cat > "$work/runs.json" << JSON
[
 {"name": "frame", "args": "--fixed-step $STEP --frames 30 --seed 1 --capture 25:frame.bmp",
  "read": ["frame.bmp"]},
 {"name": "scaled", "args": "--fixed-step $STEP --frames 30 --seed 1 --capture 25:frame.bmp",
  "read": ["frame.bmp"], "renderScale": "0.5"},
 {"name": "victory", "args": "--fixed-step $STEP --script route.txt --trace trace.txt",
  "files": ["Data/Setup.ini", "route.txt"], "read": ["trace.txt"], "seconds": 400},
 {"name": "input", "args": "--fixed-step $STEP --frames 120 --seed 7 --record rec.txt --trace trace.txt",
  "files": ["Data/Setup.ini"], "read": ["rec.txt", "trace.txt"], "input": true},
 {"name": "missing", "args": "--fixed-step $STEP --frames 3", "files": ["Data/Levels/Level01.olv"]},
 {"name": "foreign", "query": "file=https://elsewhere.invalid/Data/Setup.ini&demo=//elsewhere.invalid/d.txt"},
 {"name": "nostorage", "storage": false, "click": true, "until": "running"},
 {"name": "pad", "args": "--fixed-step $STEP --frames 240 --seed 7 --trace trace.txt",
  "files": ["Data/Setup.ini"], "read": ["trace.txt"], "pad": true},
 {"name": "auto", "click": true, "until": "running", "renderScale": "auto",
  "title": "Render scale: 0\\\\.[0-9]+ \\\\(auto\\\\)", "seconds": 90},
 {"name": "offline", "offline": true, "click": true, "until": "running"}
]
JSON
node "$web_tests/browser_runs.mjs" "$site" "$scratch" "$work/out" "$work/runs.json" ||
  { tail -n 20 "$work"/out/*.json; fail "the browser runs did not all end"; }
for run in frame scaled victory input missing pad; do
  state=$(node -e 'const r = require(process.argv[1]); console.log(r.state + " " + r.exitCode)' \
    "$work/out/$run.json")
  [ "$state" = "ended 0" ] || { tail -n 30 "$work/out/$run.json"; fail "browser $run: $state"; }
done
page() { node -e 'const r = require(process.argv[1]); console.log(eval(process.argv[2]))' "$work/out/$1.json" "$2"; }

# (a) The frame, at full size and at half: RMSE as a share of full scale. At half size each of
# the world's pixels covers four of the window's, and the two renderers' choice of a texture's
# smaller copies differs more there (about 1.5 % here): 3 % still fails a frame drawn wrong.
for check in frame:0.01 scaled:0.03; do
  run=${check%:*} limit=${check#*:}
  rmse=$(compare -metric RMSE "$work/desktop_$run.bmp" "$work/out/$run.frame.bmp" null: 2>&1 |
    sed -n 's/.*(\(.*\))/\1/p') || true
  [ -n "$rmse" ] || fail "no RMSE from compare ($run)"
  awk -v r="$rmse" -v l="$limit" 'BEGIN { exit !(r <= l) }' ||
    fail "browser $run differs by RMSE $rmse (> $limit)"
  rmses="${rmses:-}${rmses:+, }$run $rmse"
done

# (b) The victory route.
cmp "$work/desktop_victory.txt" "$work/out/victory.trace.txt" ||
  fail "the browser's victory trace differs from the desktop's"

# (c) Real input: the player walked forward (+z from the start) and turned.
first=$(head -n 1 "$work/out/input.trace.txt")
last=$(tail -n 1 "$work/out/input.trace.txt")
read -r z0 z1 <<< "$(echo "$(field "$first" pos) $(field "$last" pos)" | awk -F'[ ,]' '{ print $3, $6 }')"
awk -v a="$z0" -v b="$z1" 'BEGIN { exit !(b - a > 20) }' || fail "W did not walk the player: z $z0 -> $z1"
[ "$(field "$first" view)" != "$(field "$last" view)" ] || fail "the mouse did not turn the view"

# (d) The browser's recording on the desktop.
trace=$work/desktop_input.txt
# The browser's run ended at its frame limit, which a recording does not hold.
SDL_VIDEODRIVER=offscreen run_game replay --windowed --frames 120 --script "$work/out/input.rec.txt" \
  --trace "$trace"
[ "$RC" -eq 0 ] || fail "desktop replay of the browser's recording: exit $RC"
cmp "$trace" "$work/out/input.trace.txt" || fail "the browser's recording replays differently on the desktop"

# (e) The missing model's message on the page.
dialogs=$(node -e 'console.log(require(process.argv[1]).dialogs)' "$work/out/missing.json")
grep -qF "$expected" <<< "$dialogs" || fail "the page does not show \"$expected\": $dialogs"

# (f) The foreign files: refused by name, never asked for.
[ "$(page foreign 'r.state + " " + r.exitCode')" = "ended 3" ] || fail "browser foreign: not refused"
for name in https://elsewhere.invalid/Data/Setup.ini //elsewhere.invalid/d.txt; do
  grep -qF -- "$name" <<< "$(page foreign r.error)" || fail "the page does not name $name: $(page foreign r.error)"
done
[ "$(page foreign 'r.requests.filter((u) => new URL(u).hostname !== "127.0.0.1").length')" = 0 ] ||
  fail "the page fetched from another origin"

# (g) No site storage, then no server: both reach the game on the player's click.
for run in nostorage offline; do
  [ "$(page "$run" r.state)" = running ] || { tail -n 30 "$work/out/$run.json"; fail "browser $run: $(page "$run" r.state)"; }
done
grep -q 'will not be kept' <<< "$(page nostorage r.settings)" || fail "the page does not say the settings are not kept"
[ "$(page offline r.fromCopy)" = true ] || fail "the second visit did not play from the kept copy"

# (g') The automatic scale chosen in the settings, played with a click: the page's title shows
# it leaving full size, as headless Chromium draws on the CPU.
grep -Eq 'Render scale: 0\.[0-9]+ \(auto\)' <<< "$(page auto r.title)" ||
  fail "the page's automatic scale stayed at full size: $(page auto r.title)"

# (h) The pad: walked forward and turned while plugged in, and stood still once unplugged.
trace=$work/out/pad.trace.txt
first=$(trace_line 0) last=$(tail -n 1 "$trace")
read -r pz0 pz1 <<< "$(echo "$(field "$first" pos) $(field "$last" pos)" | awk -F'[ ,]' '{ print $3, $6 }')"
awk -v a="$pz0" -v b="$pz1" 'BEGIN { exit !(b - a > 20) }' || fail "the pad did not walk the player: z $pz0 -> $pz1"
[ "$(field "$first" view)" != "$(field "$last" view)" ] || fail "the pad did not turn the view"
[ "$(trace_line 200 | cut -d' ' -f3-4)" = "$(cut -d' ' -f3-4 <<< "$last")" ] ||
  fail "the player moved on after the pad was unplugged"

echo "browser: RMSE $rmses; victory trace identical ($(wc -l < "$work/desktop_victory.txt") frames);" \
  "input walked z $z0 -> $z1 and turned; its recording replays identically on the desktop;" \
  "missing model shown: $expected; the pad walked z $pz0 -> $pz1; foreign files refused;" \
  "plays without storage and offline"
