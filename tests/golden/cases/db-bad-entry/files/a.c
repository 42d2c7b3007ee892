/* A lone identifier, with no declaration or statement around it. */
x
