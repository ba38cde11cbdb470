"""Reads back the NetCDF files of compare and holds them against the CSV of
the same call: the reference's values, the scenario's, their differences, how
each section was matched, and both runs named in the global attributes.

    read_back_compare.py EXE MAKE_ODD_RUN WORK_DIR

Run with Debian's own interpreter (/usr/bin/python3), which sees
python3-netcdf4.
"""
import csv
import io
import math
import os
import shutil
import subprocess
import sys

import netCDF4

from read_back_common import FILL_FLOAT, check, finish, run

FILL_DOUBLE = 9.9692099683868690e+36
T0 = ["--t0", "2024-01-15T06:00"]
CASES = {
    "profile": ["compare", "profile", "odd", "scen", "--var", "Z", "--reach", "1,2", "--time", "1", "--max"],
    "series": ["compare", "series", "odd", "scen", "--var", "Z,Q", "--at", "1:300", "--at", "2:100"],
}

def same(cell, value, fill):
    """A CSV cell and a NetCDF value: empty is the fill value."""
    if cell == "":
        return value == fill
    return value != fill and (math.isnan(value) if cell == "NaN" else float(cell) == float(value))


def main():
    exe, make_odd_run, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    subprocess.run([make_odd_run, work], check=True)
    for name, args in CASES.items():
        rows = list(csv.DictReader(io.StringIO(run(exe, work, args + T0))))
        run(exe, work, args + T0 + ["--format", "netcdf", "-o", name + ".nc"])
        d = netCDF4.Dataset(os.path.join(work, name + ".nc"))
        d.set_auto_mask(False)
        check(d.getncattr("reference_results_file") == "odd.bin",
              f"{name}: reference_results_file {d.getncattr('reference_results_file')}")
        check(d.getncattr("scenario_results_file") == "scen.bin", f"{name}: scenario_results_file")
        check(d.getncattr("scenario_run") == "scen" and d.getncattr("reference_run") == "odd", f"{name}: runs")
        if name == "profile":
            check(len(d.dimensions["section"]) == len(rows), f"profile: {len(d.dimensions['section'])} sections")
            for i, r in enumerate(rows):
                check(str(d["matched"][i]) == r["matched"], f"profile row {i}: matched")
                check(same(r["gap"], d["gap"][i], FILL_DOUBLE), f"profile row {i}: gap")
                for col in ["Z_1h", "Z_max"]:
                    check(same(r[col + "_ref"], d[col + "_ref"][i], FILL_FLOAT), f"profile row {i}: {col}_ref")
                    for side in ["_scen", "_diff"]:
                        check(same(r[col + side], d[col + side][i], FILL_DOUBLE), f"profile row {i}: {col}{side}")
                    check(str(d[col + "_change"][i]) == r[col + "_change"], f"profile row {i}: {col}_change")
                check(same(r["Z_max_hours_diff"], d["Z_max_hours_diff"][i], FILL_DOUBLE), f"profile row {i}: hours diff")
            check("standard_name" not in d["Z_max_diff"].ncattrs(), "a difference has no standard name")
            check(d["Z_max_diff"].getncattr("units") == "m", "a difference keeps its unit")
        else:
            check(len(d.dimensions["time"]) == len(rows), f"series: {len(d.dimensions['time'])} dates")
            names = [str(n) for n in d["station_name"][:]]
            check(names == ["1:300", "2:100"], f"series: stations {names}")
            for i, r in enumerate(rows):
                check(float(r["hours"]) == d["time"][i], f"series row {i}: time")
                for letter in "ZQ":
                    for s, place in enumerate(["1_300", "2_100"]):
                        col = f"{letter}_{place}"
                        check(same(r[col + "_ref"], d[letter + "_ref"][s, i], FILL_FLOAT), f"series row {i}: {col}_ref")
                        for side in ["_scen", "_diff"]:
                            check(same(r[col + side], d[letter + side][s, i], FILL_DOUBLE), f"series row {i}: {col}{side}")
        d.close()
    finish("compare read back: every value as in the CSV")


main()
