/* hello.c - greets the world, or everyone named on the command line. */
#include <stdio.h>

static const char *greeting = "Hello";

/* Prints one greeting; an empty name counts as "stranger". */
static int greet(const char *name)
{
	if (name[0] == '\0')
		name = "stranger";
	return printf("%s, %s!\n", greeting, name);
}

int main(int argc, char **argv)
{
	int i;

	if (argc < 2)
		return greet("world") < 0;
	for (i = 1; i < argc; i++)	// one line per name
		greet(argv[i]);
	return 0;
}
