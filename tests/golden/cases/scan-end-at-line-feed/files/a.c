int a; // note int
int b;
// last