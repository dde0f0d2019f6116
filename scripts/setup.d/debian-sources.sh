# shellcheck shell=bash
# Sourced by scripts/setup: Debian's source packages, read from the machine's
# own entry for Debian's archive through apt settings of setup's own in a
# temporary folder ($work): nothing is added to the machine's apt
# configuration. Every file is checked against the checksum that the signed
# package index gives.

# The machine's entry for Debian's archive: a `deb` entry of this release's
# suite and component main, one whose Release file says Debian's archive
# first. Prints its file and the number of the entry there ("file:n").
debian_entry() {
  apt-get indextargets --format '$(TARGET_OF)|$(RELEASE)|$(CODENAME)|$(COMPONENT)|$(LABEL)|$(SOURCESENTRY)' |
    awk -F'|' -v codename="$codename" '
      $1 == "deb" && ($2 == codename || $3 == codename) && $4 == "main" {
        if ($5 == "Debian") { print $6; found = 1; exit }
        if (!any) any = $6
      }
      END { if (!found && any) print any }'
}

# Writes into $1 the machine's entry $2 ("file:n") as a source entry of the
# suites in $3, component main: its addresses, keys and options as they are.
write_source_entry() {
  local out=$1 file=${2%:*} n=${2##*:} suites=$3
  case $file in
  *.sources)
    # The n-th stanza (comment-only paragraphs are none), less its types,
    # suites and components and their continuation lines.
    awk -v n="$n" -v suites="$suites" '
      BEGIN { RS = ""; FS = "\n" }
      {
        stanza = 0
        for (i = 1; i <= NF; ++i) if ($i !~ /^#/) stanza = 1
        if (!stanza || ++count != n) next
        print "Types: deb-src"; print "Suites: " suites; print "Components: main"
        drop = 0
        for (i = 1; i <= NF; ++i) {
          if ($i ~ /^#/) continue
          if ($i ~ /^[ \t]/) { if (!drop) print $i; continue }
          drop = tolower($i) ~ /^(types|suites|components|enabled):/
          if (!drop) print $i
        }
        exit
      }' "$file" >"$out.sources"
    ;;
  *)
    # One line: deb [options] address suite components.
    sed -n "${n}p" "$file" | awk -v suites="$suites" '{
        sub(/^[ \t]*deb[ \t]+/, "")
        options = ""
        if (substr($0, 1, 1) == "[") { end = index($0, "]"); options = substr($0, 1, end) " "; $0 = substr($0, end + 1) }
        split($0, words, /[ \t]+/); address = words[1] != "" ? words[1] : words[2]
        n = split(suites, list, " ")
        for (i = 1; i <= n; ++i) print "deb-src " options address " " list[i] " main"
      }' >"$out.list"
    ;;
  esac
  [ -s "$out".* ] || { echo "setup: cannot read the entry $2" >&2; exit 1; }
}

# Makes the apt settings through which fetch_source reads the source packages
# of the suites in $suites (APT), and reads their index.
open_debian_sources() {
  entry=$(debian_entry)
  [ -n "$entry" ] || {
    echo "setup: the apt configuration has no entry for Debian's $codename archive (component main)" >&2
    exit 1
  }
  apt_dir=$work/apt
  mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial" "$apt_dir/cache"
  write_source_entry "$apt_dir/sources/debian-src" "$entry" "$suites"
  # apt's own downloading user needs to reach the folders when setup runs as root.
  chmod 755 "$work"
  APT=(apt-get -qq -o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/sources"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
  echo "setup: Debian's source packages ($suites) from the machine's entry $entry:"
  sed 's/^/setup:   /' "$apt_dir"/sources/debian-src.* | grep -v '^setup:   [ \t]' || true
  echo "setup: read with apt settings of setup's own in $apt_dir; nothing is added to the machine's apt configuration"
  "${APT[@]}" update
}

# Unpacks Debian's source package $1 (name or name/suite) into $2/src and
# prints that folder. apt-get source checks what it downloads against the
# signed package index, and so does setup, every file that it keeps. When the
# mirror lacks one of the package's small files (its signature, its Debian
# diff), the package is unpacked by hand: the original tarball, then
# Debian's changes when they came.
fetch_source() {
  local spec=$1 dir=$2
  mkdir -p "$dir/files"
  chmod 755 "$dir" "$dir/files"
  (
    cd "$dir/files"
    "${APT[@]}" source --print-uris "$spec" >../uris
    [ -s ../uris ] || { echo "setup: Debian has no source package $spec" >&2; exit 1; }
    "${APT[@]}" source --download-only "$spec" >/dev/null 2>&1 || true
    local uri name size digest sum
    while read -r uri name size digest; do
      [ -f "$name" ] || { echo "setup: $spec: $name is missing from the mirror; going on without it" >&2; continue; }
      case ${digest%%:*} in
      SHA256) sum=$(sha256sum "$name") ;;
      SHA512) sum=$(sha512sum "$name") ;;
      *) echo "setup: $spec: the index gives $name no SHA-256 or SHA-512 checksum" >&2; exit 1 ;;
      esac
      if [ "${sum%% *}" != "${digest#*:}" ]; then
        echo "setup: $spec: $name does not match the package index's checksum" >&2
        exit 1
      fi
    done <../uris
    if dpkg-source -x --no-check ./*.dsc ../src >/dev/null 2>&1; then exit 0; fi
    rm -rf ../src
    orig=$(ls ./*.orig.tar.* 2>/dev/null | grep -v '\.asc$' | head -n1 || true)
    [ -n "$orig" ] || { echo "setup: no original tarball of $spec" >&2; exit 1; }
    mkdir ../src
    tar -xf "$orig" -C ../src --strip-components=1
    debian=$(ls ./*.debian.tar.* 2>/dev/null | head -n1 || true)
    diff=$(ls ./*.diff.gz 2>/dev/null | head -n1 || true)
    if [ -n "$debian" ]; then
      tar -xf "$debian" -C ../src
      if [ -f ../src/debian/patches/series ]; then
        sed -e 's/#.*//' -e '/^[[:space:]]*$/d' ../src/debian/patches/series | while read -r patch level; do
          patch -d ../src -s -f ${level:--p1} <"../src/debian/patches/$patch" >/dev/null
        done
      fi
    elif [ -n "$diff" ]; then
      zcat "$diff" | patch -d ../src -s -f -p1 >/dev/null
    else
      echo "setup: $spec: no Debian changes on the mirror; building the original release" >&2
    fi
  ) >&2 || return 1
  echo "$dir/src"
}
