proc a;
{
proc b;
}
}
proc c;
{
proc d;
