/* A single int declaration, so int is the one keyword present. */
int x;
