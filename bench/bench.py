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
from measure import print_failure, run_plovrin
from report_mode import run_report_mode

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


def measure(launch, source: str, scale: int, delay_ms: float, repeat: int) -> dict:
    """The run of median CPU time out of `repeat`, against one generated mock."""
    rows = []
    with serving(source, scale, delay_ms) as (server, service):
        for _ in range(repeat):
            # The driver only waits while the child runs, so its own CPU time
            # over the run is what the mock spent answering.
            before = own_cpu()
            run = launch(service.arguments)
            mock_cpu = own_cpu() - before
            counts = server.take_counts()
            rows.append({"requests": counts.requests, "connections": counts.connections,
                         "run": run, "mock_cpu": mock_cpu})
    rows.sort(key=lambda row: row["run"].cpu)
    return rows[len(rows) // 2]


def cost_cells(row: dict, delay_ms: float) -> list:
    run = row["run"]
    return [f"{run.wall:.3f}", f"{run.cpu:.3f}", f"{run.peak_rss_kib / 1024:.1f}",
            run.output_lines, f"{row['mock_cpu']:.3f}"]


def latency_cells(row: dict, delay_ms: float) -> list:
    run = row["run"]
    floor = row["requests"] * delay_ms / 1000
    ratio = f"{run.wall / floor:.3f}" if floor else "—"
    return [f"{run.wall:.3f}", f"{floor:.3f}", ratio, f"{run.cpu:.3f}"]


COST = (["wall s", "cpu s", "peak RSS MiB", "lines", "mock cpu s"], [7, 7, 12, 6, 10], cost_cells)
LATENCY = (["wall s", "floor s", "wall/floor", "cpu s"], [8, 8, 10, 7], latency_cells)


def print_table(launch, sources: list, scales: list, delay_ms: float, repeat: int,
                layout: tuple):
    names, widths, cells = layout
    widths = [9, 5, 8, 5] + widths

    def print_row(columns):
        print("  ".join(str(c).rjust(w) for c, w in zip(columns, widths)), flush=True)

    print_row(["source", "scale", "requests", "conns"] + names)
    for source in sources:
        for scale in scales:
            row = measure(launch, source, scale, delay_ms, repeat)
            print_row([source, scale, row["requests"], row["connections"]]
                      + cells(row, delay_ms))
            print_failure(row["run"])


def main() -> int:
    parser = argparse.ArgumentParser(prog="scripts/bench", description=__doc__)
    parser.add_argument("mode", nargs="?", choices=["sources", "report"], default="sources",
                        help="sources: each source at each scale (the default); report: each "
                             "account of a four-account config alone, then plovrin report "
                             "over all of them (delay 100 ms unless --latency says otherwise)")
    parser.add_argument("--binary", required=True, help="the plovrin binary to measure")
    parser.add_argument("--meter", required=True,
                        help="measured_run, which runs the binary and reports its own cost")
    parser.add_argument("--latency", type=float, metavar="MS",
                        help="wait MS milliseconds before every answer and compare the wall "
                             "time with requests × MS (default scale: 1)")
    parser.add_argument("--scales", help="comma-separated scales (default: 1,4,16,64; "
                                         "report takes one, default 1)")
    parser.add_argument("--repeat", type=int,
                        help="runs per source and scale, the one of median CPU time shown "
                             "(default: 3, or 1 with --latency; report runs once)")
    parser.add_argument("--sources", default=",".join(SERVICES),
                        help="comma-separated sources (default: all four)")
    options = parser.parse_args()
    sources = options.sources.split(",")
    unknown = [s for s in sources if s not in SERVICES]
    if unknown:
        parser.error("unknown source: " + ", ".join(unknown))
    default_scales = "1" if options.latency is not None or options.mode == "report" \
        else "1,4,16,64"
    scales = [int(s) for s in (options.scales or default_scales).split(",")]
    if options.mode == "report" and (len(scales) != 1 or options.repeat):
        parser.error("report takes one scale and runs once")
    repeat = options.repeat or (1 if options.latency is not None else 3)
    with tempfile.TemporaryDirectory() as home:
        def launch(arguments, variables=None):
            return run_plovrin(options.meter, options.binary, arguments, home, variables)

        if options.mode == "report":
            print(options.binary)
            latency = 100 if options.latency is None else options.latency
            run_report_mode(launch, serving, sources, scales[0], latency, home)
            return 0
        print(f"{options.binary}: of {repeat} run(s) per row, the one of median CPU time")
        if options.latency is None:
            print_table(launch, sources, scales, 0, repeat, COST)
        else:
            print(f"{options.latency:g} ms before every answer; floor = requests × delay")
            print_table(launch, sources, scales, options.latency, repeat, LATENCY)
    return 0


if __name__ == "__main__":
    sys.exit(main())
