def h(): pass  # c after -lc
