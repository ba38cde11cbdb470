"""What the scripts that read rododori's NetCDF files back share: the tool run
as the tests run it, the fill value of a float, and the checks that failed,
all told at the end rather than at the first."""
import os
import subprocess
import sys

import numpy as np

FILL_FLOAT = np.float32(9.9692099683868690e+36)

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def run(exe, cwd, args):
    runner = os.environ.get("RODODORI_RUNNER", "").split()
    done = subprocess.run(runner + [exe] + args, cwd=cwd, capture_output=True)
    if done.returncode != 0:
        sys.exit(f"{' '.join(args)}: status {done.returncode}: {done.stderr.decode()}")
    return done.stdout.decode()


def finish(passed=None):
    """Every failed check on standard error and status 1; or `passed` said."""
    for f in failures:
        print(f, file=sys.stderr)
    if failures:
        sys.exit(1)
    if passed:
        print(passed)
