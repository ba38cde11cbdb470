"""to_xarray() and as_xarray=True: the same values, with places, sections and units."""
import numpy as np
import pandas as pd

import rododori


def test_series_dataset(crue):
    run = rododori.open(crue)
    frame = run.series("Q,Z", at=[(1, 6000), (3, 15000, "aval")], end=3, t0="2024-01-15T06:00")
    ds = frame.to_xarray()
    assert dict(ds.sizes) == {"time": len(frame), "place": 2}
    assert list(ds["place"].values) == ["1_6000", "aval"]
    assert list(ds["reach"].values) == [1, 3] and list(ds["section"].values) == list(frame.curves["section"][:2])
    assert ds["Q"].attrs["units"] == "m3/s" and ds["Z"].attrs["units"] == "m"
    assert ds["Q"].dtype == np.float32
    np.testing.assert_array_equal(ds["Q"].sel(place="aval").values, frame["Q_aval"].to_numpy())
    np.testing.assert_array_equal(ds["time"].values, frame.index.values)
    np.testing.assert_array_equal(ds["volume"].values, frame.curves["volume"][:2].to_numpy())
    as_dataset = run.series("Q,Z", at=[(1, 6000), (3, 15000, "aval")], end=3, t0="2024-01-15T06:00",
                            as_xarray=True)
    assert as_dataset.identical(ds)


def test_series_dataset_in_hours_and_a_letter_without_unit(odd_run):
    ds = rododori.open(odd_run).series("C", at=[(1, 0)]).to_xarray()
    assert "units" not in ds["C"].attrs
    assert ds["hours"].values.tolist() == ds["time"].values.tolist() == [0.5, 1.0, 2.5]


def test_profile_dataset(crue):
    frame = rododori.open(crue).profile("Z", reach=[1, 3], times=[24], envelope="max", t0="2024-01-15T06:00")
    ds = frame.to_xarray()
    assert dict(ds.sizes) == {"section": len(frame)}
    for name in ("reach", "pk", "distance"):
        np.testing.assert_array_equal(ds[name].values, frame[name].to_numpy())
    np.testing.assert_array_equal(ds["Z_24h"].values, frame["Z_24h"].to_numpy())
    np.testing.assert_array_equal(ds["Z_max"].values, frame["Z_max"].to_numpy())
    assert ds["Z_max"].attrs["units"] == "m" and ds["Z_max"].attrs["cell_methods"] == "time: maximum"
    assert ds["Z_24h"].attrs["method"] == "exact"
    assert pd.Timestamp(ds["Z_max_time"].values[0]) == frame["Z_max_time"].iloc[0]


def test_derived_frames_are_plain(crue):
    frame = rododori.open(crue).series("Q", at=[(1, 6000)])
    assert type(frame.head()) is pd.DataFrame
