ARGV = %w[a b 'c]
x = y =~ /it's/ ? 1 : 2
text = <<~EOS
  don't
EOS
p x.class # comment
