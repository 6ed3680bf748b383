# Sourced by the toolkit builds. A toolkit is built in a staging folder beside its cache
# and moved into place only once every part of it is there, so a cache is whole or absent.
# The cache's stamp holds a key made of everything the build depends on (the source, the
# patches, the build script itself): a changed key rebuilds, an equal one reuses.
#
#   toolkitBegin NAME PREFIX KEY   exits 0 when PREFIX holds a complete build for KEY
#   unpackPatched ARCHIVE PATCH...  the source into the work folder's src, its patches applied
#   run WHAT COMMAND...             one step, its output in the log, a line a minute
#   toolkitCommit BUILT DESCRIPTION moves BUILT into PREFIX and writes the stamp

# The key of the files named (- for standard input): their contents, not their paths.
toolkitKey() {
  sha256sum "$@" | cut -d' ' -f1 | sha256sum | cut -c1-16
}

toolkitBegin() {
  toolkit_name=$1
  toolkit_prefix=$2
  toolkit_key=$3
  toolkit_stamp="$toolkit_prefix/velkora-toolkit.complete"
  toolkit_started=$SECONDS
  if [ -f "$toolkit_stamp" ] && grep -qx "key $toolkit_key" "$toolkit_stamp"; then
    echo "$toolkit_name: reusing $toolkit_prefix ($(head -n 1 "$toolkit_stamp"))"
    exit 0
  fi
  [ ! -e "$toolkit_prefix" ] || echo "$toolkit_name: $toolkit_prefix is out of date or incomplete; rebuilding"
  local parent
  parent=$(dirname "$toolkit_prefix")
  mkdir -p "$parent"
  toolkit_work=$(mktemp -d "$parent/.$(basename "$toolkit_prefix").build.XXXXXX")
  toolkit_log="$toolkit_work/build.log"
  toolkit_ticker=""
  trap toolkitFinish EXIT
}

toolkitFinish() {
  local status=$?
  [ -z "$toolkit_ticker" ] || kill "$toolkit_ticker" 2>/dev/null || true
  if [ $status -ne 0 ]; then
    echo "$toolkit_name: the build failed; the last lines of its log:" >&2
    tail -n 40 "$toolkit_log" >&2 || true
  fi
  rm -rf "$toolkit_work"
  exit $status
}

unpackPatched() {
  local archive=$1 patch
  shift
  step "unpacking $(basename "$archive")"
  mkdir "$toolkit_work/src"
  tar -xf "$archive" -C "$toolkit_work/src" --strip-components=1
  for patch in "$@"; do
    step "applying $(basename "$patch")"
    patch -p1 --quiet --forward -d "$toolkit_work/src" <"$patch" >>"$toolkit_log" 2>&1
  done
}

step() { printf '[%s %4ds] %s\n' "$toolkit_name" $((SECONDS - toolkit_started)) "$*"; }

run() {
  local what=$1
  shift
  step "$what"
  (
    while sleep 60; do
      step "  ... $what: $(find "$toolkit_work" -name '*.o' 2>/dev/null | wc -l) objects compiled"
    done
  ) &
  toolkit_ticker=$!
  "$@" >>"$toolkit_log" 2>&1
  kill "$toolkit_ticker" 2>/dev/null || true
  wait "$toolkit_ticker" 2>/dev/null || true
  toolkit_ticker=""
}

toolkitCommit() {
  local built=$1 description=$2
  printf '%s, built %s in %d s on %s jobs\nkey %s\n' "$description" "$(date -u +%Y-%m-%dT%H:%MZ)" \
    $((SECONDS - toolkit_started)) "$(nproc)" "$toolkit_key" >"$built/velkora-toolkit.complete"
  rm -rf "$toolkit_prefix"
  mv "$built" "$toolkit_prefix"
  step "done: $toolkit_prefix"
}
