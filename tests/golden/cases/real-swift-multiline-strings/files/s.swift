let help = """
  a "quoted" word
  """
let raw = #"a \d "b""#
let x = 1 // comment
