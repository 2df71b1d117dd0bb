#!/usr/bin/env bash
# Makes the Debian packages from a finished build and checks what they hold and what they
# need, and that lintian finds no error or warning in them: check-deb.sh BUILD_DIR VERSION.
# Exits 77 (skipped) when everything else holds but lintian is not installed.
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
for f in usr/games/galvor-client \
         usr/share/applications/ru.galvor.Client.desktop \
         usr/share/metainfo/ru.galvor.Client.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/ru.galvor.Client.svg \
         usr/share/icons/hicolor/16x16/apps/ru.galvor.Client.png \
         usr/share/icons/hicolor/48x48/apps/ru.galvor.Client.png \
         usr/share/icons/hicolor/256x256/apps/ru.galvor.Client.png; do
    [ -s "$work/client/$f" ] || fail "the client package lacks $f"
done
[ -x "$work/emulator/usr/games/galvor-emulator" ] || fail "the demo package lacks galvor-emulator"
[ ! -e "$work/client/usr/games/galvor-emulator" ] || fail "the client package holds the emulator"
for package in galvor-client galvor-emulator; do
    root=$work/${package#galvor-}
    for f in usr/share/man/man6/$package.6.gz usr/share/doc/$package/copyright \
             usr/share/doc/$package/changelog.gz; do
        [ -s "$root/$f" ] || fail "the package $package lacks $f"
    done
    changed=$(zcat "$root/usr/share/doc/$package/changelog.gz" | dpkg-parsechangelog -l - -S Version)
    [ "$changed" = "$version" ] ||
        fail "the newest changelog entry of $package is $changed, the package is $version"
done
# Nothing of the build folder may be needed where the package is installed.
if grep -aqF "$(cd "$build" && pwd)" "$work/client/usr/games/galvor-client"; then
    fail "the client names the build folder"
fi
grep -q '^Exec=galvor-client$' "$work/client/usr/share/applications/ru.galvor.Client.desktop" ||
    fail "the desktop entry does not start galvor-client"

depends=$(dpkg-deb -f "$client" Depends)
for need in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6dbus6 qt6-qpa-plugins qt6-wayland; do
    case ", $depends," in
    *", $need"[\ ,\(]*) ;;
    *) fail "the client package does not depend on $need (Depends: $depends)" ;;
    esac
done
echo "Depends: $depends"

# lintian needs man-db, so where lintian is the manual pages can be rendered too.
if ! command -v lintian >/dev/null 2>&1; then
    [ "$failed" -eq 0 ] || exit 1
    echo "lintian is not installed (scripts/install-deps.sh installs it): skipped"
    exit 77
fi
for page in "$work"/client/usr/share/man/man6/*.6.gz "$work"/emulator/usr/share/man/man6/*.6.gz; do
    complaints=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
        man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) || fail "man cannot show $page"
    [ -z "$complaints" ] || fail "man warns about ${page##*/}:"$'\n'"$complaints"
done
# Informational and pedantic tags are shown but pass; errors and warnings fail.
if ! tags=$(lintian --pedantic --display-info --fail-on none "$client" "$emulator" 2>&1); then
    fail "lintian could not check the packages"
fi
tags=$(grep -v '^running with root privileges' <<<"$tags" || true)
[ -z "$tags" ] || printf 'lintian:\n%s\n' "$tags"
if grep -q '^[EW]: ' <<<"$tags"; then
    fail "lintian reports errors or warnings:"$'\n'"$(grep '^[EW]: ' <<<"$tags")"
fi

if [ "$failed" -ne 0 ]; then
    exit 1
fi
echo "the packages hold the client, its entry, icons, metainfo, manual pages, copyright and"
echo "changelog, need what the programs link, and lintian finds no error or warning in them"
