#!/usr/bin/env python3
"""Start-up figures of the hangwick binary, medians over repeated runs.

For each case: launch to the end of the first frame (and the part after main), the whole
process, and at the first frame the heap, the anonymous memory and the GL driver libraries'
resident pages. Windowed cases run on a private Xvfb with Mesa's software GL.

    bench/startup.py [--build build/release] [--runs 15] [--no-window]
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
    ap.add_argument("--build", default="build/release")
    ap.add_argument("--runs", type=int, default=15)
    ap.add_argument("--no-window", action="store_true")
    o = ap.parse_args()
    binary = os.path.join(o.build, "src", "hangwick")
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
            run_once(binary, args, env)  # warm the page cache
            runs = [run_once(binary, args, env) for _ in range(o.runs)]
            print(f"{name} ({o.runs} runs, median [min-max])")
            for key in runs[0]:
                values = [r[key] for r in runs]
                print(f"  {key:18} {statistics.median(values):8.1f}   [{min(values):.1f}-{max(values):.1f}]")
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()


if __name__ == "__main__":
    main()
