"""Reads back the NetCDF files of the example run and holds them against the
CSV of the same call: dimensions, coordinates, attributes, units, fill values
and every value; the header that `ncdump -h` prints is compared with a
golden file, its history line left out (it holds the call as typed).

    read_back.py EXE RUN_DIR WORK_DIR GOLDEN_DIR CASE

Run with Debian's own interpreter (/usr/bin/python3), which sees
python3-netcdf4. RODODORI_GOLDEN_UPDATE set writes the golden file instead.
"""
import csv
import math
import os
import shutil
import subprocess
import sys

import netCDF4
import numpy as np

from read_back_common import FILL_FLOAT, check, finish, run

T0 = {"series": "2024-01-15T06:00", "odd_series": "2024-01-15T06:00", "profile": "2024-01-15 06:00+01:00", "profile_path": "2024-02-28T12:00Z",
      "summary": "1969-12-31T20:00-03:30"}
UNITS = {"series": "hours since 2024-01-15 06:00:00", "odd_series": "hours since 2024-01-15 06:00:00", "profile": "hours since 2024-01-15 06:00:00 +01:00",
         "profile_path": "hours since 2024-02-28 12:00:00 UTC", "summary": "hours since 1969-12-31 20:00:00 -03:30"}
CASES = {
    "series": ["series", "crue", "--var", "Q,Z,V", "--at", "1:6000", "--at", "2:1515=Aval", "--section", "145",
               "--at", "1:6000", "--from", "10", "--to", "20"],
    "profile": ["profile", "crue", "--var", "Z,Q", "--reach", "3", "--time", "24", "--time", "1.5", "--time", "last",
                "--max", "--min", "--from", "10", "--to", "30"],
    # A run whose curves a table can get wrong (tests/browser/make_odd_run.cpp):
    # concentrations in their own file at dates of their own, a date stored
    # twice, dates back in time, NaN.
    "odd_series": ["series", "odd", "--var", "Q,C,Z", "--at", "1:400", "--at", "2:100", "--at", "2:60"],
    # A path of two reaches: its sections along the distance from its first one.
    "profile_path": ["profile", "crue", "--var", "Z", "--reach", "3,1", "--time", "24", "--max"],
    # A summary of curves of two letters, dates before 1970 with an offset.
    "summary": ["series", "crue", "--var", "Q,Z", "--at", "1:6000", "--section", "145", "--from", "10", "--to", "30",
                "--summary"],
}
STANDARD = {"Z": "water_surface_height_above_reference_datum", "Q": "water_volume_transport_in_river_channel"}
CF_UNITS = {"Z": "m", "Q": "m3 s-1", "V": "m s-1"}


def as_float32(text):
    return np.float32(float(text))  # "NaN", "inf", "-inf" included


def same_value(cell, value):
    if cell == "":
        return np.ma.is_masked(value)
    if np.ma.is_masked(value):
        return False
    expected = as_float32(cell)
    return (math.isnan(expected) and math.isnan(value)) or expected == np.float32(value)


def check_letter_attributes(var, letter):
    check(var.getncattr("long_name") != "", f"{var.name}: long_name")
    if letter in STANDARD:
        check(var.getncattr("standard_name") == STANDARD[letter], f"{var.name}: standard_name")
    else:
        check("standard_name" not in var.ncattrs(), f"{var.name}: a standard_name for {letter}")
    if letter in CF_UNITS:
        check(var.getncattr("units") == CF_UNITS[letter], f"{var.name}: units")
    else:
        check("units" not in var.ncattrs(), f"{var.name}: a guessed unit")


def check_described(nc):
    # Every variable says what it is; lengths along the river are in metres.
    for var in nc.variables.values():
        check("long_name" in var.ncattrs() and var.long_name != "", f"{var.name}: long_name")
        if var.name in ("pk", "section_pk", "distance"):
            check(var.getncattr("units") == "m", f"{var.name}: units")


def check_series(nc, rows, case):
    header = list(rows[0].keys())
    columns = [c for c in header if c not in ("time", "hours")]
    check(nc.featureType == "timeSeries", "featureType")
    check(len(nc.dimensions["time"]) == len(rows), "time dimension: one per row")
    time = nc["time"]
    check(time.units == UNITS[case] and time.standard_name == "time" and time.axis == "T", "time attributes")
    check([float(r["hours"]) for r in rows] == list(time[:]), "time: the CSV's hours")
    names = list(nc["station_name"][:])
    check(nc["station_name"].cf_role == "timeseries_id", "station_name: cf_role")
    if case == "series":
        # A place asked twice is one station.
        check(names == ["1:6000", "Aval", "s145"], f"stations {names}")
        check(list(nc["reach"][:]) == [1, 2, 1] and list(nc["section"][1:]) != [], "reach per station")
        check(list(nc["pk"][:2]) == [6000.0, 1515.0], "pk per station")
    for column in columns:
        letter, place = column.split("_", 1)
        station = [n.replace(":", "_") for n in names].index(place)
        var = nc[letter]
        check(var.dimensions == ("station", "time"), f"{letter}: dimensions")
        check(var._FillValue == FILL_FLOAT, f"{letter}: _FillValue")
        check_letter_attributes(var, letter)
        values = var[station, :]
        for k, r in enumerate(rows):
            check(same_value(r[column], values[k]), f"{column} row {k}: {r[column]} against {values[k]}")


def check_profile(nc, rows, case):
    header = list(rows[0].keys())
    path = case == "profile_path"
    check(("distance" in nc.variables) == path, "distance only along a path of reaches")
    if path:
        check([float(r["distance"]) for r in rows] == list(nc["distance"][:]), "distance")
        header.remove("distance")
    check(len(nc.dimensions["section"]) == len(rows), "section dimension: one per row")
    check([int(r["section"]) for r in rows] == list(nc["section"][:]), "section numbers")
    check([as_float32(r["pk"]) for r in rows] == list(nc["pk"][:]), "pk")
    check([int(r["reach"]) for r in rows] == list(nc["reach"][:]), "reach")
    for column in header[3:]:
        letter = column[0]
        if column.endswith("_time"):
            continue  # the CSV's dates as text; the file holds their hours
        if column.endswith("_hours"):
            var = nc[column[: -len("_hours")] + "_time"]
            check(var.units == UNITS[case], f"{var.name}: units")
            values = var[:]
            for k, r in enumerate(rows):
                ok = np.ma.is_masked(values[k]) if r[column] == "" else float(r[column]) == values[k]
                check(ok, f"{column} row {k}")
            continue
        var = nc[column]
        check(var.dimensions == ("section",), f"{column}: dimensions")
        check_letter_attributes(var, letter)
        if column.endswith(("_max", "_min")):
            method = "maximum" if column.endswith("_max") else "minimum"
            check(var.cell_methods == "time: " + method, f"{column}: cell_methods")
            check(var._FillValue == FILL_FLOAT, f"{column}: _FillValue")
        else:
            when = nc[column + "_time"]
            check(when.dimensions == () and when.units == UNITS[case], f"{column}: its date")
            check("pk" in var.coordinates.split(), f"{column}: pk as coordinate")
        values = var[:]
        for k, r in enumerate(rows):
            check(same_value(r[column], values[k]), f"{column} row {k}: {r[column]} against {values[k]}")
    check(float(nc["Z_24h_time"][()]) == 24.0, "dates of the profiles")
    if not path:
        check(float(nc["Z_1.5h_time"][()]) == 1.5, "dates of the profiles")


def check_summary(nc, rows):
    check(len(nc.dimensions["curve"]) == len(rows), "curve dimension: one per row")
    for k, r in enumerate(rows):
        for name in ("column", "variable"):
            check(nc[name][k] == r[name], f"{name} row {k}")
        check(nc["unit"][k] == CF_UNITS.get(r["variable"], ""), f"unit row {k}")
        for name in ("reach", "section", "points"):
            check(int(nc[name][k]) == int(r[name]), f"{name} row {k}")
        check(same_value(r["pk"], nc["pk"][k]) and same_value(r["max"], nc["max"][k])
              and same_value(r["min"], nc["min"][k]), f"pk, max, min row {k}")
        for csv_name, nc_name in (("first_hours", "first_time"), ("last_hours", "last_time"), ("max_hours", "max_time"),
                                  ("min_hours", "min_time"), ("mean", "mean"), ("volume", "volume")):
            value = nc[nc_name][k]
            if r[csv_name] == "":
                ok = np.ma.is_masked(value)
            else:
                expected = float(r[csv_name])
                ok = not np.ma.is_masked(value) and (expected == float(value) or (math.isnan(expected) and math.isnan(value)))
            check(ok, f"{nc_name} row {k}: {r[csv_name]} against {value}")
    for name in ("first_time", "last_time", "max_time", "min_time"):
        check(nc[name].units == UNITS["summary"], f"{name}: units")
    check(nc["volume"].units == "m3" and "units" not in nc["max"].ncattrs(), "units of the figures")


def header_without_history(path):
    dump = subprocess.run(["ncdump", "-h", path], capture_output=True, check=True).stdout.decode()
    return "".join(line + "\n" for line in dump.splitlines() if not line.lstrip().startswith(":history = "))


def main():
    exe, run_dir, work, golden_dir, case = sys.argv[1:6]
    shutil.rmtree(work, ignore_errors=True)
    shutil.copytree(run_dir, work)
    args = CASES[case] + ["--t0", T0[case]]
    rows = list(csv.DictReader(run(exe, work, args).splitlines()))
    name = f"{case}.nc"
    run(exe, work, args + ["--format", "netcdf", "-o", name])
    path = os.path.join(work, name)
    with netCDF4.Dataset(path) as nc:
        nc.set_auto_mask(True)
        check(nc.Conventions == "CF-1.8", "Conventions")
        check(nc.source.startswith("rododori "), "source")
        check(nc.history == "rododori " + " ".join(a if " " not in a else f"'{a}'" for a in args + ["--format", "netcdf", "-o", name]),
              f"history {nc.history}")
        check(nc.results_file == ("odd.bin, odd_c.bin" if case == "odd_series" else "crue.bin"),
              f"results_file {nc.results_file}")
        check(nc.title != "", "title")
        check_described(nc)
        if case in ("series", "odd_series"):
            check_series(nc, rows, case)
        elif case == "summary":
            check_summary(nc, rows)
        else:
            check_profile(nc, rows, case)
    golden = os.path.join(golden_dir, f"cli.{case}.nc.cdl")
    got = header_without_history(path)
    if os.environ.get("RODODORI_GOLDEN_UPDATE"):
        with open(golden, "w") as f:
            f.write(got)
    else:
        with open(golden) as f:
            check(f.read() == got, f"ncdump -h differs from {golden}:\n{got}")
    finish()


main()
