      my $fionbio = (0x80000000|(4<<16)|(ord('f')<<8)|126);
      my $v = pack("L", $block ? 0 : 1);
print <<"EOT";
Don't
EOT
print 'ok';
