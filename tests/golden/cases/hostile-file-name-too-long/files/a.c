/* Declares one int and contains no comment or string. */
int x;
