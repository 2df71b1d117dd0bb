#!/usr/bin/env bash
# Installs what is missing, builds, and starts the client on the built-in demo world. Without a
# display it runs under Xvfb, saves a screenshot to build/demo-screenshot.png and exits.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
scripts/install-deps.sh
scripts/build.sh

BUILD="$ROOT/build"
DEMO_HOME="$BUILD/demo-home"
mkdir -p "$DEMO_HOME"
export GALVOR_HOME="$DEMO_HOME"

PIDS=()
cleanup() {
    for pid in "${PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
}
trap cleanup EXIT

# ngircd for the chat on 127.0.0.1:6667 when it is installed, or on the next free port
# when another demo holds that one (the server name then carries the port).
IRC_ARGS=()
IRC_PORT=""
for port in $(seq 6667 6699); do
    if ! (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null; then
        IRC_PORT=$port
        break
    fi
done
if command -v ngircd >/dev/null 2>&1 && [ -n "$IRC_PORT" ]; then
    # The chat speaks Windows-1251, so the topic and greeting are written in it.
    iconv -f UTF-8 -t CP1251 >"$DEMO_HOME/ngircd.conf" <<CONF
[Global]
Name = chat.galvor.demo
Info = Galvor demo chat
Listen = 127.0.0.1
Ports = $IRC_PORT
PidFile = $DEMO_HOME/ngircd.pid
MotdPhrase = Добро пожаловать в Гипер связь
[Options]
PAM = no
Ident = no
DNS = no
[Channel]
Name = #galvor
Topic = Канал игры Галвор
CONF
    ngircd -n -f "$DEMO_HOME/ngircd.conf" >"$DEMO_HOME/ngircd.log" 2>&1 &
    PIDS+=($!)
    IRC_SERVER=127.0.0.1
    [ "$IRC_PORT" != 6667 ] && IRC_SERVER="127.0.0.1:$IRC_PORT"
    IRC_ARGS=(--irc-server "$IRC_SERVER" --irc-channel "#galvor")
    echo "chat server at 127.0.0.1:$IRC_PORT"
fi

# The demo world. Its first line names the address it listens on. Its planets change hands
# now and then (a chance every DEMO_OWNERS_EVERY seconds), so a star's scans have a past.
"$BUILD/bin/galvor-emulator" --port 0 --mail-every 20 --owners-every "${DEMO_OWNERS_EVERY:-120}" --log "$DEMO_HOME/emulator.log" "${IRC_ARGS[@]}" \
    >"$DEMO_HOME/emulator.out" 2>&1 &
PIDS+=($!)
ADDRESS=""
for _ in $(seq 1 100); do
    ADDRESS=$(sed -n 's/^listening on //p' "$DEMO_HOME/emulator.out" 2>/dev/null | head -1)
    [ -n "$ADDRESS" ] && break
    sleep 0.05
done
if [ -z "$ADDRESS" ]; then
    echo "the demo server did not start:" >&2
    cat "$DEMO_HOME/emulator.out" >&2
    exit 1
fi
echo "demo world at $ADDRESS (request log: $DEMO_HOME/emulator.log)"

# Planet pictures for the demo's pictures folder (the game's own pictures are the player's).
PICS="$DEMO_HOME/pictures/gv/d"
if [ ! -f "$PICS/pl33.jpg" ] && command -v convert >/dev/null 2>&1; then
    mkdir -p "$PICS"
    COLOURS=("#7fd8ff:#002a4a" "#ffd27f:#4a2400" "#b6ff8f:#0e3a05" "#ff9f8f:#4a0a05"
             "#d9c2ff:#24104a" "#fff3b0:#4a3d05" "#9ff0e0:#053a30" "#ffb0e0:#4a0530")
    for n in $(seq 1 33); do
        IFS=: read -r light dark <<<"${COLOURS[$((n % ${#COLOURS[@]}))]}"
        r=$((60 + (n * 7) % 30))
        convert -size 200x200 "radial-gradient:$light-$dark" \
            \( -size 200x200 xc:black -fill white -draw "circle 100,100 100,$((100 - r))" \
               -blur 0x1 \) -compose Multiply -composite \
            \( -size 200x200 xc:black -fill none -stroke "$light" -strokewidth 2 \
               -draw "circle 100,100 100,$((98 - r))" -blur 0x3 \) -compose Screen -composite \
            -quality 90 "$PICS/pl$n.jpg" 2>/dev/null || break
    done
fi

# Building pictures for the build table: a skyline of towers on a tinted sky, one per
# building number of the catalogue.
BPICS="$PICS/s1"
if [ ! -f "$BPICS/bs150.jpg" ] && command -v convert >/dev/null 2>&1; then
    mkdir -p "$BPICS"
    SKIES=("#0a2a4a:#000814" "#3a1a05:#0a0400" "#0a3a1a:#000a04" "#2a0a3a:#08000e")
    for n in $(seq 1 150); do
        IFS=: read -r top bottom <<<"${SKIES[$((n % ${#SKIES[@]}))]}"
        DRAW=""
        x=6
        for k in 0 1 2 3; do
            w=$((14 + (n * (k + 3)) % 12))
            h=$((30 + (n * (k + 7) * 13) % 60))
            DRAW="$DRAW rectangle $x,$((104 - h)) $((x + w)),104"
            x=$((x + w + 4))
        done
        convert -size 110x110 "gradient:$top-$bottom" \
            -fill "#3c4c6e" -stroke "#00c8ff" -strokewidth 1 -draw "$DRAW" \
            -fill none -stroke "#c8b800" -strokewidth 2 -draw "rectangle 1,1 108,108" \
            -quality 90 "$BPICS/bs$n.jpg" 2>/dev/null || break
    done
fi

# Settings of the demo player: log in to the demo world at start.
FIRST=()
if [ ! -f "$DEMO_HOME/settings.ini" ]; then
    # A window that fits the overview, and a map view over the middle of the galaxy.
    FIRST=(FORMWIDTH=16800 FORMHEIGHT=11400 FORMLEFT=600 FORMTOP=450
           MAPX=32500 MAPY=32500 MAPZ=12000 SHOWSLAB=1 SHOWFLAB=True)
fi
GALVOR_NO_KEYRING=1 "$BUILD/bin/galvor-settings" "${FIRST[@]}" \
    LOGINHOST="$ADDRESS" GAMEDOMAIN= SITEURL="http://$ADDRESS" \
    GLVUSERNAME=demo SAVEPASS=True AUTOLOAD=True CHATNICK=demo --password GLVPASS=demo

HEADLESS=0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    HEADLESS=1
    for n in $(seq 90 120); do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
            DISPLAY_NUM=$n
            break
        fi
    done
    Xvfb ":$DISPLAY_NUM" -screen 0 1280x860x24 -nolisten tcp >"$BUILD/demo-xvfb.log" 2>&1 &
    PIDS+=($!)
    export DISPLAY=":$DISPLAY_NUM"
    export XDG_RUNTIME_DIR="$BUILD/demo-runtime"
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    for _ in $(seq 1 50); do
        [ -e "/tmp/.X11-unix/X$DISPLAY_NUM" ] && break
        sleep 0.1
    done
fi

# DEMO_HISTORY_DAYS=N starts a fresh history whose first snapshot follows N days of made-up
# past ones, so the history window has curves at once.
if [ -n "${DEMO_HISTORY_DAYS:-}" ]; then
    rm -f "$DEMO_HOME/history.sqlite" "$DEMO_HOME/history.sqlite-wal" "$DEMO_HOME/history.sqlite-shm"
    export GALVOR_SEED_HISTORY_DAYS="$DEMO_HISTORY_DAYS"
fi

# Arguments go to the client (for example --section 2 opens on the galaxy map).
GALVOR_NO_KEYRING=1 "$BUILD/bin/galvor-client" "$@" &
CLIENT=$!
PIDS+=($CLIENT)

if [ "$HEADLESS" -eq 1 ]; then
    # DEMO_CLICK="X Y" clicks that point of the window half-way, before the screenshot.
    if [ -n "${DEMO_CLICK:-}" ] && command -v xdotool >/dev/null 2>&1; then
        HALF=$(( (${DEMO_SECONDS:-6} + 1) / 2 ))
        sleep "$HALF"
        read -r CX CY <<<"$DEMO_CLICK"
        CWIN=$(xdotool search --name "Torveks Galvor Client" 2>/dev/null | head -1)
        [ -n "$CWIN" ] && xdotool mousemove --window "$CWIN" "$CX" "$CY" click 1
        sleep $(( ${DEMO_SECONDS:-6} - HALF ))
    else
        sleep "${DEMO_SECONDS:-6}"
    fi
    # DEMO_SHOT_WINDOW names another window of the client to capture (for example "История").
    SHOT="${DEMO_SHOT_WINDOW:-Torveks Galvor Client}"
    WIN=$(xwininfo -root -tree 2>/dev/null | grep '"Torveks Galvor Client"' | head -1 | awk '{print $1}')
    # DEMO_XDOTOOL: xdotool commands run before the screenshot, ";"-separated, with WINDOW
    # standing for the client's window (for example "mousemove --window WINDOW 600 400 click 5").
    if [ -n "${DEMO_XDOTOOL:-}" ] && [ -n "$WIN" ] && command -v xdotool >/dev/null 2>&1; then
        IFS=';' read -ra STEPS <<<"$DEMO_XDOTOOL"
        for step in "${STEPS[@]}"; do
            read -ra WORDS <<<"${step//WINDOW/$WIN}"
            xdotool "${WORDS[@]}" || true
            sleep 0.5
        done
        sleep 1
    fi
    if [ "$SHOT" != "Torveks Galvor Client" ]; then
        WIN=$(xwininfo -root -tree 2>/dev/null | grep "\"$SHOT\"" | head -1 | awk '{print $1}')
    fi
    if [ -n "$WIN" ]; then
        import -window "$WIN" "$BUILD/demo-screenshot.png"
    else
        import -window root "$BUILD/demo-screenshot.png"
    fi
    echo "screenshot: $BUILD/demo-screenshot.png"
    kill -TERM "$CLIENT" 2>/dev/null || true
    wait "$CLIENT" 2>/dev/null || true
else
    wait "$CLIENT" || true
fi
