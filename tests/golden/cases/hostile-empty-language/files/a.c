/* A one-line declaration containing the keyword int. */
int x;
