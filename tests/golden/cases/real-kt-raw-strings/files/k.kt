val text = """
    |a "quoted" b\
    """.trimMargin()
val k = Foo::class.java.get(0) // comment
