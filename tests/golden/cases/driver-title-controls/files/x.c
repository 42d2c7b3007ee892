/* An identifier and a semicolon, with no type before them. */
x;
