x; /* proc foo; */
/* proc bar; */ x;
   // proc baz;
	## proc qux;
proc quux; // c
"/*" proc s;
