/* Declares one int at file scope and does nothing else. */
int a;
