/* One tab separates two letters, so b's column depends on the tab width. */
a	b
