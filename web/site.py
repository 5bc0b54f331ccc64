#!/usr/bin/env python3
"""Build steps of the web page.

  site.py font OUT.ttf SRC_ROOT     the game's font cut to the characters its sources use
  site.py icons OUT_DIR SVG BG      the app icons (192, 512, maskable 512) from the game's art
  site.py layout BUILD SITE WEB     the site in one folder, the service worker's cache per build
"""
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
SOURCE_DIRS = ("Scripts", "scenes", "engine", "app")
SOURCE_EXT = (".cpp", ".h", ".json", ".jsonl")


def die(msg):
    print("site.py: " + msg, file=sys.stderr)
    sys.exit(1)


def font(out, root):
    chars = set(chr(c) for c in range(0x20, 0x7F))
    chars |= set("，。！？：；、（）《》“”‘’…—·～【】「」％＋－×÷")
    for d in SOURCE_DIRS:
        for dirpath, _, files in os.walk(os.path.join(root, d)):
            for f in files:
                if not f.endswith(SOURCE_EXT):
                    continue
                with open(os.path.join(dirpath, f), encoding="utf-8", errors="ignore") as fh:
                    chars |= {c for c in fh.read() if ord(c) > 0x7F}
    chars = sorted(c for c in chars if c.isprintable())
    if not os.path.exists(FONT):
        die("the font " + FONT + " is missing (apt-get install fonts-wqy-microhei)")
    text = out + ".chars"
    with open(text, "w", encoding="utf-8") as fh:
        fh.write("".join(chars))
    subprocess.run(["pyftsubset", FONT, "--font-number=0", "--text-file=" + text,
                    "--output-file=" + out, "--layout-features=*", "--no-hinting"], check=True)
    os.remove(text)


def inner_svg(path):
    """The picture's root element with its own view box, to nest inside another SVG."""
    with open(path, encoding="utf-8") as fh:
        s = fh.read()
    s = re.sub(r"<\?xml[^>]*\?>", "", s).strip()
    m = re.match(r"<svg\b([^>]*)>", s)
    if not m:
        die(path + " is not an SVG")
    attrs = re.sub(r'\s(width|height|x|y)="[^"]*"', "", m.group(1))
    body = s[m.end():]
    end = body.rfind("</svg>")
    if end < 0:
        die(path + " is not a whole SVG")
    return attrs, body[:end]


def icons(out_dir, svg, bg):
    os.makedirs(out_dir, exist_ok=True)
    attrs, body = inner_svg(svg)
    # "any": the face large on a rounded tile; "maskable": full bleed, the face inside the
    # central safe circle (80 % of the side) that every launcher mask keeps.
    tiles = {
        "icon-any.svg": (f'<rect width="512" height="512" rx="96" fill="{bg}"/>', 40, 432),
        "icon-maskable.svg": (f'<rect width="512" height="512" fill="{bg}"/>', 116, 280),
    }
    for name, (back, at, size) in tiles.items():
        doc = ('<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">'
               f'{back}<svg x="{at}" y="{at}" width="{size}" height="{size}"{attrs}>{body}</svg>'
               '</svg>')
        with open(os.path.join(out_dir, name), "w", encoding="utf-8") as fh:
            fh.write(doc)
    for src, px, dst in (("icon-any.svg", 192, "icon-192.png"), ("icon-any.svg", 512, "icon-512.png"),
                         ("icon-maskable.svg", 512, "icon-maskable-512.png"), ("icon-any.svg", 32, "favicon.png")):
        subprocess.run(["rsvg-convert", "-w", str(px), "-h", str(px), "-o", os.path.join(out_dir, dst),
                        os.path.join(out_dir, src)], check=True)
    for name in tiles:
        os.remove(os.path.join(out_dir, name))


def layout(build, site, web):
    game = ["catseesaw.js", "catseesaw.wasm", "catseesaw.data"]
    pages = ["index.html", "manifest.webmanifest"]
    pictures = ["icon-192.png", "icon-512.png", "icon-maskable-512.png", "favicon.png"]
    for f in game + pictures:
        if not os.path.exists(os.path.join(build, f)):
            die(f + " is missing in " + build)
    if os.path.isdir(site):
        shutil.rmtree(site)
    os.makedirs(site)
    for f in game + pictures:
        shutil.copy2(os.path.join(build, f), os.path.join(site, f))
    for f in pages:
        shutil.copy2(os.path.join(web, f), os.path.join(site, f))
    # The cache is named after the site's contents, and each file carries its own hash, so that
    # a new build's worker fetches only the files that changed.
    files = sorted(game + pages + pictures)
    h = hashlib.sha256()
    hashes = {}
    for f in files:
        with open(os.path.join(site, f), "rb") as fh:
            d = hashlib.sha256(fh.read()).digest()
        h.update(f.encode() + b"\0" + d)
        hashes[f] = d.hex()[:16]
    hashes["./"] = hashes["index.html"]
    version = h.hexdigest()[:16]
    with open(os.path.join(web, "sw.js"), encoding="utf-8") as fh:
        sw = fh.read()
    listing = json.dumps(hashes, sort_keys=True)
    if "__CACHE_NAME__" not in sw or "__SITE_FILES__" not in sw:
        die("web/sw.js lacks its __CACHE_NAME__ / __SITE_FILES__ slots")
    sw = sw.replace("__CACHE_NAME__", "catseesaw-" + version).replace("__SITE_FILES__", listing)
    with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as fh:
        fh.write(sw)
    with open(os.path.join(site, "version.txt"), "w") as fh:
        fh.write(version + "\n")
    compress(site, game + pages + ["sw.js"])
    print("site: " + site + " (cache catseesaw-" + version + ")")


def compress(site, names):
    """Beside each text and code file its gzip (and, with Debian's brotli at hand, brotli)
    copy, for a static host that serves files as they lie (see docs/web.md)."""
    brotli = shutil.which("brotli")
    if not brotli:
        print("site: no brotli command (apt-get install brotli): gzip copies only")
    for f in names:
        path = os.path.join(site, f)
        with open(path, "rb") as fh:
            data = fh.read()
        # mtime 0: the same site gives the same bytes on every build.
        with open(path + ".gz", "wb") as fh:
            fh.write(gzip.compress(data, compresslevel=9, mtime=0))
        if brotli:
            subprocess.run([brotli, "-f", "-q", "11", "-o", path + ".br", path], check=True)


def main(argv):
    if len(argv) == 4 and argv[1] == "font":
        font(argv[2], argv[3])
    elif len(argv) == 5 and argv[1] == "icons":
        icons(argv[2], argv[3], argv[4])
    elif len(argv) == 5 and argv[1] == "layout":
        layout(argv[2], argv[3], argv[4])
    else:
        die(__doc__)


if __name__ == "__main__":
    main(sys.argv)
