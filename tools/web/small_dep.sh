# Sourced by the scripts that build one small library for wasm32 beside build_deps.sh's set:
#   small_dep_begin NAME VERSION
# sets root, prefix (NAME-<hash of version, compiler and both scripts>) and work; prints the
# prefix and exits when that prefix was already built. One build at a time per library.
small_dep_begin() {
  local name=$1 version=$2
  root="${SURNAME_QUIZ_WEB_DEPS:-$HOME/.cache/surname-quiz/web-deps}"
  local hash
  hash=$({ echo "$version"; emcc --version 2>/dev/null | sed -n 1p; cat "$0" "${BASH_SOURCE[0]}"; } |
    sha256sum | cut -c1-16)
  prefix="$root/$name-$hash"
  mkdir -p "$root/src"
  exec 9>"$root/.lock-$name"
  flock 9
  if [[ -f "$prefix/.complete" ]]; then
    echo "$prefix"
    exit 0
  fi
  export NODE_PATH=/usr/share/nodejs NODE_OPTIONS=--no-experimental-fetch
  work="$prefix.work"
  rm -rf "$work" "$prefix"
  mkdir -p "$work"
}
