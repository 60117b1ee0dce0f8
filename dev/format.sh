#!/usr/bin/env bash
# Lays out the tree's sources as ctest's format checks want them: the C++ with clang-format (19, or
# Debian 12's 14, which lay it out alike), the JavaScript with prettier and the Python with ruff, both from
# tests/format's npm packages (dev/install-deps.sh --checks installs them). Lint findings (ctest -R lint_)
# are left to mend by hand. With file names, only those files.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

formatter=""
for candidate in clang-format-19 clang-format-14 clang-format; do
    command -v "$candidate" >/dev/null || continue
    version=$("$candidate" --version)
    if [[ $version =~ version\ (19|14)\. ]]; then
        formatter=$candidate
        break
    fi
done
if [ -z "$formatter" ]; then
    echo "dev/format.sh needs clang-format 19 or 14 (Debian's clang-format-19 package)." >&2
    exit 1
fi
if [ ! -d "$root/tests/format/node_modules" ]; then
    echo "dev/format.sh needs tests/format's npm packages: dev/install-deps.sh --checks installs them." >&2
    exit 1
fi

cpp=()
other=()
if [ $# -gt 0 ]; then
    for file in "$@"; do
        case $file in
        *.cpp | *.h) cpp+=("$file") ;;
        *) other+=("$file") ;;
        esac
    done
else
    cd "$root"
    folders=()
    for folder in adventure app authoring bench console core fuzz l10n tests tools web; do
        [ -d "$folder" ] && folders+=("$folder")
    done
    while IFS= read -r -d '' file; do cpp+=("$file"); done < <(
        find "${folders[@]}" -name node_modules -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0 |
            sort -z)
fi
[ ${#cpp[@]} -eq 0 ] || "$formatter" -i --style=file "${cpp[@]}"
if [ $# -eq 0 ] || [ ${#other[@]} -gt 0 ]; then
    node "$root/tests/format/run.mjs" write "${other[@]}"
fi
