"""`plovrin report` over four delayed mocks against each account run alone:
the combined run should last about as long as the slowest account, not the
sum of all four. It prints figures and judges nothing."""

import json
import os
from contextlib import ExitStack

from measure import print_failure


def account_entry(arguments: list) -> tuple:
    """The config entry for a sub-command's arguments (sub-command, user, then
    options), and the variables it reads its token from: tokens never live in
    the config file."""
    kind, user, options = arguments[0], arguments[1], arguments[2:]
    lines = ["[[account]]", f"type = {json.dumps(kind)}", f"user = {json.dumps(user)}"]
    variables = {}
    i = 0
    while i < len(options):
        name = options[i].removeprefix("--")
        takes_value = i + 1 < len(options) and not options[i + 1].startswith("--")
        value = options[i + 1] if takes_value else None
        i += 2 if takes_value else 1
        if name == "token":
            variable = f"PLOVRIN_BENCH_{kind.upper()}_TOKEN"
            variables[variable] = value
            lines.append(f"token-env = {json.dumps(variable)}")
        else:
            lines.append(f"{name} = {json.dumps(value) if takes_value else 'true'}")
    return "\n".join(lines) + "\n", variables


def write_config(services: list, directory: str) -> tuple:
    entries = [account_entry(service.arguments) for service in services]
    path = os.path.join(directory, "config.toml")
    with open(path, "w") as config:
        config.write("\n".join(text for text, _ in entries))
    variables = {}
    for _, more in entries:
        variables.update(more)
    return path, variables


def run_report_mode(launch, serving, sources: list, scale: int, delay_ms: float,
                    directory: str):
    """`launch(arguments, variables)` runs plovrin once; `serving(source,
    scale)` starts one source's mock, `delay_ms` before every answer; the
    config is written into `directory`."""
    with ExitStack() as stack:
        started = [stack.enter_context(serving(source, scale)) for source in sources]
        services = [service for _, service in started]
        config, variables = write_config(services, directory)

        def run(names: list) -> tuple:
            result = launch(["report", "--config", config, *names], variables)
            counts = [server.take_counts() for server, _ in started]
            return result, sum(c.requests for c in counts), sum(c.connections for c in counts)

        widths = [14, 8, 5, 7, 6]

        def print_row(columns):
            print("  ".join(str(c).rjust(w) for c, w in zip(columns, widths)), flush=True)

        def print_run(label, result):
            run, requests, connections = result
            print_row([label, requests, connections, f"{run.wall:.3f}", f"{run.cpu:.3f}"])
            print_failure(run)

        print(f"{delay_ms:g} ms before every answer, scale {scale}; "
              "each account alone (report NAME), then report over all")
        print_row(["run", "requests", "conns", "wall s", "cpu s"])
        singles = {}
        for service in services:
            singles[service.name] = run([service.name])
            print_run(service.name, singles[service.name])
        combined = run([])
        print_run("report (all)", combined)

        walls = {name: result[0].wall for name, result in singles.items()}
        slowest = max(walls, key=walls.get)
        report_wall = combined[0].wall
        print(f"sum of single runs: {sum(walls.values()):.3f} s")
        print(f"slowest single run: {walls[slowest]:.3f} s ({slowest})")
        print(f"report/slowest: {report_wall / walls[slowest]:.3f}")
