begin int
