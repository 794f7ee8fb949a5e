# Installs the Debian packages that the build, the program and the tests need.
# Sourced by ./run and ./test.
HORAVELD_PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libgl-dev qt6-wayland
  libsqlite3-dev sqlite3
  libhowardhinnant-date-dev tzdata
  locales fontconfig fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
)

install_missing_packages() {
  local missing=()
  local p
  for p in "${HORAVELD_PACKAGES[@]}" "$@"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
}
