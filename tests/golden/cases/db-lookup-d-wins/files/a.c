/* Two declarations on one line, with int and char as keywords. */
int x; char y;
