# Sourced: certificates of a test CA made with openssl, for the HTTPS tests.
#   test_ca_make DIR   makes in DIR: ca.pem (the root a test build trusts) and, each as NAME.pem
#   with NAME.key, the server certificates
#     good      for localhost and 127.0.0.1, issued by the CA
#     other     for autre.example only, issued by the CA
#     expired   for localhost and 127.0.0.1, issued by the CA, valid only in January 2020
#     unknown   for localhost and 127.0.0.1, issued by another CA that nobody trusts
#     self      for localhost and 127.0.0.1, signed by itself
# The keys are P-256; the chain each server sends is the certificate alone.

test_ca_key() { openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out "$1" 2>/dev/null; }

# test_ca_root DIR NAME: a root CA NAME.pem / NAME.key.
test_ca_root() {
  test_ca_key "$1/$2.key"
  openssl req -x509 -new -key "$1/$2.key" -out "$1/$2.pem" -days 30 -subj "/CN=Velanto test $2" \
    -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign 2>/dev/null
}

# test_ca_issue DIR NAME ISSUER SAN START END: NAME.pem for SAN, issued by ISSUER.pem, valid
# from START to END (openssl's YYYYMMDDHHMMSSZ); ISSUER "self" signs it with its own key.
test_ca_issue() {
  local dir=$1 name=$2 issuer=$3 san=$4 start=$5 end=$6 db
  db=$(mktemp -d "$dir/db.XXXXXX")
  : >"$db/index.txt"
  echo 1000 >"$db/serial"
  cat >"$db/ca.conf" <<CONF
[ca]
default_ca = test
[test]
database = $db/index.txt
serial = $db/serial
new_certs_dir = $db
default_md = sha256
policy = any
copy_extensions = copy
unique_subject = no
[any]
commonName = supplied
CONF
  test_ca_key "$dir/$name.key"
  openssl req -new -key "$dir/$name.key" -out "$db/$name.csr" -subj "/CN=${san%%,*}" \
    -addext "subjectAltName=$san" -addext basicConstraints=critical,CA:FALSE \
    -addext keyUsage=critical,digitalSignature -addext extendedKeyUsage=serverAuth 2>/dev/null
  local signer=(-cert "$dir/$issuer.pem" -keyfile "$dir/$issuer.key")
  [ "$issuer" = self ] && signer=(-selfsign -keyfile "$dir/$name.key")
  openssl ca -batch -notext -config "$db/ca.conf" "${signer[@]}" -in "$db/$name.csr" -out "$dir/$name.pem" \
    -startdate "$start" -enddate "$end" >"$db/log" 2>&1 || { cat "$db/log"; return 1; }
  rm -rf "$db"
}

test_ca_make() {
  local dir=$1 from to here="DNS:localhost,IP:127.0.0.1"
  mkdir -p "$dir"
  from=$(date -u -d '1 day ago' +%Y%m%d%H%M%SZ)
  to=$(date -u -d '30 days' +%Y%m%d%H%M%SZ)
  test_ca_root "$dir" ca
  test_ca_root "$dir" stranger
  test_ca_issue "$dir" good ca "$here" "$from" "$to"
  test_ca_issue "$dir" other ca "DNS:autre.example" "$from" "$to"
  test_ca_issue "$dir" expired ca "$here" 20200101000000Z 20200201000000Z
  test_ca_issue "$dir" unknown stranger "$here" "$from" "$to"
  test_ca_issue "$dir" self self "$here" "$from" "$to"
}
