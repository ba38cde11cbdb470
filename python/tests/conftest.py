"""Fixtures: the command line to compare with, the example run, and runs
made by the test kit's programs (paths given by CTest, or found in build/)."""
import io
import os
import shutil
import subprocess
from pathlib import Path

import numpy as np
import pandas as pd
import pytest

ROOT = Path(__file__).resolve().parents[2]
EXAMPLE = ROOT / "examples" / "crue"
# The command line's status for each of the package's exceptions.
STATUS_OF = {"RequestRefused": 1, "BadArgument": 2, "RunNotFound": 3, "CorruptResults": 3}


def _program(variable, default):
    path = os.environ.get(variable) or str(ROOT / "build" / default)
    if not Path(path).exists():
        pytest.fail(f"{path} is missing: build it, or set {variable}")
    return path


class CommandLine:
    """build/rododori, run as a script would."""

    def __init__(self, exe):
        self.exe = exe

    def run(self, *args):
        return subprocess.run([self.exe, *map(str, args)], capture_output=True, text=True)

    def ok(self, *args, status=0):
        done = self.run(*args)
        assert done.returncode == status, done.stderr
        return done

    def csv(self, *args, status=0):
        """The CSV table, values read back as float32 (hours and Pk as float64)."""
        text = self.ok(*args, status=status).stdout
        header = pd.read_csv(io.StringIO(text), nrows=0).columns
        plain = {"hours", "time", "reach", "section", "pk", "distance"}
        kinds = {c: (np.float64 if c.endswith("_hours") or c in ("pk", "distance") else np.float32)
                 for c in header if c not in plain and not c.endswith("_time")}
        kinds.update({c: np.float64 for c in ("hours", "distance") if c in header})
        return pd.read_csv(io.StringIO(text), dtype=kinds, float_precision="round_trip")

    def message(self, *args):
        """The status and the message of a refusal, without the tool's name."""
        done = self.run(*args)
        lines = [line for line in done.stderr.splitlines() if not line.startswith("rododori : attention")]
        assert lines and lines[0].startswith("rododori : "), done.stderr
        return done.returncode, lines[0][len("rododori : "):]

    def refuses_alike(self, error, call, *args):
        """The command line refuses ``args`` with the status that ``error``
        stands for, and ``call()`` raises ``error`` with the same message."""
        status, message = self.message(*args)
        assert status == STATUS_OF[error.__name__]
        with pytest.raises(error) as caught:
            call()
        assert str(caught.value) == message
        return caught.value

    def warnings(self, *args):
        done = self.run(*args)
        prefix = "rododori : attention : "
        return [line[len(prefix):] for line in done.stderr.splitlines() if line.startswith(prefix)]


@pytest.fixture(scope="session")
def cli():
    return CommandLine(_program("RODODORI_EXE", "rododori"))


@pytest.fixture(scope="session")
def crue():
    return str(EXAMPLE / "crue")


@pytest.fixture(scope="session")
def odd_run(tmp_path_factory):
    """Concentrations in a file of their own with 8-byte dates and dates of
    their own, dates back in time, a date stored twice, NaN, Pk decreasing."""
    folder = tmp_path_factory.mktemp("odd")
    subprocess.run([_program("RODODORI_MAKE_ODD_RUN", "tests/browser/make_odd_run"), str(folder)], check=True)
    return str(folder / "odd")


@pytest.fixture(scope="session")
def cut_run(tmp_path_factory):
    """The example run whose results file stops inside a record."""
    folder = tmp_path_factory.mktemp("cut")
    shutil.copy(EXAMPLE / "crue.REP", folder / "crue.REP")
    data = (EXAMPLE / "crue.bin").read_bytes()
    (folder / "crue.bin").write_bytes(data[: len(data) * 2 // 3])
    return str(folder / "crue")


@pytest.fixture(scope="session")
def corrupt_run(tmp_path_factory):
    """The example run whose results file stops inside its header."""
    folder = tmp_path_factory.mktemp("corrupt")
    shutil.copy(EXAMPLE / "crue.REP", folder / "crue.REP")
    (folder / "crue.bin").write_bytes((EXAMPLE / "crue.bin").read_bytes()[:600])
    return str(folder / "crue")


def generate(folder, base, dates, dt, sections=60, reaches=3, z_shift=0.0):
    """A run of the benchmark generator: a flood wave along a chain of reaches
    (with its water levels raised by `z_shift`, a scenario of it)."""
    subprocess.run(
        [_program("RODODORI_GEN_RESULTS", "bench/gen_results"), "--base", base, "--sections", str(sections),
         "--reaches", str(reaches), "--dates", str(dates), "--dt", str(dt), "--z-shift", str(z_shift), str(folder)],
        check=True, capture_output=True)
    return str(Path(folder) / base)


@pytest.fixture(scope="session")
def generated_runs(tmp_path_factory):
    """Runs alike in their network whose floods differ in their dates."""
    runs = []
    for i, (dates, dt) in enumerate([(40, 1800), (30, 3600), (50, 900), (40, 2700)]):
        runs.append(generate(tmp_path_factory.mktemp(f"gen{i}"), f"gen{i}", dates, dt))
    return runs
