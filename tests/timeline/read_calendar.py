#!/usr/bin/env python3
"""Reads the client's calendar exports back with python3-icalendar and checks them against
what the test expected: python3 read_calendar.py expected.json first.ics [second.ics].

expected.json: {"events": [{"uid": ..., "start": seconds since 1970 (UTC), "summary": ...,
"alarm_minutes": 5}, ...]}. The first file must hold exactly these events; a second file
must give every event the UID the first gave it. Exits 77 when python3-icalendar is missing.
"""
import datetime
import json
import sys

try:
    import icalendar
except ImportError:
    print("python3-icalendar is not installed")
    sys.exit(77)


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def read(path):
    raw = open(path, "rb").read()
    # Content lines end in CRLF and are folded to at most 75 octets.
    lines = raw.split(b"\r\n")
    if lines[-1] != b"":
        fail(f"{path}: the last line does not end in CRLF")
    for number, line in enumerate(lines[:-1], 1):
        if b"\n" in line or b"\r" in line:
            fail(f"{path}:{number}: a bare line break")
        if len(line) > 75:
            fail(f"{path}:{number}: {len(line)} octets")
        line.decode("utf-8")  # each folded piece stays whole UTF-8
    calendar = icalendar.Calendar.from_ical(raw)
    if str(calendar.get("VERSION")) != "2.0" or not calendar.get("PRODID"):
        fail(f"{path}: VERSION or PRODID missing")
    events = {}
    for event in calendar.walk("VEVENT"):
        uid = str(event.get("UID"))
        if uid in events:
            fail(f"{path}: UID {uid} twice")
        start = event.decoded("DTSTART")
        if not isinstance(start, datetime.datetime) or start.utcoffset() != datetime.timedelta(0):
            fail(f"{path}: {uid}: DTSTART {start!r} is not a time in UTC")
        if event.get("DTSTAMP") is None:
            fail(f"{path}: {uid}: no DTSTAMP")
        alarms = event.walk("VALARM")
        if len(alarms) != 1:
            fail(f"{path}: {uid}: {len(alarms)} alarms")
        alarm = alarms[0]
        events[uid] = {
            "start": int(start.timestamp()),
            "summary": str(event.get("SUMMARY")),
            "action": str(alarm.get("ACTION")),
            "trigger": alarm.decoded("TRIGGER"),
            "alarm_text": str(alarm.get("DESCRIPTION")),
        }
    return events


def main():
    if len(sys.argv) < 3:
        fail("usage: read_calendar.py expected.json first.ics [second.ics]")
    expected = json.load(open(sys.argv[1], encoding="utf-8"))["events"]
    first = read(sys.argv[2])
    if sorted(first) != sorted(e["uid"] for e in expected):
        fail(f"UIDs {sorted(first)} instead of {sorted(e['uid'] for e in expected)}")
    for e in expected:
        got = first[e["uid"]]
        if got["start"] != e["start"]:
            fail(f"{e['uid']}: starts at {got['start']} instead of {e['start']}")
        if got["summary"] != e["summary"]:
            fail(f"{e['uid']}: summary {got['summary']!r} instead of {e['summary']!r}")
        if got["action"] != "DISPLAY" or got["alarm_text"] != e["summary"]:
            fail(f"{e['uid']}: alarm {got['action']} {got['alarm_text']!r}")
        if got["trigger"] != -datetime.timedelta(minutes=e["alarm_minutes"]):
            fail(f"{e['uid']}: alarm {got['trigger']} before")
    if len(sys.argv) > 3:
        second = read(sys.argv[3])
        if sorted(second) != sorted(first):
            fail(f"the second export's UIDs {sorted(second)} differ from {sorted(first)}")
        for uid, got in second.items():
            if abs(got["start"] - first[uid]["start"]) > 120:
                fail(f"{uid}: the second export moved it by {got['start'] - first[uid]['start']}")
    print(f"{len(first)} events read back")


main()
