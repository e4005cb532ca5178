#!/usr/bin/env bash
# savetool writes a save file the game's way and shows it only with the right device.
set -euo pipefail
tool="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
file="$dir/game-data.json"

echo '{"coins": 80.0, "locale": "ru", "10": {"INDOVINATO": "true"}}' | "$tool" write "$file" --device phone-a
shown="$("$tool" show "$file" --device phone-a)"
echo "$shown" | grep -q '"locale": *"ru"' || { echo "show lost the record: $shown"; exit 1; }
echo "$shown" | grep -q '"INDOVINATO": *"true"' || { echo "show lost a player: $shown"; exit 1; }

# Another device cannot read it: one line on stderr, exit 1, nothing on stdout.
if out="$("$tool" show "$file" --device phone-b 2>"$dir/err")"; then
  echo "another device read the file"; exit 1
fi
[ -z "$out" ] || { echo "printed something for a file it could not read"; exit 1; }
[ "$(wc -l < "$dir/err")" -eq 1 ] || { echo "expected one error line"; cat "$dir/err"; exit 1; }

# Input that is not a JSON object is refused and the old file stays.
if echo '[1, 2]' | "$tool" write "$file" --device phone-a 2>/dev/null; then
  echo "wrote a JSON array as a save"; exit 1
fi
"$tool" show "$file" --device phone-a | grep -q '"locale": *"ru"' || { echo "the refused write changed the file"; exit 1; }

# A damaged file does not read.
printf 'X' | dd of="$file" bs=1 seek=80 conv=notrunc status=none
if "$tool" show "$file" --device phone-a >/dev/null 2>&1; then
  echo "a damaged file read back"; exit 1
fi
# An empty device identifier is refused: no real device could read what it writes.
if echo '{}' | "$tool" write "$dir/empty-device.json" --device "" 2>/dev/null; then
  echo "wrote a save for an empty device identifier"; exit 1
fi
[ ! -e "$dir/empty-device.json" ] || { echo "the refused write left a file"; exit 1; }

# Odd files are refused at once, neither read without end nor waited on.
mkfifo "$dir/fifo"
for odd in /dev/zero "$dir/fifo"; do
  if timeout 10 "$tool" show "$odd" --device phone-a >/dev/null 2>"$dir/err"; then
    echo "showed $odd"; exit 1
  fi
  grep -q "not a regular file" "$dir/err" || { echo "$odd: $(cat "$dir/err")"; exit 1; }
done
if timeout 10 "$tool" write "$dir/big.json" --device phone-a < /dev/zero 2>"$dir/err"; then
  echo "wrote endless input"; exit 1
fi
grep -q "larger than a save may be" "$dir/err" || { echo "endless input: $(cat "$dir/err")"; exit 1; }

# Deep nesting is refused on the way in, and a deep file reads as unreadable, not a crash.
deep=$(python3 -c 'print("{\"x\":" + "[" * 200000 + "]" * 200000 + "}")')
if echo "$deep" | "$tool" write "$dir/deep.json" --device phone-a 2>"$dir/err"; then
  echo "wrote a record 200,000 levels deep"; exit 1
fi
grep -q "nests deeper than 64" "$dir/err" || { echo "deep input: $(cat "$dir/err")"; exit 1; }

echo "savetool: write, show, wrong device, refused input, damage, odd files and depth behave"
