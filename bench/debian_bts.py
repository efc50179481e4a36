"""Debian BTS SOAP endpoint: 500·s/16 bugs filed, half as many owned (half of
them also filed), and the status of the newest 500 of them, which is as
many as plovrin asks for."""

from xml.sax.saxutils import escape

from fake_data import USER, epoch, scaled, title
from http_mock import NOT_FOUND, Reply, unrelated
from schedule import Served
from service import Service

FIRST_BUG = 1_000_000
STATUS_LIMIT = 500
SOAP_PATH = "/cgi-bin/soap.cgi"

_ENVELOPE = ('<?xml version="1.0" encoding="UTF-8"?><soap:Envelope '
             'soap:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/" '
             'xmlns:apachens="http://xml.apache.org/xml-soap" '
             'xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/" '
             'xmlns:soapenc="http://schemas.xmlsoap.org/soap/encoding/" '
             'xmlns:xsd="http://www.w3.org/2001/XMLSchema" '
             'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"><soap:Body>{}'
             '</soap:Body></soap:Envelope>')


def _bug_list(numbers: list) -> Reply:
    items = "".join(f'<item xsi:type="xsd:int">{n}</item>' for n in numbers)
    return Reply(_ENVELOPE.format(
        f'<get_bugsResponse xmlns="Debbugs/SOAP"><soapenc:Array '
        f'soapenc:arrayType="xsd:int[{len(numbers)}]" xsi:type="soapenc:Array">{items}'
        f'</soapenc:Array></get_bugsResponse>'), content_type="text/xml; charset=utf-8")


def _text(name: str, value: str) -> str:
    return f'<{name} xsi:type="xsd:string">{escape(value)}</{name}>'


def _number(name: str, value: int) -> str:
    return f'<{name} xsi:type="xsd:int">{value}</{name}>'


def _status(number: int) -> str:
    i = number - FIRST_BUG
    package = f"package{i % 23}"
    # Every fifth bug falls outside the window, so both sections filter.
    outside = i % 5 == 0
    fields = [_number("id", number), _number("bug_num", number),
              _text("subject", f"{package}: {title(i)}"),
              _number("date", epoch(i, outside)), _number("log_modified", epoch(i + 3)),
              _number("last_modified", epoch(i + 3)),
              _text("severity", ("normal", "important", "minor", "serious")[i % 4]),
              _text("package", package), _text("source", package),
              _text("pending", ("pending", "forwarded", "done")[i % 3]),
              _text("originator", "Alice Example <alice@example.org>"),
              _text("owner", "Alice Example <alice@example.org>" if i % 2 else ""),
              _text("msgid", f"<{number}@example.org>"), _text("location", "db-h"),
              _text("tags", "patch" if i % 4 == 0 else ""), _text("keywords", ""),
              _number("archived", 0), _text("done", ""), _text("forwarded", ""),
              _text("mergedwith", ""), _text("blocks", ""), _text("blockedby", ""),
              _text("affects", ""), _text("summary", ""), _text("outlook", ""),
              f'<found_versions soapenc:arrayType="xsd:string[1]" xsi:type="soapenc:Array">'
              f'<item xsi:type="xsd:string">{package}/1.{i % 9}-1</item></found_versions>',
              '<fixed_versions soapenc:arrayType="xsd:anyType[0]" xsi:type="soapenc:Array" />']
    return f'<item><key xsi:type="xsd:int">{number}</key><value>{"".join(fields)}</value></item>'


def build(scale: int, root: str) -> Service:
    filed_count = scaled(500, scale)
    filed = list(range(FIRST_BUG, FIRST_BUG + filed_count))
    first_owned = FIRST_BUG + filed_count - filed_count // 4
    owned = list(range(first_owned, first_owned + max(1, filed_count // 2)))
    examined = sorted(set(filed) | set(owned))[-STATUS_LIMIT:]
    statuses = "".join(_status(n) for n in examined)
    replies = {
        "submitter": _bug_list(filed),
        "owner": _bug_list(owned),
        "get_status": Reply(_ENVELOPE.format(
            f'<get_statusResponse xmlns="Debbugs/SOAP"><s-gensym3 xsi:type="apachens:Map">'
            f'{statuses}</s-gensym3></get_statusResponse>'),
            content_type="text/xml; charset=utf-8"),
    }

    def call(method, path, body):
        """Which of the three calls a request makes, if any."""
        if method != "POST" or path != SOAP_PATH:
            return None
        if b"get_status" in body:
            return "get_status"
        return "owner" if b">owner<" in body else "submitter"

    def route(method, path, query, body):
        return replies.get(call(method, path, body), NOT_FOUND)

    def identify(method, path, query, body):
        # The status call asks for the bugs both listings named.
        name = call(method, path, body)
        if name is None:
            return unrelated(method, path, query, body)
        return Served(name, ("submitter", "owner") if name == "get_status" else ())

    return Service("bts", route,
                   ["bts", f"{USER}@example.org", "--soap-url", root + SOAP_PATH,
                    "--server", "https://bugs.example.org"], identify)
