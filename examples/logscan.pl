#!/usr/bin/perl
# logscan.pl - counts log lines per level and shows the last error.
use strict;
use warnings;

my %count;
my $last_error = '';

# Splits "2024-05-01 12:00:03 ERROR disk full" into its parts.
sub parse_line {
    my ($line) = @_;
    return unless $line =~ /^(\S+) (\S+) (\w+) (.*)$/;
    return { date => $1, time => $2, level => $3, text => $4 };
}

while (my $line = <STDIN>) {
    chomp $line;
    my $rec = parse_line($line) or next;
    $count{ $rec->{level} }++;
    $last_error = "$rec->{time} $rec->{text}" if $rec->{level} eq 'ERROR';
}

foreach my $level (sort keys %count) {
    printf "%-8s %5d\n", $level, $count{$level};
}
print "last error: $last_error\n" if $last_error ne '';
