/* Declares one int, giving a keyword followed by a plain identifier. */
int x;
