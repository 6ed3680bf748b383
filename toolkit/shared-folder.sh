# Sourced by the source finders. The folder of sources the project is given beside its
# checkout (../shared); a clone of a local checkout (a throwaway one, say) finds the
# folder beside its origin.
#   sharedFolder SUBFOLDER FILE   prints the folder that holds SUBFOLDER/FILE, or the one
#                                 beside the checkout when neither has it
sharedFolder() {
  local subfolder=$1 file=$2 here given origin beside
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  given=$(cd "$here/../.." && pwd)/shared/$subfolder
  if [ ! -f "$given/$file" ]; then
    origin=$(git -C "$here/.." config --get remote.origin.url 2>/dev/null || true)
    if [ -n "$origin" ] && [ -d "$origin/toolkit" ]; then
      beside=$(cd "$origin/.." && pwd)/shared/$subfolder
      [ ! -f "$beside/$file" ] || given=$beside
    fi
  fi
  echo "$given"
}
