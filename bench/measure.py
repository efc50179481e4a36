"""Runs plovrin once and measures that one process: wall time here, and CPU
time and peak resident size from wait4() on its own pid in the meter
(measured_run.cpp), so that the driver's size never leaks into the figures."""

import hashlib
import os
import subprocess
import tempfile
import time
from dataclasses import dataclass

from fake_data import SINCE, UNTIL


@dataclass
class Run:
    wall: float
    cpu: float
    peak_rss_kib: int
    exit_status: int
    output_lines: int
    # Tells whether two runs printed the same report.
    output_digest: str
    error_text: str


def run_plovrin(meter: str, binary: str, arguments: list, home: str,
                variables: dict | None = None) -> Run:
    # Nothing from the caller's environment (tokens, gh, proxies) may change
    # what is sent; `variables` are the driver's own additions.
    environment = {"PATH": "/usr/bin:/bin", "HOME": home, "LANG": "C.UTF-8", **(variables or {})}
    figures = os.path.join(home, "figures")
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        started = time.monotonic()
        subprocess.run([meter, figures, binary, *arguments, "--since", SINCE, "--until", UNTIL],
                       stdin=subprocess.DEVNULL, stdout=out, stderr=err, env=environment,
                       check=False)
        wall = time.monotonic() - started
        with open(figures) as text:
            exit_status, user, system, peak = text.read().split()
        out.seek(0)
        err.seek(0)
        output = out.read()
        return Run(wall=wall, cpu=float(user) + float(system), peak_rss_kib=int(peak),
                   exit_status=int(exit_status), output_lines=output.count(b"\n"),
                   output_digest=hashlib.sha256(output).hexdigest(),
                   error_text=err.read().decode(errors="replace").strip())


def print_failure(run: Run, which: str = ""):
    """The exit status and first line of standard error of a run that failed,
    after `which` run it was."""
    if run.exit_status != 0:
        first = run.error_text.splitlines()[0] if run.error_text else ""
        print(f"    {which}exit status {run.exit_status}: {first}", flush=True)
