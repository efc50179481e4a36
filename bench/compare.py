"""Two binaries measured alike, side by side: for each source and scale the
figures of the one before and the one after, and after/before, so that a
change that costs CPU or memory shows before it lands."""

from measure import print_failure

# A figure's heading, how it is read from a measured row, and its format.
FIGURES = [
    ("requests", lambda row: row["requests"], "{:d}"),
    ("wall s", lambda row: row["run"].wall, "{:.3f}"),
    ("cpu s", lambda row: row["run"].cpu, "{:.3f}"),
    ("peak RSS MiB", lambda row: row["run"].peak_rss_kib / 1024, "{:.1f}"),
]
WIDTH = 7


def _ratio(before: float, after: float) -> str:
    return f"{after / before:.2f}" if before else "—"


def print_comparison(measure_both, sources: list, scales: list, repeat: int):
    """`measure_both(source, scale, repeat)` gives the rows of the binary
    before and after, measured against the same mock."""
    group = 3 * WIDTH + 2 * 2

    def print_row(first: list, groups: list, last: str):
        print("  ".join([str(first[0]).rjust(9), str(first[1]).rjust(5)]
                        + [g.rjust(group) if isinstance(g, str) else
                           "  ".join(str(c).rjust(WIDTH) for c in g) for g in groups]
                        + [last.rjust(7)]), flush=True)

    print_row(["", ""], [name.center(group) for name, _, _ in FIGURES], "report")
    print_row(["source", "scale"], [["before", "after", "×"] for _ in FIGURES], "")
    for source in sources:
        for scale in scales:
            before, after = measure_both(source, scale, repeat)
            cells = []
            for _, figure, shown in FIGURES:
                old, new = figure(before), figure(after)
                cells.append([shown.format(old), shown.format(new), _ratio(old, new)])
            same = before["run"].output_digest == after["run"].output_digest
            print_row([source, scale], cells, "same" if same else "differs")
            print_failure(before["run"], "before: ")
            print_failure(after["run"], "after: ")
