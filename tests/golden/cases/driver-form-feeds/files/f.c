
int a;
x	y
z
