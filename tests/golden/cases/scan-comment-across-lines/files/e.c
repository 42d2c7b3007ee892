int a; /* one
int return two
three */ int b;
