# Shared by the scripts: the repository root, the data root, the build folders.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ -z "${VELMORA_TEST_DATA:-}" ]; then
  VELMORA_TEST_DATA="$(cd "$ROOT/.." && pwd)/shared/data"
fi
export VELMORA_TEST_DATA
JOBS="${JOBS:-$(nproc)}"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"

configure_release() {
  cmake -S "$ROOT" -B "$BUILD_DIR/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVELMORA_WERROR=ON "$@" >/dev/null
}
