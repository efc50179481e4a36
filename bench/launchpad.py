"""Launchpad web service (anonymous): 900·s/16 distinct bugs reached through
the bug tasks of three searches in pages of 300 (each bug in one or two of
them), 50·s/16 merge proposals authored and as many review requests, and a
few git repositories."""

import json
from urllib.parse import parse_qs

from fake_data import USER, hex_id, iso_offset, paragraph, scaled, title
from http_mock import NOT_FOUND, Reply, unrelated
from schedule import Served
from service import Service

PAGE = 300
WEB = "https://launchpad.net"
BUG_ROLES = ("bug_reporter", "bug_commenter", "assignee")


def _task(number: int, api: str) -> dict:
    package = f"package{number % 31}"
    target = f"{api}/ubuntu/+source/{package}"
    return {"self_link": f"{target}/+bug/{number}",
            "web_link": f"https://bugs.launchpad.net/ubuntu/+source/{package}/+bug/{number}",
            "resource_type_link": f"{api}/#bug_task", "bug_link": f"{api}/bugs/{number}",
            "target_link": target, "bug_target_display_name": f"{package} (Ubuntu)",
            "bug_target_name": f"{package} (Ubuntu)", "title": f'Bug #{number} "{title(number)}"',
            "status": ("New", "Confirmed", "Triaged", "Fix Released")[number % 4],
            "importance": ("Undecided", "Low", "Medium", "High")[number % 4],
            "assignee_link": f"{api}/~{USER}", "owner_link": f"{api}/~{USER}",
            "milestone_link": None, "is_complete": number % 4 == 3,
            "date_created": iso_offset(number), "date_assigned": iso_offset(number + 1),
            "date_closed": None, "date_confirmed": iso_offset(number + 2),
            "date_fix_committed": None, "date_fix_released": None, "date_in_progress": None,
            "date_incomplete": None, "date_left_closed": None, "date_left_new": None,
            "date_triaged": None,
            "related_tasks_collection_link": f"{target}/+bug/{number}/related_tasks",
            "http_etag": f'"{hex_id(number)}"'}


def _bug(number: int, api: str) -> dict:
    return {"self_link": f"{api}/bugs/{number}",
            "web_link": f"https://bugs.launchpad.net/bugs/{number}",
            "resource_type_link": f"{api}/#bug", "id": number, "title": title(number),
            "description": paragraph(number), "tags": ["bench", f"tag{number % 5}"],
            "heat": number % 97, "private": False, "information_type": "Public",
            "date_created": iso_offset(number, outside=number % 3 == 0),
            "date_last_updated": iso_offset(number + 7, outside=number % 7 == 0),
            "date_last_message": iso_offset(number + 7),
            "owner_link": f"{api}/~{USER}", "duplicate_of_link": None,
            "message_count": 1 + number % 12, "users_affected_count": number % 4,
            "bug_tasks_collection_link": f"{api}/bugs/{number}/bug_tasks",
            "messages_collection_link": f"{api}/bugs/{number}/messages",
            "http_etag": f'"{hex_id(number + 1)}"'}


def _proposal(i: int, api: str) -> dict:
    branch = f"~{USER}/project{i % 9}/+git/project{i % 9}"
    return {"self_link": f"{api}/{branch}/+merge/{i}",
            "web_link": f"https://code.launchpad.net/{branch}/+merge/{i}",
            "resource_type_link": f"{api}/#branch_merge_proposal",
            "registrant_link": f"{api}/~{USER}", "source_git_path": f"refs/heads/topic-{i}",
            "target_git_path": "refs/heads/main", "description": paragraph(i),
            "commit_message": title(i) if i % 4 else None,
            "queue_status": ("Needs review", "Approved", "Merged", "Rejected")[i % 4],
            "date_created": iso_offset(i), "date_merged": iso_offset(i + 3) if i % 4 == 2 else None,
            "date_review_requested": iso_offset(i + 1), "date_reviewed": iso_offset(i + 2),
            "http_etag": f'"{hex_id(i)}"'}


def _repository(i: int, api: str) -> dict:
    return {"self_link": f"{api}/~{USER}/project{i}/+git/project{i}",
            "web_link": f"https://code.launchpad.net/~{USER}/project{i}/+git/project{i}",
            "name": f"project{i}", "display_name": f"~{USER}/project{i}",
            "default_branch": "refs/heads/main", "date_last_modified": iso_offset(i),
            "date_last_scanned": iso_offset(i + 1), "git_https_url": f"https://git.example/{i}"}


def _pages(url: str, selector: str, entries: list) -> dict:
    """ws.start → Reply, each page linking to the next as the service does."""
    pages = {}
    for start in range(0, max(1, len(entries)), PAGE):
        body = {"start": start, "total_size": len(entries),
                "entries": entries[start:start + PAGE]}
        if start + PAGE < len(entries):
            following = start + PAGE
            body["next_collection_link"] = (f"{url}?{selector}&memo={following}"
                                            f"&ws.start={following}")
        pages[str(start)] = Reply(json.dumps(body))
    return pages


def _collection_name(query: str) -> str:
    """The operation a collection's address asks for, and the role of a
    task search: "searchTasks assignee", "getMergeProposals"."""
    params = parse_qs(query)
    operation = params.get("ws.op", [""])[0]
    role = next((r for r in BUG_ROLES if r in params), None) if operation == "searchTasks" \
        else None
    return f"{operation} {role}" if role else operation


def _identify(revealing_page: dict):
    """The person needs nothing; a collection's first page needs the person,
    whose link its query names; a later page needs the first, which gives
    the count and so every page's ws.start; a bug needs the page of tasks
    that first named it, `revealing_page` (bug number → that page's name)."""

    def identify(method: str, path: str, query: str, body: bytes) -> Served:
        bug = path.removeprefix("/devel/bugs/")
        if bug != path and bug.isdigit():
            number = int(bug)
            return Served(f"bug {number}", (revealing_page[number],)
                          if number in revealing_page else ())
        if not query:
            return Served("person") if path == f"/devel/~{USER}" \
                else unrelated(method, path, query, body)
        name = _collection_name(query)
        start = parse_qs(query).get("ws.start", ["0"])[0]
        return Served(f"{name} from {start}",
                      ("person",) if start == "0" else (f"{name} from 0",))

    return identify


def build(scale: int, root: str) -> Service:
    api = f"{root}/devel"
    person_url = f"{api}/~{USER}"
    bugs = scaled(900, scale)
    proposals = scaled(50, scale)
    # Reporter of the first half, commenter on the second, assignee of the
    # middle half: every bug is reached once or twice.
    bug_ranges = {"bug_reporter": range(0, bugs // 2), "bug_commenter": range(bugs // 2, bugs),
                  "assignee": range(bugs // 4, bugs // 4 + bugs // 2)}
    collections = {}
    for role, numbers in bug_ranges.items():
        collections[f"searchTasks {role}"] = _pages(
            person_url, f"ws.op=searchTasks&{role}=x",
            [_task(100_000 + n, api) for n in numbers])
    for operation in ("getMergeProposals", "getRequestedReviews"):
        offset = 0 if operation == "getMergeProposals" else proposals
        collections[operation] = _pages(
            person_url, f"ws.op={operation}",
            [_proposal(offset + i, api) for i in range(proposals)])
    collections["getRepositories"] = _pages(
        f"{api}/+git", "ws.op=getRepositories", [_repository(i, api) for i in range(8)])

    single = {f"/devel/bugs/{100_000 + n}": Reply(json.dumps(_bug(100_000 + n, api)))
              for n in range(bugs)}
    person = Reply(json.dumps({"self_link": person_url, "web_link": f"{WEB}/~{USER}",
                               "name": USER, "display_name": "Alice Example",
                               "resource_type_link": f"{api}/#person"}))

    def route(method, path, query, body):
        if path in single:
            return single[path]
        if not query:
            return person if path == f"/devel/~{USER}" else NOT_FOUND
        start = parse_qs(query).get("ws.start", ["0"])[0]
        return collections.get(_collection_name(query), {}).get(start, NOT_FOUND)

    # The earliest page naming each bug: a first page where there is one.
    revealing_page = {}
    for role, numbers in bug_ranges.items():
        for index, n in enumerate(numbers):
            start = index // PAGE * PAGE
            known = revealing_page.get(100_000 + n)
            if known is None or (start == 0 and not known.endswith(" from 0")):
                revealing_page[100_000 + n] = f"searchTasks {role} from {start}"
    return Service("launchpad", route,
                   ["launchpad", USER, "--anonymous", "--service-root", root + "/"],
                   _identify(revealing_page))
