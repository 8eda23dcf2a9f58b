#!/bin/bash
# Mirrors a real, link-rich site with wget and with pelmora-cli and compares
# the HTML pages each stored; then inserts the hidden sitemap link and counts
# the links per changed page (each must carry exactly one).
#
# The site is a folder of HTML served by a throw-away nginx on 127.0.0.1 only
# (by default the Python documentation of the Debian package python3-doc).
# Not part of the test suite: it needs nginx, wget and the documentation
# package, and takes a few minutes.
#
# Usage: bench/real_site_check.sh [SITE_FOLDER]
#   CLI=path/to/pelmora-cli  (default build/src/cli/pelmora-cli)
#   PORT=n                   (default 18431)
#   KEEP=1                   keeps the work folder
set -euo pipefail

SITE=${1:-/usr/share/doc/python3.11/html}
PORT=${PORT:-18431}
CLI=$(realpath "${CLI:-build/src/cli/pelmora-cli}")
for tool in nginx wget; do
  command -v "$tool" >/dev/null || { echo "needs $tool (apt-get install nginx wget)" >&2; exit 2; }
done
[ -d "$SITE" ] || { echo "no site folder $SITE (apt-get install python3-doc)" >&2; exit 2; }

WORK=$(mktemp -d /tmp/pelmora-real-site.XXXXXX)
mkdir -p "$WORK/nginx-temp"
cat >"$WORK/nginx.conf" <<EOF
worker_processes 1;
pid $WORK/nginx.pid;
error_log $WORK/nginx-error.log;
events { worker_connections 64; }
http {
  include /etc/nginx/mime.types;
  access_log $WORK/access.log;
  client_body_temp_path $WORK/nginx-temp/body;
  proxy_temp_path $WORK/nginx-temp/proxy;
  fastcgi_temp_path $WORK/nginx-temp/fastcgi;
  uwsgi_temp_path $WORK/nginx-temp/uwsgi;
  scgi_temp_path $WORK/nginx-temp/scgi;
  server {
    listen 127.0.0.1:$PORT;
    root $SITE;
    index index.html;
  }
}
EOF
nginx -c "$WORK/nginx.conf" -p "$WORK"
stop() {
  [ -f "$WORK/nginx.pid" ] && kill "$(cat "$WORK/nginx.pid")" 2>/dev/null || true
  [ "${KEEP:-0}" = 1 ] || rm -rf "$WORK"
}
trap stop EXIT
URL="http://127.0.0.1:$PORT/"
for _ in $(seq 50); do curl -s -o /dev/null "$URL" && break; sleep 0.1; done

echo "site: $SITE ($(find -L "$SITE" -type f \( -name '*.html' -o -name '*.htm' \) | wc -l) HTML files) at $URL"
echo "work folder: $WORK"

# wget: everything below the start address, no host folder; the HTML pages it stored.
start=$(date +%s)
(cd "$WORK" && wget --mirror --no-parent --no-host-directories --quiet -P wget "$URL") || true
echo "wget: $(( $(date +%s) - start )) s"
(cd "$WORK/wget" && find . -type f \( -iname '*.html' -o -iname '*.htm' \) | sed 's|^\./||' | sort) >"$WORK/wget-pages.txt"

# pelmora-cli: a project on the site, the download, its page list.
DATA="$WORK/data"
"$CLI" --quiet --data-dir "$DATA" new check "options/website/@url=$URL" >/dev/null
start=$(date +%s)
"$CLI" --quiet --data-dir "$DATA" download check || echo "pelmora-cli download ended with errors (exit $?)"
echo "pelmora-cli download: $(( $(date +%s) - start )) s"
"$CLI" --quiet --data-dir "$DATA" pages check >"$WORK/pelmora-records.txt"
# Pages as the site names them, for the comparison with wget's files.
cut -f1 "$WORK/pelmora-records.txt" | sort >"$WORK/pelmora-pages.txt"
grep -E '\.html?$' -i "$WORK/pelmora-pages.txt" >"$WORK/pelmora-html-pages.txt" || true
(cd "$DATA/check/www" && find . -type f | wc -l) >"$WORK/pelmora-files.txt"

echo
echo "HTML pages stored: wget $(wc -l <"$WORK/wget-pages.txt"), pelmora-cli $(wc -l <"$WORK/pelmora-html-pages.txt")" \
  "(records $(wc -l <"$WORK/pelmora-records.txt"), files below www $(cat "$WORK/pelmora-files.txt"))"
echo "duplicate records: $(cut -f1 "$WORK/pelmora-records.txt" | sort | uniq -d | wc -l)"
echo "only wget:"
comm -23 "$WORK/wget-pages.txt" "$WORK/pelmora-html-pages.txt" | sed 's/^/  /'
echo "only pelmora-cli:"
comm -13 "$WORK/wget-pages.txt" "$WORK/pelmora-html-pages.txt" | sed 's/^/  /'
# Failures: pages the site links but does not ship answer 404 to both.
grep -h 'Fehlern beendet' "$DATA"/logs/*.log 2>/dev/null | sed 's/^/pelmora-cli: /' || true
awk '$9 == 404 && $12 !~ /Wget/ {print $7}' "$WORK/access.log" | sort -u >"$WORK/pelmora-404.txt"
# wget's own failures for pages only: the extensions pelmora-cli follows, or none.
awk '$9 == 404 && $12 ~ /Wget/ {print $7}' "$WORK/access.log" \
  | grep -iE '\.(html?|php[345]?|phtml|asp|cgi|jsp)$|/[^./]*$' | sort -u >"$WORK/wget-404.txt" || true
echo "404 answers for pages: pelmora-cli $(wc -l <"$WORK/pelmora-404.txt"), wget $(wc -l <"$WORK/wget-404.txt")"
echo "  404 only for pelmora-cli:"
comm -23 "$WORK/pelmora-404.txt" "$WORK/wget-404.txt" | sed 's/^/    /'
echo "  404 only for wget:"
comm -13 "$WORK/pelmora-404.txt" "$WORK/wget-404.txt" | sed 's/^/    /'
echo "requests: pelmora-cli $(awk '$12 !~ /Wget/' "$WORK/access.log" | grep -vc 'curl/' || true)," \
  "wget $(awk '$12 ~ /Wget/' "$WORK/access.log" | wc -l) (wget also fetches style sheets, scripts and images)"
echo "HTML files of the site that neither reached (linked from nowhere):"
(cd "$SITE" && find -L . -type f \( -iname '*.html' -o -iname '*.htm' \) | sed 's|^\./||' | sort) \
  | comm -23 - "$WORK/wget-pages.txt" | head -20 | sed 's/^/  /'

# The hidden link: one per changed page.
echo
"$CLI" --quiet --data-dir "$DATA" integrate check || echo "integrate exit $?"
changed=0; one=0; other=0
while IFS= read -r -d '' file; do
  changed=$((changed + 1))
  count=$(grep -o '<!--sitemap_code_begin-->' "$file" | wc -l)
  if [ "$count" -eq 1 ]; then one=$((one + 1)); else other=$((other + 1)); echo "  $count links: $file"; fi
done < <(find "$DATA/check/doorway" -type f \( -iname '*.html' -o -iname '*.htm' \) -print0)
echo "hidden link: $changed pages changed, $one with exactly one link, $other with another count"
