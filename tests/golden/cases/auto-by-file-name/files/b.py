def f(x):  # python
    return "s"
