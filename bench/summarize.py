#!/usr/bin/env python3
"""Markdown table of Google Benchmark JSON results, in ms: per benchmark the
fastest and the median wall time of its repetitions and the least CPU time,
one group of columns per file.

    summarize.py base.json [other.json ...]

On a shared machine the fastest wall time and the CPU time are the figures
least disturbed by other work; waits for the disk show only in wall time.
"""
import json
import statistics
import sys


def load(path):
    with open(path) as f:
        data = json.load(f)
    runs = {}
    cpu = {}
    counters = {}
    for b in data["benchmarks"]:
        if b.get("run_type") != "iteration" or b.get("error_occurred"):
            continue
        name = b["run_name"].removesuffix("/real_time")
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
        runs.setdefault(name, []).append(b["real_time"] * scale)
        cpu.setdefault(name, []).append(b["cpu_time"] * scale)
        for key in ("rows", "matches", "products", "lines"):
            if key in b:
                counters[name] = f"{key}={b[key]:,.0f}"
    return runs, cpu, counters


def fmt(ms):
    if ms < 1:
        return f"{ms:.3f}"
    if ms < 100:
        return f"{ms:.1f}"
    return f"{ms:,.0f}"


def main(paths):
    results = [load(p) for p in paths]
    names = list(results[0][0])
    header = "| benchmark | " + " | ".join(
        f"wall min ({p}) | wall median | CPU min" for p in paths) + " | result |"
    print(header)
    print("|" + "---|" * (2 + 3 * len(paths)))
    for name in names:
        cells = []
        for runs, cpu, _ in results:
            times = runs.get(name)
            cells += ([fmt(min(times)), fmt(statistics.median(times)), fmt(min(cpu[name]))]
                      if times else ["", "", ""])
        print(f"| {name} | " + " | ".join(cells) + f" | {results[0][2].get(name, '')} |")


if __name__ == "__main__":
    main(sys.argv[1:])
