int x; /* note */
