#!/usr/bin/env bash
# Checks a change: clang-format and clang-tidy on the lines it touches, then the
# include floors of the whole tree. The change is `git diff` against
# $TW_CHECK_BASE, else HEAD~1 (on CI, a clean clone of main: the last commit or
# merge). clang-tidy reads build/release/compile_commands.json (scripts/build.sh
# release makes it) and looks only at changed .cpp files, TW_JOBS (4) at a time.
# Prints every finding and exits 1 when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

base=${TW_CHECK_BASE:-HEAD~1}
build=build/release
jobs=${TW_JOBS:-4}
sources=(engine platform game app tests bench)

for tool in clang-format-diff-14 clang-tidy-14 clang-tidy-diff-14.py python3; do
  command -v "$tool" >/dev/null || { echo "check: $tool is missing (scripts/setup.sh installs it)" >&2; exit 2; }
done
if ! git rev-parse --verify -q "$base^{commit}" >/dev/null; then
  if [[ -n ${TW_CHECK_BASE:-} ]]; then
    echo "check: no commit $base to compare with" >&2
    exit 2
  fi
  # A first commit (or a shallow clone) has nothing to compare with: floors only.
  echo "check: no $base; only the include floors are checked"
  exec python3 scripts/check_includes.py
fi
[[ -f $build/compile_commands.json ]] || {
  echo "check: $build/compile_commands.json is missing (run scripts/build.sh release)" >&2
  exit 2
}

failed=0
diff_of() { git diff -U0 --no-color --no-ext-diff "$base" -- "$@"; }
specs=()
for dir in "${sources[@]}"; do specs+=("$dir/*.cpp" "$dir/*.h" "$dir/*.hpp"); done

echo "check: changes against $(git rev-parse --short "$base") ($base)"

# Formatting of the changed lines.
format=$(diff_of "${specs[@]}" | clang-format-diff-14 -p1 -binary clang-format-14) || {
  echo "check: clang-format-diff failed" >&2
  exit 2
}
if [[ -n $format ]]; then
  echo "check: clang-format would change these lines (.clang-format):"
  echo "$format"
  failed=1
else
  echo "check: clang-format: changed lines keep the format"
fi

# clang-tidy on the changed lines of changed .cpp files.
cpp_specs=()
for dir in "${sources[@]}"; do cpp_specs+=("$dir/*.cpp"); done
# clang cannot read the build's GCC precompiled headers: it gets a copy of the database without them.
python3 scripts/tidy_compile_db.py "$build"
tidy=$(diff_of "${cpp_specs[@]}" |
  clang-tidy-diff-14.py -p1 -regex '.*\.cpp' -path "$build/tidy" -j "$jobs" -quiet -clang-tidy-binary clang-tidy-14 2>&1) || {
  echo "$tidy"
  echo "check: clang-tidy-diff failed" >&2
  exit 2
}
findings=$(grep -E ': (warning|error): ' <<<"$tidy" || true)
if [[ -n $findings ]]; then
  echo "check: clang-tidy findings on changed lines (.clang-tidy):"
  grep -vE '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter|^$' <<<"$tidy"
  failed=1
else
  echo "check: clang-tidy: no finding on changed lines"
fi

# The include floors of docs/ARCHITECTURE.md, over the whole tree.
python3 scripts/check_includes.py || failed=1

if ((failed)); then
  echo "check: FAILED"
  exit 1
fi
echo "check: passed"
