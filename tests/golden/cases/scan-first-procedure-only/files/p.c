/* Two proc headings share one line, ahead of a single pair of braces. */
proc a; proc b;
{
}
