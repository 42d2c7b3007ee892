/* One file-scope int declaration, with a single keyword in it. */
int x;
