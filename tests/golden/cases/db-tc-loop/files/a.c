/* Minimal text: one identifier on its own line. */
x
