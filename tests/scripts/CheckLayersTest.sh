#!/usr/bin/env bash
# scripts/check-layers over a small tree of its own: the tree as laid out keeps the layers and
# passes; each forbidden include, added to it alone, makes the check fail and is named.
# Usage: CheckLayersTest.sh <path of check-layers>
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

write() {  # file, lines
    local file=$work/tree/src/$1
    shift
    mkdir -p "$(dirname "$file")"
    printf '%s\n' "$@" >"$file"
}

lay_out_tree() {
    rm -rf "$work/tree"
    write data/Money.h '#pragma once' '#include <QString>'
    write data/Money.cpp '#include "data/Money.h"'
    write lists/Currencies.h '#pragma once' '#include "data/Money.h"'
    write ledger/Ledger.h '#pragma once' '#include "lists/Currencies.h"' '#include <QObject>'
    write ledger/Ledger.cpp '#include "ledger/Ledger.h"'
    write ledger/KasaWindow.h '#pragma once' '#include <QWidget>'
    write ledger/KasaWindow.cpp '#include "ledger/KasaWindow.h"' '#include "ledger/Ledger.h"' \
        '#include "widgets/Grid.h"' '#include <QLabel>'
    write ledger/GecmisWindow.h '#pragma once' '#include <QWidget>'
    write ledger/GecmisWindow.cpp '#include "ledger/GecmisWindow.h"'
    write widgets/Grid.h '#pragma once' '#include "data/Money.h"' '#include <QTableView>'
    write widgets/Grid.cpp '#include "widgets/Grid.h"'
    write shell/Program.cpp '#include "ledger/KasaWindow.h"' '#include "ledger/GecmisWindow.h"'
    # Which library each file belongs to, as the build's compile commands name it.
    mkdir -p "$work/build"
    local gui
    for gui in ledger/KasaWindow ledger/GecmisWindow widgets/Grid; do
        echo "{\"output\": \"CMakeFiles/tamevo_gui.dir/src/$gui.cpp.o\"}"
    done | paste -sd, | sed 's/^/[/; s/$/]/' >"$work/build/compile_commands.json"
}

failures=0
run_check() {
    "$check" "$work/build" "$work/tree" >"$work/out" 2>&1
}

lay_out_tree
if ! run_check; then
    echo "FAIL: the tree that keeps the layers is refused:" && cat "$work/out"
    failures=$((failures + 1))
fi

# file | the line added to it | what the check says of it
cases=(
    'data/Money.h|#include "ledger/Ledger.h"|data/Money.h:3: data includes ledger/Ledger.h'
    'ledger/Ledger.h|#include <QWidget>|ledger/Ledger.h:4: a core file includes <QWidget>'
    'lists/Currencies.h|#include <QtWidgets/QLabel>|a core file includes <QtWidgets/QLabel>'
    'data/Money.cpp|#  include <qpainter.h>|a core file includes <qpainter.h>'
    'widgets/Grid.h|#include "ledger/Ledger.h"|the widget kit includes the feature core ledger/Ledger.h'
    'ledger/KasaWindow.cpp|#include "ledger/GecmisWindow.h"|a window includes another window'"'"'s header'
    'ledger/Ledger.cpp|#include "widgets/Grid.h"|feature-core includes widgets/Grid.h'
    'lists/Currencies.h|#include "ledger/Ledger.h"|folder cycle ledger -> lists -> ledger'
)
for entry in "${cases[@]}"; do
    IFS='|' read -r file line said <<<"$entry"
    lay_out_tree
    echo "$line" >>"$work/tree/src/$file"
    if run_check; then
        echo "FAIL: $file with '$line' passes"
        failures=$((failures + 1))
    elif ! grep -qF -- "$said" "$work/out"; then
        echo "FAIL: $file with '$line' is refused without \"$said\":" && cat "$work/out"
        failures=$((failures + 1))
    fi
done

((failures == 0)) || exit 1
echo "check-layers: every case as expected"
