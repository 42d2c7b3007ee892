#!/usr/bin/python3
"""realworld_compare.py - compares srcfmt's marks with Pygments' tokens on real code.

Run by bench/realworld.sh, which installs what the corpus needs first:

  realworld_compare.py gather WORK [--pins MANIFEST]
                                              # picks the corpus, writes WORK/manifest.txt
  realworld_compare.py compare WORK SRCFMT DEFS [--details FILE] [--lang L ...]
  realworld_compare.py show WORK SRCFMT DEFS LANG FILE [FIRST [LAST]]

The corpus: for every bundled language a list of places that hold real code
(Debian packages' files, npm package tarballs, pinned commits of fetched
repositories).  `gather` takes every file there that passes the filter below,
in sorted path order, spreads a pick of at most MAX_FILES evenly over them and
stops at MAX_LINES lines per language, copies them to WORK/corpus/LANG/ and
writes WORK/manifest.txt (origin with version or commit, then one file a line).

With --pins, `gather` takes exactly the files a manifest of an earlier run
lists (bench/realworld.manifest is the one the recorded figures come from)
and reports any that is gone or whose text changed.

`compare` formats each file with srcfmt, reads the per-character classes back
from the TeX (\\K{...}, \\C{}..\\CE{}, \\S{}..\\SE{}; escapes undone, \\Tab,
\\Proc and line structure dropped), lexes it with Pygments, and compares the
non-blank characters.  Classes: comment, string, keyword, other.  Pygments'
token types map as follows:

  Comment.*                        comment  (Comment.Preproc*: left out, "preproc",
                                   except in Perl, where it is POD: comment)
  String.Doc                       comment when it starts like a comment (Rust's
                                   /// and //!), else string (docstrings)
  String.*                         string   (String.Interpol and the code inside
                                             it: "interp"; String.Regex: "regex";
                                             String.Symbol: "symbol"; String.Affix
                                             such as f"" or b"": "affix";
                                             String.Backtick: string for JavaScript
                                             and TypeScript templates, "command"
                                             elsewhere; String.Escape outside a
                                             string: "escape")
  Keyword.*, Operator.Word         keyword  (only letters, digits and "_"; other
                                             characters of a keyword token count
                                             as other.  Keyword.Type: "type";
                                             Keyword.Pseudo, Name.Builtin*:
                                             "builtin")
  Error                            left out, "error"
  everything else                  other

Per language a few more choices: keywords are not compared in TeX and make
(NO_KEYWORDS below; both sides count them as other); in shell, what Pygments
lexes inside "..." ($x, $(...)) is "interp"; in TeX, what Pygments lexes
between math dollars is "math" (the dollars are strings on both sides).
Characters left out count in no figure.

Runaway: a stretch of more than 20 source lines in which the state at the last
counted character of every line (comment, string, or neither) differs between
srcfmt and Pygments; lines without counted characters neither break nor end a
stretch.
"""

import glob
import hashlib
import multiprocessing
import os
import re
import shutil
import subprocess
import sys
import tarfile

MAX_FILES = 80
MAX_LINES = 20000
MAX_FILE_LINES = 2500
MAX_FILE_BYTES = 100_000
RUNAWAY_LINES = 20

# name: (srcfmt entry, Pygments lexer, [sources])
# source: ("deb", package, [globs]) | ("npm", "name@version", [globs inside the tarball])
#       | ("git", "owner/name", commit, [globs inside the tree])
LANGS = {
    "c": ("c", "c", [
        ("git", "lua/lua", "53b41d0cddd80bf33fdc631bdd32e3ba53842b89", ["*.c", "*.h"])]),
    "c++": ("cpp", "cpp", [
        ("deb", "libstdc++-12-dev", ["/usr/include/c++/12/bits/*.h", "/usr/include/c++/12/bits/*.tcc"])]),
    "java": ("java", "java", [
        ("zip", "openjdk-17-source", "/usr/lib/jvm/openjdk-17/lib/src.zip",
         ["java.base/java/util/*.java", "java.base/java/io/*.java"])]),
    "c#": ("cs", "csharp", [
        ("git", "JamesNK/Newtonsoft.Json", "09bb545d72969ad7fb4ea07db0d5c34f4fc07877",
         ["Src/Newtonsoft.Json/**/*.cs"])]),
    "javascript": ("js", "javascript", [
        ("npm", "express@4.21.2", ["package/lib/**/*.js"]),
        ("npm", "marked@4.3.0", ["package/src/*.js"])]),
    "typescript": ("ts", "typescript", [
        ("npm", "rxjs@7.8.1", ["package/src/internal/**/*.ts"])]),
    "python": ("python", "python3", [
        ("deb", "libpython3.11-minimal", ["/usr/lib/python3.11/*.py"]),
        ("deb", "libpython3.11-stdlib", ["/usr/lib/python3.11/*.py", "/usr/lib/python3.11/email/*.py"])]),
    "sh": ("sh", "bash", [
        ("shebang", "", ["/usr/bin/*", "/usr/sbin/*", "/usr/share/debconf/*.sh", "/usr/lib/git-core/git-*"])]),
    "go": ("go", "go", [
        ("deb", "golang-1.19-src", ["/usr/share/go-1.19/src/net/http/*.go", "/usr/share/go-1.19/src/strings/*.go",
                                    "/usr/share/go-1.19/src/fmt/*.go", "/usr/share/go-1.19/src/path/filepath/*.go",
                                    "/usr/share/go-1.19/src/text/template/*.go"])]),
    "rust": ("rust", "rust", [
        ("deb", "rust-src", ["/usr/src/rustc-1.63.0/library/core/src/**/*.rs",
                             "/usr/src/rustc-1.63.0/library/std/src/**/*.rs"])]),
    "kotlin": ("kotlin", "kotlin", [
        ("git", "square/okio", "4164f2976ac7174f3d35d52150e8ffbdbe0acbec", ["okio/src/**/*.kt"])]),
    "swift": ("swift", "swift", [
        ("git", "apple/swift-argument-parser", "2f77f2fccb6e84fecff338c37b199e33e7dfd119", ["Sources/**/*.swift"])]),
    "pascal": ("pascal", "delphi", [
        ("deb", "fpc-source-3.2.2", ["/usr/share/fpcsrc/3.2.2/rtl/objpas/**/*.pp",
                                     "/usr/share/fpcsrc/3.2.2/packages/fcl-base/src/*.pp"])]),
    "ada": ("ada", "ada", [
        ("deb", "libgnat-12", ["/usr/lib/gcc/x86_64-linux-gnu/12/adainclude/a-*.adb",
                               "/usr/lib/gcc/x86_64-linux-gnu/12/adainclude/g-*.adb"])]),
    "fortran": ("fortran", "fortran", [
        ("git", "fortran-lang/fpm", "80b06defc4cad13dc26505d6aa12c07575446214", ["src/**/*.f90"])]),
    "lisp": ("scheme", "scheme", [
        ("deb", "guile-3.0-libs", ["/usr/share/guile/3.0/ice-9/*.scm", "/usr/share/guile/3.0/srfi/*.scm"])]),
    "sql": ("sql", "postgresql", [
        ("deb", "postgresql-15", ["/usr/share/postgresql/15/*.sql", "/usr/share/postgresql/15/extension/*.sql"])]),
    "perl": ("perl", "perl", [
        ("deb", "perl-modules-5.36", ["/usr/share/perl/5.36/*.pm", "/usr/share/perl/5.36/*/*.pm"])]),
    "ruby": ("ruby", "ruby", [
        ("deb", "libruby3.1", ["/usr/lib/ruby/3.1.0/*.rb", "/usr/lib/ruby/3.1.0/*/*.rb"])]),
    "lua": ("lua", "lua", [
        ("deb", "lua-penlight", ["/usr/share/lua/5.1/pl/*.lua"]),
        ("git", "lua/lua", "53b41d0cddd80bf33fdc631bdd32e3ba53842b89", ["testes/*.lua"])]),
    "haskell": ("haskell", "haskell", [
        ("git", "xmonad/xmonad", "a9a8b5c1b91b63b0836f5810634c9b28ec0af788", ["src/**/*.hs", "*.hs"]),
        ("git", "haskell/containers", "85a1ab5ee1be91d712ddaf2e61a4b0bce5b7ab1e",
         ["containers/src/Data/**/*.hs"])]),
    "make": ("make", "make", [
        ("git", "lua/lua", "53b41d0cddd80bf33fdc631bdd32e3ba53842b89", ["makefile"]),
        ("deb", "dpkg-dev", ["/usr/share/dpkg/*.mk"]),
        ("deb", "fpc-source-3.2.2", ["/usr/share/fpcsrc/3.2.2/packages/*/Makefile.fpc",
                                     "/usr/share/fpcsrc/3.2.2/rtl/linux/Makefile"]),
        ("deb", "texlive-base", ["/usr/share/doc/texlive-doc/**/Makefile"])]),
    "awk": ("awk", "awk", [
        ("deb", "gawk", ["/usr/share/awk/*.awk", "/usr/share/doc/gawk/examples/**/*.awk"])]),
    "tex": ("tex", "tex", [
        ("deb", "texlive-plain-generic", ["/usr/share/texlive/texmf-dist/tex/plain/**/*.tex",
                                          "/usr/share/texlive/texmf-dist/tex/generic/**/*.tex"]),
        ("deb", "texlive-latex-base", ["/usr/share/texlive/texmf-dist/tex/latex/base/*.sty"])]),
}

MIRROR = os.environ.get("REALWORLD_MIRROR", "/work/.mirror")

# Languages whose keywords are not compared: Pygments marks every TeX control
# sequence as a keyword, and in make it marks the shell words of recipes but
# none of make's own directives and functions.
NO_KEYWORDS = ("tex", "make")

BAD_CHARS = re.compile("[\x00-\x08\x0b-\x1f\x7f\u0080-\u009f]")


def usable(path):
    """The text of a file the comparison can use, or None."""
    try:
        st = os.stat(path)
        if not os.path.isfile(path) or st.st_size == 0 or st.st_size > MAX_FILE_BYTES:
            return None
        with open(path, "rb") as f:
            data = f.read()
        text = data.decode("utf-8")
        if text.startswith("\ufeff"):
            text = text[1:]  # Pygments drops a byte-order mark; so does the copy
    except (OSError, UnicodeDecodeError):
        return None
    # srcfmt drops carriage returns and form feeds and writes controls as
    # \^X, which cannot be told from a source "^X": keep such files out.
    if BAD_CHARS.search(text) or not text.endswith("\n"):
        return None
    if text.count("\n") > MAX_FILE_LINES:
        return None
    return text


def deb_version(pkg):
    r = subprocess.run(["dpkg-query", "-W", "-f=${Version}", pkg], capture_output=True, text=True)
    return r.stdout.strip() if r.returncode == 0 else None


def expand(root, globs):
    out = []
    for g in globs:
        out.extend(glob.glob(os.path.join(root, g), recursive=True))
    return sorted(set(p for p in out if os.path.isfile(p)))


def is_shell_script(path):
    try:
        with open(path, "rb") as f:
            head = f.readline(100)
    except OSError:
        return False
    return re.match(rb"#! ?(/usr)?/bin/(env )?(ba)?sh\b", head) is not None


def source_files(work, src, notes):
    """(origin text, [(file path, name in the manifest)]) of one source."""
    kind = src[0]
    if kind == "deb":
        _, pkg, globs = src
        ver = deb_version(pkg)
        if ver is None:
            notes.append(f"Debian package {pkg} is not installed")
            return None, []
        return f"deb {pkg} {ver}", [(p, p) for p in expand("/", [g.lstrip("/") for g in globs])]
    if kind == "shebang":
        files = [p for p in expand("/", [g.lstrip("/") for g in src[2]]) if is_shell_script(p)]
        owners = {}
        if files:
            r = subprocess.run(["dpkg", "-S"] + files, capture_output=True, text=True)
            for line in r.stdout.splitlines():
                pkg, _, path = line.partition(": ")
                owners[path] = pkg.split(",")[0].split(":")[0]
        files = [p for p in files if p in owners]
        return "deb (owner per file)", [(p, f"{p} {owners[p]} {deb_version(owners[p])}") for p in files]
    if kind == "zip":
        _, pkg, zpath, globs = src
        ver = deb_version(pkg)
        if ver is None or not os.path.exists(zpath):
            notes.append(f"Debian package {pkg} is not installed")
            return None, []
        dest = os.path.join(work, "unpacked", pkg)
        if not os.path.isdir(dest):
            import zipfile
            with zipfile.ZipFile(zpath) as z:
                import fnmatch
                names = [n for n in z.namelist() if any(fnmatch.fnmatch(n, g) for g in globs)]
                z.extractall(dest, names)
        return f"deb {pkg} {ver} ({zpath})", [(p, os.path.relpath(p, dest)) for p in expand(dest, globs)]
    if kind == "npm":
        _, spec, globs = src
        name, ver = spec.rsplit("@", 1)
        tgz = os.path.join(work, "npm", f"{name.replace('/', '-')}-{ver}.tgz")
        if not os.path.exists(tgz):
            notes.append(f"npm package {spec} was not packed (bench/realworld.sh does that)")
            return None, []
        dest = os.path.join(work, "unpacked", spec)
        if not os.path.isdir(dest):
            with tarfile.open(tgz) as t:
                t.extractall(dest)
        return f"npm {spec}", [(p, os.path.relpath(p, dest)) for p in expand(dest, globs)]
    if kind == "git":
        _, repo, commit, globs = src
        gitdir = os.path.join(MIRROR, repo.replace("/", "+"), "repo")
        dest = os.path.join(work, "unpacked", repo.replace("/", "+") + "@" + commit[:12])
        # The files the globs name that are not unpacked yet (all of them
        # the first time; later, those of globs added to the manifest since).
        ok = subprocess.run(["git", "--git-dir", gitdir, "cat-file", "-e", commit + "^{commit}"],
                            capture_output=True).returncode == 0
        if not ok and not os.path.isdir(dest):
            notes.append(f"repository {repo} at {commit} is not in {MIRROR} (fetch it first)")
            return None, []
        if ok:
            names = subprocess.run(["git", "--git-dir", gitdir, "ls-tree", "-r", "--name-only", commit],
                                   capture_output=True, text=True, check=True).stdout.splitlines()
            pats = [glob_regex(g) for g in globs]
            names = [n for n in names if any(p.fullmatch(n) for p in pats)
                     and not os.path.exists(os.path.join(dest, n))]
            # One file at a time: a snapshot may lack its largest files.
            for n in names:
                r = subprocess.run(["git", "--git-dir", gitdir, "cat-file", "blob", f"{commit}:{n}"],
                                   capture_output=True)
                if r.returncode != 0:
                    continue
                os.makedirs(os.path.dirname(os.path.join(dest, n)), exist_ok=True)
                with open(os.path.join(dest, n), "wb") as f:
                    f.write(r.stdout)
            os.makedirs(dest, exist_ok=True)
        return f"git {repo} {commit}", [(p, os.path.relpath(p, dest)) for p in expand(dest, globs)]
    raise ValueError(kind)


def glob_regex(g):
    """A compiled regular expression for a glob over paths ("**/" any folders)."""
    out = ""
    i = 0
    while i < len(g):
        if g.startswith("**/", i):
            out += "(?:.*/)?"
            i += 3
        elif g[i] == "*":
            out += "[^/]*"
            i += 1
        else:
            out += re.escape(g[i])
            i += 1
    return re.compile(out)


def spread(items, n):
    if len(items) <= n:
        return items
    return [items[(i * len(items)) // n] for i in range(n)]


def read_pins(path):
    """{language: [(name, checksum)]} of a manifest written by gather."""
    pins = {}
    lang = None
    with open(path) as f:
        for line in f:
            if line.startswith("["):
                lang = line[1:line.index("]")]
                pins[lang] = []
            elif line.startswith("  from ") or not line.startswith("  ") or lang is None:
                continue
            else:
                _, sha, name = line.strip().split(" ", 2)
                pins[lang].append((name, sha))
    return pins


def pinned(lang, cands, pins, notes):
    """The candidates a pinned manifest names, in its order; a file that is
    gone or whose text changed is left out and reported."""
    by_name = {n: (o, p) for o, p, n in cands}
    picked = []
    for name, sha in pins[lang]:
        if name not in by_name:
            notes.append(f"{lang}: pinned file missing: {name}")
            continue
        origin, path = by_name[name]
        text = usable(path)
        if text is None or hashlib.sha256(text.encode()).hexdigest()[:12] != sha:
            notes.append(f"{lang}: pinned file changed: {name}")
            continue
        picked.append((origin, path, name, text))
    return picked


def gather(work, pins=None):
    corpus = os.path.join(work, "corpus")
    shutil.rmtree(corpus, ignore_errors=True)
    manifest = []
    notes = []
    for lang, (_, _, sources) in LANGS.items():
        cands = []
        origins = []
        for src in sources:
            origin, files = source_files(work, src, notes)
            if origin is None:
                continue
            origins.append(origin)
            cands.extend((origin, p, name) for p, name in files)
        picked = []
        lines = 0
        if pins is not None and lang in pins:
            picked = pinned(lang, cands, pins, notes)
            lines = sum(t.count("\n") for _, _, _, t in picked)
        else:
            usable_cands = [(o, p, n, t) for o, p, n in cands for t in [usable(p)] if t is not None]
            for origin, path, name, text in spread(usable_cands, MAX_FILES):
                if lines >= MAX_LINES:
                    break
                picked.append((origin, path, name, text))
                lines += text.count("\n")
        d = os.path.join(corpus, lang.replace("+", "p").replace("#", "sharp"))
        os.makedirs(d, exist_ok=True)
        manifest.append(f"[{lang}] {len(picked)} files, {lines} lines")
        for o in origins:
            manifest.append(f"  from {o}")
        for i, (origin, path, name, text) in enumerate(picked):
            base = f"{i:03d}-{os.path.basename(path)}"
            with open(os.path.join(d, base), "w", encoding="utf-8") as f:
                f.write(text)
            sha = hashlib.sha256(text.encode()).hexdigest()[:12]
            manifest.append(f"  {base} {sha} {name}")
    with open(os.path.join(work, "manifest.txt"), "w") as f:
        f.write("\n".join(manifest) + "\n")
    for n in notes:
        print("realworld: " + n, file=sys.stderr)
    return 0


# ---------------------------------------------------------------------------
# srcfmt's side

ESCAPES = {'"': '"', "#": "#", "$": "$", "%": "%", "&": "&", "'": "'", "-": "-", "/": "/",
           "<": "<", ">": ">", "!": "\\", "^": "^", "_": "_", "{": "{", "}": "}", "|": "|",
           "~": "~"}


def srcfmt_classes(tex, lang=""):
    """[(character, class)] of the non-blank source characters in srcfmt's output.
    Classes: C comment, S string, K keyword, N other."""
    start = tex.index("\\File{")
    start = tex.index("\n", start) + 1
    end = tex.rindex("\\vfill\\eject\\headline={\\hfil}")
    s = tex
    i = start
    com = strg = kw = False
    out = []

    def emit(ch):
        if ch not in " \t\n":
            out.append((ch, "C" if com else "S" if strg else "K" if kw and lang not in NO_KEYWORDS else "N"))

    def skip_arg(j):  # j at the "{" of an argument; returns the position after its "}"
        j += 1
        while s[j] != "}":
            if s.startswith("\\Byte{", j):
                j += 9
            elif s[j] == "\\":
                j += 2
            else:
                j += 1
        return j + 1

    while i < end:
        c = s[i]
        if c == "\\":
            if s.startswith("\\L{\\LB{", i):
                i += 7
            elif s.startswith("\\K{", i):
                kw = True
                i += 3
            elif s.startswith("\\C{}", i):
                com = True
                i += 4
            elif s.startswith("\\CE{}", i):
                com = False
                i += 5
            elif s.startswith("\\S{}", i):
                strg = True
                i += 4
            elif s.startswith("\\SE{}", i):
                strg = False
                i += 5
            elif s.startswith("\\Tab{", i):
                i = s.index("}", i) + 1
            elif s.startswith("\\ProcCont{", i):
                i = skip_arg(i + 9)
            elif s.startswith("\\Proc{", i):
                i = skip_arg(i + 5)
            elif s.startswith("\\Byte{", i):
                emit("\ufffd")
                i += 9
            elif s[i + 1] in ESCAPES:
                emit(ESCAPES[s[i + 1]])
                i += 2
            else:
                raise ValueError(f"unknown mark {s[i:i + 12]!r}")
        elif c == "}":
            kw = False
            i += 1
        elif c in "{\n":
            i += 1
        elif c == "%" and s[i + 1] == "\n":
            i += 2
        else:
            emit(c)
            i += 1
    return out


# ---------------------------------------------------------------------------
# Pygments' side

def pygments_classes(text, lexer_name, lang):
    """[(character, class, line)] of the non-blank characters; class C, S, K, N or
    X:<category> for characters left out."""
    from pygments.lexers import get_lexer_by_name
    from pygments.token import Comment, String, Keyword, Operator, Name, Error

    lexer = get_lexer_by_name(lexer_name, stripnl=False, stripall=False, ensurenl=False)
    out = []
    line = 1
    interp = False   # after String.Interpol, until the next string token
    in_dq = False    # shell: inside "..."
    prev_string = False
    for ttype, value in lexer.get_tokens(text):
        cls = "N"
        is_string = ttype in String
        if ttype in Comment.Preproc or ttype in Comment.PreprocFile:
            # Perl's POD and __END__ are Comment.Preproc
            cls = "C" if lang == "perl" else "X:preproc"
        elif ttype in Comment:
            cls = "C"
        elif ttype in String.Interpol:
            cls = "X:interp"
        elif ttype in String.Regex:
            cls = "X:regex"
        elif ttype in String.Symbol:
            cls = "X:symbol"
        elif ttype in String.Affix:
            cls = "X:affix"
        elif ttype in String.Backtick:
            cls = "S" if lang in ("javascript", "typescript") else "X:command"
        elif ttype in String.Doc:
            # Rust's /// and //! doc comments are String.Doc, as are Python's docstrings
            cls = "C" if value.lstrip().startswith(("//", "/*", "#", "--", ";", "(*", "{")) else "S"
        elif ttype in String.Escape:
            cls = "S" if prev_string or in_dq else "X:escape"
        elif is_string:
            cls = "S"
        elif ttype in Keyword.Type:
            cls = "X:type"
        elif ttype in Keyword.Pseudo or ttype in Name.Builtin:
            cls = "X:builtin"
        elif ttype in Keyword or ttype in Operator.Word:
            cls = "N" if lang in NO_KEYWORDS else "K"
        elif ttype in Error:
            cls = "X:error"
        if is_string:
            if ttype in String.Interpol:
                interp = True
            else:
                interp = False
            if lang == "sh" and ttype in String.Double and value == '"':
                in_dq = not in_dq
            if lang == "tex" and value in ("$", "$$"):
                in_dq = not in_dq
        elif value.strip() and cls in ("N", "K"):
            if interp or in_dq:
                cls = "X:math" if lang == "tex" else "X:interp"
        if value.strip():
            prev_string = is_string and ttype not in String.Escape or (prev_string and ttype in String.Escape)
        for ch in value:
            if ch == "\n":
                line += 1
            elif ch not in " \t":
                c = cls
                if c == "K" and not (ch.isalnum() or ch == "_"):
                    c = "N"
                out.append((ch, c, line))
    return out


# ---------------------------------------------------------------------------
# comparison

def run_srcfmt(srcfmt, defs, entry, path):
    r = subprocess.run([srcfmt, "-d", defs, "-l" + entry, path], capture_output=True)
    return r.stdout.decode("utf-8", "surrogateescape")


def compare_file(args):
    srcfmt, defs, lang, path = args
    entry, lexer, _ = LANGS[lang]
    with open(path, encoding="utf-8") as f:
        text = f.read()
    try:
        mine = srcfmt_classes(run_srcfmt(srcfmt, defs, entry, path), lang)
    except (ValueError, IndexError) as e:
        return {"path": path, "error": f"cannot read srcfmt's output: {e}"}
    theirs = pygments_classes(text, lexer, lang)
    if len(mine) != len(theirs) or any(a[0] != b[0] for a, b in zip(mine, theirs)):
        k = next((i for i, (a, b) in enumerate(zip(mine, theirs)) if a[0] != b[0]), min(len(mine), len(theirs)))
        return {"path": path, "error": f"texts differ at non-blank character {k}"}
    res = {"path": path, "lines": text.count("\n"), "n": 0, "agree": 0, "excluded": {},
           "tp": {"C": 0, "S": 0, "K": 0}, "mine": {"C": 0, "S": 0, "K": 0},
           "theirs": {"C": 0, "S": 0, "K": 0}, "runaways": []}
    last = {}  # line -> (my state, their state) at its last counted character
    for (ch, m), (_, t, line) in zip(mine, theirs):
        if t.startswith("X:"):
            res["excluded"][t[2:]] = res["excluded"].get(t[2:], 0) + 1
            continue
        res["n"] += 1
        if m == t:
            res["agree"] += 1
        if m in res["mine"]:
            res["mine"][m] += 1
        if t in res["theirs"]:
            res["theirs"][t] += 1
            if m == t:
                res["tp"][t] += 1
        last[line] = (m if m in "CS" else "N", t if t in "CS" else "N")
    run = None
    for line in sorted(last):
        a, b = last[line]
        if a != b:
            run = [line, line, a, b] if run is None else [run[0], line, run[2], run[3]]
        else:
            if run and run[1] - run[0] + 1 > RUNAWAY_LINES:
                res["runaways"].append(run)
            run = None
    if run and run[1] - run[0] + 1 > RUNAWAY_LINES:
        res["runaways"].append(run)
    return res


def corpus_files(work, lang):
    d = os.path.join(work, "corpus", lang.replace("+", "p").replace("#", "sharp"))
    return sorted(glob.glob(os.path.join(d, "*")))


def pct(a, b):
    return f"{100.0 * a / b:5.1f}" if b else "    -"


def compare(work, srcfmt, defs, langs, details):
    jobs = [(srcfmt, defs, lang, p) for lang in langs for p in corpus_files(work, lang)]
    with multiprocessing.Pool(min(16, os.cpu_count() or 2)) as pool:
        results = pool.map(compare_file, jobs, chunksize=1)
    by_lang = {lang: [] for lang in langs}
    for (_, _, lang, _), r in zip(jobs, results):
        by_lang[lang].append(r)
    head = (f"{'language':<11} {'files':>5} {'lines':>6} {'agree%':>6}  "
            f"{'comment P/R':>11}  {'string P/R':>11}  {'keyword P/R':>11}  {'runaways':>8} {'(lines)':>7}  left out")
    print(head)
    print("-" * len(head))
    det = []
    summary = {}  # language: (agreement, runaways)
    for lang in langs:
        rs = by_lang[lang]
        good = [r for r in rs if "error" not in r]
        n = sum(r["n"] for r in good)
        agree = sum(r["agree"] for r in good)
        lines = sum(r["lines"] for r in good)
        cells = []
        for c in "CSK":
            tp = sum(r["tp"][c] for r in good)
            mi = sum(r["mine"][c] for r in good)
            th = sum(r["theirs"][c] for r in good)
            cells.append(f"{pct(tp, mi)}/{pct(tp, th).strip():<5}")
        runs = [(r["path"], x) for r in good for x in r["runaways"]]
        runlines = sum(x[1] - x[0] + 1 for _, x in runs)
        exc = {}
        for r in good:
            for k, v in r["excluded"].items():
                exc[k] = exc.get(k, 0) + v
        total = n + sum(exc.values())
        excs = " ".join(f"{k} {pct(v, total).strip()}%" for k, v in sorted(exc.items(), key=lambda kv: -kv[1]))
        errs = len(rs) - len(good)
        summary[lang] = (agree / n if n else 0.0, len(runs))
        print(f"{lang:<11} {len(good):>5} {lines:>6} {pct(agree, n):>6}  {cells[0]:>11}  {cells[1]:>11}  "
              f"{cells[2]:>11}  {len(runs):>8} {runlines:>7}  {excs}" + (f"  ({errs} unreadable)" if errs else ""))
        for r in rs:
            if "error" in r:
                det.append(f"{lang}\t{r['path']}\tERROR {r['error']}")
                continue
            det.append(f"{lang}\t{r['path']}\t{pct(r['agree'], r['n']).strip()}%\t{r['lines']} lines\t" +
                       " ".join(f"runaway {a}-{b} ({m} vs {t})" for a, b, m, t in r["runaways"]))
    runaway_langs = [l for l, r in summary.items() if r[1]]
    low = [f"{l} {100.0 * r[0]:.1f}" for l, r in summary.items()
           if r[0] < (0.99 if l in ("c", "c++", "java", "python") else 0.97)]
    print(f"targets: runaways in {len(runaway_langs)} languages"
          + (f" ({', '.join(runaway_langs)})" if runaway_langs else "")
          + "; below 97 % (99 % for c, c++, java, python): "
          + (", ".join(low) if low else "none"))
    if details:
        with open(details, "w") as f:
            f.write("\n".join(det) + "\n")
    return 0


def show(work, srcfmt, defs, lang, path, first=1, last=10 ** 9):
    """Prints the lines of one file with both class strings under each line
    that differs: 'C', 'S', 'K', '.' other, 'x' left out."""
    entry, lexer, _ = LANGS[lang]
    with open(path, encoding="utf-8") as f:
        text = f.read()
    mine = srcfmt_classes(run_srcfmt(srcfmt, defs, entry, path), lang)
    theirs = pygments_classes(text, lexer, lang)
    k = 0
    for no, src in enumerate(text.split("\n")[:-1], 1):
        a = b = ""
        for ch in src:
            if ch in " \t":
                a += ch
                b += ch
                continue
            m, t = mine[k][1], theirs[k][1]
            k += 1
            a += "." if m == "N" else m
            b += "x" if t.startswith("X") else "." if t == "N" else t
        if first <= no <= last:
            differs = any(x != y and y != "x" for x, y in zip(a, b))
            print(f"{no:5} {'*' if differs else ' '} {src}")
            if differs:
                print(f"  srcfmt  {a}")
                print(f"  pygments{b}")
    return 0


def main(argv):
    if len(argv) >= 3 and argv[1] == "gather":
        pins = read_pins(argv[4]) if len(argv) >= 5 and argv[3] == "--pins" else None
        return gather(argv[2], pins)
    if len(argv) >= 5 and argv[1] == "compare":
        work, srcfmt, defs = argv[2:5]
        rest = argv[5:]
        details = None
        langs = []
        while rest:
            if rest[0] == "--details":
                details = rest[1]
                rest = rest[2:]
            elif rest[0] == "--lang":
                langs.append(rest[1])
                rest = rest[2:]
            else:
                print(f"unknown argument {rest[0]}", file=sys.stderr)
                return 2
        return compare(work, srcfmt, defs, langs or list(LANGS), details)
    if len(argv) >= 7 and argv[1] == "show":
        nums = [int(x) for x in argv[7:9]]
        return show(argv[2], argv[3], argv[4], argv[5], argv[6], *nums)
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
