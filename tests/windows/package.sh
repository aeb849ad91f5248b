#!/usr/bin/env bash
# The download a player gets: one folder holding the very exe that was built and tested, the
# licence, and the read-me in Japanese and English, which says where the saves live and how
# to start over.
# Usage: package.sh ZIP VEXA_EXE SOURCE_DIR
set -euo pipefail
zip=$1 exe=$2 src=$3
command -v unzip >/dev/null || { echo "skipped: unzip is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folder=$(basename "$zip" .zip)
[ "$(unzip -Z1 "$zip" | grep -v '/$' | sort | tr '\n' ' ')" = "$folder/LICENSE $folder/README.txt $folder/vexa.exe " ] ||
  { echo "FAIL: the zip holds $(unzip -Z1 "$zip" | tr '\n' ' ')"; exit 1; }
unzip -q "$zip" -d "$work"
cmp "$work/$folder/vexa.exe" "$exe" || { echo "FAIL: the zip's vexa.exe is not the one built"; exit 1; }
cmp "$work/$folder/LICENSE" "$src/LICENSE" || { echo "FAIL: the zip's LICENSE differs"; exit 1; }
for words in '%APPDATA%\vexa' 'save.dat' 'セーブの場所' 'Where the saves live' 'How to start over' '最初からやり直すには'; do
  grep -qF "$words" "$work/$folder/README.txt" || { echo "FAIL: the read-me does not say '$words'"; exit 1; }
done
echo "$(basename "$zip"): $(stat -c %s "$zip") bytes, vexa.exe, LICENSE and the read-me"
