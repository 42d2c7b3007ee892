int	x; /* c */
