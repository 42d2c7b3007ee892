/* A valid one-line C text that declares an int. */
int x;
