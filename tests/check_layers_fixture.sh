#!/bin/bash
# scripts/check-layers on a small tree (tests/data/layers): it must fail and
# name each upward include, whatever its form, and nothing else.
set -u
here=$(cd "$(dirname "$0")" && pwd)
fixture="$here/data/layers"
out=$("${1:-python3}" "$here/../scripts/check-layers" "$fixture")
rc=$?
if [ "$rc" -ne 1 ]; then
    echo "check-layers returned $rc on a tree with upward includes"
    exit 1
fi
if ! diff <(echo "$out") "$fixture/expected.txt"; then
    echo "check-layers did not name exactly the upward includes (above: < found, > expected)"
    exit 1
fi
echo "check-layers names the $(wc -l < "$fixture/expected.txt") upward includes of the fixture"
