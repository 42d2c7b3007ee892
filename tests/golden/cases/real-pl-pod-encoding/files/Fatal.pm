sub fill_protos { return 1 }

=encoding utf8

Don't use this: L<IPC::System::Simple> is a similar idea.

=for Pod::Coverage exception_class fill_protos

=cut

1;
