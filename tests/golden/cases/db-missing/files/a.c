/* One identifier and nothing else, so no keyword occurs. */
x
