/* Two int declarations on separate lines, each starting with the keyword. */
int a;
int b;
