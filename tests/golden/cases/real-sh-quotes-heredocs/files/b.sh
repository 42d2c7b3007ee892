printf '%s\n' $'it\'s'
cat >&2 <<EOF
Note: it probably isn't!
EOF
read VAR <<-'END_OF_TEXT'
	don't
	END_OF_TEXT
cmd --export --readonly /usr/bin/test
