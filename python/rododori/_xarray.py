"""Results as xarray Datasets."""
import numpy as np
import xarray as xr


def _units(attrs, unit):
    if unit is not None and unit == unit:
        attrs["units"] = unit
    return attrs


def series_dataset(frame):
    """Dimensions time x place; a variable per letter; per place its reach,
    Pk asked, section and the section's Pk."""
    curves = frame.attrs["curves"]
    t0 = frame.attrs["t0"]
    hours = frame.attrs["hours"]
    coords = {"hours": ("time", hours, {"units": "h", "long_name": "heures depuis le temps 0"})}
    coords["time"] = ("time", frame.index.values if t0 is not None else hours)
    values = frame.to_numpy(copy=False) if hasattr(frame, "to_numpy") else frame.values
    variables = {}
    places = None
    for letter in dict.fromkeys(curves["variable"]):
        mine = curves[curves["variable"] == letter]
        positions = [curves.index.get_loc(c) for c in mine["column"]]
        if places is None:
            places = mine
            coords["place"] = ("place", [c[2:] for c in mine["column"]])
            coords["reach"] = ("place", mine["reach"].to_numpy(np.int32))
            coords["pk"] = ("place", mine["pk"].to_numpy(np.float32), {"long_name": "Pk demande"})
            coords["section"] = ("place", mine["section"].to_numpy(np.int32))
            coords["section_pk"] = ("place", mine["section_pk"].to_numpy(np.float32), {"long_name": "Pk de la section"})
        attrs = _units({"long_name": letter}, mine["unit"].iloc[0])
        variables[letter] = (("time", "place"), values[:, positions], attrs)
        if letter == "Q":
            variables["volume"] = ("place", mine["volume"].to_numpy(np.float64), {"units": "m3"})
    ds = xr.Dataset(variables, coords=coords)
    ds.attrs["run"] = frame.attrs["run"]
    if t0 is not None:
        ds.attrs["t0"] = str(t0)
    return ds


def profile_dataset(frame):
    """Dimension section; coordinates reach, pk (and distance); a variable
    per column of values, with its date or window."""
    curves = frame.attrs["curves"]
    coords = {
        "section": ("section", frame.index.to_numpy(np.int32)),
        "reach": ("section", frame["reach"].to_numpy(np.int32)),
        "pk": ("section", frame["pk"].to_numpy(np.float32)),
    }
    if "distance" in frame.columns:
        coords["distance"] = ("section", frame["distance"].to_numpy(np.float64))
    variables = {}
    for _, c in curves.iterrows():
        name = c["column"]
        attrs = _units({"long_name": name}, c["unit"])
        if c["kind"] == "profile":
            attrs["hours"] = c["hours"]
            attrs["method"] = c["method"]
        else:
            attrs["cell_methods"] = "time: maximum" if c["kind"] == "max" else "time: minimum"
            variables[name + "_hours"] = ("section", frame[name + "_hours"].to_numpy(), {"units": "h"})
            if name + "_time" in frame.columns:
                variables[name + "_time"] = ("section", frame[name + "_time"].to_numpy())
        variables[name] = ("section", frame[name].to_numpy(), attrs)
    ds = xr.Dataset(variables, coords=coords)
    ds.attrs["run"] = frame.attrs["run"]
    return ds
