x; /* proc foo; */
/* open
proc bar; */
"str
proc baz;"
