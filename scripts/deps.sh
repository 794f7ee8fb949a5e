# Installs the Debian packages that the build, the program and the tests need.
# Sourced by ./run and ./test.
HORAVELD_PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libgl-dev qt6-wayland
  libsqlite3-dev sqlite3 python3
  libhowardhinnant-date-dev tzdata iso-codes
  gettext qt6-translations-l10n  # the catalogs (msgfmt, xgettext); Qt's own texts translated
  libgeonames-dev
  locales fontconfig fonts-dejavu-core
  fonts-cantarell fonts-wqy-microhei
  libgtest-dev libgmock-dev libbenchmark-dev
  desktop-file-utils appstream
  man-db
  xvfb x11-apps x11-utils xdotool openbox  # the tests of windows on a real X server
  weston  # the tests of windows under a Wayland compositor
  dbus at-spi2-core python3-pyatspi  # scripts/accessibility-tree and its test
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

# The tests format times in these locales; they fail rather than skip when
# one is missing.
HORAVELD_TEST_LOCALES=(de_DE.UTF-8 de_DE.ISO-8859-1 en_US.UTF-8 fr_FR.UTF-8 ja_JP.UTF-8 ko_KR.UTF-8 th_TH.UTF-8 sv_SE.UTF-8 fa_IR.UTF-8
  es_ES.UTF-8 it_IT.UTF-8 pt_BR.UTF-8 nl_NL.UTF-8 pl_PL.UTF-8 ru_RU.UTF-8 zh_CN.UTF-8)

generate_test_locales() {
  local available name input charset missing=()
  available=$(locale -a 2>/dev/null | tr 'A-Z' 'a-z' | tr -d '-')
  for name in "${HORAVELD_TEST_LOCALES[@]}"; do
    local key
    key=$(echo "$name" | tr 'A-Z' 'a-z' | tr -d '-')
    grep -qx "$key" <<<"$available" || missing+=("$name")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "The tests need these locales: ${missing[*]}. Generate them as root, for example:" >&2
    for name in "${missing[@]}"; do
      echo "  sudo localedef -i ${name%%.*} -f ${name#*.} $name" >&2
    done
    exit 1
  fi
  for name in "${missing[@]}"; do
    input=${name%%.*}
    charset=${name#*.}
    echo "Generating locale $name"
    localedef -i "$input" -f "$charset" "$name" || exit 1
  done
}
