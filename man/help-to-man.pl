#!/usr/bin/perl
# SPDX-License-Identifier: GPL-2.0-or-later
# help-to-man.pl CLI NAME-LINE VERSION DATE EXTRA OUTPUT
# Writes the man page of a command-line program from its own --help (and each
# command's --help), followed by the hand-written sections in EXTRA, so that
# the page says what the program says.
use strict;
use warnings;

my ($cli, $name_line, $version, $date, $extra, $output) = @ARGV;
die "usage: help-to-man.pl CLI NAME-LINE VERSION DATE EXTRA OUTPUT\n" unless defined $output;
(my $program = $cli) =~ s{.*/}{};

sub run_help {
    my @args = @_;
    open(my $pipe, '-|', $cli, @args) or die "cannot run $cli: $!\n";
    local $/;
    my $text = <$pipe>;
    close($pipe);
    die "$cli @args failed with status " . ($? >> 8) . "\n" if $? != 0;
    $text =~ s/\r//g;
    return $text;
}

# Text for roff: backslashes, hyphens (so that options stay searchable and
# copyable) and a leading dot or quote that would read as a request.
sub roff {
    my ($text) = @_;
    $text =~ s/\\/\\e/g;
    $text =~ s/-/\\-/g;
    $text =~ s/^([.'])/\\&$1/;
    return $text;
}

# Splits a help text into its parts: the usage line, the prose, and the
# entries of each headed list ("Commands:", "Options:", "Arguments:").
sub parse_help {
    my ($text) = @_;
    my %help = (usage => '', prose => [], lists => [], exit => '');
    my $list;
    for my $line (split /\n/, $text) {
        if ($line =~ /^Usage: \S+ (.*)$/) {
            $help{usage} = $1;
        } elsif ($line =~ /^Exit status: (.*)$/) {
            $help{exit} = $1;
        } elsif ($line =~ /^(\w[\w ]*):$/) {
            $list = { title => $1, entries => [] };
            push @{ $help{lists} }, $list;
        } elsif ($line eq '') {
            undef $list;
            push @{ $help{prose} }, '' if @{ $help{prose} } && $help{prose}[-1] ne '';
        } elsif ($list && $line =~ /^  (\S.*?)(?:  +(\S.*))?$/ && $line !~ /^      /) {
            # "  term   description" (options) or "  term" with the description below (commands)
            push @{ $list->{entries} }, { term => $1, text => defined $2 ? $2 : '' };
        } elsif ($list && @{ $list->{entries} } && $line =~ /^ +(\S.*)$/) {
            my $entry = $list->{entries}[-1];
            $entry->{text} .= ($entry->{text} eq '' ? '' : ' ') . $1;
        } else {
            push @{ $help{prose} }, $line;
        }
    }
    pop @{ $help{prose} } while @{ $help{prose} } && $help{prose}[-1] eq '';
    return \%help;
}

sub entries_roff {
    my ($entries) = @_;
    my $out = '';
    for my $e (@$entries) {
        $out .= ".TP\n.B " . roff($e->{term}) . "\n" . roff($e->{text}) . "\n";
    }
    return $out;
}

sub prose_roff {
    my ($lines) = @_;
    my $out = '';
    for my $line (@$lines) {
        $out .= $line eq '' ? ".PP\n" : roff($line) . "\n";
    }
    return $out;
}

my $help = parse_help(run_help('--help'));
my ($commands) = grep { $_->{title} eq 'Commands' } @{ $help->{lists} };
my ($options) = grep { $_->{title} eq 'Options' } @{ $help->{lists} };
die "$cli --help lists no commands or no options\n" unless $commands && $options;

my $page = ".\\\" Generated from \"$program --help\" by man/help-to-man.pl; edit the program or man/$program.extra.\n";
$page .= ".TH " . uc($program) . " 1 \"$date\" \"$program $version\" \"User Commands\"\n";
# Left-aligned and unhyphenated: option names and offsets stay whole.
$page .= ".nh\n.ad l\n";
$page .= ".SH NAME\n$program \\- " . roff($name_line) . "\n";
$page .= ".SH SYNOPSIS\n.B $program\n" . roff($help->{usage}) . "\n";
$page .= ".SH DESCRIPTION\n" . prose_roff($help->{prose});
$page .= ".SH COMMANDS\n" . entries_roff($commands->{entries});
$page .= ".SH OPTIONS\n" . entries_roff($options->{entries});

# Options that only a command's own help lists.
my %general = map { $_->{term} => 1 } @{ $options->{entries} };
my $own = '';
for my $command (@{ $commands->{entries} }) {
    my ($word) = split / /, $command->{term};
    my $command_help = parse_help(run_help($word, '--help'));
    my ($command_options) = grep { $_->{title} eq 'Options' } @{ $command_help->{lists} };
    my @new = $command_options ? grep { !$general{ $_->{term} } } @{ $command_options->{entries} } : ();
    next unless @new;
    $own .= ".SS " . roff($word) . "\n.B $program\n" . roff($command_help->{usage}) . "\n" . entries_roff(\@new);
}
$page .= ".SH COMMAND OPTIONS\n$own" if $own ne '';

if ($help->{exit} ne '') {
    $page .= ".SH EXIT STATUS\n";
    for my $status (split /, /, $help->{exit}) {
        my ($code, $meaning) = $status =~ /^(\d+) (.*?)\.?$/ or die "unreadable exit status \"$status\"\n";
        $page .= ".TP\n.B $code\n" . roff(ucfirst $meaning) . ".\n";
    }
}

open(my $in, '<', $extra) or die "cannot read $extra: $!\n";
{ local $/; $page .= <$in>; }
close($in);

open(my $out, '>', $output) or die "cannot write $output: $!\n";
print $out $page;
close($out) or die "cannot write $output: $!\n";
