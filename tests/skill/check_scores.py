"""The scores of a model against observations, computed again with numpy.

    check_scores.py cases SKILL_CASES_EXE
        runs the program, which writes a table of cases (inputs, pairs and
        scores as rododori's analysis gives them), pairs the inputs again and
        scores them with numpy, and checks what each case is there to show.
    check_scores.py command RODODORI_EXE RUN_DIR ARGS...
        runs `rododori skill` with ARGS in RUN_DIR in CSV and in JSON, checks
        that the two give the same scores, and scores the JSON's pairs with
        numpy.

Exits 1 with what differs. Debian's numpy (/usr/bin/python3).
"""
import csv
import io
import json
import math
import subprocess
import sys

import numpy as np

HOUR = 3600.0
COLUMNS = ["mean_obs", "mean_model", "bias", "rel_bias", "mae", "rmse", "r", "nse", "kge", "kge_r", "kge_alpha",
           "kge_beta", "peak_obs", "peak_model", "peak_diff", "peak_diff_pct", "peak_hours_diff", "volume_obs",
           "volume_model", "volume_diff_pct"]
failures = []


def fail(where, message):
    failures.append(f"{where}: {message}")


def close(a, b, scale=1.0):
    if a is None or b is None:
        return a is None and b is None
    return math.isclose(a, b, rel_tol=1e-9, abs_tol=1e-9 * max(1.0, scale))


def model_at(xp, fp, x):
    """The model at x: its stored value on a stored date (the first of a date
    stored twice), linear between the two around it; None outside or next to
    a value that is not a number."""
    if len(xp) == 0 or x < xp[0] or x > xp[-1]:
        return None
    i = int(np.searchsorted(xp, x, side="left"))
    if xp[i] == x:
        v = fp[i]
    else:
        w = (x - xp[i - 1]) / (xp[i] - xp[i - 1])
        v = fp[i - 1] + w * (fp[i] - fp[i - 1])
    return None if not np.isfinite(v) else float(v)


def pair(obs_hours, obs_values, model_hours, model_values, from_hours, to_hours):
    xp = np.array(model_hours, dtype=float) * HOUR
    fp = np.array([np.nan if v is None else v for v in model_values], dtype=float)
    t, o, m, outside, missing = [], [], [], 0, 0
    for h, v in zip(obs_hours, obs_values):
        if (from_hours is not None and h < from_hours) or (to_hours is not None and h > to_hours):
            continue
        x = h * HOUR
        if len(xp) == 0 or x < xp[0] or x > xp[-1]:
            outside += 1
            continue
        mv = model_at(xp, fp, x)
        if v is None or mv is None:
            missing += 1
            continue
        t.append(x)
        o.append(v)
        m.append(mv)
    return np.array(t), np.array(o), np.array(m), outside, missing


def scores(t, o, m, volumes):
    """numpy's own: population standard deviations, corrcoef, trapz."""
    s = dict.fromkeys(COLUMNS)
    n = len(o)
    if n == 0:
        return s
    s["mean_obs"], s["mean_model"] = float(np.mean(o)), float(np.mean(m))
    s["bias"] = float(np.mean(m - o))
    s["rel_bias"] = s["bias"] / s["mean_obs"] if s["mean_obs"] != 0 else None
    s["mae"] = float(np.mean(np.abs(m - o)))
    s["rmse"] = float(np.sqrt(np.mean((m - o) ** 2)))
    s["kge_beta"] = s["mean_model"] / s["mean_obs"] if s["mean_obs"] != 0 else None
    io_, im = int(np.argmax(o)), int(np.argmax(m))
    s["peak_obs"], s["peak_model"] = float(o[io_]), float(m[im])
    s["peak_diff"] = s["peak_model"] - s["peak_obs"]
    s["peak_diff_pct"] = 100 * s["peak_diff"] / s["peak_obs"] if s["peak_obs"] != 0 else None
    s["peak_hours_diff"] = (t[im] - t[io_]) / HOUR
    if n >= 2:
        so, sm = float(np.std(o)), float(np.std(m))
        if so > 0:
            s["nse"] = float(1 - np.sum((m - o) ** 2) / np.sum((o - np.mean(o)) ** 2))
            s["kge_alpha"] = sm / so
            if sm > 0:
                s["r"] = s["kge_r"] = float(np.corrcoef(o, m)[0, 1])
        if s["r"] is not None and s["kge_beta"] is not None:
            s["kge"] = float(1 - np.sqrt((s["r"] - 1) ** 2 + (s["kge_alpha"] - 1) ** 2 + (s["kge_beta"] - 1) ** 2))
        if volumes:
            s["volume_obs"], s["volume_model"] = float(np.trapz(o, t)), float(np.trapz(m, t))
            if s["volume_obs"] != 0:
                s["volume_diff_pct"] = 100 * (s["volume_model"] - s["volume_obs"]) / s["volume_obs"]
    return s


def compare(where, mine, theirs):
    for k in COLUMNS:
        # Volumes are large sums: compared relative to themselves.
        if not close(mine[k], theirs.get(k), abs(mine[k]) if mine[k] is not None and k.startswith("volume") else 1.0):
            fail(where, f"{k}: numpy {mine[k]}, rododori {theirs.get(k)}")


# What each case is there to show, besides agreeing with numpy.
def expectations(case):
    name = case["name"]
    got = case["scores"]
    if name == "model_equals_observations":
        for k, v in (("nse", 1.0), ("kge", 1.0), ("rmse", 0.0), ("r", 1.0), ("bias", 0.0), ("volume_diff_pct", 0.0)):
            if not close(got[k], v):
                fail(name, f"{k} is {got[k]}, not {v}")
    elif name == "model_equals_observed_mean":
        if not close(got["nse"], 0.0):
            fail(name, f"nse is {got['nse']}, not 0")
        if got["r"] is not None or got["kge"] is not None:
            fail(name, "a correlation of a constant model")
    elif name == "constant_shift":
        for k, v in (("bias", 0.35), ("mae", 0.35), ("rmse", 0.35), ("r", 1.0), ("kge_alpha", 1.0)):
            if not close(got[k], v):
                fail(name, f"{k} is {got[k]}, not {v}")
        if got["volume_obs"] is not None:
            fail(name, "volumes of what is not a discharge")
    elif name == "peak_two_hours_late":
        if not close(got["peak_hours_diff"], 2.0) or not close(got["peak_diff"], 0.0):
            fail(name, f"peak {got['peak_diff']} at {got['peak_hours_diff']} h")
    elif name == "gaps_and_missing":
        if case["missing"] == 0 or case["outside"] != 0:
            fail(name, f"{case['missing']} missing, {case['outside']} outside")
    elif name == "observations_outside_the_run":
        if case["outside"] != 8 or case["missing"] != 1:
            fail(name, f"{case['outside']} outside (8 expected), {case['missing']} missing (1 expected)")
    elif name == "an_event_inside_the_run":
        if case["outside"] != 0 or min(case["pairs"]["hours"]) < 4 or max(case["pairs"]["hours"]) > 18.5:
            fail(name, "pairs outside the event")


def check_cases(exe):
    cases = json.loads(subprocess.run([exe], check=True, capture_output=True).stdout)
    if len(cases) < 7:
        fail("cases", f"only {len(cases)} cases")
    for case in cases:
        name = case["name"]
        t, o, m, outside, missing = pair(case["obs_hours"], case["obs_values"], case["model_hours"],
                                         case["model_values"], case["from_hours"], case["to_hours"])
        if list(t / HOUR) != case["pairs"]["hours"] or not np.allclose(m, case["pairs"]["modelled"], rtol=1e-12):
            fail(name, "pairs differ from numpy's")
        if (len(o), outside, missing) != (case["n"], case["outside"], case["missing"]):
            fail(name, f"numpy: {len(o)} pairs, {outside} outside, {missing} missing; rododori: "
                       f"{case['n']}, {case['outside']}, {case['missing']}")
        if case["left_out"] != outside + missing:
            fail(name, f"left_out {case['left_out']}")
        compare(name, scores(t, o, m, case["volumes"]), case["scores"])
        expectations(case)
    return len(cases)


def run(exe, cwd, args):
    r = subprocess.run([exe] + args, cwd=cwd, capture_output=True)
    if r.returncode != 0:
        sys.exit(f"FAILED: rododori {' '.join(args)}: status {r.returncode}\n{r.stderr.decode()}")
    return r.stdout.decode("utf-8")


def number(cell):
    return None if cell == "" else float(cell)


def check_command(exe, cwd, args):
    doc = json.loads(run(exe, cwd, args + ["--format", "json"]))
    rows = list(csv.DictReader(io.StringIO(run(exe, cwd, args))))
    by_key = {(r["gauge"], r["event"]): r for r in rows}
    count = 0
    for g in doc["gauges"]:
        p = g["pairs"]
        hours = np.array(p["hours"], dtype=float)
        o, m = np.array(p["observed"], dtype=float), np.array(p["modelled"], dtype=float)
        for sc in g["scores"]:
            where = f"{g['gauge']} {sc['event']}"
            row = by_key.get((g["gauge"], sc["event"]))
            if row is None:
                fail(where, "no row in the CSV")
                continue
            for k in ["n", "left_out"] + COLUMNS:
                csv_value = number(row[k])
                if not close(csv_value, sc.get(k)):
                    fail(where, f"{k}: CSV {row[k]}, JSON {sc.get(k)}")
            lo = sc["from_hours"] if sc["from_hours"] is not None else -math.inf
            hi = sc["to_hours"] if sc["to_hours"] is not None else math.inf
            inside = (hours >= lo) & (hours <= hi)
            mine = scores(hours[inside] * HOUR, o[inside], m[inside], g["variable"] == "Q")
            compare(where, mine, sc)
            if int(inside.sum()) != sc["n"]:
                fail(where, f"{int(inside.sum())} pairs in the JSON's span, n {sc['n']}")
            count += 1
    if count != len(rows):
        fail("command", f"{len(rows)} rows in the CSV, {count} in the JSON")
    return count


def main():
    mode = sys.argv[1]
    if mode == "cases":
        checked = check_cases(sys.argv[2])
    elif mode == "command":
        checked = check_command(sys.argv[2], sys.argv[3], sys.argv[4:])
    else:
        sys.exit("FAILED: unknown mode " + mode)
    if failures:
        sys.exit("FAILED:\n  " + "\n  ".join(failures))
    print(f"{checked} case(s) agree with numpy")


main()
