"""pdfwords.py - the words of a PDF with their boxes, as pdftotext -bbox
gives them, and rows of words that share a baseline.  Shared by the page
checks geometry.py and nav.py."""
import html
import re
import subprocess


def pages_of(pdf):
    """Per page: (width, height, words); a word is (x0, y0, x1, y1, text)."""
    out = subprocess.run(["pdftotext", "-bbox", pdf, "-"],
                         capture_output=True).stdout.decode("utf-8", "replace")
    pages = []
    for page in re.finditer(r'<page width="([\d.]+)" height="([\d.]+)">(.*?)</page>', out, re.S):
        words = [(float(a), float(b), float(c), float(d), html.unescape(t))
                 for a, b, c, d, t in re.findall(
                     r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*?)</word>',
                     page.group(3))]
        pages.append((float(page.group(1)), float(page.group(2)), words))
    return pages


def rows_of(words, top):
    """The words whose top is at or below top, in rows (same baseline, within
    3pt), top to bottom, each row left to right."""
    rows = []
    for q in sorted((q for q in words if q[1] >= top), key=lambda q: q[3]):
        if rows and q[3] - rows[-1][0][3] < 3:
            rows[-1].append(q)
        else:
            rows.append([q])
    return [sorted(r) for r in rows]
