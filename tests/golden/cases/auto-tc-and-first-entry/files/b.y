base one two
