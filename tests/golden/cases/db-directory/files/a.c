/* Holds one bare word, neither a C keyword nor a declaration. */
x
