#!/usr/bin/env bash
# Regenerates every picture and sound of the game from tools/art.
set -euo pipefail
ART="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$ART/make_flags.sh"
"$ART/make_icons.sh"
"$ART/make_sounds.sh"
python3 "$ART/make_portraits.py" "$@"
