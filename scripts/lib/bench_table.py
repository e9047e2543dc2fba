#!/usr/bin/env python3
"""Runs the benchmarks a build lists in benchmarks.txt and prints one table of their rows.

Usage: bench_table.py <build folder> [benchmark filter regex]

A benchmark reports a row through its counters: floor_<unit>, the operation's time in the same
unit (time_<unit>, or any other counter that ends in it), ratio (or time_ratio) and goal, when
it has one; an `allocations` counter adds a row of its own, whose goal is none.
Each benchmark runs TALLIX_BENCH_REPETITIONS times (5 unless set) and every figure shown is the
median over the runs.
"""

import json
import os
import re
import statistics
import subprocess
import sys
import tempfile


def processor_model():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return "unknown processor"


def operation_name(benchmark):
    """BM_BitBlt_SRCCOPY/manual_time -> BitBlt SRCCOPY"""
    name = re.sub(r"/(iterations:\d+|manual_time|repeats:\d+)", "", benchmark)
    name = name[3:] if name.startswith("BM_") else name
    return name.replace("_", " ")


def run(executable, pattern, repetitions, env=None):
    with tempfile.NamedTemporaryFile(suffix=".json", delete=False) as out:
        path = out.name
    try:
        command = [executable, f"--benchmark_repetitions={repetitions}",
                   "--benchmark_out_format=json", f"--benchmark_out={path}"]
        if pattern:
            command.append(f"--benchmark_filter={pattern}")
        finished = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                                  env=None if env is None else {**os.environ, **env})
        if finished.returncode != 0:
            sys.stderr.write(finished.stderr)
            raise SystemExit(f"{os.path.basename(executable)} failed")
        with open(path) as f:
            text = f.read()
        # A benchmark program none of whose benchmarks the filter names writes nothing.
        return json.loads(text) if text.strip() else {}
    finally:
        os.unlink(path)


def rows_of(report, suffix=""):
    """(operation, unit, time, floor, ratio, goal) medians per benchmark, in report order."""
    runs = {}
    for b in report.get("benchmarks", []):
        if b.get("run_type") == "aggregate":
            continue
        if b.get("error_occurred"):
            runs.setdefault(b["run_name"], []).append({"error": b.get("error_message", "error")})
            continue
        runs.setdefault(b["run_name"], []).append(b)
    rows = []
    for name, reps in runs.items():
        if any("error" in r for r in reps):
            rows.append((operation_name(name) + suffix, "", None, None, None, None, reps[0]["error"]))
            continue
        keys = reps[0].keys()
        # The floor's counter names the unit; the operation's is the other counter in it.
        unit = next((k[len("floor_"):] for k in keys if k.startswith("floor_")), None)
        time_key = next((k for k in keys if unit and k.endswith("_" + unit) and not k.startswith("floor_")), None)
        ratio_key = "ratio" if "ratio" in keys else "time_ratio" if "time_ratio" in keys else None
        if time_key is None or ratio_key is None:
            continue

        def median(key):
            return statistics.median(r[key] for r in reps)

        rows.append((operation_name(name) + suffix, unit, median(time_key), median(f"floor_{unit}"),
                     median(ratio_key), median("goal") if "goal" in keys else None, None))
        if "allocations" in keys:
            rows.append((operation_name(name) + suffix + " allocations", "", median("allocations"), None,
                         None, 0.0, None))
    return rows


def main():
    build = sys.argv[1]
    pattern = sys.argv[2] if len(sys.argv) > 2 else ""
    repetitions = int(os.environ.get("TALLIX_BENCH_REPETITIONS", "5"))
    with open(os.path.join(build, "benchmarks.txt")) as f:
        executables = [line.strip() for line in f if line.strip()]
    # The launcher as it ships on a disc (statically linked, scripts/disc-build) starts up
    # differently from the development build: its start-up rows are measured for both.
    disc_launcher = os.environ.get("TALLIX_BENCH_DISC_LAUNCHER")
    rows = []
    notes = []
    for executable in executables:
        measured = rows_of(run(executable, pattern, repetitions))
        if disc_launcher and os.path.basename(executable) == "startup_benchmark":
            # The build tree's launcher is one no disc carries: its start-up is shown for
            # comparison, and its goal is the disc build's, on the rows that follow.
            measured = [row if row[6] is not None else
                        (row[0] + " (build tree)", row[1], row[2], row[3], row[4], None,
                         None if row[5] is None else "informational")
                        for row in measured]
            if measured:
                notes.append("informational: the build tree's launcher is not the one a disc carries "
                             "(scripts/disc-build's, the disc build rows, is); its goal is theirs")
            rows += measured
            rows += rows_of(run(executable, pattern, repetitions, {"TALLIX_STARTUP_LAUNCHER": disc_launcher}),
                            " (disc build)")
        else:
            rows += measured

    print(f"processor: {processor_model()} ({os.cpu_count()} logical processors)")
    print(f"medians of {repetitions} runs; ratios are to floors measured in the same run\n")
    header = ("operation", "time", "floor", "ratio", "goal", "")
    table = [header]
    for name, unit, time, floor, ratio, goal, error in rows:
        if error == "informational":
            table.append((name, f"{time:.4g} {unit}", f"{floor:.4g} {unit}", f"{ratio:.2f}x", "-", "informational"))
            continue
        if error:
            table.append((name, "-", "-", "-", "-", error))
            continue
        if floor is None:
            verdict = "" if time <= goal else "OVER GOAL"
            table.append((name, f"{time:g}", "-", "-", f"{goal:g}", verdict))
            continue
        verdict = "" if goal is None or ratio <= goal else "OVER GOAL"
        table.append((name, f"{time:.4g} {unit}", f"{floor:.4g} {unit}", f"{ratio:.2f}x",
                      "-" if goal is None else f"{goal:.2f}x", verdict))
    widths = [max(len(row[i]) for row in table) for i in range(len(header))]
    for row in table:
        print("  ".join(cell.ljust(widths[i]) if i == 0 else cell.rjust(widths[i]) if i < 5 else cell
                        for i, cell in enumerate(row)).rstrip())
    for note in notes:
        print(f"\n{note}")


if __name__ == "__main__":
    main()
