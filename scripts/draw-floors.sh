#!/bin/bash
# Draws the project's floors, docs/floors.svg and docs/floors.png, from the build itself:
# CMake's graph of the targets and what each links, the toolkit and system libraries
# left out, each target in a box of the folder whose CMakeLists.txt makes it, and a link
# drawn only where no longer path gives it already (tred), so the drawing shows what each
# floor stands on. A dashed arrow is a program that loads the module by name.
# Needs what the build needs, PAPPL's build for the printer application
# (toolkit/build-pappl.sh), and Graphviz (Debian's graphviz).
#   scripts/draw-floors.sh [FOLDER]   draws into FOLDER, docs/ by default
#   scripts/draw-floors.sh --check    draws into a throwaway folder and fails when the
#                                     drawing differs from the committed one
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# Sorted lines and the same bytes from the same build, whatever the caller's locale.
export LC_ALL=C
check=""
if [ "${1:-}" = --check ]; then
    check=yes
    shift
fi
for tool in cmake dot tred; do
    command -v "$tool" >/dev/null || { echo "draw-floors.sh: $tool not found (dot and tred: apt-get install graphviz)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -n "$check" ]; then
    out=$work/drawn
else
    out=${1:-$root/docs}
fi

cat > "$work/CMakeGraphVizOptions.cmake" <<'EOF'
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
EOF
cmake -S "$root" -B "$work" -DVELKORA_TESTS=OFF -DVELKORA_BENCH=OFF --graphviz="$work/targets.dot" >/dev/null

# Each target's folder, from the CMakeLists.txt that makes it.
(cd "$root" && grep -rHoE --include=CMakeLists.txt '^add_(library|executable)\([A-Za-z0-9_-]+' \
    printer encode plugin decode support text picture jobs delivery host cups printer-app) |
    sed -E 's#^(.*)/CMakeLists.txt:add_[a-z]+\(#\1 #' > "$work/folders.txt"
# Without PAPPL the build leaves the printer application out, and the drawing with it.
grep -q 'label = "velkora-printer-app"' "$work/targets.dot" ||
    { echo "draw-floors.sh: the build has no velkora-printer-app (toolkit/build-pappl.sh builds the PAPPL it needs)" >&2; exit 1; }

awk -v folders="$work/folders.txt" -v loads="$work/loads.dot" '
    BEGIN {
        while ((getline line < folders) > 0) {
            split(line, part, " ")
            folderOf[part[2]] = part[1] "/"
        }
    }
    /legendNode/ { next }
    /^ *"node[0-9]+" \[ label = / {
        id = $1; gsub(/"/, "", id)
        match($0, /label = "[^"]*"/); name = substr($0, RSTART + 9, RLENGTH - 10)
        match($0, /shape = [a-z]+/); shape = substr($0, RSTART + 8, RLENGTH - 8)
        if (!(name in folderOf))
            next
        nameOf[id] = name
        shapeOf[name] = shape
        next
    }
    /^ *"node[0-9]+" -> "node[0-9]+"/ {
        from = $1; to = $3; gsub(/"/, "", from); gsub(/"/, "", to)
        if ((from in nameOf) && (to in nameOf))
            edges[nameOf[from] "\t" nameOf[to]] = 1
    }
    END {
        # One statement a target: dot joins the clusters of one name, and sorted lines
        # draw the same picture every time.
        for (name in shapeOf) {
            kind = shapeOf[name] == "egg" ? ", fillcolor = \"#fff4d6\"" : \
                   shapeOf[name] == "tripleoctagon" ? ", fillcolor = \"#dff0d8\", penwidth = 2" : ""
            printf "  subgraph \"cluster_%s\" { label = \"%s\"; \"%s\" [ label = \"%s\"%s ]; }\n", \
                folderOf[name], folderOf[name], name, name, kind
        }
        for (edge in edges) {
            split(edge, end, "\t")
            if (shapeOf[end[2]] == "tripleoctagon")
                printf "  \"%s\" -> \"%s\" [ style = dashed, label = \" loads\", fontsize = 9 ];\n", end[1], end[2] > loads
            else
                printf "  \"%s\" -> \"%s\";\n", end[1], end[2]
        }
    }
' "$work/targets.dot" | sort > "$work/links.dot"

# The links reduced alone: a module loaded by name gives its loader none of its floors.
{
    echo 'digraph floors {'
    echo '  node [ shape = box, style = "rounded,filled", fillcolor = "#ffffff", fontname = "DejaVu Sans", fontsize = 11 ];'
    echo '  edge [ color = "#555555", arrowsize = 0.7, fontname = "DejaVu Sans" ];'
    echo '  graph [ nodesep = 0.3, ranksep = 0.45, fontname = "DejaVu Sans", fontsize = 12, style = "rounded,filled", fillcolor = "#eef3f8", color = "#7a8ea3" ];'
    cat "$work/links.dot"
    echo '}'
} > "$work/floors.dot"
# tred names the graph it reduced on standard error.
tred "$work/floors.dot" 2>/dev/null | sed '$d' > "$work/drawn.dot"
sort "$work/loads.dot" >> "$work/drawn.dot"
echo '}' >> "$work/drawn.dot"

mkdir -p "$out"
dot -Tsvg "$work/drawn.dot" -o "$out/floors.svg"
dot -Tpng -Gdpi=80 "$work/drawn.dot" -o "$out/floors.png"
if [ -z "$check" ]; then
    echo "$out/floors.svg, $out/floors.png"
    exit 0
fi
for picture in floors.svg floors.png; do
    cmp -s "$out/$picture" "$root/docs/$picture" ||
        { echo "draw-floors.sh: docs/$picture is not the build's floors: bash scripts/draw-floors.sh redraws it" >&2; exit 1; }
done
echo "docs/floors.svg and docs/floors.png are the build's floors"
