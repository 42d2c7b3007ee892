/* Puts begin, an ordinary identifier in C, before the keyword int. */
begin int
