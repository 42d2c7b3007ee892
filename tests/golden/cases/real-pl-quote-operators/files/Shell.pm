            }
        } else {
            $CPAN::Frontend->mywarn(qq{Unknown shell command '$l'. }.
                                    qq{Type ? for help.
});
my @ISA = qw(NDBM_File DB_File) unless @ISA;
my $msg = q(Can't do it);
$module =~ s!/!::!g;
local($") = "/";
print <<"EOT";
Don't stop
EOT
__END__
it's data
