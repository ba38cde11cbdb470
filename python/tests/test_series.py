"""run.series against the command line's series: the same rows, columns and
values (its CSV read back as float32), and what its JSON says of each curve."""
import json

import numpy as np
import pandas as pd
import pytest

import rododori

# (run fixture, python arguments, command line arguments)
CASES = {
    "window": ("crue", dict(var="Q,Z", at=[(1, 6000), (3, 15000)], start=10, end=12),
               ["--var", "Q,Z", "--at", "1:6000", "--at", "3:15000", "--from", "10", "--to", "12"]),
    "sections and names, whole run": (
        "crue", dict(var=["q"], at=[(2, 1515, "pont")], sections=[145, (10, "amont")]),
        ["--var", "Q", "--at", "2:1515=pont", "--section", "145", "--section", "10=amont"]),
    "eight-byte dates": ("crue8", dict(var="Z,Q,V", at=[(1, 6000.5)], end=6),
                         ["--var", "Z,Q,V", "--at", "1:6000.5", "--to", "6"]),
    "concentrations in their own file": (
        "odd", dict(var="Z,Q,C", at=[(1, 200), (2, 100)]),
        ["--var", "Z,Q,C", "--at", "1:200", "--at", "2:100"]),
    "a window after the records": ("odd", dict(var="C,Q", at=[(1, 0)], start=2.6),
                                   ["--var", "C,Q", "--at", "1:0", "--from", "2.6"]),
}


@pytest.fixture
def runs(crue, odd_run):
    return {"crue": crue, "crue8": crue + "8", "odd": odd_run}


def same_values(frame, table):
    value_columns = [c for c in table.columns if c not in ("hours", "time")]
    assert list(frame.columns) == value_columns
    for c in value_columns:
        assert frame[c].dtype == np.float32
        np.testing.assert_array_equal(frame[c].to_numpy(), table[c].to_numpy(), err_msg=c)


@pytest.mark.filterwarnings("ignore::rododori.errors.RododoriWarning")
@pytest.mark.parametrize("case", CASES)
def test_series_is_the_command_line_table(case, runs, cli):
    run, kwargs, args = CASES[case]
    base = runs[run]
    frame = rododori.open(base).series(**kwargs)
    table = cli.csv("series", base, *args)
    assert frame.index.name == "hours"
    np.testing.assert_array_equal(frame.index.to_numpy(), table["hours"].to_numpy())
    same_values(frame, table)

    document = json.loads(cli.ok("series", base, *args, "--format", "json").stdout)
    curves = frame.attrs["curves"]
    assert list(curves["column"]) == [c["column"] for c in document["curves"]]
    for c in document["curves"]:
        mine = curves.loc[c["column"]]
        for key in ("variable", "reach", "section", "file", "points"):
            assert mine[key] == c[key], key
        for key in ("pk", "section_pk"):
            assert np.float32(mine[key]) == np.float32(c[key]), key
        assert mine["distance"] == c["distance"]
        assert mine["unit"] == c.get("unit")
        if c["variable"] == "Q":
            assert mine["volume"] == c["volume"] or (mine["volume"] is None and c["volume"] is None)


def test_empty_window_warns_as_the_command_line(odd_run, cli):
    args = ["--var", "C,Q", "--at", "1:0", "--from", "2.6"]
    with pytest.warns(rododori.RododoriWarning) as told:
        rododori.open(odd_run).series("C,Q", at=[(1, 0)], start=2.6)
    assert [str(w.message) for w in told] == cli.warnings("series", odd_run, *args)


def test_calendar_index_and_dates(crue, cli):
    t0 = "2024-01-15T06:00+01:00"
    frame = rododori.open(crue).series("Q", at=[(1, 6000)], start="2024-01-15T16:00+01:00", end=12.25, t0=t0)
    table = cli.csv("series", crue, "--var", "Q", "--at", "1:6000", "--t0", t0,
                    "--from", "2024-01-15T16:00+01:00", "--to", "12.25")
    assert isinstance(frame.index, pd.DatetimeIndex) and frame.index.name == "time"
    assert list(frame.index) == [pd.Timestamp(t) for t in table["time"]]
    np.testing.assert_array_equal(frame.attrs["hours"], table["hours"].to_numpy())
    same_values(frame, table)


def test_multi_columns(crue):
    frame = rododori.open(crue).series("Q,Z", at=[(1, 6000)], sections=[(145, "aval")], columns="multi", end=1)
    assert list(frame.columns) == [("Q", "1_6000"), ("Q", "aval"), ("Z", "1_6000"), ("Z", "aval")]
    assert frame.columns.names == ["variable", "place"]
    assert frame["Q"]["aval"].dtype == np.float32


@pytest.mark.parametrize(
    "kwargs, args",
    [
        (dict(var="Q", at=[(9, 0)]), ["--var", "Q", "--at", "9:0"]),
        (dict(var="Q", at=[(1, -50)]), ["--var", "Q", "--at", "1:-50"]),
        (dict(var="Q", sections=[99999]), ["--var", "Q", "--section", "99999"]),
        (dict(var="C", at=[(1, 6000)]), ["--var", "C", "--at", "1:6000"]),
        (dict(var="W", at=[(1, 6000)]), ["--var", "W", "--at", "1:6000"]),
    ],
    ids=["reach", "pk outside", "section", "no concentrations", "letter not stored"],
)
def test_refusals_are_the_command_line_messages(crue, cli, kwargs, args):
    cli.refuses_alike(rododori.RequestRefused, lambda: rododori.open(crue).series(**kwargs), "series", crue, *args)


@pytest.mark.parametrize(
    "kwargs",
    [
        dict(var="QZ", at=[(1, 6000)]),
        dict(var="Q"),
        dict(var="Q", at=[(1, 6000)], start=5, end=4),
        dict(var="Q", at=[(1, 6000, "a b")]),
        dict(var="Q", at=[(1, 6000, "x"), (1, 7000, "x")]),
        dict(var="Q", at=[(1, 6000)], start="2024-01-15T06:00"),
        dict(var="Q", at=[(1, 6000)], columns="wide"),
    ],
    ids=["two letters in one", "no place", "start after end", "name with a blank", "one name two places",
         "a date without t0", "columns"],
)
def test_bad_arguments(crue, kwargs):
    with pytest.raises(rododori.BadArgument):
        rododori.open(crue).series(**kwargs)


def test_values_are_the_engine_arrays(crue):
    frame = rododori.open(crue).series("Q,Z", at=[(1, 6000), (3, 15000)])
    # One float32 block: the vector the engine filled, owned by a capsule, not a copy.
    assert len(frame._mgr.blocks) == 1
    values = frame._mgr.blocks[0].values
    assert values.dtype == np.float32
    while isinstance(values.base, np.ndarray):
        values = values.base
    assert type(values.base).__name__ == "PyCapsule"


def test_threads_read_side_by_side(crue, odd_run):
    # The pass runs with the interpreter released: calls in threads give what
    # they give one after the other.
    from concurrent.futures import ThreadPoolExecutor

    calls = [(crue, dict(var="Q,Z", at=[(1, 6000), (3, 15000)])), (odd_run, dict(var="Z,C", at=[(2, 100)])),
             (crue + "8", dict(var="V", sections=[145, 20]))] * 4
    alone = [rododori.open(base).series(**kwargs) for base, kwargs in calls]
    with ThreadPoolExecutor(4) as pool:
        together = list(pool.map(lambda c: rododori.open(c[0]).series(**c[1]), calls))
    for a, b in zip(alone, together):
        pd.testing.assert_frame_equal(a, b)
