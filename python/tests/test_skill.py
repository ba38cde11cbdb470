"""rododori.skill against the command line's skill: the same pairs and scores
for observations given as a DataFrame or as its CSV."""
import io

import numpy as np
import pandas as pd
import pytest

import rododori
from conftest import EXAMPLE


@pytest.fixture(scope="module")
def observed(crue):
    """Gauges read off the grid of the run's dates, a little off its values,
    with a missing value and a date after the run's last."""
    run = rododori.open(crue)
    hours = np.arange(0.25, 50.0, 0.75)
    frame = {}
    for letter, places in (("Q", [(1, 6000, "pont"), (3, 15000, "aval")]), ("Z", [(1, 6000, "pont")])):
        model = run.series(letter, at=places)
        for column, name in zip(model.columns, [p[2] for p in places]):
            values = np.interp(hours, model.index.to_numpy(), model[column].to_numpy(np.float64))
            values = values * (1.0 + 0.03 * np.sin(hours)) + (0.5 if letter == "Z" else 0.0)
            values[5] = np.nan
            frame[name if letter == "Q" else f"Z_{name}"] = np.round(values, 3)
    return pd.DataFrame(frame, index=pd.Index(hours, name="hours"))


def cli_scores(cli, base, table, tmp_path, *args):
    path = tmp_path / "obs.csv"
    table.to_csv(path, na_rep="")
    text = cli.ok("skill", base, "--obs", path, *args).stdout
    return pd.read_csv(io.StringIO(text), float_precision="round_trip", keep_default_na=False, na_values=[""])


def same_scores(frame, table):
    assert list(frame.columns) == list(table.columns)
    assert list(frame["gauge"]) == list(table["gauge"]) and list(frame["event"]) == list(table["event"])
    for c in frame.columns[2:]:
        np.testing.assert_array_equal(frame[c].to_numpy(np.float64), table[c].to_numpy(np.float64), err_msg=c)


def test_discharges_with_events(crue, cli, observed, tmp_path):
    gauges = observed[["pont", "aval"]]
    frame = rododori.skill(crue, gauges, "Q", at=[(1, 6000, "pont"), (3, 15000, "aval")], start=2, end=45,
                           events=[(5, 20, "crue1"), (20, 30)])
    table = cli_scores(cli, crue, gauges, tmp_path, "--var", "Q", "--at", "1:6000=pont", "--at", "3:15000=aval",
                       "--from", "2", "--to", "45", "--event", "5,20=crue1", "--event", "20,30")
    same_scores(frame, table)
    assert frame.attrs["gauges"].loc["pont", "section"] == 141


def test_levels_with_a_datum_and_dates(crue, cli, observed, tmp_path):
    t0 = "2024-01-15T06:00"
    gauges = observed[["Z_pont", "pont"]].rename(columns={"pont": "Q_pont"})
    dated = gauges.set_axis(pd.Timestamp(t0) + pd.to_timedelta(gauges.index, unit="h"), axis=0)
    dated.index.name = "time"
    frame = rododori.skill(crue, dated, "Z,Q", at=[(1, 6000, "pont")], datum={"pont": -0.5}, t0=t0)
    table = cli_scores(cli, crue, dated, tmp_path, "--var", "Z,Q", "--at", "1:6000=pont", "--datum", "pont=-0.5",
                       "--t0", t0)
    same_scores(frame, table)
    assert frame.attrs["undefined"][("Z_pont", "all")] == {}


@pytest.mark.parametrize(
    "kwargs",
    [dict(at=[(1, 6000)]), dict(at=[(1, 6000, "absent")]), dict(at=[(1, 6000, "pont")], datum={"pont": 1}),
     dict(at=[(1, 6000, "pont")], events=[(20, 10)])],
    ids=["no name", "no such column", "datum without Z", "event backwards"],
)
def test_bad_arguments(crue, observed, kwargs):
    with pytest.raises(rododori.BadArgument):
        rododori.skill(crue, observed, "Q", **kwargs)


def test_refusal_of_the_run(crue, observed):
    with pytest.raises(rododori.RequestRefused):
        rododori.skill(crue, observed, "Q", at=[(9, 0, "pont")])


def example_gauges(observed, tmp_path):
    """examples/crue/gauges.csv as the command line reads it, and as a
    DataFrame: dated rows, its marks of a missing value as NaN, without its
    column of remarks."""
    table = pd.read_csv(EXAMPLE / "gauges.csv", na_values=["-9999"], keep_default_na=True)
    table.index = pd.DatetimeIndex(pd.to_datetime(table.pop("time")), name="time")
    return table.drop(columns="remarque"), EXAMPLE / "gauges.csv"


def written(frame, tmp_path):
    path = tmp_path / "obs.csv"
    frame.to_csv(path, na_rep="")
    return frame, path


def constant_gauge(observed, tmp_path):
    """A gauge that never moves from 0: no spread, no mean, no peak, no volume."""
    return written(observed[["pont"]].assign(pont=0.0), tmp_path)


def observed_gauge(observed, tmp_path):
    return written(observed[["pont"]], tmp_path)


EXAMPLE_T0 = ["--t0", "2024-03-10T00:00", "--var", "Q,Z"]
EXAMPLE_KW = dict(t0="2024-03-10T00:00", var="Q,Z")


@pytest.mark.parametrize(
    "run, gauges, args, kwargs, lines",
    [
        ("crue", example_gauges, EXAMPLE_T0 + ["--at", "1:6000=Amont", "--at", "3:15000=Aval", "--datum", "Aval=+0.35"],
         dict(EXAMPLE_KW, at=[(1, 6000, "Amont"), (3, 15000, "Aval")], datum={"Aval": 0.35}), 0),
        # One pair in the first event, none in the second (after the run).
        ("crue", example_gauges, EXAMPLE_T0 + ["--at", "1:6000=Amont", "--event", "2024-03-10T01:00,2024-03-10T01:30",
                                               "--event", "2024-03-12T00:30,2024-03-12T02:00=tard"],
         dict(EXAMPLE_KW, at=[(1, 6000, "Amont")],
              events=[("2024-03-10T01:00", "2024-03-10T01:30"), ("2024-03-12T00:30", "2024-03-12T02:00", "tard")]),
         4),
        # One line per reason.
        ("crue", constant_gauge, ["--var", "Q", "--at", "1:6000=pont"], dict(var="Q", at=[(1, 6000, "pont")]), 4),
        ("cut_run", observed_gauge, ["--var", "Q", "--at", "1:6000=pont", "--to", "20"],
         dict(var="Q", at=[(1, 6000, "pont")], end=20), 1),
    ],
    ids=["example", "one pair and none", "constant gauge", "partial run"],
)
def test_warnings_are_the_command_lines(request, observed, cli, tmp_path, run, gauges, args, kwargs, lines):
    """The lines of the command line's standard error after its
    "rododori : attention : " prefix, warned one by one in the same order."""
    import warnings

    base = request.getfixturevalue(run)
    frame, path = gauges(observed, tmp_path)
    expected = cli.warnings("skill", base, "--obs", path, *args)
    assert len(expected) == lines, expected
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        scores = rododori.skill(base, frame, **kwargs)
    told = [str(w.message) for w in caught if issubclass(w.category, rododori.RododoriWarning)]
    assert told == expected
    assert scores.attrs["warnings"] == expected
    partial = [str(w.message) for w in caught if issubclass(w.category, rododori.PartialRunWarning)]
    assert (run == "cut_run") == bool(partial)
