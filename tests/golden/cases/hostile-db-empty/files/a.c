/* Declares a single int, pairing a C keyword with a name. */
int x;
