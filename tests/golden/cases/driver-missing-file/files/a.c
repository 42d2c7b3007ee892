/* A one-word text without any C keyword or punctuation. */
x
