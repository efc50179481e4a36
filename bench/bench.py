"""Runs plovrin against generated loopback services at several scales and
prints what each run cost. It judges nothing."""

import argparse
import resource
import sys
import tempfile
from contextlib import contextmanager

import debian_bts
import github
import gitlab
import launchpad
from http_mock import MockServer
from measure import run_plovrin

SERVICES = {"github": github, "gitlab": gitlab, "launchpad": launchpad, "bts": debian_bts}


def own_cpu() -> float:
    usage = resource.getrusage(resource.RUSAGE_SELF)
    return usage.ru_utime + usage.ru_stime


@contextmanager
def serving(source: str, scale: int, delay_ms: float):
    """A started mock of `source` at `scale` and the service it serves; any
    number of them can run side by side, each on its own port."""
    with MockServer(delay_ms) as server:
        service = SERVICES[source].build(scale, server.root)
        server.route = service.route
        yield server, service


def measure(binary: str, source: str, scale: int, delay_ms: float, home: str) -> dict:
    with serving(source, scale, delay_ms) as (server, service):
        # The driver only waits while the child runs, so its own CPU time over
        # the run is what the mock spent answering.
        before = own_cpu()
        run = run_plovrin(binary, service.arguments, home)
        mock_cpu = own_cpu() - before
        counts = server.take_counts()
    return {"source": source, "scale": scale, "requests": counts.requests,
            "connections": counts.connections, "run": run, "mock_cpu": mock_cpu}


def print_row(columns: list, widths: list):
    print("  ".join(str(c).rjust(w) for c, w in zip(columns, widths)), flush=True)


def report_failure(row: dict):
    run = row["run"]
    if run.exit_status != 0:
        first = run.error_text.splitlines()[0] if run.error_text else ""
        print(f"    exit status {run.exit_status}: {first}", flush=True)


def cost_table(binary: str, sources: list, scales: list, home: str):
    header = ["source", "scale", "requests", "conns", "wall s", "cpu s", "peak RSS MiB",
              "lines", "mock cpu s"]
    widths = [9, 5, 8, 5, 7, 7, 12, 6, 10]
    print_row(header, widths)
    for source in sources:
        for scale in scales:
            row = measure(binary, source, scale, 0, home)
            run = row["run"]
            print_row([source, scale, row["requests"], row["connections"], f"{run.wall:.3f}",
                       f"{run.cpu:.3f}", f"{run.peak_rss_kib / 1024:.1f}", run.output_lines,
                       f"{row['mock_cpu']:.3f}"], widths)
            report_failure(row)


def latency_table(binary: str, sources: list, scales: list, delay_ms: float, home: str):
    print(f"{delay_ms:g} ms before every answer; floor = requests × delay")
    header = ["source", "scale", "requests", "conns", "wall s", "floor s", "wall/floor",
              "cpu s"]
    widths = [9, 5, 8, 5, 8, 8, 10, 7]
    print_row(header, widths)
    for source in sources:
        for scale in scales:
            row = measure(binary, source, scale, delay_ms, home)
            run = row["run"]
            floor = row["requests"] * delay_ms / 1000
            ratio = f"{run.wall / floor:.3f}" if floor else "—"
            print_row([source, scale, row["requests"], row["connections"], f"{run.wall:.3f}",
                       f"{floor:.3f}", ratio, f"{run.cpu:.3f}"], widths)
            report_failure(row)


def main() -> int:
    parser = argparse.ArgumentParser(prog="scripts/bench", description=__doc__)
    parser.add_argument("--binary", required=True, help="the plovrin binary to measure")
    parser.add_argument("--latency", type=float, metavar="MS",
                        help="wait MS milliseconds before every answer and compare the wall "
                             "time with requests × MS (default scale: 1)")
    parser.add_argument("--scales", help="comma-separated scales (default: 1,4,16,64)")
    parser.add_argument("--sources", default=",".join(SERVICES),
                        help="comma-separated sources (default: all four)")
    options = parser.parse_args()
    sources = options.sources.split(",")
    unknown = [s for s in sources if s not in SERVICES]
    if unknown:
        parser.error("unknown source: " + ", ".join(unknown))
    default_scales = "1" if options.latency is not None else "1,4,16,64"
    scales = [int(s) for s in (options.scales or default_scales).split(",")]
    with tempfile.TemporaryDirectory() as home:
        if options.latency is not None:
            latency_table(options.binary, sources, scales, options.latency, home)
        else:
            cost_table(options.binary, sources, scales, home)
    return 0


if __name__ == "__main__":
    sys.exit(main())
