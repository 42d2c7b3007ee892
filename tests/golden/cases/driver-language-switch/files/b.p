end int
