/* Declares an int, then a char, without a line break between them. */
int x; char y;
