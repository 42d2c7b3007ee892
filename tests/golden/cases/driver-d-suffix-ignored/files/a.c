/* The keyword int alone, with no name or semicolon after it. */
int
