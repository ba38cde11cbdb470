"""The run: its network, its catalogue (info --json), and how a run that
cannot be read, or only in part, is told."""
import json

import numpy as np
import pytest

import rododori


def test_info_is_info_json(crue, odd_run, cli):
    for base in (crue, odd_run):
        assert rododori.open(base).info() == json.loads(cli.ok("info", base, "--json").stdout)


def test_network(crue, cli):
    run = rododori.open(crue + ".REP")
    info = json.loads(cli.ok("info", crue, "--json").stdout)
    reaches = info["files"][0]["reaches"]
    assert list(run.reaches.index) == [r["reach"] for r in reaches]
    assert list(run.reaches["first_section"]) == [r["first_section"] for r in reaches]
    sections = run.sections
    assert list(sections.columns) == ["reach", "section", "pk"]
    assert len(sections) == info["files"][0]["sections"]
    for r in reaches:
        mine = sections[sections["reach"] == r["reach"]]
        np.testing.assert_array_equal(mine["pk"].to_numpy(), np.float32(r["pk"]))
    assert run.results_file.endswith("crue.bin") and run.concentrations_file is None and not run.long_dates


def test_variables(odd_run, cli):
    run = rododori.open(odd_run)
    info = json.loads(cli.ok("info", odd_run, "--json").stdout)
    expected = [(v["variable"], v["records"], v["first_hours"], v["last_hours"], v["max_step_hours"], f["file"])
                for f in info["files"] for v in f["variables"]]
    got = run.variables
    assert list(zip(got["letter"], got["records"], got["first_hours"], got["last_hours"], got["max_step_hours"],
                    got["file"])) == expected
    assert list(got.loc[got["letter"] == "Q", "unit"]) == ["m3/s"]


def test_run_not_found(tmp_path, cli):
    base = tmp_path / "absent"
    cli.refuses_alike(rododori.RunNotFound, lambda: rododori.open(base), "info", base)


def test_corrupt_results(corrupt_run, cli):
    raised = cli.refuses_alike(rododori.CorruptResults, lambda: rododori.open(corrupt_run), "series", corrupt_run,
                               "--var", "Q", "--at", "1:6000")
    assert isinstance(raised, rododori.Error)


def test_cut_run_warns_and_gives_what_was_read(cut_run, cli):
    args = ["--var", "Q,Z", "--at", "1:6000"]
    told = cli.warnings("series", cut_run, *args)
    table = cli.csv("series", cut_run, *args, status=4)
    with pytest.warns(rododori.PartialRunWarning) as caught:
        frame = rododori.open(cut_run).series("Q,Z", at=[(1, 6000)])
    assert [str(w.message) for w in caught] == told
    assert frame.attrs["partial"]
    np.testing.assert_array_equal(frame.index.to_numpy(), table["hours"].to_numpy())
    np.testing.assert_array_equal(frame["Z_1_6000"].to_numpy(), table["Z_1_6000"].to_numpy())

    with pytest.warns(rododori.PartialRunWarning):
        profile = rododori.open(cut_run).profile("Z", reach=1, times=["last"])
    np.testing.assert_array_equal(profile["Z_last"].to_numpy(),
                                  cli.csv("profile", cut_run, "--var", "Z", "--reach", "1", "--time", "last",
                                          status=4)["Z_last"].to_numpy())
    with pytest.warns(rododori.PartialRunWarning):
        assert rododori.open(cut_run).info() == json.loads(cli.ok("info", cut_run, "--json", status=4).stdout)


def test_run_travels_by_its_base(crue):
    import pickle

    run = pickle.loads(pickle.dumps(rododori.open(crue)))
    assert run.base == crue
