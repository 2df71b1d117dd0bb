#!/usr/bin/env bash
# Makes the Debian packages from a finished build and checks what they hold and what they
# need: check-deb.sh BUILD_DIR VERSION.
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! (cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1); then
    cat "$work/cpack.log"
    exit 1
fi
client=$(ls "$work"/out/galvor-client_"$version"_*.deb)
emulator=$(ls "$work"/out/galvor-emulator_"$version"_*.deb)
dpkg-deb -x "$client" "$work/client"
dpkg-deb -x "$emulator" "$work/emulator"

failed=0
fail() {
    echo "FAILED: $*"
    failed=1
}
for f in usr/bin/galvor-client \
         usr/share/applications/ru.galvor.Client.desktop \
         usr/share/metainfo/ru.galvor.Client.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/ru.galvor.Client.svg \
         usr/share/icons/hicolor/16x16/apps/ru.galvor.Client.png \
         usr/share/icons/hicolor/48x48/apps/ru.galvor.Client.png \
         usr/share/icons/hicolor/256x256/apps/ru.galvor.Client.png; do
    [ -s "$work/client/$f" ] || fail "the client package lacks $f"
done
[ -x "$work/emulator/usr/bin/galvor-emulator" ] || fail "the demo package lacks galvor-emulator"
[ ! -e "$work/client/usr/bin/galvor-emulator" ] || fail "the client package holds the emulator"
# Nothing of the build folder may be needed where the package is installed.
if grep -aqF "$(cd "$build" && pwd)" "$work/client/usr/bin/galvor-client"; then
    fail "the client names the build folder"
fi
grep -q '^Exec=galvor-client$' "$work/client/usr/share/applications/ru.galvor.Client.desktop" ||
    fail "the desktop entry does not start galvor-client"

depends=$(dpkg-deb -f "$client" Depends)
for need in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6dbus6 qt6-qpa-plugins; do
    case ", $depends," in
    *", $need"[\ ,\(]*) ;;
    *) fail "the client package does not depend on $need (Depends: $depends)" ;;
    esac
done
echo "Depends: $depends"
if [ "$failed" -ne 0 ]; then
    exit 1
fi
echo "the packages hold the client, its entry, icons and metainfo, and need what it links"
