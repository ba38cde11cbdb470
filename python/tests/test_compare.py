"""rododori.compare against the command line's compare: the same table, read
back from its CSV, and the same tolerances and verdicts as its JSON."""
import io
import json
import warnings
from pathlib import Path

import numpy as np
import pandas as pd
import pytest

import rododori
from conftest import generate

TEXT = ("matched", "place", "time")


def cli_table(cli, *args, status=0):
    """The command line's CSV: either run's values parsed as float32, the
    computed columns as float64, the words as text."""
    text = cli.ok("compare", *args, status=status).stdout
    header = pd.read_csv(io.StringIO(text), nrows=0).columns
    words = [c for c in header if c in TEXT or c.endswith(("_change", "_time_ref", "_time_scen"))]
    stored = [c for c in header if c not in words and c.endswith(("_ref", "_scen"))
              and "hours" not in c and "volume" not in c]
    kinds = {c: str for c in words}
    kinds.update({c: np.float32 for c in stored})
    kinds.update({c: np.int64 for c in ("reach", "section") if c in header})
    table = pd.read_csv(io.StringIO(text), dtype=kinds, keep_default_na=False,
                        na_values={c: [""] for c in header if c not in words}, float_precision="round_trip")
    for c in words:
        table[c] = table[c].where(table[c] != "", None)
    for c in header:
        if c not in words and c not in stored and c not in ("reach", "section"):
            table[c] = table[c].astype(np.float64)
    return table


def cli_document(cli, *args, status=0):
    return json.loads(cli.ok("compare", *args, "--format", "json", status=status).stdout)


def compared(cli, ref, scen, kind, kwargs, options, status=0):
    """The package's comparison, checked against the command line's table,
    document and warnings."""
    with warnings.catch_warnings(record=True) as told:
        warnings.simplefilter("always")
        frame = rododori.compare(ref, scen, kind, **kwargs)
    args = [kind, ref if isinstance(ref, str) else ref.base, scen, *options]
    assert [str(w.message) for w in told] == cli.warnings("compare", *args)
    same_as_cli(frame, cli, args, status)
    return frame, [w.category for w in told]


def same_as_cli(frame, cli, args, status=0):
    table = cli_table(cli, *args, status=status)
    pd.testing.assert_frame_equal(frame, table, check_exact=True)
    document = cli_document(cli, *args, status=status)
    for c in document.get("columns", document.get("curves", [])):
        assert frame.attrs["verdicts"].get(c["column"]) == c.get("verdict"), c["column"]
        assert frame.attrs["tolerances"][c["column"]] == c["tolerance"], c["column"]
    for v in document.get("peak_verdicts", []):
        assert frame.attrs["verdicts"][f"{v['variable']}_peak"] == v["verdict"]
    return document


@pytest.fixture(scope="module")
def odd_scen(odd_run):
    """The odd run's scenario: reach 1 re-cut (Pk 200 gone, 250 added), Z
    raised from Pk 300 on and lowered along reach 2."""
    return str(Path(odd_run).parent / "scen")


@pytest.fixture(scope="module")
def gen_pair(tmp_path_factory):
    """A generated run and a scenario of it that raises every water level,
    runs 5 h longer and has 3 sections fewer on each reach (Pk beyond 1600
    outside the scenario's reaches)."""
    return (generate(tmp_path_factory.mktemp("ref"), "ref", 30, 3600, sections=60),
            generate(tmp_path_factory.mktemp("scen"), "scen", 35, 3600, sections=51, z_shift=0.25))


PROFILES = [
    # (name, runs, keyword arguments, the command line's options)
    ("itself", "crue", dict(var="Z", reach=1, times=[24], envelope="max"),
     ["--var", "Z", "--reach", "1", "--time", "24", "--max"]),
    ("re-cut, interpolated", "odd", dict(var="Z,Q", reach=1, times=[1, "last"], envelope="both"),
     ["--var", "Z,Q", "--reach", "1", "--time", "1", "--time", "last", "--max", "--min"]),
    ("a path, a tolerance, a gap", "odd", dict(var="Z", reach=[1, 2], times=["first"], tolerance={"Z": 0.3},
                                                max_gap=60),
     ["--var", "Z", "--reach", "1,2", "--time", "first", "--tolerance", "Z=0.3", "--max-gap", "60"]),
    ("sections outside, with dates", "gen", dict(var="Z,Q", reach=2, envelope="max", start=2, end=20,
                                                 tolerance={"Q": "1%"}, t0="2024-03-01T06:00"),
     ["--var", "Z,Q", "--reach", "2", "--max", "--from", "2", "--to", "20", "--tolerance", "Q=1%",
      "--t0", "2024-03-01T06:00"]),
]


def runs_of(which, crue, odd_run, odd_scen, gen_pair):
    return {"crue": (crue, crue), "odd": (odd_run, odd_scen), "gen": gen_pair}[which]


@pytest.mark.parametrize("name,which,kwargs,options", PROFILES, ids=[p[0] for p in PROFILES])
def test_profile_equals_the_command_line(cli, crue, odd_run, odd_scen, gen_pair, name, which, kwargs, options):
    ref, scen = runs_of(which, crue, odd_run, odd_scen, gen_pair)
    frame, _ = compared(cli, rododori.open(ref), scen, "profile", kwargs, options)
    if which == "crue":
        assert (frame["Z_max_diff"] == 0).all() and set(frame["matched"]) == {"same"}
        assert frame.attrs["verdicts"]["Z_24h"]["raised"] == frame.attrs["verdicts"]["Z_24h"]["lowered"] == 0
    if which == "odd" and name.startswith("re-cut"):
        assert "interpolated" in set(frame["matched"])
    if which == "gen":
        assert "outside" in set(frame["matched"])
        assert frame["Z_max_scen"].isna().sum() == (frame["matched"] == "outside").sum()


SERIES = [
    ("itself", "crue", dict(var="Q,Z", at=[(1, 6000), (3, 15000)]),
     ["--var", "Q,Z", "--at", "1:6000", "--at", "3:15000"]),
    ("re-cut, between two sections", "odd", dict(var="Z", at=[(1, 200), (2, 100)], tolerance={"Z": 0.1}),
     ["--var", "Z", "--at", "1:200", "--at", "2:100", "--tolerance", "Z=0.1"]),
    ("a scenario shifted", "gen", dict(var="Z,Q", at=[(1, 500), (3, 1500)], scen_shift=2.5, end=25),
     ["--var", "Z,Q", "--at", "1:500", "--at", "3:1500", "--scen-shift", "2.5", "--to", "25"]),
    ("with dates, a window", "gen", dict(var="Q,Z", at=[(2, 900)], t0="2024-03-01T06:00", start=3, end=12),
     ["--var", "Q,Z", "--at", "2:900", "--t0", "2024-03-01T06:00", "--from", "3", "--to", "12"]),
    ("a summary", "gen", dict(var="Z,Q", at=[(1, 500), (2, 1800)], summary=True, threshold={"Z": 291.5},
                              scen_shift=-1),
     ["--var", "Z,Q", "--at", "1:500", "--at", "2:1800", "--summary", "--threshold", "Z=291.5",
      "--scen-shift=-1"]),
    ("a summary with dates", "odd", dict(var="Q", at=[(1, 300)], summary=True, t0="2024-03-01T06:00",
                                         scen_t0="2024-03-01T06:30"),
     ["--var", "Q", "--at", "1:300", "--summary", "--t0", "2024-03-01T06:00", "--scen-t0", "2024-03-01T06:30"]),
]


@pytest.mark.parametrize("name,which,kwargs,options", SERIES, ids=[s[0] for s in SERIES])
def test_series_equals_the_command_line(cli, crue, odd_run, odd_scen, gen_pair, name, which, kwargs, options):
    ref, scen = runs_of(which, crue, odd_run, odd_scen, gen_pair)
    frame, _ = compared(cli, ref, scen, "series", kwargs, options)
    if which == "crue":
        diffs = frame[[c for c in frame.columns if c.endswith("_diff")]]
        assert len(frame) > 10 and (diffs == 0).all().all()


def test_refusals_carry_the_command_lines_message(cli, crue, odd_run, odd_scen, corrupt_run):
    cases = [
        (rododori.CorruptResults, dict(kind="profile", var="Z", reach=1, envelope="max"),
         ["profile", crue, corrupt_run, "--var", "Z", "--reach", "1", "--max"]),
        (rododori.RunNotFound, dict(kind="profile", var="Z", reach=1, envelope="max"),
         ["profile", crue, crue + "_nowhere", "--var", "Z", "--reach", "1", "--max"]),
        (rododori.RequestRefused, dict(kind="profile", var="Z", reach=3, envelope="max"),
         ["profile", odd_run, odd_scen, "--var", "Z", "--reach", "3", "--max"]),
        (rododori.BadArgument, dict(kind="profile", var="Z", reach=1, envelope="max", tolerance={"Z": -1}),
         ["profile", odd_run, odd_scen, "--var", "Z", "--reach", "1", "--max", "--tolerance=Z=-1"]),
        (rododori.BadArgument, dict(kind="series", var="Z"), ["series", odd_run, odd_scen, "--var", "Z"]),
    ]
    for error, kwargs, args in cases:
        cli.refuses_alike(error, lambda: rododori.compare(args[1], args[2], **kwargs), "compare", *args)


def test_a_partial_run_warns_and_compares_what_was_read(cli, crue, cut_run):
    _, told = compared(cli, crue, cut_run, "series", dict(var="Q", at=[(1, 6000)]), ["--var", "Q", "--at", "1:6000"],
                       status=4)
    assert told == [rododori.PartialRunWarning]
