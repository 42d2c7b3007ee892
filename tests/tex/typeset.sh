#!/usr/bin/env bash
# typeset.sh - the real-TeX test: every bundled example goes through srcfmt,
# TeX with tex/texlst.tex, and pdftotext, and must come back as its source.
# Registered as ctest tests by tests/tex/CMakeLists.txt.
#
#   typeset.sh SRCFMT SRC_DIR WORK_DIR [ENGINE] [EXAMPLE...]
#
# ENGINE is pdftex (the default) or luatex.  EXAMPLE names files under
# SRC_DIR/examples (default: all of them; *.utf8.* files only with luatex
# when DejaVu Sans Mono is installed, package fonts-dejavu-core).  The language of an example is its file extension, or its
# whole name when it has none (Makefile); every one is an alias in
# share/srcfmtdefs.
#
# For every example the test fails when
#   - srcfmt does not exit with status 0 or writes to standard error,
#   - TeX does not exit with status 0, or its log shows an error ("! ..."),
#     an undefined control sequence, a missing character or a group or
#     conditional still open at the end ("(\end occurred ..."),
#   - the text pdftotext -layout finds differs from the source, line by line,
#     after runs of white space are folded to one blank; the running heads,
#     the file header, empty lines, line numbers (every fifth line) and the
#     procedure names in the margin are left aside.
# Exit status 77 (skipped) when the TeX engine or pdftotext is missing.
set -u
srcfmt=$1
src=$2
work=$3
engine=${4:-pdftex}
shift $(($# < 4 ? $# : 4))

for tool in "$engine" pdftotext; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (on Debian: apt-get install" \
      "texlive-plain-generic texlive-binaries texlive-base poppler-utils)"
    exit 77
  fi
done

mkdir -p "$work"
examples=("$@")
if [ ${#examples[@]} = 0 ]; then
  for f in "$src"/examples/*; do
    name=$(basename "$f")
    case $name in *.utf8.*)
      # UTF-8 text needs luatex and the DejaVu Sans Mono font texlst.lua loads.
      [ "$engine" = luatex ] && kpsewhich -format="truetype fonts" DejaVuSansMono.ttf >/dev/null 2>&1 || continue ;;
    esac
    examples+=("$name")
  done
fi

# Expected text of a listing: source lines, with the margin note (procedure
# name) and line number that texlst.tex adds, white space folded, empty lines
# dropped.  $1 = source file, $2 = srcfmt output (for the \Proc names).
expected_text() {
  perl -e '
    my ($source, $tex) = @ARGV;
    my %unesc = ("!" => "\\", "/" => "/", "-" => "-", "\x27" => "\x27",
                 "\"" => "\"", "#" => "#", "\$" => "\$", "%" => "%",
                 "&" => "&", "<" => "<", ">" => ">", "^" => "^", "_" => "_",
                 "{" => "{", "|" => "|", "}" => "}", "~" => "~");
    open(my $t, "<", $tex) or die "$tex: $!\n";
    my @proc;
    while (<$t>) {
      next unless /^(?:\\CE\{\}|\\SE\{\}|\\ProcCont\{(?:\\.|[^\\}])*\})*\\L\{\\LB\{/;
      my $name = /\\L\{\\LB\{\\Proc\{((?:\\.|[^\\}])*)\}/ ? $1 : "";
      $name =~ s/\\(.)/$unesc{$1}/g;
      push @proc, $name;
    }
    open(my $s, "<", $source) or die "$source: $!\n";
    my $n = 0;
    while (my $line = <$s>) {
      $n++;
      chomp $line;
      my @parts = grep { $_ ne "" } ($proc[$n - 1] // "",
                                      $n % 5 == 0 ? $n : "", $line);
      my $text = join(" ", @parts);
      $text =~ s/[ \t\f]+/ /g;
      $text =~ s/^ | $//g;
      print "$text\n" if $text ne "";
    }' "$1" "$2"
}

# Typeset text with the running heads and the file header taken out.  A
# line that texlst.tex wrapped goes on in lines that begin with the
# continuation mark (U+21AA); they are joined to it, the join marked with
# \x01 (a blank may or may not stand there in the source).
found_text() {
  perl -CSD -ne '
    s/\f//g;
    s/[ \t]+/ /g;
    s/^ | $//g;
    s/\n//;
    next if $_ eq "";
    next if / Page \d+$|^Page \d+$/;
    last if /^(Index of procedures|Files)$/;  # the pages after the listing
    next if /[A-Z][a-z][a-z] \d\d \d{4} \d\d:\d\d$/;
    if (s/^\x{21AA} ?//) { $prev .= "\x01$_"; next; }
    print "$prev\n" if defined $prev;
    $prev = $_;
    END { print "$prev\n" if defined $prev; }' "$1"
}

# Compares expected and found text line by line; a join mark in a found
# line stands for an optional blank.  Prints the first differences.
compare_text() {
  perl -CSD -e '
    open(my $e, "<", $ARGV[0]) or die; open(my $f, "<", $ARGV[1]) or die;
    my @e = <$e>; my @f = <$f>; chomp(@e, @f);
    my $bad = 0;
    for my $i (0 .. ($#e > $#f ? $#e : $#f)) {
      my ($x, $y) = ($e[$i] // "<none>", $f[$i] // "<none>");
      my $re = join(" ?", map { quotemeta } split /\x01/, $y, -1);
      next if $x =~ /^$re$/;
      print "line ", $i + 1, ":\n-$x\n+$y\n";
      last if ++$bad == 5;
    }
    exit($bad ? 1 : 0);' "$1" "$2"
}

fail=0
for name in "${examples[@]}"; do
  file=$src/examples/$name
  lang=${name##*.}
  [ "$lang" = "$name" ] && lang=$name
  out=$work/$engine-${name//./-}
  if ! (cd "$src/examples" && "$srcfmt" -d "$src/share/srcfmtdefs" "-l$lang" "$name") \
    >"$out.tex" 2>"$out.err" || [ -s "$out.err" ]; then
    echo "$name: srcfmt failed:"
    head -5 "$out.err"
    fail=1
    continue
  fi
  (cd "$work" && TEXINPUTS="$src/tex:" "$engine" -interaction=nonstopmode \
    -halt-on-error "$(basename "$out").tex" >"$out.run" 2>&1)
  status=$?
  problems=$(grep -E '^! |Undefined control sequence|Missing character|^\(\\end occurred' "$out.log" 2>/dev/null)
  if [ $status != 0 ] || [ -n "$problems" ] || [ ! -s "$out.pdf" ]; then
    echo "$name: $engine failed (status $status):"
    if [ -n "$problems" ]; then echo "$problems" | head -10; else tail -5 "$out.run"; fi
    fail=1
    continue
  fi
  pdftotext -layout "$out.pdf" "$out.txt"
  expected_text "$file" "$out.tex" >"$out.expected"
  found_text "$out.txt" >"$out.found"
  if ! compare_text "$out.expected" "$out.found" >"$out.diff"; then
    echo "$name: typeset text differs from the source (expected vs found):"
    head -30 "$out.diff"
    fail=1
    continue
  fi
  echo "$name: ok ($(grep -c '' "$out.expected") lines)"
done
exit $fail
