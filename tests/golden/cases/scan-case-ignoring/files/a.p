BEGIN x End
Procedure Foo;
procedure bar(x);
bEGIN (* note *) END
CASE x
