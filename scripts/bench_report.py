#!/usr/bin/env python3
"""Collects the JSON results of the benchmark programs into one table of figures and targets.

usage: bench_report.py TARGETS RESULTS_DIR REPORT_MD
RESULTS_DIR holds <program>.json (Google Benchmark's --benchmark_out) and <program>.status (the
program's exit code); the report lists every target, then every other figure of every program.
"""
import fnmatch
import json
import os
import sys

TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def read_targets(path):
    targets = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            fields = [x.strip() for x in line.split("|")]
            if len(fields) != 6:
                sys.exit(f"{path}: a target needs six fields: {line}")
            program, figure, rule, target, reference, what = fields
            if rule not in ("<=", ">=", "ratio<=", "ratio>="):
                sys.exit(f"{path}: unknown rule {rule}")
            if rule.startswith("ratio") and not reference:
                sys.exit(f"{path}: a ratio needs a reference figure: {line}")
            targets.append(dict(program=program, figure=figure, rule=rule, target=float(target),
                                reference=reference, what=what))
    return targets


def read_results(folder):
    results = {}
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".json"):
            continue
        try:
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                results[name[:-5]] = json.load(f).get("benchmarks", [])
        except (OSError, ValueError):
            results[name[:-5]] = []
    return results


def field_value(run, field):
    if field in ("real_time", "cpu_time"):
        return run[field] * TO_MS.get(run.get("time_unit", "ns"), 1.0)
    value = run.get(field)
    return float(value) if isinstance(value, (int, float)) else None


def figure(results, program, spec):
    """The value of "name-pattern.field" in the program's results, and the name it matched."""
    pattern, _, field = spec.rpartition(".")
    for run in results.get(program, []):
        if run.get("error_occurred"):
            continue
        if fnmatch.fnmatchcase(run.get("name", ""), pattern):
            value = field_value(run, field)
            if value is not None:
                return value, run["name"]
    return None, None


def fmt(x):
    if x is None:
        return "–"
    if x == 0 or 0.01 <= abs(x) < 1e6:
        return f"{x:.3g}" if abs(x) < 100 else f"{x:.0f}"
    return f"{x:.3e}"


def status_of(folder, program):
    try:
        with open(os.path.join(folder, program + ".status"), encoding="utf-8") as f:
            return f.read().strip()
    except OSError:
        return None


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    targets_file, folder, report = sys.argv[1:]
    targets = read_targets(targets_file)
    results = read_results(folder)
    lines = ["# Benchmark figures", "",
             "| program | what | figure | reference | ratio | target | result |",
             "|---|---|---|---|---|---|---|"]
    met = failed = missing = 0
    for t in targets:
        value, _ = figure(results, t["program"], t["figure"])
        ref = None
        if t["reference"]:
            # A reference may be a sum of figures: "A.real_time + B.real_time".
            parts = [figure(results, t["program"], r.strip())[0] for r in t["reference"].split(" + ")]
            ref = sum(parts) if all(x is not None for x in parts) else None
        rule = t["rule"]
        ratio = value / ref if value is not None and ref else None
        compared = ratio if rule.startswith("ratio") else value
        if compared is None:
            if t["program"] not in results:
                verdict = "not measured (no such program)"
            else:
                verdict = "not measured"
            missing += 1
        else:
            ok = compared <= t["target"] if rule.endswith("<=") else compared >= t["target"]
            verdict = "met" if ok else "**missed**"
            met += ok
            failed += not ok
        shown_rule = rule.replace("ratio", "ratio ").strip()
        lines.append(f"| {t['program']} | {t['what']} | {t['figure']} = {fmt(value)} | "
                     f"{(t['reference'] + ' = ' + fmt(ref)) if t['reference'] else ''} | {fmt(ratio)} | "
                     f"{shown_rule} {fmt(t['target'])} | {verdict} |")
    lines += ["", f"{met} met, {failed} missed, {missing} not measured.", "",
              "## Every figure", "",
              "Times in milliseconds; throughputs in bytes or items per second.", "",
              "| program | benchmark | real time (ms) | cpu time (ms) | counters |", "|---|---|---|---|---|"]
    for program, runs in results.items():
        status = status_of(folder, program)
        if status not in (None, "0"):
            lines.append(f"| {program} | exit code {status} | | | |")
        if not runs:
            lines.append(f"| {program} | no results | | | |")
        for run in runs:
            if run.get("error_occurred"):
                lines.append(f"| {program} | {run.get('name')} | error: {run.get('error_message', '')} | | |")
                continue
            skip = {"name", "family_index", "per_family_instance_index", "run_name", "run_type",
                    "repetitions", "repetition_index", "threads", "iterations", "real_time", "cpu_time",
                    "time_unit", "aggregate_name", "aggregate_unit", "label", "error_occurred",
                    "error_message"}
            counters = ", ".join(f"{k} {fmt(v)}" for k, v in run.items()
                                 if k not in skip and isinstance(v, (int, float)))
            lines.append(f"| {program} | {run['name']} | {fmt(field_value(run, 'real_time'))} | "
                         f"{fmt(field_value(run, 'cpu_time'))} | {counters} |")
    os.makedirs(os.path.dirname(os.path.abspath(report)), exist_ok=True)
    with open(report, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    print("\n".join(lines[:len(targets) + 6]))


if __name__ == "__main__":
    main()
