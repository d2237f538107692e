#!/usr/bin/env python3
"""The program check reads the command words of shell text as bash would run them, and fails naming
a program that is not on PATH."""
import importlib.machinery
import importlib.util
import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
SCRIPT = ROOT / "scripts" / "check-programs"
loader = importlib.machinery.SourceFileLoader("check_programs", str(SCRIPT))
spec = importlib.util.spec_from_loader("check_programs", loader)
check = importlib.util.module_from_spec(spec)
loader.exec_module(check)


def programs(text, functions=()):
    return [word for _, word in check.command_words(check.Scanner(text).run(), set(functions))]


class CommandWords(unittest.TestCase):
    def test_shell_forms(self):
        cases = [
            ("ss -ltn | grep -q x", ["ss", "grep"]),
            ("for _ in $(seq 50); do ss -ltn 2>/dev/null && break; sleep 0.1; done", ["seq", "ss", "sleep"]),
            ('x="$(xdotool search --name Velmora | head -n1)"', ["xdotool", "head"]),
            ("if ! pgrep -x velmora >/dev/null; then fail; fi", ["pgrep", "fail"]),
            ("A=1 B=2 timeout -s KILL 5 gpsdecode -j < in > out", ["timeout", "gpsdecode"]),
            ("$SUDO apt-get install -y foo", ["apt-get"]),
            ("PACKAGES=(\n  xvfb openbox\n)\necho ok", []),
            ("python3 - a b <<'EOF'\nimport os\nos.remove(x)\nEOF\nwc -l f", ["python3", "wc"]),
            ('case "$p" in\n  ""|\\#*) continue;;\n  x) convert a b;;\nesac', ["convert"]),
            ("# ss in a comment\necho 'ss in a string'", []),
            ("command -v openbox >/dev/null || exec Xvfb :1", ["Xvfb"]),
            ('diff <(sort a) <(sort b) && "$ROOT/scripts/run" --x', ["diff", "sort", "sort"]),
            ("start() { :; }\nstart; stamp x", ["stamp"]),
            ("cat <<-EOT\n\tnot a command\n\tEOT\nid -u", ["cat", "id"]),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                self.assertEqual(sorted(programs(text, functions=["start"])), sorted(expected))

    def test_a_missing_program_is_named(self):
        # a tree whose flow calls a program no machine has: the check fails and names it
        with tempfile.TemporaryDirectory() as tree:
            for folder in ("scripts", "tests/e2e"):
                os.makedirs(os.path.join(tree, folder))
            Path(tree, "scripts", "check-programs").write_bytes(SCRIPT.read_bytes())
            Path(tree, "tests", "e2e", "flow.sh").write_text("#!/usr/bin/env bash\nvelmora-no-such-tool -l | grep -q x\n")
            run = subprocess.run([sys.executable, os.path.join(tree, "scripts", "check-programs")],
                                 capture_output=True, text=True)
            self.assertEqual(run.returncode, 1)
            self.assertIn("'velmora-no-such-tool' is not installed; tests/e2e/flow.sh:2", run.stderr)


if __name__ == "__main__":
    unittest.main()
