"""Builds plovrin as it was at a git revision, beside the working tree: the
revision's files go into build-compare/HASH/source and its release build,
with the flags scripts/build gives build-bench, into build-compare/HASH/build,
which later comparisons with the same commit reuse."""

import os
import subprocess
import sys

# What scripts/build passes, less the benchmark's meter: the measuring is the
# working tree's, so that both binaries are measured alike.
BUILD_FLAGS = ["-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DPLOVRIN_WERROR=ON", "-DPLOVRIN_TESTS=OFF"]


def commit_of(source_dir: str, ref: str) -> str:
    found = subprocess.run(["git", "-C", source_dir, "rev-parse", "--verify", "--quiet",
                            ref + "^{commit}"], capture_output=True, text=True, check=False)
    if found.returncode != 0:
        sys.exit(f"scripts/bench: {ref} names no commit")
    return found.stdout.strip()


def built_revision(source_dir: str, commit: str) -> str:
    """The path of the plovrin binary built from `commit`."""
    top = os.path.join(source_dir, "build-compare", commit)
    source = os.path.join(top, "source")
    build = os.path.join(top, "build")
    binary = os.path.join(build, "plovrin")
    if not os.path.exists(os.path.join(source, "CMakeLists.txt")):
        os.makedirs(source, exist_ok=True)
        archive = subprocess.Popen(["git", "-C", source_dir, "archive", commit],
                                   stdout=subprocess.PIPE)
        subprocess.run(["tar", "-x", "-C", source], stdin=archive.stdout, check=True)
        archive.stdout.close()
        if archive.wait() != 0:
            sys.exit(f"scripts/bench: git archive {commit} failed")
    print(f"release build of {commit[:12]} in {build}", file=sys.stderr, flush=True)
    subprocess.run(["cmake", "-S", source, "-B", build, "-G", "Ninja", *BUILD_FLAGS],
                   stdout=subprocess.DEVNULL, check=True)
    subprocess.run(["cmake", "--build", build, "--target", "plovrin"], stdout=sys.stderr,
                   check=True)
    return binary
