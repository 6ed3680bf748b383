#!/bin/bash
# Runs the Qt 4 host in a folder of its own holding copies of QtCore, QtGui and the
# module and no codec plug-ins. QtCore's built-in plug-in folder is a padded string in
# the library that installers rewrite; the copy's is rewritten to a folder that does
# not exist, so no plug-in path leads to the Chinese codecs.
#   tests/qt4/without-gbk.sh HOST MODULE QT_LIBRARY_DIR
set -euo pipefail
host=$1
module=$2
qt_lib=$3

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$host" "$module" "$qt_lib/libQtCore.so.4" "$qt_lib/libQtGui.so.4" "$folder/"
python3 - "$folder/libQtCore.so.4" "$folder/no-plugins" <<'PY'
import re, sys
path, plugins = sys.argv[1], sys.argv[2].encode()
data = bytearray(open(path, 'rb').read())
found = [m.start() for m in re.finditer(rb'qt_plugpath=', data)]
if not found:
    sys.exit('no qt_plugpath in ' + path)
for start in found:
    end = data.index(b'\0', start)
    value = b'qt_plugpath=' + plugins
    assert len(value) <= end - start + 1
    data[start:end] = value + b'\0' * (end - start - len(value))
open(path, 'wb').write(data)
PY

cd "$folder"
export LD_LIBRARY_PATH=$folder
unset QT_PLUGIN_PATH
loaded=$(ldd "./$(basename "$host")" | awk '/libQtCore.so.4/ {print $3}')
if [ "$loaded" != "$folder/libQtCore.so.4" ]; then
  echo "FAIL: the host loads QtCore from $loaded, not from its own folder"
  exit 1
fi
"./$(basename "$host")" "$folder/$(basename "$module")"
