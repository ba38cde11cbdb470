"""The pairs of `rododori skill --format netcdf` read back with netCDF4: a
CF contiguous ragged array of time series whose stations, row sizes, dates
and values are the JSON document's pairs.

    read_back_pairs.py RODODORI_EXE RUN_DIR WORK_DIR ARGS...
"""
import json
import os
import subprocess
import sys

import netCDF4
import numpy as np

exe, run_dir, work = sys.argv[1], sys.argv[2], sys.argv[3]
args = sys.argv[4:]
os.makedirs(work, exist_ok=True)
nc_path = os.path.join(work, "pairs.nc")
subprocess.run([exe] + args + ["--format", "netcdf", "-o", nc_path], cwd=run_dir, check=True)
doc = json.loads(subprocess.run([exe] + args + ["--format", "json"], cwd=run_dir, check=True,
                                capture_output=True).stdout)

failures = []


def check(ok, message):
    if not ok:
        failures.append(message)


with netCDF4.Dataset(nc_path) as nc:
    nc.set_auto_mask(True)
    check(nc.featureType == "timeSeries", "featureType " + nc.featureType)
    check(nc.Conventions == "CF-1.8", "Conventions")
    check(nc["row_size"].sample_dimension == "obs", "row_size has no sample_dimension obs")
    check(nc["time"].units == "hours since " + doc["t0"].replace("T", " "), "time units " + nc["time"].units)
    names = list(nc["station_name"][:])
    sizes = nc["row_size"][:]
    check(names == [g["gauge"] for g in doc["gauges"]], f"stations {names}")
    check(int(sizes.sum()) == nc.dimensions["obs"].size, "row sizes do not add up to obs")
    start = 0
    for g, size in zip(doc["gauges"], sizes):
        p = g["pairs"]
        end = start + int(size)
        check(int(size) == len(p["hours"]), f"{g['gauge']}: {size} pairs, {len(p['hours'])} in the JSON")
        check(np.array_equal(nc["time"][start:end], p["hours"]), g["gauge"] + ": dates")
        letter = g["variable"]
        check(np.array_equal(nc[letter + "_observed"][start:end], p["observed"]), g["gauge"] + ": observed")
        check(np.array_equal(nc[letter + "_modelled"][start:end], p["modelled"]), g["gauge"] + ": modelled")
        for other in {h["variable"] for h in doc["gauges"]} - {letter}:
            check(nc[other + "_observed"][start:end].mask.all(), f"{g['gauge']}: {other} values where it has none")
        start = end

if failures:
    sys.exit("FAILED:\n  " + "\n  ".join(failures))
print(f"{len(doc['gauges'])} stations read back")
