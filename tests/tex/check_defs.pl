#!/usr/bin/perl
# check_defs.pl - checks the bundled language database share/srcfmtdefs
# (run by the ctest test tex.defs_limits, see tests/tex/CMakeLists.txt).
#
#   check_defs.pl DEFS_FILE
#
# Reads the file the way srcfmt does (carriage returns dropped, a trailing
# backslash joins the next line, "#" lines are comments), resolves every
# "tc=" reference by appending the referenced entry's fields after its names,
# and fails when an entry, before or after merging, is longer than the 1023
# characters the reader keeps, when a reference name is longer than 15
# characters or names a missing entry, when a field is empty (it would hide
# the field after it) or when a name appears in two entries.
use strict;
use warnings;

my $kMaxEntry = 1023;   # characters an entry may hold, merged or not
my $kMaxTcName = 15;    # characters of a name in a "tc" field
my $kMaxHops = 32;      # references followed per lookup

my $file = shift or die "usage: check_defs.pl DEFS_FILE\n";
open(my $fh, '<', $file) or die "$file: $!\n";
local $/;
my $text = <$fh>;
close $fh;
$text =~ s/\r//g;
$text =~ s/\x1a.*//s;
$text =~ s/\\\n//g;

my @entries = grep { $_ ne '' && !/^#/ } split /\n/, $text;
my %by_name;
my $fail = 0;
sub bad { print STDERR "check_defs: $_[0]\n"; $fail = 1; }

for my $e (@entries) {
    my ($names) = split /:/, $e, 2;
    for my $n (split /\|/, $names, -1) {
        bad("name '$n' appears in two entries") if exists $by_name{$n};
        $by_name{$n} = $e;
    }
}

# Resolves the entry's references like the reader: returns the merged text.
sub merged {
    my ($e, $hops) = @_;
    bad("entry longer than $kMaxEntry characters: " . substr($e, 0, 30))
        if length($e) > $kMaxEntry;
    return $e unless $e =~ /^(.*:)tc.(.*?):?$/s;
    my ($own, $ref) = ($1, $2);
    bad("tc name '$ref' longer than $kMaxTcName") if length($ref) > $kMaxTcName;
    if ($hops >= $kMaxHops) { bad("tc loop at '$ref'"); return $e; }
    my $target = $by_name{$ref};
    if (!defined $target) { bad("tc name '$ref' has no entry"); return $e; }
    my $sub = merged($target, $hops + 1);
    $sub =~ s/^[^:]*://;
    return $own . $sub;
}

for my $e (@entries) {
    my ($names) = split /:/, $e, 2;
    my $m = merged($e, 0);
    my $len = length $m;
    bad("'$names' is $len characters after merging (limit $kMaxEntry)")
        if $len > $kMaxEntry;
    # An empty field ("::") hides the field after it from every query.  The
    # field walk splits at every colon, also at an escaped one, so a value
    # ending in "\:" makes an empty field too.
    bad("'$names' has an empty field") if $m =~ /::/;
    printf "%-40s %4d\n", substr($names, 0, 40), $len if $ENV{VERBOSE};
}
exit $fail;
