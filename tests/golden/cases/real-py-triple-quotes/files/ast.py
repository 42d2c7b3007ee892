        if escaped_string:
            # Sort so that we prefer '''"''' over """\""""
            possible_quotes.sort(key=lambda q: q[0] == escaped_string[-1])
def f():
    '''Don't.'''
    """A 12" ruler."""
    return re.match(x)
