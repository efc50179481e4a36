"""Runs plovrin against generated loopback services at several scales and
prints what each run cost. It judges nothing."""

import argparse
import functools
import resource
import sys
import tempfile
from contextlib import contextmanager

import debian_bts
import github
import gitlab
import launchpad
from compare import print_comparison
from http_mock import MockServer
from launcher import Launcher
from measure import print_failure
from report_mode import run_report_mode
from revision import built_revision, commit_of
from schedule import depth, graph_of, greedy_rounds

SERVICES = {"github": github, "gitlab": gitlab, "launchpad": launchpad, "bts": debian_bts}


def own_cpu() -> float:
    usage = resource.getrusage(resource.RUSAGE_SELF)
    return usage.ru_utime + usage.ru_stime


@contextmanager
def serving(source: str, scale: int, delay_ms: float, github_pages: str):
    """A started mock of `source` at `scale` and the service it serves; any
    number of them can run side by side, each on its own port."""
    with MockServer(delay_ms) as server:
        module = SERVICES[source]
        service = module.build(scale, server.root, github_pages) if module is github \
            else module.build(scale, server.root)
        server.route = service.route
        server.identify = service.identify
        yield server, service


def measure(serve, launches: list, source: str, scale: int, repeat: int) -> list:
    """Per launcher, the run of median CPU time out of `repeat`, all against
    one generated mock."""
    results = []
    with serve(source, scale) as (server, service):
        for launch in launches:
            rows = []
            for _ in range(repeat):
                # The driver only waits while the child runs, so its own CPU
                # time over the run is what the mock spent answering.
                before = own_cpu()
                run = launch(service.arguments)
                mock_cpu = own_cpu() - before
                counts = server.take_counts()
                rows.append({"requests": counts.requests, "connections": counts.connections,
                             "served": counts.served, "run": run, "mock_cpu": mock_cpu})
            rows.sort(key=lambda row: row["run"].cpu)
            results.append(rows[len(rows) // 2])
    return results


def cost_cells(row: dict, delay_ms: float, in_flight: int) -> list:
    run = row["run"]
    return [f"{run.wall:.3f}", f"{run.cpu:.3f}", f"{run.peak_rss_kib / 1024:.1f}",
            run.output_lines, f"{row['mock_cpu']:.3f}"]


def latency_cells(row: dict, delay_ms: float, in_flight: int) -> list:
    run = row["run"]
    graph = graph_of(row["served"])
    sequential = row["requests"] * delay_ms / 1000
    floor = greedy_rounds(graph, in_flight) * delay_ms / 1000
    ratio = f"{run.wall / floor:.3f}" if floor else "—"
    return [depth(graph), f"{run.wall:.3f}", f"{sequential:.3f}", f"{floor:.3f}", ratio,
            f"{run.cpu:.3f}"]


COST = (["wall s", "cpu s", "peak RSS MiB", "lines", "mock cpu s"], [7, 7, 12, 6, 10], cost_cells)
LATENCY = (["depth", "wall s", "seq floor s", "N floor s", "wall/floor", "cpu s"],
           [5, 8, 11, 9, 10, 7], latency_cells)


def print_table(serve, launch, sources: list, scales: list, delay_ms: float, repeat: int,
                in_flight: int, layout: tuple):
    names, widths, cells = layout
    widths = [9, 5, 8, 5] + widths

    def print_row(columns):
        print("  ".join(str(c).rjust(w) for c, w in zip(columns, widths)), flush=True)

    print_row(["source", "scale", "requests", "conns"] + names)
    for source in sources:
        for scale in scales:
            [row] = measure(serve, [launch], source, scale, repeat)
            print_row([source, scale, row["requests"], row["connections"]]
                      + cells(row, delay_ms, in_flight))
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
                             "time with the floors: requests × MS, and the requests' "
                             "dependencies scheduled N at a time (default scale: 1)")
    parser.add_argument("--max-requests", type=int, default=4, metavar="N",
                        help="requests in flight per host, passed to plovrin where it takes "
                             "--max-requests and used for the scheduled floor (default: 4; "
                             "1 gives the one-at-a-time figure)")
    parser.add_argument("--github-pages", choices=github.PAGE_MODES, default="realistic",
                        help="realistic: GitHub's pages of 100 items at most, one per listing "
                             "(the default); stress: every listing in one answer, 400 items "
                             "at scale 64")
    parser.add_argument("--compare", metavar="REF",
                        help="also build git revision REF beside the working tree and print "
                             "both side by side, with the ratio of each figure")
    parser.add_argument("--source-dir", help="the git working tree, for --compare")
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
    if options.max_requests < 1:
        parser.error("--max-requests takes a positive count")
    if options.compare and (options.mode == "report" or not options.source_dir):
        parser.error("--compare measures the sources and needs --source-dir")
    default_scales = "1" if options.latency is not None or options.mode == "report" \
        else "1,4,16,64"
    scales = [int(s) for s in (options.scales or default_scales).split(",")]
    if options.mode == "report" and (len(scales) != 1 or options.repeat):
        parser.error("report takes one scale and runs once")
    repeat = options.repeat or (1 if options.latency is not None else 3)
    with tempfile.TemporaryDirectory() as home:
        launch = Launcher(options.binary, options.meter, home, options.max_requests)
        if options.mode == "report":
            print(f"{options.binary}, {launch.in_flight()}")
            latency = 100 if options.latency is None else options.latency
            serve = functools.partial(serving, delay_ms=latency,
                                      github_pages=options.github_pages)
            run_report_mode(launch, serve, sources, scales[0], latency, home)
            return 0
        delay_ms = options.latency or 0
        serve = functools.partial(serving, delay_ms=delay_ms, github_pages=options.github_pages)
        if "github" in sources:
            print(f"GitHub pages: {options.github_pages}")
        if options.compare:
            commit = commit_of(options.source_dir, options.compare)
            before = Launcher(built_revision(options.source_dir, commit), options.meter, home,
                              options.max_requests)
            print(f"before: {options.compare} = {commit[:12]}, {before.binary}, "
                  f"{before.in_flight()}")
            print(f"after: the working tree, {options.binary}, {launch.in_flight()}")
            print(f"{delay_ms:g} ms before every answer; of {repeat} run(s) per row, "
                  "the one of median CPU time; × = after/before")
            print_comparison(functools.partial(measure, serve, [before, launch]), sources,
                             scales, repeat)
            return 0
        print(f"{options.binary}, {launch.in_flight()}: of {repeat} run(s) per row, "
              "the one of median CPU time")
        if options.latency is None:
            print_table(serve, launch, sources, scales, 0, repeat, options.max_requests, COST)
        else:
            print(f"{options.latency:g} ms before every answer; seq floor = requests × delay; "
                  f"N floor = the requests' dependencies scheduled at most "
                  f"N = {options.max_requests} in flight per host")
            print_table(serve, launch, sources, scales, options.latency, repeat,
                        options.max_requests, LATENCY)
    return 0


if __name__ == "__main__":
    sys.exit(main())
