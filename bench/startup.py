#!/usr/bin/env python3
"""Start-up figures of the hangwick binary, medians over repeated runs.

For each case: launch to the end of the first frame (and the part after main), the whole
process, and at the first frame the heap, the anonymous memory and the GL driver libraries'
resident pages. Windowed cases run on a private Xvfb with Mesa's software GL.

    bench/startup.py [--build build/release] [--runs 15] [--no-window]

Several --build folders are run in turn (A B A B ...) and printed side by side, with each
median's ratio to the first build's, so a comparison holds while the machine's speed drifts.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

LINE = re.compile(r"startup: first frame ([\d.]+) ms after main; heap ([\d.]+) MB; anonymous ([\d.]+) MB; "
                  r"GL driver libraries ([\d.]+) MB resident; monotonic (\d+) ns")


def run_once(binary, args, env):
    data = tempfile.mkdtemp(prefix="hw-startup-")
    try:
        t0 = time.monotonic_ns()
        p = subprocess.run([binary, *args, "--data-dir", data, "--debug-log"], env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        t1 = time.monotonic_ns()
    finally:
        shutil.rmtree(data, ignore_errors=True)
    m = LINE.search(p.stderr)
    if p.returncode != 0 or not m:
        sys.exit(f"{' '.join(args)}: exit {p.returncode}, no start-up line\n{p.stderr[-2000:]}")
    return {
        "to first frame ms": (int(m.group(5)) - t0) / 1e6,
        "after main ms": float(m.group(1)),
        "whole run ms": (t1 - t0) / 1e6,
        "heap MB": float(m.group(2)),
        "anonymous MB": float(m.group(3)),
        "GL libraries MB": float(m.group(4)),
    }


def start_xvfb():
    if not shutil.which("Xvfb"):
        return None, None
    r, w = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    with os.fdopen(r) as f:
        display = f.readline().strip()
    return proc, ":" + display


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", action="append", help="build folder (repeat to compare)")
    ap.add_argument("--runs", type=int, default=15)
    ap.add_argument("--no-window", action="store_true")
    o = ap.parse_args()
    builds = o.build or ["build/release"]
    binaries = [os.path.join(b, "src", "hangwick") for b in builds]
    headless_env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    cases = [
        ("headless game scene", ["--headless", "--scene", "game", "--frames", "1"], headless_env),
        ("headless level 1", ["--headless", "--level", "1", "--frames", "1"], headless_env),
    ]
    xvfb = None
    if not o.no_window:
        xvfb, display = start_xvfb()
        if xvfb:
            env = dict(headless_env, DISPLAY=display, LIBGL_ALWAYS_SOFTWARE="1", SDL_AUDIODRIVER="dummy")
            cases.append(("window game scene (software GL)", ["--scene", "game", "--frames", "1"], env))
        else:
            print("no Xvfb: windowed case left out")
    try:
        for name, args, env in cases:
            for binary in binaries:
                run_once(binary, args, env)  # warm the page cache
            runs = [[] for _ in binaries]
            for _ in range(o.runs):
                for i, binary in enumerate(binaries):
                    runs[i].append(run_once(binary, args, env))
            print(f"{name} ({o.runs} runs each, median [min-max]" + (", ratio to the first build)" if len(builds) > 1 else ")"))
            if len(builds) > 1:
                print("  " + " " * 18 + "".join(f"  {b[-28:]:>30}" for b in builds))
            for key in runs[0][0]:
                row = f"  {key:18}"
                first = statistics.median(r[key] for r in runs[0])
                for i in range(len(builds)):
                    values = [r[key] for r in runs[i]]
                    med = statistics.median(values)
                    cell = f"{med:.1f} [{min(values):.1f}-{max(values):.1f}]"
                    if i > 0 and first > 0:
                        cell += f" x{med / first:.2f}"
                    row += f"  {cell:>30}"
                print(row)
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()


if __name__ == "__main__":
    main()
