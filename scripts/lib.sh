# Shared by the scripts: setup check, configuring the trees, Wine services.

zelk_ensure_setup() {
  local need=0
  for tool in i686-w64-mingw32-g++-posix wine Xvfb clang cmake xdpyinfo nasm; do
    command -v "$tool" >/dev/null 2>&1 || need=1
  done
  [ -f /usr/src/googletest/CMakeLists.txt ] || need=1
  ls -d third_party_src/zlib-*/contrib/minizip >/dev/null 2>&1 || need=1
  ls -d third_party_src/libjpeg-turbo-*/CMakeLists.txt >/dev/null 2>&1 || need=1
  [ -f /usr/include/jpeglib.h ] || [ -f /usr/include/x86_64-linux-gnu/jpeglib.h ] || need=1
  python3 -c 'import PIL' 2>/dev/null || need=1
  locale -a 2>/dev/null | grep -qi '^zh_CN\.utf-\?8$' || need=1
  if [ $need = 1 ]; then scripts/setup; fi
}

zelk_configure() {
  local t=$1 dir=build/$1
  case $t in
    win) cmake -S . -B "$dir" -G Ninja --log-level=WARNING \
           -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-i686.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo ;;
    host) cmake -S . -B "$dir" -G Ninja --log-level=WARNING \
           -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=Debug -DZELK_SANITIZE=ON ;;
    fuzz) cmake -S . -B "$dir" -G Ninja --log-level=WARNING \
           -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
           -DZELK_FUZZ=ON -DZELK_FUZZ_SECONDS="${ZELK_FUZZ_SECONDS:-20}" ;;
    bench) cmake -S . -B "$dir" -G Ninja --log-level=WARNING \
           -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=Release \
           -DZELK_SANITIZE=OFF -DZELK_BENCH=ON ;;
  esac
}

# One Xvfb and one persistent wineserver for the whole run, stopped on exit.
zelk_start_wine() {
  local build=$1
  export ZELK_BUILD_DIR=$PWD/$build
  # The runner starts what is missing; one warm-up run makes the prefix.
  if [ -z "${ZELK_WINE_STARTED:-}" ]; then
    export ZELK_WINE_STARTED=1
    trap zelk_stop_wine EXIT
  fi
  cmake/wine-run.sh cmd /c exit 0 >/dev/null 2>&1 || true
}

zelk_stop_wine() {
  local build=${ZELK_BUILD_DIR:-}
  [ -n "$build" ] || return 0
  WINEPREFIX=$build/wine/prefix wineserver -k >/dev/null 2>&1 || true
  for pid in "$build"/wine/xvfb-*.pid; do
    [ -f "$pid" ] && kill "$(cat "$pid")" >/dev/null 2>&1 || true
    rm -f "$pid"
  done
  rm -f "$build"/wine/display-*
}
