/* Just one identifier, with no comment, string or keyword. */
x
