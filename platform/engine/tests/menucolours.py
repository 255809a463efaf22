#!/usr/bin/env python3
"""Reads the menu pages of a DVD folder (the manager's menus) as a player
shows a selected and an activated button: the colour and contrast of each of
the four sub-picture values, from the navigation pack's highlight
information and the page's palette, and the buttons the arrow keys go to.
One line per page:
  page <n> selected RRGGBB/k RRGGBB/k RRGGBB/k RRGGBB/k activated ... buttons u,d,l,r u,d,l,r ...
Usage: menucolours.py <VIDEO_TS folder> [expected lines]: with the expected
lines (colours within 4 of a channel, for the YCrCb round trip), exits
non-zero when a page differs."""
import sys

ts = sys.argv[1]
ifo = open(f'{ts}/VIDEO_TS.IFO', 'rb').read()
vob = open(f'{ts}/VIDEO_TS.VOB', 'rb').read()
be = lambda b, at, n: int.from_bytes(b[at:at + n], 'big')


def rgb(y, cr, cb):
    c = lambda v: max(0, min(255, round(v)))
    y -= 16
    cr -= 128
    cb -= 128
    return (c(1.164 * y + 1.596 * cr) << 16) | (c(1.164 * y - 0.813 * cr - 0.391 * cb) << 8) | c(1.164 * y + 2.018 * cb)


pages = []
ut = be(ifo, 0xC8, 4) * 2048
lu = ut + be(ifo, ut + 8 + 4, 4)
for k in range(be(ifo, lu, 2)):
    pgc = lu + be(ifo, lu + 8 + 8 * k + 4, 4)
    cells = be(ifo, pgc + 0xE8, 2)
    if not cells:
        continue  # a chain without cells
    palette = [rgb(*ifo[pgc + 0xA4 + 4 * i + 1:pgc + 0xA4 + 4 * i + 4]) for i in range(16)]
    pci = be(ifo, pgc + cells + 8, 4) * 2048 + 45
    words = []
    for state in (0, 4):
        colours, contrasts = be(vob, pci + 118 + state, 2), be(vob, pci + 120 + state, 2)
        words.append(' '.join(f'{palette[(colours >> 4 * v) & 15]:06X}/{(contrasts >> 4 * v) & 15}' for v in range(4)))
    buttons = ' '.join(','.join(str(vob[pci + 142 + 18 * b + 6 + i]) for i in range(4)) for b in range(vob[pci + 113]))
    pages.append(f'page {k + 1} selected {words[0]} activated {words[1]} buttons {buttons}')
print('\n'.join(pages))


def same(got, want):
    if '/' not in want:
        return got == want
    (gc, gk), (wc, wk) = got.split('/'), want.split('/')
    return gk == wk and all(abs(int(gc[i:i + 2], 16) - int(wc[i:i + 2], 16)) <= 4 for i in (0, 2, 4))


if len(sys.argv) > 2:
    want = [line.split() for line in open(sys.argv[2]) if line.strip()]
    got = [line.split() for line in pages]
    if len(got) != len(want) or any(len(g) != len(w) or not all(map(same, g, w)) for g, w in zip(got, want)):
        sys.exit('the pages differ from:\n' + '\n'.join(' '.join(w) for w in want))
