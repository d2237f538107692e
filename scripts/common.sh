# Shared by the scripts: the repository root, the data root, the build folders.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The data root: VELMORA_TEST_DATA, else ../shared/data beside the checkout (or one level further
# up for a checkout in a folder of its own). Tests whose data is absent report themselves skipped.
if [ -z "${VELMORA_TEST_DATA:-}" ]; then
  for candidate in "$ROOT/../shared/data" "$ROOT/../../shared/data"; do
    if [ -d "$candidate" ]; then VELMORA_TEST_DATA="$(cd "$candidate" && pwd)"; break; fi
  done
  VELMORA_TEST_DATA="${VELMORA_TEST_DATA:-$ROOT/../shared/data}"
fi
export VELMORA_TEST_DATA
JOBS="${JOBS:-$(nproc)}"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"

configure_release() {
  cmake -S "$ROOT" -B "$BUILD_DIR/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVELMORA_WERROR=ON "$@" >/dev/null
}
