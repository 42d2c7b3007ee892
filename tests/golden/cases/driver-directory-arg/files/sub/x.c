/* One bare identifier, which is not a full C declaration. */
x
