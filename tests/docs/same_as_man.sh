#!/bin/sh
# The texts that a Markdown file shares with a manual page: each block between
# "<!-- same as console-exercises(1), SECTION -->" and "<!-- end -->" must say, word for
# word, what the formatted page says in that section (a table row's cells read as one
# line; the table's heading row, backticks and line breaks do not count).
#
#   same_as_man.sh MARKDOWN PAGE
set -eu
markdown=$1 page=$2
# One line of words: blanks collapsed, the typographic hyphens of a formatter made plain.
words() { tr '\n' ' ' | sed 's/‐/-/g; s/−/-/g; s/[[:space:]][[:space:]]*/ /g; s/^ //; s/ $//'; }

formatted=$(LC_ALL=C.UTF-8 MANWIDTH=2000 man -E UTF-8 -l "$page" 2>/dev/null)
sections=$(sed -n 's/^<!-- same as console-exercises(1), \(.*\) -->$/\1/p' "$markdown")
[ -n "$sections" ] || { echo "$markdown shares no block with $page"; exit 1; }
echo "$sections" | while IFS= read -r section; do
    shared=$(awk -v start="<!-- same as console-exercises(1), $section -->" '
        $0 == start { inside = 1; heading = 1; next }
        inside && /^<!-- end -->$/ { exit }
        !inside { next }
        /^\|/ { if (heading) { heading = 0; next } }
        /^\|[-|]*\|$/ { next }
        { gsub(/`/, ""); gsub(/\|/, " "); print }
    ' "$markdown" | words)
    in_page=$(printf '%s\n' "$formatted" | awk -v section="$section" '
        /^[^ ]/ { inside = ($0 == section); next }
        inside
    ' | words)
    case "$in_page" in
        *"$shared"*) echo "$section: the same" ;;
        *) echo "$markdown, $section:"; echo "  $shared"; echo "is not in the page's section:";
           echo "  $in_page"; exit 1 ;;
    esac
done
