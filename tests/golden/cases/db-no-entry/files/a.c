/* A single-letter word that is not a C keyword. */
x
