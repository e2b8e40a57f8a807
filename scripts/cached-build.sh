# Sourced by the scripts that build a library for Windows from Debian's own
# source into a cache outside the clone (build-qt-windows.sh,
# build-libzip-windows.sh).

# prefix_option PREFIX ARGUMENT...: with --prefix, prints PREFIX and exits;
# any other argument is a usage error.
prefix_option() {
  local prefix=$1
  shift
  if [[ ${1:-} == --prefix ]]; then
    echo "$prefix"
    exit 0
  elif (($# > 0)); then
    echo "Usage: $0 [--prefix]" >&2
    exit 1
  fi
}

# cached_build_start PREFIX: takes the cache's lock for PREFIX; when another
# run built it meanwhile, prints PREFIX and exits. Else sets `work`, a
# temporary folder beside PREFIX removed at exit, and `start`, the time.
# The build installs into PREFIX only once whole, by renaming.
cached_build_start() {
  local prefix=$1
  mkdir -p "$(dirname "$prefix")"
  exec 9>"$prefix.lock"
  echo "Waiting for the lock $prefix.lock"
  flock 9
  if [[ -d $prefix ]]; then  # built by another run meanwhile
    echo "$prefix"
    exit 0
  fi
  work=$(mktemp -d "$prefix.building.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  start=$(date +%s)
}

#
# debian_source WORK PACKAGE VERSION: downloads the source package PACKAGE at
# VERSION into WORK and unpacks it, with Debian's patch series applied, into
# WORK/src. A private list of the machine's Debian archives, as deb-src, is
# used, so that /etc is left alone. The archives are those apt already uses
# for Debian packages.
debian_source() {
  local work=$1 package=$2 version=$3
  local apt_dir=$work/apt
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  apt-cache policy | awk '
    / [0-9]+ [a-z]+:\/\/[^ ]+ [^ ]+ [a-z0-9]+ Packages$/ { uri = $2; suite = $3; next }
    uri != "" && /release .*o=Debian/ {
      split(suite, part, "/")
      print "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] " uri " " part[1] " " part[2]
    }
    { uri = "" }' | sort -u >"$apt_dir/sources.list"
  if [[ ! -s $apt_dir/sources.list ]]; then
    echo "$0: no Debian archive among apt's sources" >&2
    return 1
  fi
  cat "$apt_dir/sources.list"
  local apt_options=(
    -o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=/nonexistent"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
    -o "APT::Sandbox::User=root"
  )
  apt-get "${apt_options[@]}" update >"$work/apt-update.log"
  (cd "$work" && apt-get "${apt_options[@]}" source --download-only "$package=$version")
  local dsc=("$work/${package}"_*.dsc)
  dpkg-source --no-check -x "${dsc[0]}" "$work/src" >/dev/null
  local source_version
  source_version=$(dpkg-parsechangelog -l "$work/src/debian/changelog" -S Version)
  if [[ $source_version != "$version" ]]; then
    echo "$0: the source is $package $source_version, not $version" >&2
    return 1
  fi
}
