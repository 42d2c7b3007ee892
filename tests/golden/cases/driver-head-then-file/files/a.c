/* A single identifier forms the whole of the text. */
x
