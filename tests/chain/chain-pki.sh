#!/bin/bash
# The chain's own certificates and secrets, with openssl:
#   chain-pki.sh ca FOLDER            the chain CA: FOLDER/ca.crt, FOLDER/ca.key (0600)
#   chain-pki.sh shop FOLDER NAME OUT a shop's certificate for NAME (its address or host
#                                     name, as the centre's queue names it), signed by the
#                                     CA in FOLDER: OUT/NAME.crt (the shop's certificate,
#                                     then the CA's) and OUT/NAME.key (0600), what
#                                     velkora-printer-app -o tls-credentials=OUT
#                                     -o tls-name=NAME serves
#   chain-pki.sh secret USER FILE     a new secret for USER, on standard output (for the
#                                     centre's device URI); USER:HASH appended to FILE
#                                     (0600; -o print-users=FILE), the hash SHA-512 crypt
# The secret is 32 hex digits, which a URI carries as they are. Exits 2 on a wrong
# command line, 1 when openssl fails.
set -euo pipefail

usage() {
  sed -n '2,14s/^# \{0,1\}//p' "$0" >&2
  exit 2
}
fail() {
  echo "chain-pki.sh: $*" >&2
  exit 1
}
command -v openssl >/dev/null || fail "needs openssl (scripts/install-deps.sh installs it)"
umask 077

# A certificate's subjectAltName: an IPv4 address or a host name.
altName() {
  if [[ $1 =~ ^[0-9]+\.[0-9]+\.[0-9]+\.[0-9]+$ ]]; then echo "IP:$1"; else echo "DNS:$1"; fi
}

case "${1:-}" in
  ca)
    [ $# -eq 2 ] || usage
    mkdir -p "$2"
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 3650 \
      -keyout "$2/ca.key" -out "$2/ca.crt" -subj "/O=velkora-9 chain/CN=velkora-9 chain CA" \
      -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
      2>/dev/null || fail "openssl could not make the CA in $2"
    chmod 0644 "$2/ca.crt"
    ;;
  shop)
    [ $# -eq 4 ] || usage
    ca=$2 name=$3 out=$4
    [[ $name =~ ^[A-Za-z0-9][A-Za-z0-9._-]*$ ]] || fail "$name: give an address or a host name"
    [ -f "$ca/ca.crt" ] && [ -f "$ca/ca.key" ] || fail "no CA in $ca (chain-pki.sh ca $ca)"
    mkdir -p "$out"
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    printf 'basicConstraints=critical,CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\nsubjectAltName=%s\n' \
      "$(altName "$name")" >"$work/extensions"
    openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout "$work/key" \
      -subj "/O=velkora-9 chain/CN=$name" -out "$work/request" 2>/dev/null ||
      fail "openssl could not make the key of $name"
    openssl x509 -req -in "$work/request" -CA "$ca/ca.crt" -CAkey "$ca/ca.key" -days 825 \
      -set_serial "0x$(openssl rand -hex 16)" -extfile "$work/extensions" -out "$work/crt" 2>/dev/null ||
      fail "openssl could not sign the certificate of $name"
    cat "$work/crt" "$ca/ca.crt" >"$out/$name.crt"
    chmod 0644 "$out/$name.crt"
    mv "$work/key" "$out/$name.key"
    ;;
  secret)
    [ $# -eq 3 ] || usage
    [[ $2 =~ ^[A-Za-z0-9._-]+$ ]] || fail "$2: a user is letters, digits, '.', '-' and '_'"
    secret=$(openssl rand -hex 16)
    hash=$(printf '%s' "$secret" | openssl passwd -6 -stdin) || fail "openssl could not hash the secret"
    printf '%s:%s\n' "$2" "$hash" >>"$3"
    echo "$secret"
    ;;
  *) usage ;;
esac
