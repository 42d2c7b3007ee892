/* Puts an int and a char declaration side by side on one line. */
int x; char y;
