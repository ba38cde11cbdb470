"""Speed and memory of the Python package, warm page cache.

  series DIR [RUNS]   run.series of the 100 sections spread over the network
                      x Q,Z (the sections of `many_requests FILE spread`), whole
                      run, in one process, against the engine alone
                      (build/bench/many_requests FILE spread, a whole process)
                      and the command line (build/rododori series ... -o
                      /dev/null), RUNS rounds of the three in turn after one
                      warm-up: medians and the median of the ratios; then, in
                      a fresh process, the peak resident memory of one call
                      and the size of the result's arrays.
  envelope PARENT [RUNS]
                      envelope_over_runs of Z along every reach (one path:
                      every Z value of every record is read), over every run
                      PARENT/*/<base>.REP (bench.info names them): in
                      this process, and on a LocalCluster of 2 worker processes
                      started (and warmed by one call) before the timing;
                      RUNS calls of each in turn, the medians and their ratio,
                      and the processor time of each (on the cluster: of
                      this process, and of the workers and their nannies).

DIR and PARENT hold runs made by build/bench/gen_results. Run with Debian's
interpreter and the package built: PYTHONPATH=build/python /usr/bin/python3
bench/python_bench.py ...
"""
import glob
import os
import statistics
import subprocess
import sys
import time


def info(folder):
    with open(os.path.join(folder, "bench.info")) as f:
        return dict(line.strip().split("=", 1) for line in f if "=" in line)


def warm(paths):
    for p in paths:
        with open(p, "rb") as f:
            while f.read(1 << 24):
                pass


def timed(call):
    wall, cpu = time.perf_counter(), time.process_time()
    call()
    return time.perf_counter() - wall, time.process_time() - cpu


def spread_sections(count):
    return [1 + (count - 1) * k // 99 for k in range(100)]


def series(folder, runs):
    import rododori

    i = info(folder)
    base = os.path.join(folder, i["base"])
    warm([os.path.join(folder, i["results"])])
    run = rododori.open(base)
    sections = spread_sections(int(i["sections"]))
    results_file = os.path.join(folder, i["results"])
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    engine = [os.path.join(root, "build", "bench", "many_requests"), results_file, "spread"]
    cli = [os.path.join(root, "build", "rododori"), "series", base, "--var", "Q,Z", "-o", "/dev/null"]
    for s in sections:
        cli += ["--section", str(s)]
    calls = {
        "python": lambda: run.series("Q,Z", sections=sections),
        "engine": lambda: subprocess.run(engine, check=True, capture_output=True),
        "command line": lambda: subprocess.run(cli, check=True, capture_output=True),
    }
    for call in calls.values():
        call()
    # In turn, round by round, so that the machine's drift touches each alike.
    times = {name: [] for name in calls}
    for _ in range(runs):
        for name, call in calls.items():
            times[name].append(timed(call)[0])
    for name, t in times.items():
        print(f"{name}: wall {statistics.median(t) * 1000:.0f} ms (min {min(t) * 1000:.0f}, max {max(t) * 1000:.0f})")
    for name in ("engine", "command line"):
        ratio = statistics.median(a / b for a, b in zip(times["python"], times[name]))
        print(f"python / {name}: {ratio:.2f} (median of the {runs} rounds' ratios)")
    python_cpu = [timed(calls["python"])[1] for _ in range(runs)]
    print(f"python: processor {statistics.median(python_cpu) * 1000:.0f} ms in the process")

    # The peak of this call alone: the kernel's high-water mark is reset
    # before it (clear_refs 5), in a fresh process.
    probe = (
        "import rododori\n"
        "def status(key):\n"
        "    return next(int(l.split()[1]) for l in open('/proc/self/status') if l.startswith(key))\n"
        f"run = rododori.open({base!r})\n"
        "open('/proc/self/clear_refs', 'w').write('5')\n"
        "before = status('VmRSS:')\n"
        f"frame = run.series('Q,Z', sections={sections!r})\n"
        "print(before, status('VmHWM:'), frame.values.nbytes)\n"
    )
    before, peak, nbytes = map(int, subprocess.run([sys.executable, "-c", probe], check=True, capture_output=True,
                                                   text=True).stdout.split())
    print(f"resident: {before / 1024:.1f} MiB before the call, peak {peak / 1024:.1f} MiB during it "
          f"(+{(peak - before) / 1024:.1f} MiB); the result's values: {nbytes / 1048576:.1f} MiB")


def envelope(parent, runs):
    import distributed
    import psutil

    import rododori

    folders = sorted(d for d in glob.glob(os.path.join(parent, "*")) if os.path.exists(os.path.join(d, "bench.info")))
    infos = [info(d) for d in folders]
    bases = [os.path.join(d, i["base"]) for d, i in zip(folders, infos)]
    # Every reach, as one path: each run's every Z value is read.
    reach = list(range(1, int(infos[0]["reaches"]) + 1))
    warm([os.path.join(d, i["results"]) for d, i in zip(folders, infos)])
    size = sum(int(i["bytes"]) for i in infos)
    print(f"{len(bases)} runs, {size / 1e9:.2f} GB, Z along the path of reaches {reach[0]}..{reach[-1]}")
    call = lambda client=None: rododori.envelope_over_runs(bases, "Z", reach, client=client)  # noqa: E731
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster, distributed.Client(cluster) as client:
        serial_frame, spread_frame = call(), call(client)
        assert serial_frame.equals(spread_frame) and list(serial_frame["run"]) == list(spread_frame["run"])
        # The cluster's processes (the workers and their nannies) are this
        # process's children; the scheduler is a thread of this one.
        children = psutil.Process().children(recursive=True)
        serial, spread, serial_cpu, spread_cpu, cluster_cpu = [], [], [], [], []
        for _ in range(runs):
            wall, cpu = timed(call)
            serial.append(wall)
            serial_cpu.append(cpu)
            before = processor(children)
            wall, cpu = timed(lambda: call(client))
            spread.append(wall)
            spread_cpu.append(cpu)
            cluster_cpu.append(processor(children) - before)
    s, p = statistics.median(serial), statistics.median(spread)
    ratios = statistics.median(a / b for a, b in zip(serial, spread))
    print(f"one process: {s:.2f} s; 2 worker processes: {p:.2f} s; speed-up {ratios:.2f} "
          f"(median of {runs} pairs; min-max of one process {min(serial):.2f}-{max(serial):.2f} s, "
          f"of the cluster {min(spread):.2f}-{max(spread):.2f} s)")
    print(f"processor, medians: one process {statistics.median(serial_cpu):.2f} s; on the cluster "
          f"{statistics.median(spread_cpu):.2f} s in this process (client and scheduler) and "
          f"{statistics.median(cluster_cpu):.2f} s in the workers and nannies")


def processor(processes):
    """User and system time of the processes, in seconds."""
    return sum(sum(p.cpu_times()[:2]) for p in processes)


if __name__ == "__main__":
    if len(sys.argv) < 3 or sys.argv[1] not in ("series", "envelope"):
        sys.exit(__doc__)
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 9
    (series if sys.argv[1] == "series" else envelope)(sys.argv[2], count)
