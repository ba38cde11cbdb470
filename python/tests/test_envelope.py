"""envelope_over_runs: in this process and on a local Dask cluster of worker
processes, the same envelope; a run that fails is told and the others kept."""
import numpy as np
import pandas as pd
import pytest

import rododori


@pytest.fixture(scope="module")
def bases(generated_runs, tmp_path_factory):
    missing = str(tmp_path_factory.mktemp("none") / "absent")
    return generated_runs[:2] + [missing] + generated_runs[2:]


def profiles(bases, **kwargs):
    return [rododori.open(b).profile("Q", reach=[1, 2], envelope="max", **kwargs) for b in bases]


def test_serial_envelope(bases):
    kept = [b for b in bases if not b.endswith("absent")]
    got = rododori.envelope_over_runs(bases, "Q", [1, 2], start=2, end=30, quantiles=(0, 0.5, 1))
    each = profiles(kept, start=2, end=30)
    highest = np.vstack([p["Q_max"].to_numpy() for p in each])
    np.testing.assert_array_equal(got.index.to_numpy(), each[0].index.to_numpy())
    np.testing.assert_array_equal(got["max"].to_numpy(), highest.max(axis=0))
    best = highest.argmax(axis=0)
    assert list(got["run"]) == [kept[i] for i in best]
    hours = np.vstack([p["Q_max_hours"].to_numpy() for p in each])
    np.testing.assert_array_equal(got["max_hours"].to_numpy(), hours[best, np.arange(len(best))])
    np.testing.assert_array_equal(got["q1"].to_numpy(), highest.max(axis=0).astype(np.float64))
    np.testing.assert_array_equal(got["q0"].to_numpy(), highest.min(axis=0).astype(np.float64))
    assert (got["runs"] == len(kept)).all()
    assert len(set(got["run"])) > 1, "the fixture's runs should not all peak alike"
    assert list(got.attrs["failed"]) == [bases[2]]
    assert got.attrs["failed"][bases[2]].startswith("impossible de lire le fichier")
    assert got.attrs["runs"] == kept


def test_ties_go_to_the_first_run(generated_runs):
    twice = [generated_runs[0], generated_runs[0]]
    got = rododori.envelope_over_runs(twice, "Q", 1, t0="2024-01-15T06:00")
    assert set(got["run"]) == {generated_runs[0]}
    assert (got["max_time"] == pd.Timestamp("2024-01-15T06:00") + pd.to_timedelta(got["max_hours"], unit="h")).all()


def test_every_run_failing(tmp_path):
    got = rododori.envelope_over_runs([str(tmp_path / "a"), str(tmp_path / "b")], "Q", 1)
    assert got.empty and sorted(got.attrs["failed"]) == [str(tmp_path / "a"), str(tmp_path / "b")]


def test_other_sections_fail_that_run(generated_runs, tmp_path):
    from conftest import generate

    other = generate(tmp_path, "other", 10, 3600, sections=90)
    got = rododori.envelope_over_runs([generated_runs[0], other], "Q", 1)
    assert list(got.attrs["failed"]) == [other] and got.attrs["runs"] == [generated_runs[0]]


@pytest.fixture(scope="module")
def client():
    import distributed

    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None) as cluster:
        with distributed.Client(cluster) as c:
            yield c


@pytest.fixture(scope="module")
def mixed_bases(bases, generated_runs, tmp_path_factory):
    """Runs in batches of their own on the workers: a failure, a run of
    other sections after the first run (in a batch it opens), and the first
    run again at the end (a tie with it, across batches)."""
    from conftest import generate

    other = generate(tmp_path_factory.mktemp("other"), "other", 10, 3600, sections=90)
    return bases[:3] + [other] + bases[3:] + [generated_runs[0]]


@pytest.mark.parametrize("per_worker", [1, 3])
def test_dask_cluster_gives_the_serial_envelope(mixed_bases, client, per_worker, monkeypatch):
    import rododori.envelope

    monkeypatch.setattr(rododori.envelope, "_BATCHES_PER_WORKER", per_worker)
    spread = rododori.envelope_over_runs(mixed_bases, "Q", [1, 2], start=2, end=30, client=client)
    serial = rododori.envelope_over_runs(mixed_bases, "Q", [1, 2], start=2, end=30)
    pd.testing.assert_frame_equal(spread, serial)
    assert spread.attrs == serial.attrs
    assert list(serial.attrs["failed"]) == [mixed_bases[2], mixed_bases[3]]
    assert serial.attrs["runs"] == [b for b in mixed_bases if b not in mixed_bases[2:4]]
    assert len(set(serial["run"])) > 1


def test_quantiles_are_numpys():
    import warnings

    from rododori.envelope import _quantiles

    values = np.array([[1, np.nan, 5, np.nan, 2], [3, np.nan, 5, 7, 2], [2, np.nan, 5, np.nan, np.nan],
                       [10, np.nan, 5, np.nan, 4]], dtype=np.float32)
    qs = [0, 0.1, 0.5, 0.75, 1]
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", RuntimeWarning)
        expected = [np.nanquantile(values.astype(np.float64), q, axis=0) for q in qs]
    for q, got, want in zip(qs, _quantiles(values, qs), expected):
        np.testing.assert_array_equal(got, want, err_msg=str(q))
