#!/usr/bin/env bash
# scripts/windows-deps over a set of small fake layers, whose recipes build in an instant
# from a fake source download: a layer whose archive does not hold it whole (empty, a tar
# of nothing, cut short, a listed file missing, a file shorter than its list says) is
# built instead, with one line that says why, and its key is recorded only for what
# arrived; two runs at once on one fresh cache both succeed; a command that a recipe runs
# enters its key. Needs no network and no cross compiler.
#
# usage: windows_deps_test.sh SCRIPTS_WINDOWS_DEPS
set -euo pipefail
windows_deps=${1:?scripts/windows-deps}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# Each layer installs two files that name it.
layers=(good old empty hollow cut missing shorter)
recipes=$work/recipes
mkdir -p "$recipes"
printf '%s\n' "${layers[@]}" >"$recipes/layers"
: >"$recipes/helpers.sh"
for layer in "${layers[@]}"; do
  cat >"$recipes/$layer.sh" <<RECIPE
source_package=fake
build_library() {
  mkdir -p "\$stage\$prefix/share/$layer"
  echo "built $layer" >"\$stage\$prefix/share/$layer/a.txt"
  echo "built $layer, in \$prefix" >"\$stage\$prefix/share/$layer/b.txt"
}
RECIPE
done
# A command of the build machine that a recipe runs is part of its key, by its package.
echo 'host_tools=(tar)' >>"$recipes/good.sh"

# The source download and unpacking that a build starts with.
mkdir -p "$work/bin"
cat >"$work/bin/apt-get" <<'STUB'
#!/bin/sh
[ "$1 $3" = "source --download-only" ] && touch "fake_1.0.dsc"
STUB
cat >"$work/bin/dpkg-source" <<'STUB'
#!/bin/sh
mkdir -p "$4"
STUB
chmod +x "$work/bin/"*
echo fake=1.0 >"$work/versions"
export PATH="$work/bin:$PATH" VELTRANO_WINDOWS_RECIPES=$recipes \
  VELTRANO_WINDOWS_VERSIONS=$work/versions VELTRANO_WINDOWS_COMPILERS=fake-gcc=1

# Runs windows-deps on a cache and archives folder of their own: its output in
# $1.out and $1.err.
deps() {
  local run=$1
  shift
  VELTRANO_CACHE=$work/$run-cache VELTRANO_WINDOWS_ARCHIVES=$work/$run-archives \
    "$windows_deps" "$@" >"$work/$run.out" 2>"$work/$run.err"
}

# Every layer built, then packed as the archives beside the source are.
mkdir -p "$work/first-archives"
deps first || fail "building every fake layer: $(cat "$work/first.err")"
good_inputs="$(cat "$work/first.out")/layers/good.inputs"
grep -q "^tool tar tar=[0-9]" "$good_inputs" ||
  fail "the key of a layer leaves out the tar it runs: $(cat "$good_inputs")"
deps first --pack "$work/packed" || fail "packing: $(cat "$work/first.err")"
declare -A key
deps first --keys || fail "the keys: $(cat "$work/first.err")"
while read -r layer layer_key; do key[$layer]=$layer_key; done <"$work/first.out"

# The archives, each (but "good") spoilt in its own way. Their files say "taken" where
# the build's say "built", of the same size.
archives=$work/refusing-archives
mkdir -p "$archives"
repack() {
  local layer=$1
  local archive="$layer-${key[$layer]}.tar.xz"
  shift
  rm -rf "$work/unpacked"
  mkdir "$work/unpacked"
  tar -xJf "$work/packed/$archive" -C "$work/unpacked"
  sed -i 's/built/taken/' "$work/unpacked/share/$layer/"*
  (cd "$work/unpacked" && "$@")
  tar -cJf "$archives/$archive" -C "$work/unpacked" .
}
repack good true
repack old rm layers/old.sizes # as archived before the sizes were listed
: >"$archives/empty-${key[empty]}.tar.xz"
tar -cJf "$archives/hollow-${key[hollow]}.tar.xz" -T /dev/null
head -c 300 "$work/packed/cut-${key[cut]}.tar.xz" >"$archives/cut-${key[cut]}.tar.xz"
repack missing rm layers/missing.sizes share/missing/b.txt
repack shorter sed -i 's/, in .*//' share/shorter/b.txt

deps refusing || fail "a run over spoilt archives stopped: $(cat "$work/refusing.err")"
folder=$(cat "$work/refusing.out")
for layer in "${layers[@]}"; do
  refusals=$(grep -c "^windows-deps: not taking $layer from " "$work/refusing.err" || true)
  expected=taken
  if [[ $layer == good || $layer == old ]]; then
    ((refusals == 0)) || fail "the whole archive of $layer was refused: $(cat "$work/refusing.err")"
  else
    ((refusals == 1)) || fail "$refusals lines refuse $layer: $(cat "$work/refusing.err")"
    expected=built
  fi
  for file in a.txt b.txt; do
    grep -q "^$expected $layer" "$folder/share/$layer/$file" ||
      fail "$layer's $file is not $expected: $(cat "$folder/share/$layer/$file" 2>&1)"
  done
  grep -qx "share/$layer/b.txt" "$folder/layers/$layer.files" || fail "$layer's list lacks b.txt"
done
# A layer taken from an archive names the folder it lies in now.
grep -qx "taken old, in $folder" "$folder/share/old/b.txt" || fail "the old archive's text was not moved"

# Two runs at once on one fresh cache, from whole archives.
mkdir -p "$work/twice-cache"
ln -s "$work/packed" "$work/one-archives"
ln -s "$work/packed" "$work/two-archives"
ln -s "$work/twice-cache" "$work/one-cache"
ln -s "$work/twice-cache" "$work/two-cache"
deps one &
one=$!
deps two &
two=$!
wait "$one" || fail "the first of two runs at once failed: $(cat "$work/one.err")"
wait "$two" || fail "the second of two runs at once failed: $(cat "$work/two.err")"
[[ "$(realpath "$(cat "$work/one.out")")" == "$(realpath "$(cat "$work/two.out")")" &&
  -f "$(cat "$work/one.out")/complete" ]] ||
  fail "two runs at once gave $(cat "$work/one.out") and $(cat "$work/two.out")"
echo "windows-deps refuses what an archive does not hold whole and builds it; two runs at once share a cache"
