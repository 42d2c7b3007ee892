// Quote characters and a brace occur here as data inside literals, not as delimiters.
#define Q '"'
char f(char c)
{
	// The backslash escapes the second quote, so the third one closes the constant.
	if (c == '\'') return '\\'; // q
	return "{" [0];
}
