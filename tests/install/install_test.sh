#!/usr/bin/env bash
# Installs the build into a temporary prefix, runs the demo from there with a
# fresh data folder and checks that the installed programs use the installed
# files, not the source tree's.
#   install_test.sh BUILD_FOLDER SOURCE_FOLDER
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
tmp=$(mktemp -d "${TMPDIR:-/tmp}/pelmora-install.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$tmp/prefix
case "$prefix/" in "$source"/*) fail "the temporary prefix $prefix lies inside the source tree" ;; esac
cmake --install "$build" --prefix "$prefix" > "$tmp/install.log" || { cat "$tmp/install.log"; fail "cmake --install"; }

share=$prefix/share/pelmora
for file in bin/pelmora bin/pelmora-cli \
    share/pelmora/data-skel/sitemap.tpl share/pelmora/data-skel/mistakes.xml share/pelmora/help/de/index.html \
    share/pelmora/examples/site/index.html \
    share/applications/example.pelmora.Pelmora.desktop \
    share/icons/hicolor/scalable/apps/example.pelmora.Pelmora.svg \
    share/icons/hicolor/256x256/apps/example.pelmora.Pelmora.png \
    share/metainfo/example.pelmora.Pelmora.metainfo.xml \
    share/man/man1/pelmora.1.gz share/man/man1/pelmora-cli.1.gz \
    share/bash-completion/completions/pelmora-cli \
    share/doc/pelmora/copyright share/doc/pelmora/changelog.Debian.gz; do
  [ -e "$prefix/$file" ] || fail "$file was not installed"
done
png_size=$(/usr/bin/python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24]))' \
           "$share/../icons/hicolor/256x256/apps/example.pelmora.Pelmora.png")
[ "$png_size" = "256 256" ] || fail "the PNG icon is $png_size pixels, not 256 256"

# A mark only the installed data template has: a data folder that carries it
# was filled from the installed copy.
echo installed > "$share/data-skel/installed-mark.txt"

export HOME=$tmp/home XDG_DATA_HOME=$tmp/xdg-data XDG_CONFIG_HOME=$tmp/xdg-config
mkdir -p "$HOME"
(cd "$tmp" && "$prefix/bin/pelmora-cli" demo "$tmp/demo-output") > "$tmp/demo.out" 2> "$tmp/demo.err" ||
  { cat "$tmp/demo.out" "$tmp/demo.err"; fail "the installed pelmora-cli demo"; }

data=$XDG_DATA_HOME/Pelmora/data
[ -f "$data/installed-mark.txt" ] || fail "the fresh data folder $data was not filled from the installed data-skel"
cmp -s "$data/sitemap.tpl" "$source/data-skel/sitemap.tpl" || fail "sitemap.tpl in the fresh data folder differs"
grep -q "$data" "$tmp/demo.err" || fail "the log does not name the data folder $data"
[ -f "$tmp/demo-output/brot/roggenbrot_2.html" ] || fail "the demo made no doorway page brot/roggenbrot_2.html"
grep -q "<!--sitemap_code_begin-->" "$tmp/demo-output/index.html" || fail "the demo's start page has no hidden sitemap link"

# The manual pages render without warnings.
if command -v man > /dev/null; then
  for page in pelmora pelmora-cli; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$prefix/share/man/man1/$page.1.gz" 2>&1 > /dev/null)
    [ -z "$warnings" ] || fail "man $page: $warnings"
  done
fi

# Completion of commands, actions and the project names of the data folder.
complete_words() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _pelmora_cli
  printf '%s ' "${COMPREPLY[@]}"
}
# shellcheck source=/dev/null
source "$prefix/share/bash-completion/completions/pelmora-cli"
cli=$prefix/bin/pelmora-cli
[ "$(complete_words "$cli" gene)" = "generate " ] || fail "completing a command: $(complete_words "$cli" gene)"
[ "$(complete_words "$cli" keywords Beis)" = "Beispiel " ] || fail "completing a project: $(complete_words "$cli" keywords Beis)"
mv "$data" "$tmp/elsewhere"
[ "$(complete_words "$cli" --data-dir "$tmp/elsewhere" generate B)" = "Beispiel " ] ||
  fail "completing a project of --data-dir: $(complete_words "$cli" --data-dir "$tmp/elsewhere" generate B)"
[ "$(complete_words "$cli" keywords Beispiel a)" = "add assign auto " ] ||
  fail "completing an action: $(complete_words "$cli" keywords Beispiel a)"

# The desktop files pass their validators where those are installed.
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$prefix/share/applications/example.pelmora.Pelmora.desktop" || fail "desktop-file-validate"
fi
if command -v appstreamcli > /dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/example.pelmora.Pelmora.metainfo.xml" > "$tmp/appstream.log" ||
    { cat "$tmp/appstream.log"; fail "appstreamcli validate"; }
fi
echo "installed into $prefix; the demo used $data"
