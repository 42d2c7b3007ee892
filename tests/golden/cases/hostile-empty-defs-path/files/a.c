/* One int declaration, complete as a C source text. */
int x;
