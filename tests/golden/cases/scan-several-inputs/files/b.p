begin	x { c }
