showLitString :: String -> ShowS
showLitString ('\"' : cs) s = showString "\\\"" (showLitString cs s)
showLitString (c : cs) s = showLitChar c (showLitString cs s)
-- | the quote above must not open a string
escape '\\' = "\\\\"
quote x = '\'' : x
