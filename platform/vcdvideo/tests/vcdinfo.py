#!/usr/bin/env python3
"""Reads what vcd-info tells of a Video CD or Super Video CD image and checks
it against the disc the test described, or compares two discs.

  vcdinfo.py check <cue> <expectation.json>
  vcdinfo.py same <cue> <cue>      INFO, ENTRIES, LOT and PSD of both discs (TRACKS,
                                   SEARCH and SCANDATA of an SVCD)

Prints one line per fault and exits 1 when there is any."""

import json
import re
import subprocess
import sys


def vcd_info(cue):
    out = subprocess.run(["vcd-info", "-B", "-i", cue], capture_output=True, text=True)
    return out.stdout + out.stderr


def sections(text):
    """The report cut at its rulers: title line -> body."""
    parts = {}
    for block in re.split(r"^-{20,}$", text, flags=re.M):
        lines = block.strip("\n").splitlines()
        if lines:
            parts[lines[0].strip()] = "\n".join(lines[1:])
    return parts


def section(parts, name):
    for title, body in parts.items():
        if title.endswith(name) or title.startswith(name):
            return body
    return ""


def playback(psd):
    """The lists of a PSD dump: lid -> {type, items, prev, next, return, ofs}."""
    lists = {}
    for block in re.split(r"\n\s*\n", psd):
        head = re.search(r"\(LID\[(\d+)\] @0x[0-9a-f]+\): (.*) descriptor", block)
        if not head:
            continue
        lid = int(head.group(1))
        ref = lambda key: (lambda m: int(m.group(1)) if m else None)(re.search(key + r": LID\[(\d+)\]", block))
        lists[lid] = {
            "type": head.group(2).replace("extended ", ""),
            "items": re.findall(r"play-item(?:\[\d+\])?: (\w+\[\d+\])", block),
            "prev": ref("prev"),
            "next": ref("next"),
            "return": ref("return"),
            "ofs": [int(x) for x in re.findall(r"ofs\[\d+\]: LID\[(\d+)\]", block)],
        }
    return lists


def check(cue, want):
    faults = []
    text = vcd_info(cue)
    parts = sections(text)
    svcd = want["kind"] == "svcd"
    detected = "SVCD detected" if svcd else "VCD 2.0 detected"
    if detected not in text:
        faults.append("vcd-info does not say " + detected)
    info = section(parts, "INFO.SVD" if svcd else "INFO.VCD")
    if "album id: `%s'" % want["album"] not in info:
        faults.append("album id is not " + want["album"])
    flags = re.search(r"pal flags: ([01 ]+)\n\s+\(bslbf\)\s+([01 ]+)", info)
    bits = (flags.group(1) + flags.group(2)).replace(" ", "") if flags else ""
    if bits[: want["tracks"]] != want["pal_flags"] or "1" in bits[want["tracks"]:]:
        faults.append("pal flags %s for %d tracks" % (bits[:16], want["tracks"]))
    segments = re.findall(r"SEGMENT\[\d+\]: .*\n\s+audio: ([^,]+), video: ([^,]+), continuation (\w+)", info)
    firsts = [s for s in segments if s[2] == "no"]
    if len(firsts) != len(want["pages"]):
        faults.append("%d segment items, not %d" % (len(firsts), len(want["pages"])))
    for page, seg in zip(want["pages"], firsts):
        still = ("PAL" if want["pal"] else "NTSC") + " still" + (" (lo+hires)" if want["hires"] else "")
        if seg[1].strip() != still:
            faults.append("page segment video is %s, not %s" % (seg[1], still))
        if (seg[0] not in ("no audio", "no stream")) != page["music"]:
            faults.append("page segment sound is " + seg[0])
    entries = re.findall(r"ENTRY\[\d+\]: track#\s+(\d+) \(SEQUENCE\[\d+\]\), LSN\s+(\d+)",
                         section(parts, "ENTRIES.SVD" if svcd else "ENTRIES.VCD"))
    counts = [sum(1 for e in entries if int(e[0]) == t + 1) for t in range(want["tracks"])]
    if counts != want["entries"]:
        faults.append("entries per track %s, not %s" % (counts, want["entries"]))
    lsns = [int(e[1]) for e in entries]
    if lsns != sorted(lsns):
        faults.append("entries out of order")
    tracks = re.findall(r"^\s+(\d+): \d\d:\d\d:\d\d\s+(\d+)\s+XA", section(parts, "CD-ROM TRACKS"), re.M)
    if len(tracks) != want["tracks"] + 1:
        faults.append("%d tracks, not %d" % (len(tracks), want["tracks"] + 1))
    starts = {int(n): int(lsn) for n, lsn in tracks}
    for n, lsn in entries:
        track = int(n) + 1
        if track not in starts or int(lsn) < starts[track] or (track + 1 in starts and int(lsn) >= starts[track + 1]):
            faults.append("entry at %s lies outside track %d" % (lsn, track))
    # Files of the standard and the extra files.
    fs = section(parts, "ISO9660 filesystem dump")
    names = set(re.findall(r"\s(\S+?)(?:;1)?$", fs, re.M))
    for name in want["files"]:
        if name not in names:
            faults.append("the file system has no " + name)
    # Playback control: what every list leads to.
    lists = playback(section(parts, "PSD.SVD" if svcd else "PSD.VCD"))
    faults += check_playback(lists, want)
    return faults


def check_playback(lists, want):
    faults = []
    if not lists:
        return ["no playback control"]
    first = lists.get(1)
    offset = 1 if want["firstplay"] else 0
    seq = lambda title: "SEQUENCE[%d]" % (title - 1 + offset)
    if want["firstplay"]:
        if first["type"] != "play list" or first["items"] != ["SEQUENCE[0]"]:
            faults.append("list 1 is not the first play: %s" % first)
            return faults
        page1 = first["next"]
    else:
        page1 = 1
    pages = {1: page1}
    # The pages, found from the first one through their page selections.
    for number, page in enumerate(want["pages"], 1):
        lid = pages.get(number)
        sel = lists.get(lid)
        if not sel or sel["type"] != "selection list":
            faults.append("page %d is not a selection list: %s" % (number, sel))
            continue
        if not sel["items"] or not sel["items"][0].startswith("SEGMENT["):
            faults.append("page %d shows %s" % (number, sel["items"]))
        if len(sel["ofs"]) != len(page["select"]):
            faults.append("page %d has %d selections, not %d" % (number, len(sel["ofs"]), len(page["select"])))
            continue
        for s, target in zip(page["select"], sel["ofs"]):
            if "page" in s:
                pages.setdefault(s["page"], target)
                if pages[s["page"]] != target:
                    faults.append("page %d's selection leads to list %d, not page %d" % (number, target, s["page"]))
                continue
            play = lists.get(target, {})
            chapter = s.get("chapter", 1)
            item = seq(s["title"]) if chapter == 1 else "ENTRY[%d]" % want["chapter_entries"][s["title"] - 1][chapter - 1]
            if play.get("type") != "play list" or play.get("items") != [item]:
                faults.append("page %d's selection of title %d chapter %d plays %s" % (number, s["title"], chapter,
                                                                                     play.get("items")))
                continue
            if play.get("return") != lid:
                faults.append("title %d chosen from page %d returns to list %s" % (s["title"], number, play.get("return")))
            after = want["after"][s["title"] - 1]
            nxt = lists.get(play.get("next"), {})
            if after == "menu" and play.get("next") != lid:
                faults.append("title %d does not go back to page %d" % (s["title"], number))
            elif after == "next":
                if s["title"] < len(want["after"]):
                    if nxt.get("items") != [seq(s["title"] + 1)]:
                        faults.append("title %d is not followed by title %d" % (s["title"], s["title"] + 1))
                elif want["repeat"] != (play.get("next") == 1):
                    faults.append("after the last title the disc %s" % ("stops" if want["repeat"] else "repeats"))
            elif after == "stop":
                if want["repeat"] and play.get("next") != 1:
                    faults.append("title %d does not repeat the disc" % s["title"])
                if not want["repeat"] and nxt.get("type") != "end list":
                    faults.append("title %d does not end the disc" % s["title"])
        for key in ("prev", "next"):
            target = page.get(key)
            if target and sel.get(key) != pages.get(target, -1):
                pages.setdefault(target, sel.get(key))
                if sel.get(key) != pages[target]:
                    faults.append("page %d's %s key leads to list %s" % (number, key, sel.get(key)))
        if sel.get("return") != pages[page.get("back", 1)]:
            faults.append("page %d's return key leads to list %s" % (number, sel.get("return")))
    return faults


def scan_table(text):
    """SCANDATA.DAT without its count and with its points apart: the disc
    rebuilt by vcdxbuild counts the points of the disc's time (as SEARCH.DAT
    does) while its tables, like ours, hold each track's own points every
    half second, so only the points both list are compared."""
    lines = [l for l in text.splitlines() if "scandata_count" not in l]
    return [l for l in lines if "scanpoint[" not in l], [l for l in lines if "scanpoint[" in l]


def same(cue_a, cue_b):
    a, b = sections(vcd_info(cue_a)), sections(vcd_info(cue_b))
    faults = []
    for suffix in ("INFO.VCD", "INFO.SVD", "ENTRIES.VCD", "ENTRIES.SVD", "LOT.VCD", "LOT.SVD", "PSD.VCD", "PSD.SVD",
                   "PSD_X.VCD", "TRACKS.SVD", "SEARCH.DAT", "SCANDATA.DAT"):
        sa, sb = section(a, suffix), section(b, suffix)
        if suffix == "SCANDATA.DAT":
            (ha, pa), (hb, pb) = scan_table(sa), scan_table(sb)
            n = min(len(pa), len(pb))
            sa, sb = "\n".join(ha + pa[:n]), "\n".join(hb + pb[:n])
        if sa != sb:
            diff = [x for x in zip(sa.splitlines(), sb.splitlines()) if x[0] != x[1]][:3]
            faults.append("%s differs: %s" % (suffix, diff or "in length"))
    return faults


if __name__ == "__main__":
    if sys.argv[1] == "check":
        with open(sys.argv[3]) as f:
            problems = check(sys.argv[2], json.load(f))
    else:
        problems = same(sys.argv[2], sys.argv[3])
    for p in problems:
        print("FAIL: " + p)
    sys.exit(1 if problems else 0)
