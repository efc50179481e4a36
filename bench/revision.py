"""Builds plovrin as it was at a git revision, beside the working tree: the
revision's files go into build-compare/HASH/source and its release build,
configured as build-bench is, into build-compare/HASH/build, which later
comparisons with the same commit reuse."""

import os
import shutil
import subprocess
import sys

# What scripts/build passes, and the settings of build-bench's cache a
# revision's build copies (one may have configured build-bench as a unity
# build), so that both binaries are built alike. The meter is not built: the
# working tree's measures both.
DEFAULT_FLAGS = {"CMAKE_BUILD_TYPE": "RelWithDebInfo", "PLOVRIN_WERROR": "ON"}
COPIED = ("CMAKE_BUILD_TYPE", "PLOVRIN_WERROR", "CMAKE_UNITY_BUILD", "CMAKE_UNITY_BUILD_BATCH_SIZE")


def build_flags(source_dir: str) -> list:
    flags = dict(DEFAULT_FLAGS)
    cache = os.path.join(source_dir, "build-bench", "CMakeCache.txt")
    if os.path.exists(cache):
        with open(cache) as entries:
            for entry in entries:
                name, _, value = entry.strip().partition("=")
                if name.split(":")[0] in COPIED:
                    flags[name.split(":")[0]] = value
    return [f"-D{name}={value}" for name, value in flags.items()] + ["-DPLOVRIN_TESTS=OFF"]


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
    if not os.path.isdir(source):
        # Unpacked beside and then renamed, so that an interrupted unpacking
        # is never taken for the revision's files.
        unpacking = source + ".partial"
        shutil.rmtree(unpacking, ignore_errors=True)
        os.makedirs(unpacking)
        archive = subprocess.Popen(["git", "-C", source_dir, "archive", commit],
                                   stdout=subprocess.PIPE)
        subprocess.run(["tar", "-x", "-C", unpacking], stdin=archive.stdout, check=True)
        archive.stdout.close()
        if archive.wait() != 0:
            sys.exit(f"scripts/bench: git archive {commit} failed")
        os.rename(unpacking, source)
    print(f"release build of {commit[:12]} in {build}", file=sys.stderr, flush=True)
    subprocess.run(["cmake", "-S", source, "-B", build, "-G", "Ninja", *build_flags(source_dir)],
                   stdout=subprocess.DEVNULL, check=True)
    subprocess.run(["cmake", "--build", build, "--target", "plovrin"], stdout=sys.stderr,
                   check=True)
    return binary
