/*
 * Bare c's stand between hash marks, and the last c starts a second line.
 */
#b c #e c #s# c #'c' c #x
c
