main(void)
int x; /* int */
