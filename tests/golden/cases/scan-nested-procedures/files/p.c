/* The braces of inner lie within those of outer; next begins after both close. */
proc outer;
{
  proc inner;
  {
  }
  x
}
proc next; { }
