/* Plain one-letter text, with no character special to C. */
x
