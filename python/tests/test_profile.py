"""run.profile against the command line's profile table and JSON."""
import json

import numpy as np
import pandas as pd
import pytest

import rododori

# (run, python arguments, command line arguments)
CASES = {
    "dates and envelopes": (
        "crue", dict(var="Z,Q", reach=3, times=[24, 1.5, "first", "last"], envelope="both", start=2, end=40),
        ["--var", "Z,Q", "--reach", "3", "--time", "24", "--time", "1.5", "--time", "first", "--time", "last",
         "--max", "--min", "--from", "2", "--to", "40"]),
    "interpolated date, eight-byte dates": ("crue8", dict(var="V", reach=1, times=[10.25]),
                                            ["--var", "V", "--reach", "1", "--time", "10.25"]),
    "a path of reaches": ("crue", dict(var="Z", reach=[1, 3], times=[12], envelope="max"),
                          ["--var", "Z", "--reach", "1,3", "--time", "12", "--max"]),
    "Pk decreasing, concentrations in their own file": (
        "odd", dict(var="Q,C", reach=1, times=["last", 1], envelope="min"),
        ["--var", "Q,C", "--reach", "1", "--time", "last", "--time", "1", "--min"]),
    "Pk back and forth, NaN": ("odd", dict(var="Q", reach=[2, 1], times=[2], envelope="max"),
                               ["--var", "Q", "--reach", "2,1", "--time", "2", "--max"]),
}


@pytest.fixture
def runs(crue, odd_run):
    return {"crue": crue, "crue8": crue + "8", "odd": odd_run}


@pytest.mark.parametrize("case", CASES)
def test_profile_is_the_command_line_table(case, runs, cli):
    run, kwargs, args = CASES[case]
    base = runs[run]
    frame = rododori.open(base).profile(**kwargs)
    table = cli.csv("profile", base, *args)
    assert frame.index.name == "section"
    np.testing.assert_array_equal(frame.index.to_numpy(), table["section"].to_numpy())
    assert list(frame.columns) == [c for c in table.columns if c != "section"]
    for c in table.columns.drop("section"):
        if c == "pk":
            np.testing.assert_array_equal(frame[c].to_numpy(), table[c].to_numpy(np.float32))
        else:
            np.testing.assert_array_equal(frame[c].to_numpy(), table[c].to_numpy(), err_msg=c)
    for c in frame.columns:
        if c not in ("reach", "pk", "distance") and not c.endswith("_hours"):
            assert frame[c].dtype == np.float32, c

    document = json.loads(cli.ok("profile", base, *args, "--format", "json").stdout)
    curves = frame.attrs["curves"]
    for p in document["profiles"]:
        mine = curves.loc[p["column"]]
        assert (mine["method"], mine["hours"], mine["records_hours"], mine["file"], mine["unit"]) == (
            p["method"], p["hours"], p["records_hours"], p["file"], p.get("unit"))
    for e in document["envelopes"]:
        for side in ("max", "min"):
            if side in e:
                mine = curves.loc[f"{e['variable']}_{side}"]
                assert (mine["records"], mine["file"]) == (e["records"], e["file"])


def test_dates_with_t0(crue, cli):
    t0 = "2024-01-15T06:00"
    frame = rododori.open(crue).profile("Z", reach=2, times=["2024-01-16T06:00"], envelope="both", t0=t0)
    table = cli.csv("profile", crue, "--var", "Z", "--reach", "2", "--time", "2024-01-16T06:00", "--max", "--min",
                    "--t0", t0)
    assert list(frame.columns) == [c for c in table.columns if c != "section"]
    for side in ("max", "min"):
        assert list(frame[f"Z_{side}_time"]) == [pd.Timestamp(t) for t in table[f"Z_{side}_time"]]
    np.testing.assert_array_equal(frame["Z_24h"].to_numpy(), table["Z_24h"].to_numpy())


@pytest.mark.parametrize(
    "kwargs, args",
    [
        (dict(var="Z", reach=3, times=[100]), ["--var", "Z", "--reach", "3", "--time", "100"]),
        (dict(var="Z", reach=7, times=[1]), ["--var", "Z", "--reach", "7", "--time", "1"]),
        (dict(var="C", reach=1, times=[1]), ["--var", "C", "--reach", "1", "--time", "1"]),
    ],
    ids=["date after the records", "reach", "no concentrations"],
)
def test_refusals(crue, cli, kwargs, args):
    cli.refuses_alike(rododori.RequestRefused, lambda: rododori.open(crue).profile(**kwargs), "profile", crue, *args)


@pytest.mark.parametrize(
    "kwargs",
    [dict(var="Z", reach=1), dict(var="Z", reach=1, times=[1], start=0), dict(var="Z", reach=[1, 1], times=[1]),
     dict(var="Z", reach=1, envelope="mean"), dict(var="Z", reach=1, times=["lats"])],
    ids=["nothing asked", "window without envelope", "reach twice", "envelope", "time text"],
)
def test_bad_arguments(crue, kwargs):
    with pytest.raises(rododori.BadArgument):
        rododori.open(crue).profile(**kwargs)


def test_hours_as_text_are_hours(crue):
    run = rododori.open(crue)
    pd.testing.assert_frame_equal(run.profile("Z", reach=1, times=["1.5e1"]), run.profile("Z", reach=1, times=[15]))
