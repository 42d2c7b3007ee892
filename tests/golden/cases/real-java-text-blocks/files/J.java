String block = """
    a "quoted" \"""
    """;
Class<?> c = Foo.class; // comment
