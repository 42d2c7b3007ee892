if a /* c if
if b
